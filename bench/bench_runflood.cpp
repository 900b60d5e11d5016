// Output floods, with the script windows shown (so their panes paint as a user sees them) and the run
// monitor on its own timers as in the IDE:
//   - one slot printing without end, then Stop;
//   - ten slots printing without end, then Stop of all ten;
//   - a steady writer (5,000 lines every 0.5 s) that passes the output pane's bound, then Stop;
//   - a 20 MB line and a 3 MB line, after which the script ends by itself.
// For each: the longest time the event loop was blocked (budget 50 ms; with the processor time and the
// time waiting for a core in it), the time Stop took to return to
// the event loop (budget 50 ms), the time from the end (Stop, or the script's own end) until the program
// is idle again with no timer of the run monitor left running (budget 1 s), the processor time the
// program used in the second after that, the peak resident memory (budget 400 MB), the longest time
// one start took (each slot is started from an event of its own, as F9 in its window starts it; a
// window's first start makes its output page) and, after Stop, the time of a later start in the same
// window.
// Before them, ten windows' first starts of a script that ends at once, with the processor time of each.
// Arguments: the seconds of each flood (30 by default), then "busy" to run one busy loop per core
// beside it. To keep the disk from filling, the endless scripts empty their output and error files after
// every 256 MB (the monitor then reads them from the start). NV_FLOOD_TURNS=<ms> in the environment prints
// every turn of the event loop that took at least that much processor time, with the events in it.
#include "BenchSupport.h"

#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "run/RunStart.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <csignal>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QStringList FloodScript{
    "",
    "my $n = 0; my $written = 0;",
    "while (1) {",
    "    my $line = \"line $n of a script that prints without end, some more text to fill it\\n\";",
    "    print $line; $written += length $line; $n++;",
    "    print STDERR \"warning $n at line 4.\\n\" if $n % 10 == 0;",
    "    if ($written > 256 * 1024 * 1024) { truncate(STDOUT, 0); seek(STDOUT, 0, 0);",
    "        truncate(STDERR, 0); seek(STDERR, 0, 0); $written = 0; }",
    "}",
};

// 5,000 lines every half second: past the pane's 100,000-line bound after 10 s (the lines are short
// enough that the line bound, not the byte bound, is the one reached).
const QStringList SteadyScript{
    "",
    "my $n = 0;",
    "while (1) {",
    "    print join '', map { \"steady line \" . $n++ . \"\\n\" } 1 .. 5000;",
    "    select(undef, undef, undef, 0.5);",
    "}",
};

const QStringList LongLinesScript{
    "",
    "binmode STDOUT;",
    "print 'ab' x 10_000_000, \" END OF THE 20 MB LINE\\n\";",
    "print 'cd' x 1_500_000, \" END OF THE 3 MB LINE\\n\";",
    "print \"the last line\\n\";",
};

// The time between two slots' starts in the floods of many slots.
constexpr int StartSpacingMs = 50;

struct Figures {
    double peakMb = 0, longestBlockMs = 0, blockCpuMs = 0, blockWaitMs = 0, stopMs = -1, idleMs = -1, idleCpuMs = 0, longestStartMs = 0;
    double longestStartCpuMs = 0;   // the most processor time one start took (a window's first start)
    double medianStartCpuMs = 0;    // the median of the starts' processor times (each a window's first)
    double restartMs = -1, restartCpuMs = 0;
    int paneLines = 0;
    QString lastLine;
    double longestEventCpu = 0, longestTurnCpu = 0;
    QString longestEvent;
};

bool monitorTimersRunning(nv::Workbench& main)
{
    auto& monitor = bench::runOf(main).monitor();
    return (monitor.timer1() && monitor.timer1()->isActive()) || (monitor.timer2() && monitor.timer2()->isActive());
}

// Runs the event loop until `done` holds or `limitMs` passed; the milliseconds it took, -1 if never.
double spinUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!done())
            QThread::usleep(500);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// The processor time the program's thread uses in one second of its event loop with nothing to do.
double idleSecondCpuMs()
{
    const double before = bench::threadCpuMs();
    bench::spin(1000);
    return bench::threadCpuMs() - before;
}

// The application, noting the event that took the most processor time and what received it.
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const int depth = ++depth_;
        const double before = depth == 1 ? bench::threadCpuMs() : 0;
        const QEvent::Type type = event->type();
        const QString who = depth == 1 ? QString::fromLatin1(receiver->metaObject()->className()) + " "
                + receiver->objectName() : QString();
        const bool result = QApplication::notify(receiver, event);
        if (depth == 1) {
            const double cpu = bench::threadCpuMs() - before;
            if (turnLogMs > 0 && cpu >= 1.0)
                turnEvents += QStringLiteral(" [%1 ms: event %2 to %3]").arg(cpu, 0, 'f', 1).arg(int(type)).arg(who);
            if (cpu > longestCpu) {
                longestCpu = cpu;
                longestWhat = QStringLiteral("event %1 to %2").arg(int(type)).arg(who);
            }
        }
        --depth_;
        return result;
    }
    double longestCpu = 0;
    QString longestWhat;
    // With NV_FLOOD_TURNS=<ms>: every turn of the event loop that used at least that much processor time
    // is printed with the events in it that took 1 ms or more (to see what a long turn is made of).
    double turnLogMs = qEnvironmentVariableIntValue("NV_FLOOD_TURNS");
    QString turnEvents;

