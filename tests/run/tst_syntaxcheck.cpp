// Run > Syntax Check with the real perl: the verdict or the compiler's messages land in the Std. Error
// grid under the window caption, the script itself never runs (its BEGIN blocks do), whatever ran in the
// slot is ended first, breakpoints are ignored, and the request comes from the query editor even in
// "Interactive I/O" mode.
#include "RunFixture.h"

#include "platform/ErrorBox.h"
#include "support/ReplacedDebugger.h"
#include "run/RunService.h"
#include "run/SyntaxCheck.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// Looks a command up by its name in the main window's command list; the result is null when no
// command has that name, so callers check it before use.
Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

// F12 as the user gives it: through the Run menu's item.
void clickSyntaxCheck()
{
    Command* item = mainItem("SyntaxCheck1");
    // A failing QVERIFY here records the failure and returns from this helper only, so the calling
    // test carries on to its own checks.
    QVERIFY(item);
    // The item is enabled by hand first, so the click does not depend on whatever state left it
    // disabled; the click must report true.
    item->setEnabled(true);
    QVERIFY(item->click());
}

} // namespace

class SyntaxCheckTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the script's lines, the Warn setting, and the exact Std. Error rows expected,
    // in order.
    void verdict_inErrorGrid_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("warnings");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("good script") << QStringList{"#!/usr/bin/perl", "print \"RAN\\n\";", "exit 3;"} << false
                                     << QStringList{"mine.cgi syntax OK"};
        QTest::newRow("bad script")
            << QStringList{"#!/usr/bin/perl", "my $x = 1;", "if ($x { print 1; }", "print \"RAN\\n\";"} << false
            << QStringList{"syntax error at mine.cgi line 3, near \"; }\"", "mine.cgi had compilation errors."};
        // This row and the next share the double "my $x" and differ only in Warn, so the masking
        // message appears only when warnings are on.
        QTest::newRow("warning with -cw") << QStringList{"#!/usr/bin/perl", "my $x;", "my $x;", "print \"RAN\\n\";"}
                                          << true
                                          << QStringList{"\"my\" variable $x masks earlier declaration in same scope at "
                                                         "mine.cgi line 3.",
                                                         "mine.cgi syntax OK"};
        QTest::newRow("no warning with -c") << QStringList{"#!/usr/bin/perl", "my $x;", "my $x;"} << false
                                            << QStringList{"mine.cgi syntax OK"};
    }
    // Warn is set before the file opens, and the page starts on the script so the switch to Std.
    // Output and the Std. Error tab can be seen.
    void verdict_inErrorGrid()
    {
        QFETCH(QStringList, script);
        QFETCH(bool, warnings);
        QFETCH(QStringList, rows);
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = warnings;
        TMF_Cod* w = p.open(0, script, QStringLiteral("mine.cgi"));
        w->setPage(TMF_Cod::PageScript);
        clickSyntaxCheck();
        // These are checked straight after the click, before any tick: the slot is already
        // Running, the page and tab have switched, and the pane is read-only.
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Running);
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].EditedSinceRun);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QCOMPARE(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorStdError));
        QVERIFY(w->outputPane()->isReadOnly());
        QVERIFY(p.tickUntilIdle(0));
        // The whole list is compared, so any extra message line fails the row; afterwards the pane
        // is writable again and no prompt was shown.
        QCOMPARE(RunProgram::errorRows(w), rows);
        QVERIFY(!RunProgram::output(w).contains("RAN"));   // compiled, never run
        QVERIFY(!w->outputPane()->isReadOnly());
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());
        if (QTest::currentDataTag() == QLatin1String("bad script"))
            NV_EXPECT_SCREENSHOT(w, "syntaxcheck_errors");
    }

    void slot9_namesItsOwnTemporaryScript()
    {
        RunProgram p;
        TMF_Cod* w = p.open(9, {"#!/usr/bin/perl", "if (1 {"}, QStringLiteral("nine.pl"));
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(9));
        const QStringList rows = RunProgram::errorRows(w);
        QVERIFY2(!rows.isEmpty() && rows.first().startsWith("syntax error at nine.pl line 2"), qPrintable(rows.join('|')));
        QVERIFY(!rows.join('\n').contains("temp10.cgi"));
    }

    // A BEGIN block runs while perl compiles, so even under the check its print reaches the pane,
    // while the body's print never does; $| = 1 flushes the line at once.
    void beginBlocks_run_andShowTheirOutput()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, {"#!/usr/bin/perl", "BEGIN { $| = 1; print \"from BEGIN\\n\"; }", "print \"from the body\\n\";"});
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        QCOMPARE(RunProgram::output(w), QString("from BEGIN"));
    }

    // No slot has a script open, so the only effect is exactly one message: the text for code
    // 1300.
    void noActiveScript_reports1300()
    {
        RunProgram p;
        SyntaxCheckClick(nv::test::liveRun());
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList{errorCodeText(1300)});
    }

    // The interpreter path does not exist, so starting fails with exactly one message, the full
    // SyntaxCheckNotStartedMessage. The slot stays Idle, yet its run handles are open and
    // temp2.cgi exists under p.temp, so those are set up before the start is tried.
    void wrongInterpreter_shows1304Box()
    {
        RunProgram p;
        nv::test::mainWindow()->settings().Exe = QStringLiteral("/nonexistent/perl");
        TMF_Cod* w = p.open(1, {"print 1;"});
        SyntaxCheckClick(nv::test::liveRun());
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList{QString::fromLatin1(SyntaxCheckNotStartedMessage())});
        QVERIFY(p.fakes.prompts->messageTexts().first().startsWith("Error: 1304\r\n\r\nNote:  To use the Syntax Check"));
        QCOMPARE(nv::test::runOf(1).SlotRunState, RunState::Idle);
        QVERIFY(nv::test::runOf(1).RunHandlesOpen);
        QVERIFY(QFile::exists(p.temp + "temp2.cgi"));
        Q_UNUSED(w);
    }

    void runningScript_endedFirst_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("plain run") << 1;
        QTest::newRow("debug session") << 2;
    }
    // A 30-second sleep is started with Run and its pid kept. processGone(first) is checked with
    // no wait, so the old process has ended before SyntaxCheckClick returns. The new pid must
    // differ, ConsoleOwner must be cleared, and the check must still report OK.
    void runningScript_endedFirst()
    {
        QFETCH(int, state);
        RunProgram p;
        TMF_Cod* w = p.open(4, {"#!/usr/bin/perl", "sleep 30;"});
        RunContinueClick(nv::test::liveRun());
        const qint64 first = p.process(4)->pid();
        QVERIFY(p.process(4)->isAlive());
        QVERIFY(first > 0);
        nv::test::runOf(4).SlotRunState = RunState(state);
        nv::test::runOf(4).ConsoleOwner = state == 2;
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(processGone(first));
        QVERIFY(p.process(4)->pid() != first);
        QCOMPARE(nv::test::runOf(4).SlotRunState, RunState::Running);
        QVERIFY(!nv::test::runOf(4).ConsoleOwner);
        QVERIFY(p.tickUntilIdle(4));
        QCOMPARE(RunProgram::errorRows(w), QStringList{"test.cgi syntax OK"});
    }

    void breakpoints_ignored()
    {
        RunProgram p;
        // Replaces the debugger so the test can see whether a breakpoint start was asked for.
        struct Recording : nv::test::ReplacedDebugger {
            bool debugStarted = false;
            void startWithBreakpoints(ScriptSlot&) override { debugStarted = true; }
        };
        // install takes ownership of the object; the reference to its flag stays valid only while
        // that object lives, and is read after the click.
        const bool& debugStarted = Recording::install(nv::test::liveRun(), std::make_unique<Recording>()).debugStarted;
        TMF_Cod* w = p.open(3, {"#!/usr/bin/perl", "my $a = 1;", "print $a;"});
        w->editor()->setBreakPoint(2, true);
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(!debugStarted);
        QCOMPARE(nv::test::runOf(3).SlotRunState, RunState::Running);
        QVERIFY(p.tickUntilIdle(3));
        QCOMPARE(RunProgram::errorRows(w), QStringList{"test.cgi syntax OK"});
        QVERIFY(w->editor()->hasBreakPoint(2));
    }

    // A file whose name has a blank is written under p.root and listed in Input Files: column 0 is
    // the name and column 1 the folder, with a trailing slash.
    void inputFiles_passedAsArguments()
    {
        RunProgram p;
        const QString a = p.root.filePath("with blank.txt");
        QFile fa(a);
        QVERIFY(fa.open(QIODevice::WriteOnly));
        fa.write("first\n");
        fa.close();
        // BEGIN prints @ARGV joined by '|', so output equal to the full path a shows that one
        // argument arrived with the blank inside it.
        TMF_Cod* w = p.open(8, {"#!/usr/bin/perl", "BEGIN { $| = 1; print join('|', @ARGV), \"\\n\"; }",
                                "print while <>;"});
        w->item("TBXItem33")->click();   // Input Files
        QTableWidget* grid = w->inputFilesGrid();
        grid->setRowCount(1);
        grid->setVerticalHeaderLabels({"1"});
        grid->setItem(0, 0, new QTableWidgetItem("with blank.txt"));
        grid->setItem(0, 1, new QTableWidgetItem(p.root.path() + "/"));
        SyntaxCheckClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(8));
        QCOMPARE(RunProgram::output(w), a);   // one argument; the body never reads it
        QCOMPARE(RunProgram::errorRows(w), QStringList{"test.cgi syntax OK"});
    }

    // The query text "  a=1 \n" is trimmed to a=1. With POST, QUERY_STRING is empty and
    // CONTENT_LENGTH is 3, the length of "a=1". Both interactive rows still take the request from
    // the query editor.
    void request_fromQueryEditor_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("expected");
        QTest::newRow("interactive, GET") << true << false << "M=GET Q=[a=1] L=[]";
        QTest::newRow("interactive, POST") << true << true << "M=POST Q=[] L=[3]";
        QTest::newRow("query editor, GET") << false << false << "M=GET Q=[a=1] L=[]";
    }
    void request_fromQueryEditor()
    {
        QFETCH(bool, interactive);
        QFETCH(bool, post);
        QFETCH(QString, expected);
        RunProgram p;
        // The one-second sleep keeps the check running long enough to test the Enter button before
        // it ends.
        TMF_Cod* w = p.open(5, {"#!/usr/bin/perl", "BEGIN { $| = 1; print \"M=$ENV{REQUEST_METHOD} Q=[$ENV{QUERY_STRING}] "
                                "L=[$ENV{CONTENT_LENGTH}]\\n\"; sleep 1 }"});
        w->queryStringPane()->setPlainText("  a=1 \n");
        w->item("TBXItem23")->setChecked(post);
        if (interactive) {
            // Clicking TBXItem34 and checking the input target box is this test's interactive I/O
            // set-up; Enter must be on during the check only then, and off afterwards in every
            // row.
            w->item("TBXItem34")->click();
            w->inputTargetBox()->setChecked(true);
        }
        SyntaxCheckClick(nv::test::liveRun());
        QCOMPARE(w->enterButton()->isEnabled(), interactive);   // "Enter" while the check runs, in interactive I/O
        QVERIFY(p.tickUntilIdle(5));
        QCOMPARE(RunProgram::output(w), expected);
        QVERIFY(!w->enterButton()->isEnabled());
    }
};

QTEST_MAIN(SyntaxCheckTest)
#include "tst_syntaxcheck.moc"
