#pragma once
// What the benchmarks share: offscreen unless a platform is given, a private HOME or a settings store in
// memory, the program folder with the shipped Syntax files and the temporary folder, printed (never
// shown) message boxes, the main window with script windows in slots, the peak resident memory and the
// longest time the event loop was blocked.
#include "app/ProgramSubsystems.h"
#include "app/Workbench.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "run/RunSlots.h"
#include "run/RunSubsystem.h"
#include "scriptwin/OpenSlot.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace bench {

// The subsystems of the main window the benchmark made.
inline nv::ProgramSubsystems& subsystemsOf(nv::Workbench& main)
{
    return *nv::ProgramSubsystems::of(main.mainWindow());
}

// The script window slot k of the main window holds; nullptr while it holds none.
inline TMF_Cod* scriptWindow(nv::Workbench& main, int slot)
{
    return TMF_Cod::of(main.slotAt(slot));
}

// The run subsystem of the main window the benchmark made (its commands, monitor and debugger).
inline nv::RunSubsystem& runOf(nv::Workbench& main)
{
    return *subsystemsOf(main).run;
}

// Message boxes are printed and answered, never shown: the benchmarks run unattended.
class PrintedPrompts final : public nv::DecliningPrompts {
public:
    int message(const QString& text, Icon, int buttons, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text.simplified()));
        return buttons & Ok ? Ok : buttons & No ? No : Cancel;
    }
};

// Before QApplication: offscreen unless a platform is given.
inline void offscreenUnlessGiven()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Before QApplication: private folders, offscreen unless a platform is given.
inline void privateFolders(const QTemporaryDir& home)
{
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, home.path().toUtf8());
    offscreenUnlessGiven();
}

// The program folder <root>/prog with a copy of the shipped Syntax files (scheme, styles, code
// templates), where the program looks for them beside itself.
inline QString shippedProgramFolder(const QString& root)
{
    const QString exe = root + "/prog";
    QDir().mkpath(exe + "/Syntax");
    for (const QString& f : QDir(NORVANE_SOURCE_DIR "/data/Syntax").entryList(QDir::Files))
        QFile::copy(NORVANE_SOURCE_DIR "/data/Syntax/" + f, exe + "/Syntax/" + f);
    nv::setExecutableFolderOverride(exe);
    return exe;
}

// The program without a private HOME: the shipped program folder and the temporary folder below
// `root`, the settings in memory, message boxes printed (so the start-up tip never waits for a click).
inline void programInMemory(const QString& root)
{
    nv::installPrompts(std::make_unique<PrintedPrompts>());
    shippedProgramFolder(root);
    nv::setTempFolderOverride(root + "/norvn");
    nv::installSettings(std::make_unique<nv::MemorySettingsStore>());
}

// The program as a user has it: the shipped data (Syntax, help pages, Code Library, ...) read-only where an
// install keeps it, the user's program folder filled from it at start-up, the temporary folder in `home`.
inline nv::Workbench& createIde(const QTemporaryDir& home)
{
    nv::setSharedDataFolderOverride(QStringLiteral(NORVANE_SOURCE_DIR "/data"));
    nv::installPrompts(std::make_unique<PrintedPrompts>());
    nv::setTempFolderOverride(home.path() + "/norvn/");
    nv::Workbench& main = *nv::createWorkbench();
    main.setInterpreter(QStringLiteral("/usr/bin/perl"));
    return main;
}

// A script window of `main` in slot k holding `lines`, opened as the program opens one (not shown).
inline TMF_Cod* openScript(nv::Workbench& main, int k, const QStringList& lines)
{
    nv::SlotOpening opening;
    opening.caption = QStringLiteral("bench%1.cgi").arg(k);
    opening.text = lines.join(QLatin1Char('\n'));
    opening.name = QStringLiteral("/bench/bench%1.cgi").arg(k);
    opening.show = false;
    return subsystemsOf(main).scriptWindows->openSlot(k, opening);
}