private:
    int depth_ = 0;
};
TimedApplication* g_app = nullptr;

enum class Ending { Stop, ByItself };

// The first `count` slots' windows opened on `script` and shown, overlapping, as a user arranges them.
QList<TMF_Cod*> showWindows(nv::Workbench& main, int count, const QStringList& script)
{
    QList<TMF_Cod*> windows;
    for (int k = 0; k < count; ++k) {
        TMF_Cod* w = bench::openScript(main, k, script);
        w->resize(700, 520);
        w->move(20 * k, 20 * k);
        w->show();
        windows.append(w);
    }
    return windows;
}

Figures flood(nv::Workbench& main, int slotCount, int seconds, const QStringList& script, Ending ending)
{
    const QList<TMF_Cod*> windows = showWindows(main, slotCount, script);
    bench::spin(300);
    bench::resetPeak();
    bench::BlockMeter meter;
    meter.start();
    g_app->longestCpu = 0;
    QTimer turns;
    double turnCpu = bench::threadCpuMs();
    if (g_app->turnLogMs > 0) {
        turns.setInterval(1);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const double now = bench::threadCpuMs();
            if (now - turnCpu >= g_app->turnLogMs)
                std::printf("turn %.1f ms:%s\n", now - turnCpu, qPrintable(g_app->turnEvents));
            g_app->turnEvents.clear();
            turnCpu = now;
        });
        turns.start();
    }
    // Each slot starts from an event of its own, as F9 in its window starts it, the next one StartSpacingMs
    // later (quicker than a user goes from window to window); the flood's time counts from the last start.
    Figures f;
    int started = 0;
    std::vector<double> startCpu;
    QTimer starter;
    starter.setInterval(StartSpacingMs);
    QObject::connect(&starter, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        const double cpu = bench::threadCpuMs();
        nv::StartPlainRun(bench::runOf(main), *main.slotAt(started++));
        f.longestStartMs = std::max(f.longestStartMs, double(t.nsecsElapsed()) / 1e6);
        startCpu.push_back(bench::threadCpuMs() - cpu);
        f.longestStartCpuMs = std::max(f.longestStartCpuMs, startCpu.back());
        if (started == slotCount)
            starter.stop();
    });
    starter.start();
    spinUntil([&] { return started == slotCount; }, 60000);
    std::sort(startCpu.begin(), startCpu.end());
    if (!startCpu.empty())
        f.medianStartCpuMs = startCpu[startCpu.size() / 2];
    if (ending == Ending::Stop) {
        bench::spin(seconds * 1000);
        QElapsedTimer stop;
        stop.start();
        for (int k = 0; k < slotCount; ++k)
            nv::TerminateScript(bench::runOf(main), *main.slotAt(k));
        f.stopMs = double(stop.nsecsElapsed()) / 1e6;
    } else {
        spinUntil([&] {
            for (int k = 0; k < slotCount; ++k)
                if (nv::processAlive(bench::runOf(main).runs().at(k)))
                    return false;
            return true;
        }, seconds * 1000 + 120000);
    }
    f.idleMs = spinUntil([&main] { return !monitorTimersRunning(main); }, 120000);
    meter.stop();
    turns.stop();
    f.longestBlockMs = meter.longestMs();
    f.blockCpuMs = meter.longestBlockCpuMs();
    f.blockWaitMs = meter.longestBlockWaitMs();
    f.longestTurnCpu = meter.longestCpuMs();
    f.longestEventCpu = g_app->longestCpu;
    f.longestEvent = g_app->longestWhat;
    f.idleCpuMs = idleSecondCpuMs();
    f.peakMb = bench::residentMb("VmHWM:");
    QsciScintilla* pane = windows.first()->outputPane();
    f.paneLines = pane->lines();
    f.lastLine = pane->text(std::max(0, pane->lines() - 2)).trimmed().right(40);
    if (ending == Ending::Stop) {
        // A later start in slot 0's window (its output page is made already), stopped again at once.
        const double cpu = bench::threadCpuMs();
        QElapsedTimer again;
        again.start();
        nv::StartPlainRun(bench::runOf(main), *main.slotAt(0));
        f.restartMs = double(again.nsecsElapsed()) / 1e6;
        f.restartCpuMs = bench::threadCpuMs() - cpu;
        nv::TerminateScript(bench::runOf(main), *main.slotAt(0));
    }
    for (int k = 0; k < slotCount; ++k) {
        windows[k]->ScriptModified = false;
        windows[k]->close();
    }
    bench::spin(300);
    return f;
}

