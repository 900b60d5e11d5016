// One run-monitor tick (Timer2Timer) over ten script slots whose scripts all run: idle (nothing written
// since the last tick: budget under 10 ms) and with large output (every slot's output and error file
// grown before each tick, so every pane and grid takes new lines). Runs offscreen with private folders.
#include "BenchSupport.h"

#include "app/Workbench.h"
#include "process/ChildProcess.h"
#include "platform/Prompts.h"
#include "platform/TempFolder.h"
#include "run/RunFiles.h"
#include "run/RunMonitor.h"
#include "scriptwin/ScriptWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Stats {
    double median = 0, mean = 0, max = 0;
};

// Calls `before` (when set) outside the timed span, so only the tick itself is measured. `rounds`
// must be at least 1, or the median read indexes an empty vector.
Stats measure(nv::RunSubsystem& run, int rounds, const std::function<void()>& before)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        run.monitor().tick();
        // Nanoseconds become fractional milliseconds, e.g. 2,500,000 ns gives 2.5 ms.
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    Stats s;
    // With an even count this takes the upper middle: for 500 rounds, index 250 of the sorted
    // times.
    s.median = times[times.size() / 2];
    s.max = times.back();
    for (double v : times)
        s.mean += v;
    s.mean /= double(times.size());
    return s;
}

// Append mode grows the file on each call, so every round adds new lines; if the open fails,
// nothing is written and no error is reported.
void append(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::Append))
        f.write(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::privateFolders(home);
    QApplication app(argc, argv);
    nv::Workbench& main = bench::createIde(home);
    nv::RunSubsystem& run = bench::runOf(main);

    // Each slot gets a live `sleep 600` child and open run handles, so all slots stay running
    // through every measured tick.
    for (int k = 0; k < nv::Workbench::SlotCount; ++k) {
        bench::openScript(main, k, {});
        nv::SlotRun& s = *run.runs().at(k);
        auto child = std::make_unique<nv::ChildProcess>();
        nv::ChildProcess::Options o;
        o.program = QStringLiteral("sleep");
        o.arguments = {QStringLiteral("600")};
        child->start(o);
        s.processHandle() = std::move(child);
        s.RunHandlesOpen = true;
        QByteArray out;
        // Each output file starts with 200 lines before the first tick.
        for (int i = 0; i < 200; ++i)
            out += "output line " + QByteArray::number(i) + " of the script\n";
        nv::writeTempFile(nv::outFileName(k), out);
        nv::writeTempFile(nv::errFileName(k), "a warning at " + nv::tempScriptPath(k).toUtf8() + " line 3.\n");
        nv::FollowRun(run, run.beginRun(*main.slotAt(k)), RunState::Running);
    }
    // This tick takes in the initial files, so the idle rounds that follow see nothing new.
    run.monitor().tick();   // the first tick reads every file

    const Stats idle = measure(run, 500, {});
    std::printf("idle tick, 10 running slots, nothing written:   median %.3f ms  mean %.3f ms  max %.3f ms\n",
                idle.median, idle.mean, idle.max);

    QByteArray chunk;
    for (int i = 0; i < 500; ++i)
        chunk += "more output, line " + QByteArray::number(i) + " <b>bold</b> and some text to fill the line\n";
    // The callback appends 500 lines to every output file and one line to every error file before
    // each of the 20 timed ticks.
    const Stats busy = measure(run, 20, [&] {
        for (int k = 0; k < nv::Workbench::SlotCount; ++k) {
            append(nv::outFilePath(k), chunk);
            append(nv::errFilePath(k), "warning\tat " + nv::tempScriptPath(k).toUtf8() + " line 9.\n");
        }
    });
    // Slot 0's output has grown from its initial 200 lines by 20 appends of 500 lines each.
    const qint64 size = QFileInfo(nv::outFilePath(0)).size();
    std::printf("busy tick, 10 slots each +500 lines (to %lld KB):  median %.2f ms  mean %.2f ms  max %.2f ms\n",
                size / 1024, busy.median, busy.mean, busy.max);

    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        run.runs().at(k)->processHandle().reset();
    // The budget is judged on the idle median, not on the maximum.
    std::printf("budget: idle tick under 10 ms: %s\n", idle.median < 10.0 ? "met" : "NOT met");
    return 0;
}
