// Run/Continue with the real perl: a CGI request reaches the script, its output and warnings come back
// into the script window, Stop ends the script with the processes it started, F9 restarts a running
// script, and the run monitor leaves a closed window alone.
#include "RunFixture.h"

#include "platform/ShortcutDispatcher.h"
#include "support/ReplacedDebugger.h"
#include "run/RunService.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"
#include "support/WaitBounds.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

// Prints the CGI header, reads CONTENT_LENGTH bytes of standard input as the body, then prints
// BODY= and one NAME=value line per variable, or <undef> when the variable is not set, so valueOf
// can read each one back; a CONTENT_LENGTH of "0" is false in perl, so nothing is read then.
const QStringList CgiEnv{
    "#!/usr/bin/perl -w",
    "print \"Content-type: text/plain\\n\\n\";",
    "my $body = '';",
    "read(STDIN, $body, $ENV{CONTENT_LENGTH}) if $ENV{CONTENT_LENGTH};",
    "print \"BODY=$body\\n\";",
    "print \"$_=\", (defined $ENV{$_} ? $ENV{$_} : '<undef>'), \"\\n\" for qw(REQUEST_METHOD CONTENT_LENGTH",
    "    QUERY_STRING SCRIPT_NAME SERVER_SOFTWARE GATEWAY_INTERFACE DOCUMENT_ROOT NV_USER_VAR);",
};

// Looks up a command of the main window's command set by its name, as the menu and toolbar tests
// below click or inspect it.
Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

// Returns the text after "name=" on the first line of the output that starts with it, or
// "<missing>" when no line does; an empty string means the script printed the name with nothing
// after it.
QString valueOf(const QString& output, const QString& name)
{
    // MultilineOption makes ^ and $ match at each line, and (.*) stops at the line break, so
    // "QUERY_STRING=a\nBODY=b" gives "a" for QUERY_STRING.
    const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(name), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(output);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<missing>");
}

// toLongLong gives 0 for "<missing>" or any text that is not a number, which is why callers check
// for a value above zero.
qint64 numberAfter(const QString& output, const QString& name)
{
    return valueOf(output, name).toLongLong();
}

} // namespace

