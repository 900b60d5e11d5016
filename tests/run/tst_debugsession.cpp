// Debug sessions with the real perl and its perl5db.pl: Step Into and Step Over move the current-line
// mark, a breakpoint stops Run/Continue at its line, the pager pane shows what the debugger says, typed
// commands reach the session, and Stop ends the session with its process group.
#include "RunFixture.h"

#include "run/BreakpointCommands.h"

#include "platform/ErrorBox.h"

#include "run/DebugCurrentLine.h"
#include "run/Breakpoints.h"
#include "run/DebugConsole.h"
#include "run/DebugSession.h"
#include "run/Debugger.h"
#include "process/DebuggerPty.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"
#include "support/WaitBounds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <csignal>

using namespace nv;
using namespace nv::test;

namespace {

// Editor lines; the "#!" line 1 is replaced by the redirecting first line of every run.
const QStringList Script{
    "#!/usr/bin/perl",                          // 1
    "print \"Content-type: text/plain\\n\\n\";", // 2
    "my $a = 1;",                                // 3
    "sub f {",                                   // 4
    "    my $x = 40;",                           // 5
    "    return $x + 2;",                        // 6
    "}",                                         // 7
    "my $c = f();",                              // 8
    "my $d = $c + $a;",                          // 9
    "print \"d=$d\\n\";",                        // 10
};

// A hash over lines 3-6 and a sub after a statement: perl5db writes the lines after each stop that take
// no breakpoint in the stop's own form.
const QStringList MultiLineScript{
    "#!/usr/bin/perl",          // 1
    "use strict;",              // 2
    "my %h = (",                // 3
    "    alpha => 1,",          // 4
    "    beta => [2, 3],",      // 5
    ");",                       // 6
    "print \"x\\n\";",          // 7
    "sub twice {",              // 8
    "    my $n = shift;",       // 9
    "    return 2 * $n;",       // 10
    "}",                        // 11
    "print twice(2), \"\\n\";", // 12
};

Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

// The debugger commands are enabled by the file-command enabling; here they are enabled directly.
void enableDebugCommands()
{
    for (const char* name : {"TBXItem13", "Run2", "TBXItem14", "StepInto1", "TBXItem15", "StepOver1", "TBXItem17",
                             "ToggleBreakpoint1", "TBXItem16", "StopReset1"})
        mainItem(name)->setEnabled(true);
}

} // namespace

class DebugSessionTest : public QObject {
    Q_OBJECT
private slots:
    void stepInto_startsSession_andMarksEachNewLine()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        enableDebugCommands();

