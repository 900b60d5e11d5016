// Opens ten script windows through the toolbar's New, the way a user does, and reports the time per
// window and the process's resident and proportional memory before any browser page is shown.
// Runs offscreen unless a platform is given; uses a private settings store and temporary folders.
#include "BenchSupport.h"

#include "app/Workbench.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// "VmRSS" of /proc/self/status and "Pss" of /proc/self/smaps_rollup, in kB (0 when unknown).
long procValue(const char* file, const char* key)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k + ':'))
            return line.mid(k.size() + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessGiven();
    QApplication app(argc, argv);
    QTemporaryDir root;
    bench::programInMemory(root.path());
    // The Syntax files were copied just now; the program reads a file changed in the last two seconds
    // again at every window. A program folder in use has older ones, which a window takes from memory.
    QThread::msleep(2100);

    nv::Workbench& main = *nv::createWorkbench();
    main.mainWindow()->show();
    settle();
    const long rssMain = procValue("/proc/self/status", "VmRSS");
    const long pssMain = procValue("/proc/self/smaps_rollup", "Pss");

    nv::Command* newItem = main.commands()->command(QStringLiteral("TBXItem1"));
    QElapsedTimer timer;
    double firstMs = 0;
    std::vector<double> cpu;
    timer.start();
    for (int k = 0; k < TMF_Cod::SlotCount; ++k) {
        QElapsedTimer one;
        one.start();
        const double cpuBefore = bench::threadCpuMs();
        newItem->click();
        settle();
        cpu.push_back(bench::threadCpuMs() - cpuBefore);
        if (k == 0) {
            firstMs = one.nsecsElapsed() / 1e6;
            std::printf("after 1 window:   VmRSS %6ld kB   Pss %6ld kB\n", procValue("/proc/self/status", "VmRSS"),
                        procValue("/proc/self/smaps_rollup", "Pss"));
        }
    }
    const double allMs = timer.nsecsElapsed() / 1e6;
    int open = 0;
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        open += bench::scriptWindow(main, k) && bench::scriptWindow(main, k)->isVisible() ? 1 : 0;
    const long rss = procValue("/proc/self/status", "VmRSS");
    const long pss = procValue("/proc/self/smaps_rollup", "Pss");

    std::printf("main window only: VmRSS %6ld kB   Pss %6ld kB\n", rssMain, pssMain);
    std::printf("after %d windows: VmRSS %6ld kB   Pss %6ld kB   (+%ld kB per window)\n", open, rss, pss,
                open ? (rss - rssMain) / open : 0);
    std::printf("first window %.1f ms, ten windows %.1f ms (%.1f ms each)\n", firstMs, allMs, allMs / 10);
    std::vector<double> further(cpu.begin() + 1, cpu.end());
    std::sort(further.begin(), further.end());
    std::printf("processor time: first window %.1f ms, each further window %.1f ms (median of %zu)\n", cpu.front(),
                further[further.size() / 2], further.size());
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        delete bench::scriptWindow(main, k);
    delete main.mainWindow();
    return open == TMF_Cod::SlotCount ? 0 : 1;
}