// Resident memory in MB: now (VmRSS) or the peak since the last resetPeak() (VmHWM).
inline double residentMb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The processor time the calling thread has used, in milliseconds.
inline double threadCpuMs()
{
    struct timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The time the calling thread has waited for a core since it started (the kernel's run delay from
// /proc/thread-self/schedstat), in ms; 0 where the kernel does not keep it.
inline double threadRunDelayMs()
{
    FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f)
        return 0;
    unsigned long long onCpu = 0, waited = 0;
    const int got = std::fscanf(f, "%llu %llu", &onCpu, &waited);
    std::fclose(f);
    return got == 2 ? double(waited) / 1e6 : 0;
}

// The longest gap between two turns of the event loop beyond a 2 ms timer's interval, the processor
// time the IDE's thread spent in that gap and the time it waited for a core in it (on a loaded machine a
// gap can be mostly such waiting).
class BlockMeter {
public:
    BlockMeter()
    {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double ms = double(clock_.nsecsElapsed()) / 1e6;
            const double cpu = threadCpuMs();
            const double waited = threadRunDelayMs();
            clock_.restart();
            if (ms - 2.0 > longest_) {
                longest_ = ms - 2.0;
                longestCpu_ = cpu - cpu_;
                longestWaited_ = waited - waited_;
            }
            waited_ = waited;
            longestCpuOnly_ = std::max(longestCpuOnly_, cpu - cpu_);
            cpu_ = cpu;
        });
    }
    void start()
    {
        longest_ = longestCpu_ = longestCpuOnly_ = longestWaited_ = 0;
        clock_.start();
        cpu_ = threadCpuMs();
        waited_ = threadRunDelayMs();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    double longestMs() const { return longest_; }
    double longestBlockCpuMs() const { return longestCpu_; }   // processor time within the longest gap
    double longestCpuMs() const { return longestCpuOnly_; }    // the most processor time between two turns
    double longestBlockWaitMs() const { return longestWaited_; }   // waiting for a core within the longest gap

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0, longestCpu_ = 0, longestCpuOnly_ = 0, cpu_ = 0, longestWaited_ = 0, waited_ = 0;
};

// Counts the paint events of the widget it filters.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A key pressed and released on the widget, as the keyboard sends it.
inline void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Asks the viewport to paint and runs the event loop until it has (at most 5 s).
inline void waitForPaint(QWidget* viewport, PaintCounter& counter)
{
    const int before = counter.paints;
    QElapsedTimer guard;
    guard.start();
    viewport->update();
    while (counter.paints == before && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the event loop for `ms` milliseconds, asleep while nothing happens (processEvents with a time
// limit never sleeps: a loop of it would count its own polling as the program's processor time).
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The processor time of the whole program (all its threads) so far, in milliseconds.
inline double processCpuMs()
{
    rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// The processor time of the whole program over `ms` milliseconds of an idle event loop.
inline double idleCpuMs(int ms)
{
    const double before = processCpuMs();
    spin(ms);
    return processCpuMs() - before;
}

// The times keys took, each from its press until the widget had painted again.
struct KeyTimes {
    std::vector<double> ms;
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double median() const
    {
        if (ms.empty())
            return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

// Sends `count` presses of the key to the widget, each timed until its viewport has painted again (at
// most 20 s each). `askPaint`: a paint of the whole viewport is asked for after each key, for a box where
// a key may change nothing on screen (a read-only one); it costs what an exposed window costs.
inline KeyTimes timeKeys(QWidget* target, QWidget* viewport, int count, bool askPaint = false, int key = Qt::Key_X,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QStringLiteral("x"))
{
    PaintCounter counter;
    viewport->installEventFilter(&counter);
    KeyTimes times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        const int before = counter.paints;
        clock.start();
        sendKey(target, key, modifiers, text);
        if (askPaint)
            viewport->update();
        while (counter.paints == before && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    viewport->removeEventFilter(&counter);
    return times;
}

} // namespace bench