        QVERIFY(mainItem("StepInto1")->click());   // F7 from the Run menu clicks the toolbar item
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        QVERIFY(nv::test::runOf(0).ConsoleOwner);
        QVERIFY(program.process(0) && program.process(0)->isAlive());
        QCOMPARE(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorPager));
        QVERIFY(!w->inputTargetBox()->isChecked());
        QCOMPARE(w->inputTargetBox()->text(), QString("  Debugger: |"));
        QVERIFY(w->enterButton()->isEnabled());
        QCOMPARE(EnvModel::instance().value("PERLDB_OPTS"), "pager=>>" + program.temp + "Pag10.txt");
        QVERIFY(SessionTerminal(nv::test::runOf(0)));
        // The step goes at the debugger's first prompt.
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(0))->typed() == QStringList{"|s\r\n"}; },
                                  nv::test::ProcessBound));

        // The debugger stopped at line 2 and stepped once: the mark stands on line 3.
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 3; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(w->pagerPane()->text().contains("temp1.cgi:3"));
        QCOMPARE(w->editor()->currentLineHighlight(), 2);
        QCOMPARE(w->editor()->caretLine(), 2);

        // Step Into enters the sub, Step Over then stays in it.
        QVERIFY(mainItem("TBXItem14")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem14")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 5; }, nv::test::ProcessBound));
        QCOMPARE(w->editor()->currentLineHighlight(), 4);
        QVERIFY(mainItem("StepOver1")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 6; }, nv::test::ProcessBound));
        QCOMPARE(SessionTerminal(nv::test::runOf(0))->typed(), (QStringList{"|s\r\n", "|s\r\n", "|s\r\n", "|n\r\n"}));
        QVERIFY(fakes().prompts->messages().isEmpty());
        NV_EXPECT_SCREENSHOT(w, "debug_step_into");

        // Continue runs the script to its end; the debugger then waits until it is told to quit, and the
        // monitor returns the slot to idle once it has.
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("d=43"); }, nv::test::ProcessBound),
                 qPrintable(program.output(w)));
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        // The script has ended (the debugger says so): no line is marked any more.
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(ScriptEndedText()); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->currentLineHighlight(), -1);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);
        QVERIFY(nv::test::liveRun().debugger()->sendInput(nv::test::slotOf(0), "|q\r\n"));
        QVERIFY(program.tickUntilIdle(0));
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);
        QVERIFY(!nv::test::runOf(0).ConsoleOwner);
        QVERIFY(!w->enterButton()->isEnabled());
    }

    void stepOver_onFreshScript_stepsOverTheSub()
    {
        RunProgram program;
        TMF_Cod* w = program.open(3, Script, "over.cgi");
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(3))->typed() == QStringList{"|n\r\n"}; },
                                  nv::test::ProcessBound));
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(3).LastDebugLine == 3; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(3).LastDebugLine == 8; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem15")->click());   // over f(): never inside it
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(3).LastDebugLine == 9; }, nv::test::ProcessBound));
        QVERIFY(w->pagerPane()->text().contains("temp4.cgi:9"));
        StopClick(nv::test::liveRun());
    }

    void breakpoint_stopsRunContinueAtItsLine()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        enableDebugCommands();
        w->editor()->moveCaret(8, 0);               // line 9
        QVERIFY(mainItem("ToggleBreakpoint1")->click());
        w->editor()->moveCaret(5, 0);               // line 6, inside f
        QVERIFY(mainItem("TBXItem17")->click());
        QCOMPARE(w->editor()->breakPointLines(), (QList<int>{5, 8}));

        RunContinueClick(nv::test::liveRun());   // an idle script with breakpoints starts a debug session
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        // The breakpoints with their replies to the pager; the first prompt (line 2, no breakpoint) then
        // continues.
        // Each names the script as perl knows it, so it holds wherever the debugger stands.
        const QString file = DebuggerScriptFile(nv::test::runOf(0));
        const QStringList breakpoints{"|b " + file + ":6\n", "|b " + file + ":9\n"};
        // Each at a prompt of the debugger, the first at its first.
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(0))->typed().mid(0, 2) == breakpoints; },
                                  nv::test::ProcessBound));
        QVERIFY(!w->inputTargetBox()->isChecked());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 6; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(SessionTerminal(nv::test::runOf(0))->typed(), breakpoints + QStringList{"|c\n"});
        QCOMPARE(w->editor()->currentLineHighlight(), 5);
        w->setPage(TMF_Cod::PageScript);
        NV_EXPECT_SCREENSHOT(w, "debug_breakpoint_current_line");
        w->setPage(TMF_Cod::PageStdOutput);

        // Run/Continue while the session runs types only the continue command.
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(SessionTerminal(nv::test::runOf(0))->typed().last(), QString("|c\r\n"));
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 9; }, nv::test::ProcessBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(program.tickUntil([&] { return program.output(w).contains("d=43"); }, nv::test::ProcessBound));
        QVERIFY(nv::test::liveRun().debugger()->sendInput(nv::test::slotOf(0), "|q\r\n"));
        QVERIFY(program.tickUntilIdle(0));
        QVERIFY(fakes().prompts->messages().isEmpty());
    }

    // perl5db writes a statement over several lines, and a following "sub name {" line, in the same form
    // as the stop itself when the script's name is short: the stop is the first of them.
    void stopOnHash_overSeveralLines_marksItsFirstLine_data()
    {
        QTest::addColumn<bool>("breakpoint");
        QTest::newRow("Debug (F5)") << false;
        QTest::newRow("Run/Continue to a breakpoint") << true;
    }
    void stopOnHash_overSeveralLines_marksItsFirstLine()
    {
        QFETCH(bool, breakpoint);
        RunProgram program;
        QTemporaryDir dir(QStringLiteral("/tmp/nvXXXXXX"));   // a short name: perl5db's short form
        QVERIFY(dir.isValid());
        TMF_Cod* w = program.openSaved(0, dir.filePath("h.pl"), MultiLineScript);
        QVERIFY(w);
        enableDebugCommands();
        if (breakpoint) {
            w->editor()->moveCaret(2, 0);           // line 3: "my %h = ("
            QVERIFY(mainItem("ToggleBreakpoint1")->click());
        }
        w->editor()->moveCaret(10, 0);

        if (breakpoint)
            RunContinueClick(nv::test::liveRun());
        else
            QVERIFY(mainItem("TBXItem13")->click());   // the first statement is the hash on line 3
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        const QString last = dir.filePath("h.pl") + ":6):";
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(last); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine != 0; }, nv::test::ProcessBound));
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 3);
        QCOMPARE(w->editor()->currentLineHighlight(), 2);
        QCOMPARE(w->editor()->caretLine(), 2);
        StopClick(nv::test::liveRun());
    }

    void stepOntoStatement_followedBySubLine_marksTheStatement()
    {
        RunProgram program;
        QTemporaryDir dir(QStringLiteral("/tmp/nvXXXXXX"));
        QVERIFY(dir.isValid());
        TMF_Cod* w = program.openSaved(0, dir.filePath("s.pl"), MultiLineScript);
        QVERIFY(w);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem15")->click());    // F8: the first stop (3) and one step over the hash
        const QString subLine = dir.filePath("s.pl") + ":8):\tsub twice {";
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains(subLine); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 7; }, nv::test::ProcessBound));
        QCOMPARE(w->editor()->currentLineHighlight(), 6);
        QVERIFY(mainItem("TBXItem14")->click());    // F7: on to the call, then into the sub
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 12; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QVERIFY(mainItem("TBXItem14")->click());
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 9; }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        QCOMPARE(w->editor()->currentLineHighlight(), 8);
        StopClick(nv::test::liveRun());
    }

    void typedCommand_outputShowsInPager()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 3; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound));
        // The input line in debugger mode goes through the debugger the driver registers.
        QVERIFY(nv::test::liveRun().debugger());
        QVERIFY(nv::test::liveRun().debugger()->sendInput(nv::test::slotOf(0), "|p \"a is $a\"\r\n"));
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("a is 1"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        // A multi-line command: the first line ends in a backslash.
        QVERIFY(nv::test::liveRun().debugger()->sendInput(nv::test::slotOf(0), "|p 'x' \\\r\n. 'y'\r\n"));
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("xy"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));
        NV_EXPECT_SCREENSHOT(w, "debug_pager");
        StopClick(nv::test::liveRun());
    }

    void inputLine_typesDebuggerCommands_asTheUserEntersThem()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 3; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 8; }, nv::test::ProcessBound));
        QVERIFY(w->enterButton()->isEnabled());
        QLineEdit* edit = w->inputLine()->lineEdit();

        // A breakpoint command typed by the user, then continue: the debugger stops there.
        edit->clear();
        QTest::keyClicks(edit, "b 6");
        QTest::keyClick(edit, Qt::Key_Return);
        // It is followed by the question which lines perl now stops at (the red lines follow the answer).
        // The question goes at the prompt after the command's reply.
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(0))->typed().last().startsWith("do {"); },
                                  nv::test::ProcessBound));
        const QStringList typed = SessionTerminal(nv::test::runOf(0))->typed();
        QCOMPARE(typed.at(typed.size() - 2), QString("|b 6\n"));
        edit->clear();
        QTest::keyClicks(edit, "c");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 6; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));

        // A command over two lines: the first ends in a backslash and is sent with the second.
        edit->clear();
        QTest::keyClicks(edit, "p 'two' . \\");
        QCOMPARE(w->inputTargetBox()->text(), QString("  Debugger: +"));
        QTest::keyClick(edit, Qt::Key_Return);
        edit->clear();
        QTest::keyClicks(edit, "'lines'");
        QTest::keyClick(edit, Qt::Key_Return);
        // The debugger answers where its last "|" command sent it: the pager file.
        QVERIFY2(program.tickUntil([&] { return w->pagerPane()->text().contains("twolines"); }, nv::test::ProcessBound),
                 qPrintable(w->pagerPane()->text()));

        // "R" quits the debugger in place of restarting it; the monitor then sees the end.
        edit->clear();
        QTest::keyClicks(edit, "R");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(program.tickUntilIdle(0));
        QVERIFY(fakes().prompts->messages().isEmpty());
    }

    void stop_endsSessionAndProcessGroup()
    {
        RunProgram program;
        QStringList script = Script;
        script.insert(3, "system('sleep 30 &');");   // line 4: a child that stays in the session's group
        TMF_Cod* w = program.open(0, script);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());   // Debug: only "where are we" is typed
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        QVERIFY(program.tickUntil([&] { return SessionTerminal(nv::test::runOf(0))->typed() == QStringList{"|.\r\n"}; },
                                  nv::test::ProcessBound));
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 2; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 3; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 4; }, nv::test::ProcessBound));
        QVERIFY(mainItem("TBXItem15")->click());   // over the system(), then past the sub's definition
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 9; }, nv::test::ProcessBound));
        const qint64 pid = program.process(0)->pid();
        QVERIFY(pid > 0);

        QCOMPARE(w->editor()->currentLineHighlight(), 8);
        QVERIFY(mainItem("StopReset1")->click());
        QCOMPARE(w->editor()->currentLineHighlight(), -1);   // the stopped script stands at no line
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Idle);
        QVERIFY(!nv::test::runOf(0).ConsoleOwner);
        QCOMPARE(nv::test::runOf(0).LastDebugLine, 0);
        QVERIFY(!w->enterButton()->isEnabled());
        // No process of the session's group is left (the forked sleep included).
        QDeadlineTimer deadline(3000);
        bool groupGone = false;
        while (!groupGone && !deadline.hasExpired()) {
            groupGone = ::kill(-pid_t(pid), 0) != 0;
            QThread::msleep(20);
        }
        QVERIFY(groupGone);
    }

    void twoSessions_stepIndependently()
    {
        RunProgram program;
        TMF_Cod* a = program.open(0, Script, "a.cgi");
        TMF_Cod* b = program.open(1, Script, "b.cgi");
        enableDebugCommands();
        program.makeActive(0);
        QVERIFY(mainItem("TBXItem14")->click());
        program.makeActive(1);
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 3 && nv::test::runOf(1).LastDebugLine == 3; }, nv::test::ProcessBound));
        program.makeActive(1);
        QVERIFY(mainItem("TBXItem15")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(1).LastDebugLine == 8; }, nv::test::ProcessBound));
        program.makeActive(0);
        QVERIFY(mainItem("TBXItem14")->click());
        QVERIFY(mainItem("TBXItem14")->click());
        QVERIFY(program.tickUntil([&] { return nv::test::runOf(0).LastDebugLine == 5; }, nv::test::ProcessBound));
        QCOMPARE(nv::test::runOf(1).LastDebugLine, 8);   // the other session did not move
        QVERIFY(a->pagerPane()->text().contains("temp1.cgi:5"));
        QVERIFY(b->pagerPane()->text().contains("temp2.cgi:8"));
        QVERIFY(nv::test::runOf(0).ConsoleOwner && nv::test::runOf(1).ConsoleOwner);
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(nv::test::liveRun());
        program.makeActive(1);
        StopClick(nv::test::liveRun());
    }

    void pagerPathWithBlanks_isQuotedForTheDebugger()
    {
        RunProgram program;
        const QString temp = program.root.path() + "/temp with blank/";
        QVERIFY(QDir().mkpath(temp));
        QVERIFY(QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        setTempFolderOverride(temp);
        TMF_Cod* w = program.open(2, Script);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem14")->click());
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Debugging);
        QCOMPARE(EnvModel::instance().value("PERLDB_OPTS"), "pager=\">>" + temp + "Pag12.txt\"");
        QVERIFY2(program.tickUntil([&] { return nv::test::runOf(2).LastDebugLine == 3; }, nv::test::ProcessBound), qPrintable(w->pagerPane()->text()));
        StopClick(nv::test::liveRun());
    }

    void outsideDebugger_leavesConsoleAndInputLineAlone()
    {
        RunProgram program;
        program.open(1, Script, "other.cgi");
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem14")->click());   // a session in slot 1
        const qint64 otherPid = program.process(1)->pid();
        TMF_Cod* w = program.open(0, Script);
        enableDebugCommands();
        nv::test::mainWindow()->settings().Debugger = "1";
        QVERIFY(w->inputTargetBox()->isChecked());
        QVERIFY(mainItem("TBXItem13")->click());
        // Debug stopped the other slot's session first; its processes end from the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(otherPid), nv::test::ProcessBound);
        QCOMPARE(nv::test::runOf(1).SlotRunState, RunState::Idle);
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        QVERIFY(!nv::test::runOf(0).ConsoleOwner);
        QVERIFY(w->inputTargetBox()->isChecked());
        QCOMPARE(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorStdError));
        // "Enter" only in Interactive I/O mode with the box checked.
        QCOMPARE(w->enterButton()->isEnabled(), w->item("TBXItem34")->isChecked());
        StopClick(nv::test::liveRun());
    }

    void session_keepsStdinPipe_andErrorFile()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, {"#!/usr/bin/perl", "my $in = <STDIN>;", "print STDERR \"to stderr\\n\";",
                                      "print \"got=$in\";"});
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        QVERIFY(program.process(0)->write("typed line\n"));   // the script's standard input is still the pipe
        RunContinueClick(nv::test::liveRun());
        QVERIFY2(program.tickUntil([&] { return program.output(w).contains("got=typed line"); }, nv::test::ProcessBound),
                 qPrintable(program.output(w)));
        QVERIFY(program.tickUntil([&] { return program.errorRows(w).join(QChar(10)).contains("to stderr"); }, nv::test::ProcessBound));
        // The debugger's own talk stays on its terminal, out of the script's files.
        QVERIFY(!program.output(w).contains("DB<"));
        // The terminal is drained as events run, also when the debugger opened it only after the start.
        QVERIFY2(SessionTerminal(nv::test::runOf(0))->output().contains("temp1.cgi:2"), SessionTerminal(nv::test::runOf(0))->output().constData());
        QVERIFY(SessionTerminal(nv::test::runOf(0))->output().contains("DB<1>"));
        QVERIFY(nv::test::liveRun().debugger()->sendInput(nv::test::slotOf(0), "|q\r\n"));
        QVERIFY(program.tickUntilIdle(0));
    }

    void debug_onRunningSession_doesNothing()
    {
        RunProgram program;
        program.open(0, Script);
        enableDebugCommands();
        QVERIFY(mainItem("TBXItem13")->click());
        ChildProcess* first = program.process(0);
        const qint64 pid = first->pid();
        QVERIFY(mainItem("TBXItem13")->click());
        QCOMPARE(program.process(0), first);
        QCOMPARE(qint64(program.process(0)->pid()), pid);
        QVERIFY(fakes().prompts->messages().isEmpty());
        StopClick(nv::test::liveRun());
    }

    // A link (or anything but a plain file) where the pager file goes: the debugger would append its
    // replies to whatever the link names. The start stops with a box naming the file and the reason;
    // nothing is started and the file the link names is left as it was.
    void pagerThatIsALink_stopsTheStartWithItsNameAndReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to a file") << "link" << "is a link";
        QTest::newRow("dangling link") << "dangling" << "is a link";
        QTest::newRow("folder") << "folder" << "Is a directory";
    }
    void pagerThatIsALink_stopsTheStartWithItsNameAndReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        RunProgram program;
        program.open(0, Script);
        enableDebugCommands();
        const QString pager = program.temp + "Pag10.txt";
        const QString victim = program.root.path() + "/victim.txt";
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("keep me\n") == 8);
        }
        QFile::remove(pager);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(pager));
        else
            QVERIFY(QFile::link(kind == "link" ? victim : program.root.path() + "/nothing.txt", pager));

        QVERIFY(mainItem("TBXItem13")->click());   // Debug
        const QStringList shown = fakes().prompts->messageTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("pager file") && shown.first().contains(pager) && shown.first().contains(reason)
                     && shown.first().contains("not started"),
                 qPrintable(shown.first()));
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Idle);
        QVERIFY(!program.process(0) || !program.process(0)->isAlive());
        QVERIFY(!QFileInfo::exists(program.root.path() + "/nothing.txt"));
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me\n"));
        if (kind == "folder")
            QDir(pager).removeRecursively();
        else
            QFile::remove(pager);
    }

    void wrongInterpreter_showsTheCommandsMessage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("Debug") << "TBXItem13"
                               << "Error: 1112\r\n\r\nNote:  To use the Debug command in Norvane you\r\nmust have a Perl "
                                  "interpreter installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).";
        QTest::newRow("Step Into") << "TBXItem14"
                                   << "Error: 1120\r\n\r\nNote:  To use the Step Into command in Norvane you\r\nmust have a Perl "
                                      "interpreter installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).";
        QTest::newRow("Step Over") << "TBXItem15"
                                   << "Error: 1133\r\n\r\nNote:  To use the Step Over command in Norvane you\r\nmust have a Perl "
                                      "interpreter installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).";
    }
    void wrongInterpreter_showsTheCommandsMessage()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        RunProgram program;
        program.open(0, Script);
        enableDebugCommands();
        nv::test::mainWindow()->settings().Exe = program.root.path() + "/no/perl";
        QVERIFY(nv::test::mainWindow()->commands()->command(item)->click());
        QCOMPARE(fakes().prompts->messageTexts(), QStringList{text});
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Idle);
        QVERIFY(nv::test::runOf(0).RunHandlesOpen);
        QVERIFY(!nv::test::runOf(0).ConsoleOwner);
    }

    void wrongInterpreter_onBreakpointRun_showsError1099()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, Script);
        w->editor()->setBreakPoint(4, true);
        nv::test::mainWindow()->settings().Exe = program.root.path() + "/no/perl";
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(fakes().prompts->messageTexts(), QStringList{errorCodeText(1099)});
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Idle);
    }

    void noActiveScript_reportsEachCommandsError_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("error");
        QTest::newRow("Debug") << "TBXItem13" << 1107;
        QTest::newRow("Step Into") << "TBXItem14" << 1114;
        QTest::newRow("Step Over") << "TBXItem15" << 1127;
        QTest::newRow("Toggle Breakpoint") << "TBXItem17" << 1136;
    }
    void noActiveScript_reportsEachCommandsError()
    {
        QFETCH(QString, item);
        QFETCH(int, error);
        RunProgram program;
        enableDebugCommands();
        QVERIFY(nv::test::mainWindow()->commands()->command(item)->click());
        QCOMPARE(fakes().prompts->messageTexts(), QStringList{errorCodeText(error)});
    }

    void processAliveWhileIdle_reportsEachCommandsError_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("error");
        QTest::newRow("Debug") << "TBXItem13" << 1109;
        QTest::newRow("Step Into") << "TBXItem14" << 1117;
        QTest::newRow("Step Over") << "TBXItem15" << 1130;
    }
    void processAliveWhileIdle_reportsEachCommandsError()
    {
        QFETCH(QString, item);
        QFETCH(int, error);
        RunProgram program;
        program.open(0, {"#!/usr/bin/perl", "sleep 30;"});
        enableDebugCommands();
        QVERIFY(StartPlainRun(nv::test::liveRun(), nv::test::slotOf(0)));
        const qint64 pid = program.process(0)->pid();
        nv::test::runOf(0).SlotRunState = RunState::Idle;   // the slot went idle while its process still runs
        QVERIFY(nv::test::mainWindow()->commands()->command(item)->click());
        QCOMPARE(fakes().prompts->messageTexts(), QStringList{errorCodeText(error)});
        QCOMPARE(qint64(program.process(0)->pid()), pid);
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(0)));
    }

    void lostTerminal_reportsStepAndContinueErrors_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("error");
        QTest::newRow("Step Into") << "TBXItem14" << 1116;
        QTest::newRow("Step Over") << "TBXItem15" << 1129;
        QTest::newRow("Run/Continue") << "TBXSubmenuItem1" << 1093;
    }
    void lostTerminal_reportsStepAndContinueErrors()
    {
        QFETCH(QString, item);
        QFETCH(int, error);
        RunProgram program;
        program.open(0, {"#!/usr/bin/perl", "sleep 30;"});
        enableDebugCommands();
        QVERIFY(StartPlainRun(nv::test::liveRun(), nv::test::slotOf(0)));
        nv::test::runOf(0).SlotRunState = RunState::Debugging;   // a session whose terminal is gone
        QVERIFY(!SessionTerminal(nv::test::runOf(0)));
        QVERIFY(nv::test::mainWindow()->commands()->command(item)->click());
        QCOMPARE(fakes().prompts->messageTexts(), (QStringList{errorCodeText(1012), errorCodeText(error)}));
        QVERIFY(program.process(0)->isAlive());   // nothing was started or stopped
        StopClick(nv::test::liveRun());
    }

    void plainRunStillRunning_isReplacedBySession()
    {
        RunProgram program;
        TMF_Cod* w = program.open(0, {"#!/usr/bin/perl", "my $n = 0;", "sleep 30;", "print \"late\\n\";"});
        enableDebugCommands();
        QVERIFY(StartPlainRun(nv::test::liveRun(), nv::test::slotOf(0)));
        const qint64 runPid = program.process(0)->pid();
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Running);
        QVERIFY(mainItem("TBXItem14")->click());
        QVERIFY(processGone(runPid));
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Debugging);
        QVERIFY(program.tickUntil([&] { return w->pagerPane()->text().contains("temp1.cgi:3"); }, nv::test::ProcessBound));
        StopClick(nv::test::liveRun());
    }
};

QTEST_MAIN(DebugSessionTest)
#include "tst_debugsession.moc"