// Ten windows' first starts of a script that prints one line and ends (no flood beside them): the
// processor time of each start (F9's event, which makes the window's output page) and of the second
// after it (the page's first paint, the monitor reading the line); the medians.
void firstStarts(nv::Workbench& main)
{
    const QStringList script{"", "print \"one line\\n\";"};
    const QList<TMF_Cod*> windows = showWindows(main, 10, script);
    bench::spin(300);
    std::vector<double> start, after;
    for (int k = 0; k < 10; ++k) {
        const double cpu = bench::threadCpuMs();
        nv::StartPlainRun(bench::runOf(main), *main.slotAt(k));
        const double started = bench::threadCpuMs();
        start.push_back(started - cpu);
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        after.push_back(bench::threadCpuMs() - started);
    }
    std::sort(start.begin(), start.end());
    std::sort(after.begin(), after.end());
    std::printf("%-34s processor time of a window's first start: median %.1f ms (%.1f .. %.1f); of the second after "
                "it: median %.1f ms (%.1f .. %.1f)\n", "first starts:", start[5], start.front(), start.back(), after[5],
                after.front(), after.back());
    std::fflush(stdout);
    for (TMF_Cod* w : windows) {
        w->ScriptModified = false;
        w->close();
    }
    bench::spin(300);
}

// One busy loop per core, beside the program; ended by their process ids.
class BusyLoops {
public:
    explicit BusyLoops(bool on)
    {
        if (!on)
            return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            char perl[] = "/usr/bin/perl", e[] = "-e", code[] = "1 while 1";
            char* argv[] = {perl, e, code, nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, perl, nullptr, nullptr, argv, environ) == 0)
                pids_.push_back(pid);
        }
    }
    ~BusyLoops()
    {
        for (pid_t pid : pids_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    size_t count() const { return pids_.size(); }

private:
    std::vector<pid_t> pids_;
};

// The offscreen platform says at every raise that it cannot raise a window.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("does not support raise")))
        return;
    qt_message_output(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietHandler);
    QTemporaryDir home;
    bench::privateFolders(home);
    TimedApplication app(argc, argv);
    g_app = &app;
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const bool busy = argc > 2 && QByteArray(argv[2]) == "busy";   // anything else: none
    nv::Workbench& main = bench::createIde(home);
    BusyLoops loops(busy);
    std::printf("%s; resident before the runs: %.0f MB\n",
                busy ? qPrintable(QStringLiteral("with %1 busy loops (one per core)").arg(loops.count()))
                     : "no busy loops of its own", bench::residentMb("VmRSS:"));
    bool met = true;
    auto report = [&](const char* what, const Figures& f) {
        const QString stop = f.stopMs < 0 ? QStringLiteral("(ended by itself)") : QString::number(f.stopMs, 'f', 1) + " ms";
        std::printf("%-34s longest block %6.1f ms (%.1f ms on the processor, %.1f ms waiting for a core), Stop %s, idle after the end %s, "
                    "processor in the idle second %.1f ms, peak resident %.0f MB, pane of slot 0 %d lines ending \"%s\"\n",
                    what, f.longestBlockMs, f.blockCpuMs, f.blockWaitMs, qPrintable(stop),
                    f.idleMs < 0 ? "NEVER" : qPrintable(QString::number(f.idleMs, 'f', 0) + " ms"), f.idleCpuMs,
                    f.peakMb, f.paneLines, qPrintable(f.lastLine));
        std::printf("%-34s the most processor time between two turns of the event loop %.1f ms; the event that took "
                    "the most: %.1f ms, %s; the longest start %.1f ms (processor time of a start: the most %.1f ms, the median %.1f ms); a later start in the same window %.1f ms "
                    "(%.1f ms on the processor)\n", "", f.longestTurnCpu, f.longestEventCpu,
                    qPrintable(f.longestEvent), f.longestStartMs, f.longestStartCpuMs, f.medianStartCpuMs, f.restartMs, f.restartCpuMs);
        std::fflush(stdout);
        met = met && f.peakMb < 400 && f.longestBlockMs < 50 && f.stopMs < 50 && f.idleMs >= 0 && f.idleMs < 1000;
    };
    // A third argument runs only the scenarios whose names contain it ("first", "flooding", "steady", "MB").
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    auto scenario = [&](const char* what, int slotCount, const QStringList& script, Ending ending) {
        if (only.isEmpty() || QString::fromLatin1(what).contains(only))
            report(what, flood(main, slotCount, seconds, script, ending));
    };
    if (only.isEmpty() || QStringLiteral("first starts").contains(only))
        firstStarts(main);
    scenario(" 1 slot flooding:", 1, FloodScript, Ending::Stop);
    scenario("10 slots flooding:", 10, FloodScript, Ending::Stop);
    scenario(" 1 slot, 10,000 lines/s steady:", 1, SteadyScript, Ending::Stop);
    scenario(" 1 slot, a 20 MB and a 3 MB line:", 1, LongLinesScript, Ending::ByItself);
    std::printf("budget: no block over 50 ms, Stop within 50 ms, idle within 1 s, peak under 400 MB: %s\n",
                met ? "met" : "NOT met");
    return 0;
}
