// A breakpoint set or cleared while the debugged script runs freely acts in that run, with the real perl
// and perl5db.pl: the script is stopped at its next statement, the command goes at the debugger's prompt,
// and it goes on as before. The current-line mark stands on no line while the script runs. A script that
// waits for input takes the command after its read; one that took the debugger's signal over keeps the
// command waiting for its next stop, and the pager says so; nothing hangs.
#include "DebugKeys.h"
#include "RunFixture.h"

#include "process/DebuggerPty.h"
#include "run/BreakpointCommands.h"
#include "run/DebugConsole.h"
#include "run/DebugCurrentLine.h"
#include "run/DebuggerQueue.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"
#include "support/WaitBounds.h"

#include <QTabWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// A script that waits in a loop until the file `flag` exists, then prints three ticks: the loop is where
// it runs freely while the test changes its breakpoints, the ticks where it may stop.
QStringList waitingScript(const QString& flag, const QString& before = QStringLiteral("my $n = 0;"))
{
    return {
        "$| = 1;",                                   // 1
        before,                                      // 2
        "print \"waiting\\n\";",                     // 3
        "until (-e '" + flag + "') {",               // 4
        "    select(undef, undef, undef, 0.02);",    // 5
        "}",                                         // 6
        "for my $i (1..3) {",                        // 7
        "    print \"tick $i\\n\";",                 // 8
        "}",                                         // 9
        "print \"done\\n\";",                        // 10
    };
}

bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("go\n") == 3 && file.flush();
}

DebuggerQueue& queueOf(int k)
{
    return nv::test::runOf(k).debuggerQueue();
}

// The script in slot k runs freely in its loop: "c" went, it printed "waiting" and no stop came.
bool runsInItsLoop(RunProgram& program, TMF_Cod* w, int k)
{
    if (program.tickUntil([&] { return queueOf(k).runsFreely() && RunProgram::output(w).contains("waiting"); },
                          nv::test::ProcessBound))
        return true;
    const DebuggerQueue& queue = queueOf(k);
    qWarning() << "not running freely: at prompt" << queue.atPrompt() << "standing" << queue.standing() << "queued"
               << queue.queued() << "typed" << SessionTerminal(nv::test::runOf(k))->typed() << "terminal"
               << SessionTerminal(nv::test::runOf(k))->output().right(400) << "pager" << w->pagerPane()->text()
               << "output" << RunProgram::output(w);
    return false;
}

} // namespace

