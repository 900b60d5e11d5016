// How soon the IDE shows what perl wrote, with the run monitor on its own timer as in the IDE: F9 (Run)
// to a one-line script's output in the pane and F12 (Syntax Check) to the error rows, fresh, after a web
// view was created in the process (the web engine makes the address space several GB large: a start
// that copied it would pay for that), and with all ten script windows open; then Step Over to the
// current-line mark on the next line. Beside them: perl's own time for the same one-line script, started
// and waited for directly. Budget: F9 and F12 within 60 ms (quiet machine), within perl's own time plus
// 60 ms under load. The web view needs a display: run under xvfb-run (without one that phase is left out).
// Fifteen rounds each; median and worst.
#include "BenchSupport.h"

#include "run/DebugSession.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/SyntaxCheck.h"

#include "help/HtmlView.h"

#include <QApplication>
#include <QGuiApplication>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>
#include <QTableWidget>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Stats {
    double median = 0, worst = 0;
    int missed = 0;
    double startMedian = 0;   // the command itself (the start, on the event loop)
};

double g_lastStartMs = 0;

// Runs `act` and the event loop until `done` holds (at most 5 s); the milliseconds it took, -1 if never.
double timeUntil(const std::function<void()>& act, const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    act();
    g_lastStartMs = double(t.nsecsElapsed()) / 1e6;
    while (!done()) {
        if (t.elapsed() > 5000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

Stats measure(int rounds, const std::function<void()>& before, const std::function<void()>& act,
              const std::function<bool()>& done)
{
    std::vector<double> times, starts;
    Stats s;
    for (int i = 0; i < rounds; ++i) {
        if (before)
            before();
        const double ms = timeUntil(act, done);
        starts.push_back(g_lastStartMs);
        if (ms < 0)
            ++s.missed;
        else
            times.push_back(ms);
        bench::spin(50);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        s.median = times[times.size() / 2];
        s.worst = times.back();
    }
    std::sort(starts.begin(), starts.end());
    s.startMedian = starts[starts.size() / 2];
    return s;
}

QString firstErrorRow(TMF_Cod* w)
{
    const QTableWidgetItem* cell = w->errorGrid()->item(0, 0);
    return cell ? cell->text() : QString();
}

void enable(nv::Workbench& main, const char* name)
{
    if (nv::Command* c = main.commands()->command(QLatin1String(name)))
        c->setEnabled(true);
}

// perl itself on the one-line script: started and waited for, without the IDE.
Stats perlAlone(int rounds)
{
    std::vector<double> times;
    const QByteArray script = QByteArrayLiteral("print \"hello from perl\\n\";");
    for (int i = 0; i < rounds; ++i) {
        char perl[] = "/usr/bin/perl", e[] = "-e";
        QByteArray code = script;
        char* argv[] = {perl, e, code.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        QElapsedTimer t;
        t.start();
        pid_t pid = 0;
        if (posix_spawn(&pid, perl, &actions, nullptr, argv, environ) == 0)
            waitpid(pid, nullptr, 0);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        posix_spawn_file_actions_destroy(&actions);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(), 0, 0};
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::privateFolders(home);
    QApplication app(argc, argv);
    nv::Workbench& main = bench::createIde(home);
    const int rounds = 15;
    bool met = true;
    const Stats perl = perlAlone(rounds);
    std::printf("%-44s median %6.1f ms  worst %6.1f ms\n", "perl alone, the one-line script:", perl.median, perl.worst);
    auto report = [&](const QString& what, const Stats& s, bool budgeted) {
        std::printf("%-44s median %6.1f ms  worst %6.1f ms  missed %d  (the command itself: median %.1f ms)\n",
                    qPrintable(what), s.median, s.worst, s.missed, s.startMedian);
        if (budgeted)
            met = met && s.missed == 0 && s.median < 60;
    };

    TMF_Cod* run = bench::openScript(main, 0, {"", "print \"hello from perl\\n\";"});
    TMF_Cod* check = bench::openScript(main, 1, {"", "my $x = ;", "print $x;"});
    auto phase = [&](const QString& state) {
        main.ActivateSlot(0);
        report("F9 to the output shown, " + state + ":", measure(rounds, [run] { run->outputPane()->clear(); },
            [&main] { nv::RunContinueClick(bench::runOf(main)); }, [run, &main] {
            return run->outputPane()->text().startsWith(QLatin1String("hello from perl"))
                   && bench::runOf(main).runs().at(0)->SlotRunState == RunState::Idle;
        }), true);
        main.ActivateSlot(1);
        report("F12 to the error rows, " + state + ":", measure(rounds, [check] {
            if (QTableWidgetItem* cell = check->errorGrid()->item(0, 0))
                cell->setText(QString());
        }, [&main] { nv::SyntaxCheckClick(bench::runOf(main)); }, [check] {
            return firstErrorRow(check).contains(QLatin1String("syntax error"));
        }), true);
    };
    phase("fresh");

    const bool display = QGuiApplication::platformName() != QLatin1String("offscreen");
    std::unique_ptr<nv::HtmlView> web;
    if (display) {
        web = std::make_unique<nv::HtmlView>();
        web->resize(400, 300);
        web->show();
        bool loaded = false;
        QObject::connect(web.get(), &nv::HtmlView::loadFinished, [&loaded](bool) { loaded = true; });
        web->setUrl(QUrl(QStringLiteral("data:text/html,<p>a web view</p>")));
        QElapsedTimer wait;
        wait.start();
        while (!loaded && wait.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        std::printf("web view %s; resident %.0f MB, address space %.0f MB\n", loaded ? "loaded" : "NOT loaded",
                    bench::residentMb("VmRSS:"), bench::residentMb("VmSize:"));
        phase("after a web view");
    } else {
        std::printf("no display (offscreen): the web-view phase is left out; run under xvfb-run\n");
    }
    for (int k = 3; k < 10; ++k)
        bench::openScript(main, k, {"", "print 1;"});
    phase("ten windows open");

    TMF_Cod* debug = bench::openScript(main, 2, {"#!/usr/bin/perl", "my $a = 1;", "my $b = 2;", "my $c = 3;", "my $d = 4;",
                                           "my $e = 5;", "my $f = 6;", "my $g = 7;", "my $h = 8;", "my $i = 9;",
                                           "my $j = 10;", "print \"$a\\n\";"});
    for (const char* name : {"TBXItem14", "StepInto1", "TBXItem15", "StepOver1", "TBXItem16", "StopReset1"})
        enable(main, name);
    int target = 0;
    report("Step Over to the mark moved:", measure(
        rounds,
        [&] {
            // A fresh session stopped on an early line when the last one came near the end.
            if (bench::runOf(main).runs().at(2)->SlotRunState != RunState::Debugging || bench::runOf(main).runs().at(2)->LastDebugLine >= 10) {
                nv::TerminateScript(bench::runOf(main), *main.slotAt(2));
                bench::spin(100);
                nv::StepIntoClick(bench::runOf(main));
                bench::spin(1500);
            }
            target = bench::runOf(main).runs().at(2)->LastDebugLine + 1;
        },
        [&main] { nv::StepOverClick(bench::runOf(main)); }, [&] { return bench::runOf(main).runs().at(2)->LastDebugLine == target; }), false);
    nv::TerminateScript(bench::runOf(main), *main.slotAt(2));
    (void)debug;

    std::printf("budget: F9 and F12 median under 60 ms: %s\n", met ? "met" : "NOT met");
    return 0;
}
