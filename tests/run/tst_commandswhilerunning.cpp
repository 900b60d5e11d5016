// A debugger command given while the script runs freely (a breakpoint set or cleared, a step, Run/Continue)
// changes nothing the user did not ask for, with the real perl and perl5db.pl: the script prints what it
// prints without the command, no sleep, select, read or system() of it is cut short, no handler of its own
// runs and it is never ended; it stops where the command asked when it can, and a command that could go
// only after its end is said to have had no effect during the run.
#include "DebugKeys.h"
#include "RunFixture.h"

#include "process/DebuggerPty.h"
#include "run/DebugConsole.h"
#include "run/DebugCurrentLine.h"
#include "run/DebuggerQueue.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QRegularExpression>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

constexpr int Slot = 2;
// The line a breakpoint is set on or cleared from: it runs after the body.
constexpr int MarkedLine = 7;

// The script: line 5 is the body, where the script runs while the command is given.
QStringList script(const QString& body)
{
    return {
        "$| = 1;",                                        // 1
        "use Time::HiRes qw(time); use POSIX ();",        // 2
        "my $t0 = time;",                                 // 3
        "print \"start\\n\";",                            // 4
        body,                                             // 5
        "printf \"took %.2f\\n\", time - $t0;",           // 6
        "my $after = 1;",                                 // 7
        "print \"after\\n\";",                            // 8
        "print \"done\\n\";",                             // 9
    };
}

DebuggerQueue& queue()
{
    return runOf(Slot).debuggerQueue();
}

char processState(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return '\0';
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : '\0';
}

} // namespace

