// How soon the IDE shows what perl wrote, with the run monitor on its own timer as in the IDE: F9 (Run)
// to a one-line script's output in the pane, Syntax Check to the error rows, and Step Over to the
// current-line mark on the next line. Budget: each under 150 ms. Twenty rounds each; median and worst.
#include "BenchSupport.h"

#include "run/DebugSession.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/SyntaxCheck.h"

#include <QApplication>
#include <QTableWidget>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Stats {
    double median = 0, worst = 0;
    int missed = 0;
};

// Runs `act` and the event loop until `done` holds (at most 5 s); the milliseconds it took, -1 if never.
double timeUntil(const std::function<void()>& act, const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    act();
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
    std::vector<double> times;
    Stats s;
    for (int i = 0; i < rounds; ++i) {
        if (before)
            before();
        const double ms = timeUntil(act, done);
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
    return s;
}

QString firstErrorRow(TMF_Cod* w)
{
    const QTableWidgetItem* cell = w->errorGrid()->item(0, 0);
    return cell ? cell->text() : QString();
}

void enable(const char* name)
{
    if (nv::Command* c = MF_Start->Menus->command(QLatin1String(name)))
        c->setEnabled(true);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::privateFolders(home);
    QApplication app(argc, argv);
    bench::createIde(home);
    const int rounds = 20;
    bool met = true;
    auto report = [&](const char* what, const Stats& s) {
        std::printf("%-36s median %6.1f ms  worst %6.1f ms  missed %d\n", what, s.median, s.worst, s.missed);
        met = met && s.missed == 0 && s.worst < 150;
    };

    TMF_Cod* run = bench::openScript(0, {"", "print \"hello from perl\\n\";"});
    report("F9 to the output shown:", measure(rounds, nullptr, [] { nv::RunContinueClick(); }, [run] {
        return run->outputPane()->text().startsWith(QLatin1String("hello from perl"))
               && MF_Start->Slots[0].SlotRunState == RunState::Idle;
    }));

    TMF_Cod* check = bench::openScript(1, {"", "my $x = ;", "print $x;"});
    report("Syntax Check to the error rows:", measure(rounds, nullptr, [] { nv::SyntaxCheckClick(); }, [check] {
        return firstErrorRow(check).contains(QLatin1String("syntax error"));
    }));

    TMF_Cod* debug = bench::openScript(2, {"#!/usr/bin/perl", "my $a = 1;", "my $b = 2;", "my $c = 3;", "my $d = 4;",
                                           "my $e = 5;", "my $f = 6;", "my $g = 7;", "my $h = 8;", "my $i = 9;",
                                           "my $j = 10;", "print \"$a\\n\";"});
    for (const char* name : {"TBXItem14", "StepInto1", "TBXItem15", "StepOver1", "TBXItem16", "StopReset1"})
        enable(name);
    int target = 0;
    report("Step Over to the mark moved:", measure(
        rounds,
        [&] {
            // A fresh session stopped on an early line when the last one came near the end.
            if (MF_Start->Slots[2].SlotRunState != RunState::Debugging || MF_Start->Slots[2].LastDebugLine >= 10) {
                nv::TerminateScript(2);
                bench::spin(100);
                nv::StepIntoClick();
                bench::spin(1500);
            }
            target = MF_Start->Slots[2].LastDebugLine + 1;
        },
        [] { nv::StepOverClick(); }, [&] { return MF_Start->Slots[2].LastDebugLine == target; }));
    nv::TerminateScript(2);
    (void)debug;

    std::printf("budget: each under 150 ms: %s\n", met ? "met" : "NOT met");
    return 0;
}