// Each private slot is one Qt test; a slot ending in _data adds the rows that the slot of the same
// name without the suffix runs once each.
class RunContinueTest : public QObject {
    Q_OBJECT
private slots:
    void cgiRequest_reachesScript_data()
    {
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("length");
        // The typed text has blanks, a tab and a line break around it; QUERY_STRING gets it
        // trimmed but not URL-decoded. CONTENT_LENGTH is expected empty, not <undef>, so a GET
        // still defines it.
        QTest::newRow("GET, trimmed") << false << "  \tname=Ann+Lee&x=%C3%A9 \n" << "name=Ann+Lee&x=%C3%A9" << ""
                                      << "";
        // 9 is the length of "a=1&b=two", the body the script reads back from standard input.
        QTest::newRow("POST body on stdin") << true << "a=1&b=two" << "" << "a=1&b=two" << "9";
        // Blanks alone trim to an empty body, so CONTENT_LENGTH is "0" and the script reads
        // nothing.
        QTest::newRow("POST empty") << true << "   " << "" << "" << "0";
    }
    void cgiRequest_reachesScript()
    {
        QFETCH(bool, post);
        QFETCH(QString, typed);
        QFETCH(QString, query);
        QFETCH(QString, body);
        QFETCH(QString, length);
        RunProgram p;
        // A variable set in the environment model must reach the child, as the NV_USER_VAR
        // comparison below checks.
        EnvModel::instance().set(QStringLiteral("NV_USER_VAR"), QStringLiteral("from the user"));
        TMF_Cod* w = p.open(3, CgiEnv);
        w->queryStringPane()->setPlainText(typed);
        // Checking TBXItem23 gives a POST request and unchecking it a GET, as the REQUEST_METHOD
        // comparison shows.
        w->item(QStringLiteral("TBXItem23"))->setChecked(post);

        QVERIFY(mainItem("TBXSubmenuItem1")->click());
        QCOMPARE(nv::test::runOf(3).SlotRunState, RunState::Running);
        QVERIFY(nv::test::runOf(3).RunHandlesOpen);
        QVERIFY(nv::test::liveRun().monitor().timer2()->isActive());
        // Starting a run switches the window to its standard output page.
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QVERIFY(p.tickUntilIdle(3));

        const QString out = RunProgram::output(w);
        // The header and its blank line must come through first and unchanged, before any BODY=
        // line.
        QVERIFY2(out.startsWith("Content-type: text/plain\n\nBODY="), qPrintable(out));
        QCOMPARE(valueOf(out, "BODY"), body);
        QCOMPARE(valueOf(out, "REQUEST_METHOD"), post ? QString("POST") : QString("GET"));
        QCOMPARE(valueOf(out, "CONTENT_LENGTH"), length);
        QCOMPARE(valueOf(out, "QUERY_STRING"), query);
        // Slot 3's output file is Out13.txt: output files are numbered 10 plus the slot, as slot
        // 4's Out14.txt below also shows.
        QCOMPARE(valueOf(out, "SCRIPT_NAME"), QString("Out13.txt"));
        QCOMPARE(valueOf(out, "SERVER_SOFTWARE"), QString("Norvane/2.1"));
        QCOMPARE(valueOf(out, "GATEWAY_INTERFACE"), QString("CGI/Emulation"));
        // The document root is the run's temporary folder.
        QCOMPARE(valueOf(out, "DOCUMENT_ROOT"), p.temp);
        QCOMPARE(valueOf(out, "NV_USER_VAR"), QString("from the user"));
        QVERIFY(RunProgram::errorRows(w).isEmpty());
        // Idle again: the pane is editable, "Enter" off.
        QVERIFY(!w->outputPane()->isReadOnly());
        QVERIFY(!w->enterButton()->isEnabled());
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());
    }

    // A GET query longer than the environment takes one variable (128 KB) is refused by its name: a box
    // and the Std. Error tab say the query is too long for QUERY_STRING (not that perl is missing), and
    // nothing runs; as POST the same query reaches the script whole on its standard input.
    void longQuery_getIsRefusedByName_postCarriesIt()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, {"", "my $body = '';",
                                "read(STDIN, $body, $ENV{CONTENT_LENGTH}) if $ENV{CONTENT_LENGTH};",
                                "print \"$ENV{REQUEST_METHOD} \", length($body), \"\\n\";"});
        // "q=" plus 200 * 1024 characters makes 204802 bytes, more than the 128 KB one variable
        // can take.
        const QString query = "q=" + QString(200 * 1024, QLatin1Char('x'));
        w->queryStringPane()->setPlainText(query);
        w->item(QStringLiteral("TBXItem23"))->setChecked(false);
        QVERIFY(mainItem("TBXSubmenuItem1")->click());
        // The refused GET leaves the slot idle and never polled for output.
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Idle);
        QVERIFY(!nv::test::runOf(2).OutputPolled);
        const QStringList boxes = p.fakes.prompts->messageTexts();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains("is too long to be passed to the script in its environment (QUERY_STRING)"),
                 qPrintable(boxes.first()));
        // The box gives the exact size: 2 bytes of "q=" plus 204800.
        QVERIFY2(boxes.first().contains("(204802 bytes)"), qPrintable(boxes.first()));
        // 1095 is the code of the missing-interpreter box, which must not appear here.
        QVERIFY(!boxes.first().contains("1095"));
        QCOMPARE(RunProgram::errorRows(w), QStringList{boxes.first()});
        // The refusal also lands on the Std. Error tab, which becomes the current one.
        QCOMPARE(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorStdError));

        w->item(QStringLiteral("TBXItem23"))->setChecked(true);
        QVERIFY(mainItem("TBXSubmenuItem1")->click());
        QVERIFY(p.tickUntilIdle(2));
        // As POST the whole 204802-byte query arrives as the body, so the script prints "POST
        // 204802".
        QCOMPARE(RunProgram::output(w), QString("POST %1").arg(query.size()));
        // Still one box: only the refused GET raised one.
        QCOMPARE(p.fakes.prompts->messageTexts().size(), 1);
    }

    // The box names the control that sends the request as POST where the request was composed: the
    // query editor's toggle is hidden on the form page and among the input files.
    void longQuery_boxNamesTheVisibleMethodControl_data()
    {
        QTest::addColumn<QString>("mode");     // the Std. Input mode item clicked ("" for the query editor)
        QTest::addColumn<QString>("advice");   // a part of the box
        // An empty mode keeps the query editor, where the toggle is visible, so the advice names
        // it alone.
        QTest::newRow("query editor") << "" << "Send it as POST (Toggle Request Method):";
        QTest::newRow("input files") << "TBXItem33"
                                     << "Send it as POST (Toggle Request Method on the Query Editor page of Std. Input):";
        QTest::newRow("form page") << "TBXItem36"
                                   << "choose POST under Request Method on the form page's toolbar and submit the form again";
    }
    void longQuery_boxNamesTheVisibleMethodControl()
    {
        QFETCH(QString, mode);
        QFETCH(QString, advice);
        RunProgram p;
        TMF_Cod* w = p.open(2, {"print \"ran\\n\";"});
        const QString query = "q=" + QString(200 * 1024, QLatin1Char('x'));
        w->queryStringPane()->setPlainText(query);
        w->item(QStringLiteral("TBXItem23"))->setChecked(false);
        // Only the other modes switch to the Std. Input page and click their item there.
        if (!mode.isEmpty()) {
            w->setPage(TMF_Cod::PageStdInput);
            QVERIFY(w->item(mode)->click());
        }
        w->CapturedQuery = query;   // as a form sent with GET gives it
        w->CapturedPost = false;
        QVERIFY(mainItem("TBXSubmenuItem1")->click());
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Idle);
        const QStringList boxes = p.fakes.prompts->messageTexts();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(advice), qPrintable(boxes.first()));
    }

    void warnings_showCaptionInsteadOfTemporaryPath_data()
    {
        QTest::addColumn<int>("slot");
        // Temporary scripts are numbered slot plus 1: slot 0 runs temp1.cgi and slot 9 temp10.cgi.
        QTest::newRow("slot 0, temp1.cgi") << 0;
        QTest::newRow("slot 9, temp10.cgi") << 9;
    }
    void warnings_showCaptionInsteadOfTemporaryPath()
    {
        QFETCH(int, slot);
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = true;
        TMF_Cod* w = p.open(slot,
                            {"#!/usr/bin/perl", "my $x;", "print \"v=\" . $x . \"\\n\";",
                             "print STDERR \"a\\tb\\n\";", "warn \"at the end\\n\";"},
                            QStringLiteral("mine.cgi"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(slot));
        QCOMPARE(RunProgram::output(w), QString("v="));
        const QStringList rows = RunProgram::errorRows(w);
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows[0].startsWith("Use of uninitialized value $x in concatenation"), qPrintable(rows[0]));
        QVERIFY2(rows[0].endsWith("at mine.cgi line 3."), qPrintable(rows[0]));
        // The tab written to standard error is shown as four spaces in the grid.
        QCOMPARE(rows[1], QString("a    b"));
        QCOMPARE(rows[2], QString("at the end"));
        // No row may contain the temporary folder's path.
        QVERIFY(!rows.join('\n').contains(p.temp));
        // The slot keeps the same three lines the grid shows.
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[size_t(slot)].StdErrLines.size(), 3);
    }

    void warningsSwitchOff_noWarning()
    {
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = true;
        TMF_Cod* w = p.open(1, {"", "my $x;", "print \"v=\" . $x;"});
        // Clicking wWarnings1 turns the Warn setting off, so the concatenation of an undefined $x
        // warns no more.
        QVERIFY(mainItem("wWarnings1")->click());
        QVERIFY(!nv::test::mainWindow()->settings().Warn);
        QVERIFY(!mainItem("wWarnings1")->isChecked());
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(1));
        QCOMPARE(RunProgram::output(w), QString("v="));
        QVERIFY(RunProgram::errorRows(w).isEmpty());
    }

    // What the interpreter says before the first line runs reaches the grid.
    void earlyInterpreterMessage_reachesErrorGrid()
    {
        RunProgram p;
        const QString fake = p.root.filePath("fakeperl");
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"Can't open perl script: no such file\" >&2\nexit 2\n");
        f.close();
        // Without the owner's execute bit the shell script could not be started as the
        // interpreter.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        nv::test::mainWindow()->settings().Exe = fake;
        TMF_Cod* w = p.open(2, {"#!", "print 1;"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        const QStringList rows = RunProgram::errorRows(w);
        // All the grid shows: no blank row of the pre-written error file before it.
        QCOMPARE(rows, QStringList{"Can't open perl script: no such file"});
    }

    void wrongInterpreter_showsError1095_andRunFilesExist()
    {
        RunProgram p;
        // A path where no file exists, so the start fails.
        nv::test::mainWindow()->settings().Exe = p.root.filePath("no-such-perl");
        TMF_Cod* w = p.open(4, {"#!", "print 1;"});
        RunContinueClick(nv::test::liveRun());
        const QStringList shown = p.fakes.prompts->messageTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("Error: 1095\r\n\r\nNote:  To use the Run/Continue command in Norvane\r\n"));
        QVERIFY(shown[0].contains("path to Perl.exe must be specified"));
        QCOMPARE(nv::test::runOf(4).SlotRunState, RunState::Idle);
        // The run files stay open and on disk although the start failed: temp5.cgi, Out14.txt and
        // Err14.txt for slot 4.
        QVERIFY(nv::test::runOf(4).RunHandlesOpen);
        QVERIFY(QFile::exists(p.temp + "temp5.cgi"));
        QVERIFY(QFile::exists(p.temp + "Out14.txt"));
        QVERIFY(QFile::exists(p.temp + "Err14.txt"));
        Q_UNUSED(w);
    }

    void noActiveScript_error1091()
    {
        RunProgram p;
        RunContinueClick(nv::test::liveRun());
        // With no script window open Run/Continue shows 1091 and Stop shows 1125.
        QCOMPARE(p.fakes.prompts->messageTexts(), QStringList{"\r\n   Error: 1091     "});
        StopClick(nv::test::liveRun());
        QCOMPARE(p.fakes.prompts->messageTexts().last(), QString("\r\n   Error: 1125     "));
    }

    void stop_endsLoopingScriptAndItsChild()
    {
        RunProgram p;
        // The script forks a child that becomes sleep 300, prints the child's pid and loops
        // forever, so Stop must end both processes.
        TMF_Cod* w = p.open(5, {"#!/usr/bin/perl", "my $kid = fork();",
                                "if (!$kid) { exec 'sleep', '300'; }", "print \"kid=$kid\\n\";",
                                "while (1) { sleep 1; }"});
        RunContinueClick(nv::test::liveRun());
        // tickUntil drives the monitor until the parent has printed the child's pid.
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("kid="); }));
        const qint64 kid = numberAfter(RunProgram::output(w), "kid");
        const qint64 pid = p.process(5)->pid();
        QVERIFY(kid > 0 && pid > 0);
        // The output pane is read-only while the script runs.
        QVERIFY(w->outputPane()->isReadOnly());

        // enableStop is called by hand so the Stop items show the running slot before they are
        // checked; the same call after the stop turns them off.
        nv::test::liveRun().monitor().enableStop();
        QVERIFY(mainItem("TBXItem16")->isEnabled());
        QVERIFY(mainItem("StopReset1")->isEnabled());
        QVERIFY(mainItem("StopReset1")->click());   // Run > "St&op" clicks the toolbar's Stop

        QCOMPARE(nv::test::runOf(5).SlotRunState, RunState::Idle);
        // The script's own process must be gone within the bound, then its child.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);
        QVERIFY(p.tickUntil([&] { return processGone(kid); }, nv::test::ProcessBound));
        // The monitor reads what the script wrote last, then follows the slot no more.
        QVERIFY(p.tickUntilIdle(5));
        QVERIFY(!w->outputPane()->isReadOnly());
        // No fixed pause: the stop waited for the reap only.
        QVERIFY(p.fakes.waits->pauseTimes().isEmpty());
        nv::test::liveRun().monitor().enableStop();
        QVERIFY(!mainItem("TBXItem16")->isEnabled());
        QVERIFY(!mainItem("StopReset1")->isEnabled());
        // The panes keep what the last running refresh loaded.
        QVERIFY(RunProgram::output(w).startsWith("kid="));
    }

    void f9_onRunningScript_restartsIt()
    {
        RunProgram p;
        TMF_Cod* w = p.open(6, {"#!/usr/bin/perl", "print \"pid=$$\\n\";", "while (1) { sleep 1; }"});
        w->show();
        QApplication::setActiveWindow(w);
        QTest::keyClick(w->editor(), Qt::Key_F9);
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("pid="); }));
        const qint64 first = numberAfter(RunProgram::output(w), "pid");

        QTest::keyClick(w->editor(), Qt::Key_F9);
        // Checked without waiting: the second F9 ends the first process before it starts the next.
        QVERIFY(processGone(first));
        QCOMPARE(nv::test::runOf(6).SlotRunState, RunState::Running);
        QCOMPARE(RunProgram::output(w), QString(" "));   // emptied views
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("pid="); }));
        const qint64 second = numberAfter(RunProgram::output(w), "pid");
        QVERIFY(second != first);
        // The new pid the script printed is the one the slot's process reports.
        QCOMPARE(qint64(p.process(6)->pid()), second);
        StopClick(nv::test::liveRun());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(second), nv::test::ProcessBound);
    }

    void interactiveMode_getsEmptyGet_andEnterEnabled()
    {
        RunProgram p;
        // sleep 30 keeps the script running while Enter and sending input are checked.
        TMF_Cod* w = p.open(7, {"", "print \"M=$ENV{REQUEST_METHOD} Q=[$ENV{QUERY_STRING}]\\n\";", "sleep 30;"});
        // The query text and POST are set but ignored: the interactive run gets a GET with an
        // empty QUERY_STRING.
        w->queryStringPane()->setPlainText("ignored=1");
        w->item("TBXItem23")->setChecked(true);
        w->item("TBXItem34")->click();   // Interactive I/O
        w->inputTargetBox()->setChecked(true);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(w->enterButton()->isEnabled());
        QVERIFY(CanSendInput(nv::test::liveRun(), w, 7));
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("M="); }));
        QCOMPARE(RunProgram::output(w), QString("M=GET Q=[]"));
        // KillIfRunning returns true here because the script was still sleeping; after it Enter is
        // off and input can no longer be sent.
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(7)));
        QVERIFY(!w->enterButton()->isEnabled());
        QVERIFY(!CanSendInput(nv::test::liveRun(), w, 7));
    }

    void inputFiles_becomeArguments()
    {
        RunProgram p;
        const QString a = p.root.filePath("with blank.txt");
        QFile fa(a);
        QVERIFY(fa.open(QIODevice::WriteOnly));
        fa.write("first\n");
        fa.close();
        // The script prints its arguments joined by '|' and then every line of the files they
        // name.
        TMF_Cod* w = p.open(8, {"", "print join('|', @ARGV), \"\\n\";", "print while <>;"});
        w->item("TBXItem33")->click();   // Input Files
        QTableWidget* grid = w->inputFilesGrid();
        grid->setRowCount(1);
        grid->setVerticalHeaderLabels({"1"});
        grid->setItem(0, 0, new QTableWidgetItem("with blank.txt"));
        // The folder column ends with '/', so folder and name together give the path a, blank
        // included, which must reach the script as one argument.
        grid->setItem(0, 1, new QTableWidgetItem(p.root.path() + "/"));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(8));
        QCOMPARE(RunProgram::output(w), a + "\nfirst");
    }

    // The run monitor never touches a window that was closed after its script ended.
    void closedWindow_isNotTouched()
    {
        RunProgram p;
        TMF_Cod* w = p.open(1, {"", "print \"done\\n\";"});
        RunContinueClick(nv::test::liveRun());
        ChildProcess* child = p.process(1);
        // The script must have exited before its window closes, so the monitor's later ticks find
        // a finished run.
        QVERIFY(child->waitForExit(nv::test::ProcessBound));
        QPointer<TMF_Cod> guard(w);
        w->close();
        // Delivers the pending deferred delete, so the closed window is destroyed and the guard
        // turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QVERIFY(!nv::test::scriptWindow(1));
        // Two ticks with the window gone must change no state and raise no box.
        nv::test::liveRun().monitor().tick();
        nv::test::liveRun().monitor().tick();
        QCOMPARE(nv::test::runOf(1).SlotRunState, RunState::Idle);
        QVERIFY(!nv::test::runOf(1).OutputPolled);
        QVERIFY2(p.fakes.prompts->messageTexts().isEmpty(), qPrintable(p.fakes.prompts->messageTexts().join('|')));
    }

    void executionDirectory_isTheChildsWorkingFolder()
    {
        RunProgram p;
        QTemporaryDir dir;
        TMF_Cod* w = p.open(0, {"", "use Cwd; print getcwd();"});
        // The caption of TBXItem34_W sets the folder the child starts in.
        mainItem("TBXItem34_W")->setCaption(dir.path());
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        // Compared with the canonical path because getcwd reports the folder with its links
        // resolved.
        QCOMPARE(RunProgram::output(w), QFileInfo(dir.path()).canonicalFilePath());
    }

    void runListItem_runsScriptAtThatPosition()
    {
        RunProgram p;
        TMF_Cod* a = p.open(0, {"", "print 'A';"}, "a.cgi");
        TMF_Cod* b = p.open(1, {"", "print 'B';"}, "b.cgi");
        // Opening b last makes it the active script.
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[1].RunListPosition, RunList::ActivePosition);
        const int positionOfA = nv::test::mainWindow()->scriptSlots()[0].RunListPosition;
        QVERIFY(positionOfA > 1);
        // The item's number is 17 plus the list position, so a at position 2 would be TBXItem19;
        // clicking it makes a active and runs it, leaving b idle.
        QVERIFY(mainItem(qPrintable(QString("TBXItem%1").arg(17 + positionOfA)))->click());
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[0].RunListPosition, RunList::ActivePosition);
        QCOMPARE(nv::test::runOf(0).SlotRunState, RunState::Running);
        QCOMPARE(nv::test::runOf(1).SlotRunState, RunState::Idle);
        QVERIFY(p.tickUntilIdle(0));
        QCOMPARE(RunProgram::output(a), QString("A"));
        QCOMPARE(RunProgram::output(b), QString(""));
    }

    void runScriptInSlot_makesItActiveAndRunsIt()
    {
        RunProgram p;
        TMF_Cod* a = p.open(2, {"", "print 'auto';"}, "auto.cgi");
        // A second script opened after slot 2 becomes active, so the call below must make slot 2
        // active again.
        p.open(3, {""}, "other.cgi");
        RunScriptInSlot(nv::test::liveRun(), a, 2);
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[2].RunListPosition, RunList::ActivePosition);
        QVERIFY(p.tickUntilIdle(2));
        QCOMPARE(RunProgram::output(a), QString("auto"));
    }

    void outputPage_screenshot()
    {
        RunProgram p;
        nv::test::mainWindow()->settings().Warn = true;
        TMF_Cod* w = p.open(0,
                            {"#!/usr/bin/perl -w", "print \"Content-type: text/html\\n\\n\";",
                             "print \"<html><body><h1>Result</h1>\\n<p>a=1</p></body></html>\\n\";", "my $u;",
                             "print STDERR \"value: \" . $u . \"\\n\";"},
                            "report.cgi");
        // A fixed size keeps the screenshot comparable between runs.
        w->resize(760, 520);
        w->show();
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        // Two rows: the -w warning about the undefined $u and the "value: " line the script
        // printed to standard error.
        QCOMPARE(RunProgram::errorRows(w).size(), 2);
        NV_EXPECT_SCREENSHOT(w, "stdoutput_as_text");
    }

    // Without driven ticks: the main window's Timer2 brings the output and ends the run.
    void realTimer_bringsOutputAndEndsRun()
    {
        RunProgram p;
        TMF_Cod* w = p.open(4, {"", "print 'by the timer';"});
        RunContinueClick(nv::test::liveRun());
        // Both monitor timers run after a start; no tick is driven by hand below.
        QVERIFY(nv::test::liveRun().monitor().timer1()->isActive());
        QVERIFY(nv::test::liveRun().monitor().timer2()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(RunProgram::output(w), QString("by the timer"), nv::test::ProcessBound);
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::runOf(4).SlotRunState, RunState::Idle, nv::test::ProcessBound);
        QTRY_VERIFY_WITH_TIMEOUT(!mainItem("TBXItem16")->isEnabled(), nv::test::ProcessBound);
    }

    // The debugger takes the debug cases of Run/Continue: continue for a running session, the debug start
    // for a script with breakpoints, each for the active script's slot.
    void debugger_takesTheDebugCases()
    {
        RunProgram p;
        // Records the slot index of each call in place of debugging it.
        struct Recording : nv::test::ReplacedDebugger {
            QList<int> continued, debugStarts;
            void continueSession(ScriptSlot& slot) override { continued.append(slot.index()); }
            void startWithBreakpoints(ScriptSlot& slot) override { debugStarts.append(slot.index()); }
        };
        // install returns the debugger it now holds, so the two list references below follow what
        // it records.
        Recording& debugger = Recording::install(nv::test::liveRun(), std::make_unique<Recording>());
        const QList<int>& continued = debugger.continued;
        const QList<int>& debugStarts = debugger.debugStarts;
        TMF_Cod* w = p.open(3, {"", "print \"pid=$$\\n\";", "while (1) { sleep 1; }"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).startsWith("pid="); }));
        const qint64 pid = p.process(3)->pid();
        // Marks the running slot as a debug session, so the next Run/Continue goes to
        // continueSession.
        nv::test::runOf(3).SlotRunState = RunState::Debugging;   // as a debug session
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(continued, QList<int>{3});
        // Continuing kept the same process alive; nothing was restarted.
        QCOMPARE(qint64(p.process(3)->pid()), pid);
        QVERIFY(!processGone(pid));

        StopClick(nv::test::liveRun());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);
        w->editor()->setBreakPoint(1, true);
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(debugStarts, QList<int>{3});
        // The recording debugger starts nothing, so the slot stays idle.
        QCOMPARE(nv::test::runOf(3).SlotRunState, RunState::Idle);   // nothing started by the plain run

        // Without a debugger a script with breakpoints makes a plain run.
        nv::test::liveRun().replaceDebugger(nullptr);
        QVERIFY(!nv::test::liveRun().debugger());
        RunContinueClick(nv::test::liveRun());
        // With no debugger the breakpoint is ignored and a plain run starts.
        QCOMPARE(nv::test::runOf(3).SlotRunState, RunState::Running);
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(3)));
    }

    void stopOnIdleActiveScript_changesNothing()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, {""});
        // Unlike Stop with no script at all, an idle active script gets no box and keeps its
        // state.
        StopClick(nv::test::liveRun());
        QVERIFY(p.fakes.prompts->messageTexts().isEmpty());
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Idle);
        Q_UNUSED(w);
    }

    void tempScript_hasLfLineEnds_andRedirectFirstLine()
    {
        RunProgram p;
        // The shebang carries the -T switch.
        p.open(0, {"#!/usr/bin/perl -T", "print 1;", "print 2;"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QFile f(p.temp + "temp1.cgi");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The copy's first line is a BEGIN block that redirects STDERR.
        QVERIFY(bytes.startsWith("BEGIN { open(STDERR, '>"));
        // The editor's text ends without a line break, and so does the copy.
        QVERIFY(bytes.endsWith("\nprint 1;\nprint 2;"));
        // Line ends are LF only, none CR.
        QVERIFY(!bytes.contains('\r'));
    }
};

// QTEST_MAIN creates the application and runs every test slot of RunContinueTest.
QTEST_MAIN(RunContinueTest)
#include "tst_runcontinue.moc"