class CommandsWhileRunningTest : public QObject {
    Q_OBJECT
private slots:
    void aCommandWhileTheScriptRuns_changesNothingItDoes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("blocks");      // the script waits in a call when the command comes
        QTest::addColumn<QByteArray>("input"); // typed to the script after the command
        QTest::addColumn<QString>("said");     // what the body prints
        QTest::addColumn<double>("atLeast");   // seconds from the start to line 6 without the command
        QTest::addColumn<QString>("command");  // set, clear, step, continue
        const struct {
            const char* name;
            const char* body;
            bool blocks;
            const char* input;
            const char* said;
            double atLeast;
        } scripts[] = {
            {"computing", "my $c = 0; $c++ while time - $t0 < 1.5;", false, "", "", 1.5},
            {"sleeping", "sleep(2);", true, "", "", 2.0},
            {"select with a timeout", "my $n = select(undef, undef, undef, 1.5); print \"n=$n\\n\";", true, "", "n=0\n", 1.5},
            {"sysread on stdin", "my $r = sysread(STDIN, my $in, 64); print defined $r ? \"read=$r:$in\" : \"failed: $!\\n\";",
             true, "hello\n", "read=6:hello\n", 0.0},
            {"inside system", "system('sleep', '1.5'); print \"status=$?\\n\";", true, "", "status=0\n", 1.5},
            {"own INT handler", "$SIG{INT} = sub { print \"own handler\\n\"; exit 3 }; Time::HiRes::sleep(1.5);", true, "", "", 1.5},
            {"ignoring INT", "$SIG{INT} = 'IGNORE'; my $c = 0; $c++ while time - $t0 < 1.5;", false, "", "", 1.5},
            {"forking", "my $k = fork(); if (!$k) { Time::HiRes::sleep(1.5); POSIX::_exit(0) } waitpid($k, 0); print \"child=$?\\n\";",
             true, "", "child=0\n", 1.5},
        };
        for (const auto& s : scripts)
            for (const char* command : {"set", "clear", "step", "continue"})
                QTest::addRow("%s, %s", s.name, command) << QString::fromUtf8(s.body) << s.blocks << QByteArray(s.input)
                                                         << QString::fromUtf8(s.said) << s.atLeast << QString::fromUtf8(command);
    }
    void aCommandWhileTheScriptRuns_changesNothingItDoes()
    {
        QFETCH(QString, body);
        QFETCH(bool, blocks);
        QFETCH(QByteArray, input);
        QFETCH(QString, said);
        QFETCH(double, atLeast);
        QFETCH(QString, command);
        RunProgram program;
        TMF_Cod* w = program.open(Slot, script(body));
        if (command == "clear")
            toggleAt(w, MarkedLine);
        enableDebugCommands();
        // F5, then F9: the script runs freely in its body.
        QVERIFY(mainItem("Run2")->click());
        QVERIFY2(program.tickUntil([&] { return runOf(Slot).LastDebugLine == 1; }, ProcessBound), qPrintable(w->pagerPane()->text()));
        RunContinueClick(liveRun());
        QVERIFY2(program.tickUntil([&] { return queue().runsFreely() && RunProgram::output(w).contains("start"); }, ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        const pid_t perl = program.process(Slot)->pid();
        if (blocks)
            QVERIFY(program.tickUntil([&] { return processState(perl) == 'S'; }, ProcessBound));

        const qsizetype typedBefore = SessionTerminal(runOf(Slot))->typed().size();
        if (command == "set" || command == "clear")
            toggleAt(w, MarkedLine);
        else if (command == "step")
            QVERIFY(mainItem("StepInto1")->click());
        else
            RunContinueClick(liveRun());
        if (command == "continue") {
            // The script goes on already: nothing is typed.
            QCOMPARE(SessionTerminal(runOf(Slot))->typed().size(), typedBefore);
        } else if (blocks) {
            // The command waits while the script waits in its call, and the pager says so.
            QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("waits in a call"); }, ProcessBound),
                     qPrintable(w->pagerPane()->text()));
        }
        if (!input.isEmpty())
            QVERIFY(program.process(Slot)->write(input));

        // To its end: at every stop the user sees, Run/Continue.
        QList<int> stops;
        for (;;) {
            QVERIFY2(program.tickUntil([&] {
                return w->pagerPane()->text().contains(ScriptEndedText()) || (queue().standing() && runOf(Slot).LastDebugLine > 0);
            }, ProcessBound), qPrintable(w->pagerPane()->text()));
            if (w->pagerPane()->text().contains(ScriptEndedText()))
                break;
            stops.append(runOf(Slot).LastDebugLine);
            QVERIFY2(stops.size() < 4, qPrintable(w->pagerPane()->text()));
            RunContinueClick(liveRun());
            QVERIFY2(program.tickUntil([&] { return !queue().standing() || w->pagerPane()->text().contains(ScriptEndedText()); },
                                       ProcessBound),
                     qPrintable(w->pagerPane()->text() + "\n--- typed: " + SessionTerminal(runOf(Slot))->typed().join(" ")
                                + QString("\n--- queued %1 at prompt %2").arg(queue().queued()).arg(queue().atPrompt())));
        }
        QVERIFY2(program.tickUntil([&] { return RunProgram::output(w).contains("done"); }, ProcessBound),
                 qPrintable(RunProgram::output(w) + "\n--- pager:\n" + w->pagerPane()->text()));

        // The same output as without the command, and no call was cut short.
        const QString output = RunProgram::output(w);
        const QRegularExpression whole(QStringLiteral("start\\n(.*)took (\\d+\\.\\d+)\\nafter\\ndone"),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = whole.match(output);
        QVERIFY2(m.hasMatch(), qPrintable(output));
        QCOMPARE(m.captured(1), said);
        QVERIFY2(m.captured(2).toDouble() >= atLeast - 0.01, qPrintable(output));
        // The debugger still stands after the end: perl was not ended by a signal.
        QVERIFY(program.process(Slot)->isAlive());

        // It stopped where the command asked, and nowhere else.
        if (command == "set")
            QVERIFY2(stops == QList<int>{MarkedLine}, qPrintable(w->pagerPane()->text()));
        else if (command == "step")
            // At the statement after the one it was stopped at (the body's next, or the lines after it).
            QVERIFY2(stops.size() == 1 && stops.first() >= 5 && stops.first() <= MarkedLine, qPrintable(w->pagerPane()->text()));
        else
            QVERIFY2(stops.isEmpty(), qPrintable(w->pagerPane()->text()));
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(liveRun());
    }

    void aCommandNearTheEnd_goesAtTheNextStatementOrIsSaidToHaveHadNoEffect_data()
    {
        // %1: the file the END block waits for (in 50 ms selects, each whole).
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("afterTheEnd");  // no statement follows the wait: the command goes after the end
        QTest::newRow("a statement after the wait")
            << "END { print \"end\\n\"; select(undef, undef, undef, 0.05) until -e '%1'; print \"waited\\n\" }" << false;
        QTest::newRow("the wait last") << "END { print \"end\\n\"; select(undef, undef, undef, 0.05) until -e '%1' }" << true;
    }
    void aCommandNearTheEnd_goesAtTheNextStatementOrIsSaidToHaveHadNoEffect()
    {
        // The command comes while an END block waits: it goes at the statement after the wait (the script
        // stops there and goes on), or at the prompt after the end, and is then said to have had no
        // effect during the run. perl is never ended by the command.
        QFETCH(QString, body);
        QFETCH(bool, afterTheEnd);
        QTemporaryDir home;
        const QString flag = home.path() + "/go";
        RunProgram program;
        TMF_Cod* w = program.open(Slot, script(body.arg(flag)));
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());
        QVERIFY(program.tickUntil([&] { return runOf(Slot).LastDebugLine == 1; }, ProcessBound));
        RunContinueClick(liveRun());
        QVERIFY(program.tickUntil([&] { return RunProgram::output(w).contains("done\nend"); }, ProcessBound));
        toggleAt(w, MarkedLine);
        // The loop is one statement: the command waits until the wait ends, for the statement after it or
        // for the end.
        QVERIFY(queue().interrupting());
        QCOMPARE(queue().queued(), 1);
        QFile go(flag);
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QVERIFY2(program.tickUntil([&] {
            return queue().queued() == 0 && queue().atPrompt() && w->pagerPane()->text().contains(ScriptEndedText());
        }, ProcessBound), qPrintable(w->pagerPane()->text()));
        QVERIFY2(RunProgram::output(w).endsWith(afterTheEnd ? "done\nend" : "done\nend\nwaited"), qPrintable(RunProgram::output(w)));
        QVERIFY(program.process(Slot)->isAlive());
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        if (afterTheEnd)
            QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("not in effect during the run"); }, ProcessBound),
                     qPrintable(w->pagerPane()->text()));
        else
            QVERIFY2(!w->pagerPane()->text().contains("not in effect during the run"), qPrintable(w->pagerPane()->text()));
        StopClick(liveRun());
    }

    void runContinueWhileACommandWaits_passesNoStopTheUserHasNotSeen()
    {
        // A breakpoint before the start on line 6; while the script sleeps in its body, F6 on line 8 and F9:
        // the script stops at line 6 and stays there (the F9 sent nothing), then at line 8.
        RunProgram program;
        TMF_Cod* w = program.open(Slot, script("Time::HiRes::sleep(1.5);"));
        toggleAt(w, 6);
        enableDebugCommands();
        QVERIFY(mainItem("Run2")->click());
        QVERIFY(program.tickUntil([&] { return runOf(Slot).LastDebugLine == 1; }, ProcessBound));
        RunContinueClick(liveRun());
        QVERIFY(program.tickUntil([&] { return queue().runsFreely() && RunProgram::output(w).contains("start"); }, ProcessBound));
        const pid_t perl = program.process(Slot)->pid();
        QVERIFY(program.tickUntil([&] { return processState(perl) == 'S'; }, ProcessBound));
        toggleAt(w, 8);
        const qsizetype typed = SessionTerminal(runOf(Slot))->typed().size();
        RunContinueClick(liveRun());
        QVERIFY(program.tickUntil([&] { return queue().standing() && runOf(Slot).LastDebugLine > 0; }, ProcessBound));
        QCOMPARE(runOf(Slot).LastDebugLine, 6);
        QVERIFY(!SessionTerminal(runOf(Slot))->typed().mid(typed).contains("|c\r\n"));
        QVERIFY(!RunProgram::output(w).contains("took"));
        RunContinueClick(liveRun());
        QVERIFY2(program.tickUntil([&] { return queue().standing() && runOf(Slot).LastDebugLine == 8; }, ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(RunProgram::output(w).contains("took"));
        QVERIFY(!RunProgram::output(w).contains("after"));
        StopClick(liveRun());
    }
};

QTEST_MAIN(CommandsWhileRunningTest)
#include "tst_commandswhilerunning.moc"