class RunningBreakpointsTest : public QObject {
    Q_OBJECT
private slots:
    void commandKinds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        const int plain = int(DebuggerQueue::Kind::Plain), steps = int(DebuggerQueue::Kind::Steps),
                  continues = int(DebuggerQueue::Kind::Continues);
        QTest::newRow("continue") << "|c\r\n" << continues;
        QTest::newRow("continue to a line") << "|c 12\n" << continues;
        QTest::newRow("continue, reply not paged") << "c\n" << continues;
        QTest::newRow("step") << "|s\r\n" << steps;
        QTest::newRow("step over") << "|n\n" << steps;
        QTest::newRow("return") << "|r\n" << steps;
        QTest::newRow("empty line repeats the step") << "|\n" << steps;
        QTest::newRow("quit") << "|q\n" << steps;
        QTest::newRow("breakpoint") << "|b 6\n" << plain;
        QTest::newRow("print") << "|p $c\n" << plain;
        QTest::newRow("word beginning with c") << "|cont\n" << plain;
        QTest::newRow("composed") << "|p 'two' . \\\n'lines'\n" << plain;
        QTest::newRow("breakpoint query") << "do { 1 }\n" << plain;
    }
    void commandKinds()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QCOMPARE(int(DebuggerQueue::kindOf(typed)), kind);
    }

    void breakpointChangedWhileTheScriptRuns_actsInThatRun_data()
    {
        QTest::addColumn<QList<int>>("before");   // marked before the start
        QTest::addColumn<QString>("change");      // "toggle N" or "clear all"
        QTest::addColumn<int>("stop");            // where the script stops after the flag (0: it ends)
        QTest::newRow("set while running") << QList<int>{} << "toggle 8" << 8;
        QTest::newRow("cleared while running") << QList<int>{8} << "toggle 8" << 0;
        QTest::newRow("all cleared while running") << QList<int>{8, 10} << "clear all" << 0;
        QTest::newRow("one of two cleared while running") << QList<int>{8, 10} << "toggle 8" << 10;
    }
    void breakpointChangedWhileTheScriptRuns_actsInThatRun()
    {
        QFETCH(QList<int>, before);
        QFETCH(QString, change);
        QFETCH(int, stop);
        QTemporaryDir home;
        const QString flag = home.path() + "/go";
        RunProgram program;
        TMF_Cod* w = program.open(2, waitingScript(flag));
        for (int line : before)
            toggleAt(w, line);
        enableDebugCommands();
        // F5, then F9: the script runs freely in its loop, and no line is marked meanwhile.
        QVERIFY(mainItem("Run2")->click());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(2).LastDebugLine == 1; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->currentLineHighlight(), 0);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(runsInItsLoop(program, w, 2));
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        QCOMPARE(nv::test::runOf(2).LastDebugLine, 0);

        enableDebugCommands();
        if (change == "clear all")
            QVERIFY(mainItem("ClearallBreakpoint1")->click());
        else
            toggleAt(w, change.mid(7).toInt());
        // perl takes the command at once: stopped, told, and running on as before (no line marked).
        QVERIFY2(program.tickUntil([&] { return queueOf(2).queued() == 0 && queueOf(2).runsFreely(); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        QVERIFY(!RunProgram::output(w).contains("tick"));
        const bool pictures = QByteArray(QTest::currentDataTag()) == "set while running";
        if (pictures) {
            w->setPage(TMF_Cod::PageScript);
            NV_EXPECT_SCREENSHOT(w, "debug_breakpoint_set_while_running");
            w->setPage(TMF_Cod::PageStdOutput);
            NV_EXPECT_SCREENSHOT(w, "debug_breakpoint_set_while_running_pager");
        }

        QVERIFY(touch(flag));
        if (stop) {
            QVERIFY2(program.tickUntil([&] { return nv::test::runOf(2).LastDebugLine == stop; }, nv::test::ProcessBound),
                     qPrintable(w->pagerPane()->text()));
            QCOMPARE(w->editor()->currentLineHighlight(), stop - 1);
            if (pictures) {
                w->setPage(TMF_Cod::PageScript);
                NV_EXPECT_SCREENSHOT(w, "debug_breakpoint_set_while_running_stop");
                w->setPage(TMF_Cod::PageStdOutput);
            }
            QCOMPARE(RunProgram::output(w).contains("tick 1"), stop > 8);
            QVERIFY(!RunProgram::output(w).contains("done"));
        } else {
            QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(ScriptEndedText()); }, nv::test::ProcessBound),
                     qPrintable(w->pagerPane()->text()));
            QVERIFY(program.tickUntil([&] { return RunProgram::output(w).contains("tick 3\ndone"); }, nv::test::ProcessBound));
            QCOMPARE(w->editor()->currentLineHighlight(), -1);
        }
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(nv::test::liveRun());
    }

    void stepIntoWhileTheScriptRuns_stopsItThere()
    {
        // F7 while the script runs freely stops it at its next statement and it stays there (marked).
        QTemporaryDir home;
        RunProgram program;
        TMF_Cod* w = program.open(1, waitingScript(home.path() + "/go"));
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(1).LastDebugLine == 1; }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(runsInItsLoop(program, w, 1));
        QVERIFY(mainItem("StepInto1")->click());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(1).LastDebugLine >= 4; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        const int line = nv::test::runOf(1).LastDebugLine;
        QVERIFY2(line == 4 || line == 5, qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->currentLineHighlight(), line - 1);
        QVERIFY(queueOf(1).standing());
        // Run/Continue goes on from there; pressed again while it runs it sends nothing more.
        RunContinueClick(nv::test::liveRun());
        QVERIFY(runsInItsLoop(program, w, 1));
        const qsizetype typed = SessionTerminal(nv::test::runOf(1))->typed().size();
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(SessionTerminal(nv::test::runOf(1))->typed().size(), typed);
        QCOMPARE(queueOf(1).queued(), 0);
        StopClick(nv::test::liveRun());
    }

    void aScriptThatWaitsForInput_takesTheBreakpointAfterTheRead()
    {
        RunProgram program;
        TMF_Cod* w = program.open(3, {"$| = 1;", "print \"reading\\n\";", "my $l = <STDIN>;", "print \"got $l\";",
                                      "print \"done\\n\";"});
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(3).LastDebugLine == 1; }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(program.tickUntil([&] { return queueOf(3).runsFreely() && RunProgram::output(w).contains("reading"); },
                                  nv::test::ProcessBound));
        toggleAt(w, 5);
        // It does not stop while it reads: the pager says so, and the command waits.
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("waits in a call"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(queueOf(3).queued(), 1);
        QVERIFY(program.process(3)->write("hello\n"));
        // After the read it stops, takes the breakpoint, goes on and stops there.
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(3).LastDebugLine == 5; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(RunProgram::output(w).contains("got hello"));
        QVERIFY(!RunProgram::output(w).contains("done"));
        StopClick(nv::test::liveRun());
    }

    void aScriptThatTookTheDebuggersSignalOver_keepsTheCommandForItsNextStop_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("ignored") << "$SIG{RTMIN} = 'IGNORE';";
        QTest::newRow("default") << "$SIG{RTMIN} = 'DEFAULT';";
    }
    void aScriptThatTookTheDebuggersSignalOver_keepsTheCommandForItsNextStop()
    {
        QFETCH(QString, handler);
        const QString note = "replaced the debugger's signal handler";
        QTemporaryDir home;
        const QString flag = home.path() + "/go";
        RunProgram program;
        TMF_Cod* w = program.open(4, waitingScript(flag, handler));
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(4).LastDebugLine == 1; }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(runsInItsLoop(program, w, 4));
        toggleAt(w, 8);
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(note); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(queueOf(4).queued(), 1);
        // The script goes on to its end; the command goes at the debugger's prompt after it.
        QVERIFY(touch(flag));
        QVERIFY2(program.tickUntil([&] { return RunProgram::output(w).contains("done"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(program.tickUntil([&] { return queueOf(4).queued() == 0; }, nv::test::ProcessBound));
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        StopClick(nv::test::liveRun());
    }

    void breakpointChangedAfterTheScriptEnded_goesWithoutASignal()
    {
        // After its end nothing is signalled: the commands go at the prompt that follows the end, and the
        // debugger stays.
        RunProgram program;
        TMF_Cod* w = program.open(5, {"$| = 1;", "my $n = 0;", "for my $i (1..30) {", "    $n += $i;", "}",
                                      "print \"n=$n\\n\";"});
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(5).LastDebugLine == 1; }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(ScriptEndedText()); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        toggleAt(w, 6);
        toggleAt(w, 4);
        toggleAt(w, 4);
        QVERIFY2(program.tickUntil([&] { return queueOf(5).queued() == 0 && queueOf(5).atPrompt(); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(!queueOf(5).interrupting());
        QVERIFY(program.process(5)->isAlive());
        QCOMPARE(nv::test::runOf(5).SlotRunState, RunState::Debugging);
        QCOMPARE(w->editor()->breakPointLines(), QList<int>{5});
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(nv::test::liveRun());
    }

    void commandsGoAtThePrompt_notWhileTheScriptSteps()
    {
        // A breakpoint toggled while a step runs waits for the step's stop (it is not typed ahead).
        QTemporaryDir home;
        const QString flag = home.path() + "/go";
        RunProgram program;
        QStringList script = waitingScript(flag);
        script[3] = "sub wait_flag { until (-e '" + flag + "') { select(undef, undef, undef, 0.02) } } wait_flag();";
        script[4] = "my $m = 1;";
        script[5] = "$m++;";
        TMF_Cod* w = program.open(0, script);
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 1; }, nv::test::ProcessBound));
        QVERIFY(mainItem("StepOver1")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 2; }, nv::test::ProcessBound));
        QVERIFY(mainItem("StepOver1")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 3; }, nv::test::ProcessBound));
        QVERIFY(mainItem("StepOver1")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 4; }, nv::test::ProcessBound));
        QVERIFY(RunProgram::output(w).contains("waiting"));
        QVERIFY(mainItem("StepOver1")->click());   // over the waiting sub: it stays in it until the flag
        QVERIFY(program.tickUntil([&] {
            return SessionTerminal(nv::test::runOf(0))->typed().last() == "|n\r\n" && !queueOf(0).atPrompt();
        }, nv::test::ProcessBound));
        QVERIFY(!queueOf(0).standing());
        QVERIFY(!queueOf(0).runsFreely());
        const qsizetype typed = SessionTerminal(nv::test::runOf(0))->typed().size();
        toggleAt(w, 8);
        QVERIFY(queueOf(0).queued() >= 1);
        QCOMPARE(SessionTerminal(nv::test::runOf(0))->typed().size(), typed);
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        QVERIFY(touch(flag));
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 5; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(program.tickUntil([&] { return queueOf(0).queued() == 0; }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        StopClick(nv::test::liveRun());
    }
};

QTEST_MAIN(RunningBreakpointsTest)
#include "tst_runningbreakpoints.moc"
