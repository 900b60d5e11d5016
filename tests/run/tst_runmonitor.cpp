// The run monitor: files reread only when they changed, the output pane's view kept or moved to the end,
// the error grid's rows, tab and path replacement, the output page's header rule, the end of a run and
// the Stop enabling of Timer1.
#include "RunFixture.h"

#include "platform/ErrorBox.h"
#include "process/RunFileCache.h"
#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "run/SyntaxCheck.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QPushButton>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utime.h>

using namespace nv;
using namespace nv::test;

namespace {

// Truncates, so a shorter write leaves none of the file's old bytes behind.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void setMtime(const QString& path, time_t when)
{
    // Sets access and modification time alike, so a test can give two writes the same or different
    // modification times.
    struct utimbuf times {when, when};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// Slot k followed by the monitor as if a run were going on (no process: the next tick ends the run).
void follow(int k, RunState state = RunState::Running)
{
    // beginRun starts no process, so the monitor's next tick finds none and ends the run,
    // refreshing the panes from the slot's files.
    FollowRun(nv::test::liveRun(), nv::test::liveRun().beginRun(nv::test::slotOf(k)), state);
}

} // namespace

class RunMonitorTest : public QObject {
    Q_OBJECT
private slots:
    // The cache compares size and file times with what it saw at its last read, and only then
    // reads the file again.
    void cache_rereadsOnlyWhenSizeOrTimeChanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Out10.txt");
        writeFile(path, "one\r\ntwo\n");
        setMtime(path, 1000000);
        RunFileCache cache;
        QStringList lines;
        // A first read always counts as changed and fills the lines, with the CR of CR LF
        // stripped.
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Changed);
        QCOMPARE(lines, (QStringList{"one", "two"}));
        lines = {"untouched"};
        // Unchanged leaves the caller's list as it was, so the caller keeps whatever it shows.
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Unchanged);
        QCOMPARE(lines, QStringList{"untouched"});

        // Same size, other time.
        writeFile(path, "ONE\r\nTWO\n");
        setMtime(path, 1000000);
        // Same nine bytes and the same modification time, yet Changed: a rewrite moves the change
        // time, which utime does not set back.
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Changed);   // ctime moved
        QCOMPARE(lines, (QStringList{"ONE", "TWO"}));
        setMtime(path, 2000000);
        // A moved modification time alone is seen. The next read is Unchanged because the new time
        // was recorded.
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Changed);
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Unchanged);

        // Grown.
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("three");
        f.close();
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Changed);
        // An appended last line without a final LF still becomes a line.
        QCOMPARE(lines, (QStringList{"ONE", "TWO", "three"}));

        // Forgotten at a new start: read again although nothing changed.
        cache.forget();
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Changed);
        // readAlways reads again even right after a read that recorded the current state.
        QCOMPARE(cache.readAlways(path, &lines), RunFileCache::Result::Changed);

        QVERIFY(QFile::remove(path));
        // A file that is gone gives Failed rather than an empty list.
        QCOMPARE(cache.read(path, &lines), RunFileCache::Result::Failed);
    }

    void cache_doesNotFollowLinks()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("target"), "secret");
        QVERIFY(QFile::link(dir.filePath("target"), dir.filePath("Err10.txt")));
        RunFileCache cache;
        QStringList lines;
        // Failed even though the link's target exists and can be read: links are not followed.
        QCOMPARE(cache.read(dir.filePath("Err10.txt"), &lines), RunFileCache::Result::Failed);
    }

    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        // A final LF ends the last line and adds no empty line after it.
        QTest::newRow("final LF") << QByteArray("a\n") << QStringList{"a"};
        QTest::newRow("no final LF") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("blank lines") << QByteArray("\n\nx\n") << QStringList{"", "", "x"};
        QTest::newRow("CR LF") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        // A lone 0xE9 byte, which is not valid UTF-8, is read as é.
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9\n") << QStringList{QString::fromUtf8("café")};
    }
    void splitLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(RunFileCache::splitLines(bytes), lines);
    }

    void renameTempPath_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        const QString t = "/run/norvn/temp1.cgi";
        QTest::newRow("message") << "syntax error at " + t + " line 4, near \"x\"" << "syntax error at my.cgi line 4, near \"x\"";
        QTest::newRow("twice") << t + " " + t << "my.cgi my.cgi";
        // Each tab becomes four blanks wherever it sits. Example: tab, a, tab, tab, b becomes four
        // blanks, a, eight blanks, b.
        QTest::newRow("tabs anywhere") << "\ta\t\tb" << "    a        b";
        // The path match is case-sensitive.
        QTest::newRow("other case stays") << "/RUN/norvn/temp1.cgi line 2" << "/RUN/norvn/temp1.cgi line 2";
        QTest::newRow("bare name stays") << "temp1.cgi line 2" << "temp1.cgi line 2";
        // The temporary path is not replaced inside a longer name, so slot 9's temp10.cgi stays
        // whole.
        QTest::newRow("slot 9 name not cut") << "/run/norvn/temp10.cgi line 2" << "/run/norvn/temp10.cgi line 2";
    }
    void renameTempPath()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(RenameTempPathInLine(line, "my.cgi", "/run/norvn/temp1.cgi"), expected);
    }

    void outputPageLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("page");
        // The removed header line takes nothing else with it, so the blank line after it stays as
        // the page's first line.
        QTest::newRow("header removed, blank stays") << QStringList{"Content-Type: text/html", "", "<p>x</p>"}
                                                     << QStringList{"", "<p>x</p>"};
        QTest::newRow("only the first of two") << QStringList{"X: 1", "Content-Type: a", "Content-type: b", "", "y"}
                                               << QStringList{"X: 1", "Content-type: b", "", "y"};
        QTest::newRow("seventh line stays") << QStringList{"1", "2", "3", "4", "5", "6", "Content-type: x"}
                                            << QStringList{"1", "2", "3", "4", "5", "6", "Content-type: x"};
        QTest::newRow("lower case stays") << QStringList{"content-type: x", ""} << QStringList{"content-type: x", ""};
        QTest::newRow("upper case stays") << QStringList{"CONTENT-TYPE: x"} << QStringList{"CONTENT-TYPE: x"};
        QTest::newRow("leading blank stays") << QStringList{" Content-type: x"} << QStringList{" Content-type: x"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void outputPageLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, page);
        QCOMPARE(OutputPageLines(lines), page);
        // Lines are joined with CR LF, and the last line also gets one: {"a", ""} gives
        // "a\r\n\r\n".
        QCOMPARE(OutputPageBytes({"a", ""}), QByteArray("a\r\n\r\n"));
    }

    // The header line the rule removes is handed back, and the charset it names is declared in the page.
    void outputPage_declaresTheHeadersCharset()
    {
        QString header = "<untouched>";
        const QStringList page = OutputPageLines({"Content-Type: text/html; charset=utf-8", "", "<p>\u00e9</p>"}, &header);
        QCOMPARE(header, QString("Content-Type: text/html; charset=utf-8"));
        // The meta element goes at the start of the line after the blank, and the page's é is
        // written as UTF-8 bytes.
        QCOMPARE(OutputPageBytes(page, nullptr, header), QByteArray("\r\n<meta charset=\"utf-8\"><p>\xc3\xa9</p>\r\n"));
        QCOMPARE(OutputPageLines({"X: 1", ""}, &header), QStringList({"X: 1", ""}));
        // With no header line removed, the handed-back header is emptied rather than left at its
        // old value.
        QCOMPARE(header, QString());
        // A header that names no charset adds no meta element.
        QCOMPARE(OutputPageBytes({"", "<p>"}, nullptr, "Content-type: text/html"), QByteArray("\r\n<p>\r\n"));
    }

    // The grid shows the first 50 lines; rows after a shorter list become empty.
    void errorGrid_rows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("60 lines") << 60;
        QTest::newRow("3 lines") << 3;
    }
    void errorGrid_rows()
    {
        QFETCH(int, count);
        RunProgram p;
        // Slot 2 holds one empty line under the name cap.cgi. That name replaces the temporary
        // path in the grid.
        TMF_Cod* w = p.open(2, {""}, "cap.cgi");
        for (int r = 0; r < 50; ++r)
            w->errorGrid()->setItem(r, 0, new QTableWidgetItem("old"));
        ensureTempFolder();
        QByteArray err;
        for (int i = 0; i < count; ++i)
            err += "E" + QByteArray::number(i) + " at " + tempScriptPath(2).toUtf8() + " line " + QByteArray::number(i) + ".\n";
        writeFile(errFilePath(2), err);
        writeFile(outFilePath(2), "out\n");
        follow(2);
        nv::test::liveRun().monitor().tick();   // no process: the end-of-run refresh
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Idle);
        // The grid keeps 50 rows whatever the count. errorRows gives the filled ones: 50 for 60
        // lines and 3 for 3.
        QCOMPARE(w->errorGrid()->rowCount(), 50);
        const QStringList rows = RunProgram::errorRows(w);
        QCOMPARE(rows.size(), std::min(count, 50));
        QCOMPARE(rows.first(), QString("E0 at cap.cgi line 0."));
        // The slot keeps every error line, including the ten beyond the grid.
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[2].StdErrLines.size(), count);
        QVERIFY(!w->enterButton()->isEnabled());
    }

    // A running refresh keeps the user's view while the line count stays; a longer output moves the
    // caret to the last line.
    void outputPane_viewRule()
    {
        RunProgram p;
        // $| = 1 makes perl flush each print. The endless loop keeps the run going, so later ticks
        // are running refreshes.
        TMF_Cod* w = p.open(4, {"", "$| = 1;", "print \"line $_\\n\" for 1..200;", "while (1) { sleep 1; }"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntil([&] { return w->outputPane()->lines() == 200; }));
        w->outputPane()->setCursorPosition(10, 3);
        w->outputPane()->setFirstVisibleLine(5);
        // Nothing changed: the file is not reread (a mark put into the pane stays) and the view stays.
        w->outputPane()->setReadOnly(false);
        w->outputPane()->setCursorPosition(199, 0);
        w->outputPane()->insert("#");
        w->outputPane()->setReadOnly(true);
        nv::test::liveRun().monitor().tick();
        // The mark survived the tick, so the unchanged file was not read again.
        QVERIFY(w->outputPane()->text(199).startsWith("#line 200"));
        w->outputPane()->setCursorPosition(10, 3);
        w->outputPane()->setFirstVisibleLine(5);
        int line = 0, index = 0;
        w->outputPane()->getCursorPosition(&line, &index);
        QCOMPARE(line, 10);
        QCOMPARE(index, 3);
        // Same line count, other text (the file is rewritten while the script runs).
        QByteArray same;
        for (int i = 1; i <= 200; ++i)
            same += "LINE " + QByteArray::number(i) + "\n";
        // The same 200-line count with other text: the running refresh rereads the file.
        writeFile(outFilePath(4), same);
        nv::test::liveRun().monitor().tick();
        QVERIFY(w->outputPane()->text().startsWith("LINE 1\n"));
        w->outputPane()->getCursorPosition(&line, &index);
        // The caret and the first visible line set earlier survive, because the line count stayed
        // the same.
        QCOMPARE(line, 10);
        QCOMPARE(index, 3);
        QCOMPARE(w->outputPane()->firstVisibleLine(), 5);
        // Longer: caret on the last line.
        QFile f(outFilePath(4));
        QVERIFY(f.open(QIODevice::Append));
        f.write("more\n");
        f.close();
        nv::test::liveRun().monitor().tick();
        w->outputPane()->getCursorPosition(&line, &index);
        // Appending gives 201 lines, so the caret moves to the last one, at zero-based index 200.
        QCOMPARE(line, 200);
        // Ends the endless script before the next test.
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(4)));
    }

    void pagerPane_followedInDebugState()
    {
        RunProgram p;
        TMF_Cod* w = p.open(3, {""});
        ensureTempFolder();
        writeFile(pagerFilePath(3), "main::(temp4.cgi:2):\n");
        writeFile(outFilePath(3), "");
        writeFile(errFilePath(3), "");
        // Debugging state with ConsoleOwner set, so the tick's end-of-run refresh also reads the
        // pager file.
        follow(3, RunState::Debugging);
        nv::test::runOf(3).ConsoleOwner = true;
        nv::test::liveRun().monitor().tick();
        // The pane shows the pager file's line without its final LF.
        QCOMPARE(w->pagerPane()->text(), QString("main::(temp4.cgi:2):"));
        QCOMPARE(nv::test::runOf(3).SlotRunState, RunState::Idle);
        // Ending the run also clears ConsoleOwner.
        QVERIFY(!nv::test::runOf(3).ConsoleOwner);
    }

    // Run files the monitor cannot read (gone, or something else under their names, which is never
    // followed): the numbers with the file and the reason, and the run is followed no more.
    void readFailure_reports1103and1104_andEndsFollowing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("link") << "link" << "Is a link";
        QTest::newRow("folder") << "folder" << QString::fromLocal8Bit(std::strerror(EISDIR));
    }
    void readFailure_reports1103and1104_andEndsFollowing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        RunProgram p;
        p.open(5, {""});
        ensureTempFolder();
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        writeFile(elsewhere.filePath("target"), "not the run's\n");
        for (const QString& path : {outFilePath(5), errFilePath(5)}) {
            // Removes whatever an earlier test left, so "missing" is just the removal and the
            // others are made fresh.
            QFile::remove(path);
            if (kind == "link")
                QVERIFY(QFile::link(elsewhere.filePath("target"), path));
            else if (kind == "folder")
                QVERIFY(QDir().mkdir(path));
        }
        follow(5);
        nv::test::liveRun().monitor().tick();
        // One message per file, in order: 1103 for output, 1104 for errors. Each is the code text,
        // CR LF, then the file and the reason.
        QCOMPARE(p.fakes.prompts->messageTexts(),
                 (QStringList{errorCodeText(1103) + "\r\n" + cannotOpenText(outFilePath(5), reason),
                              errorCodeText(1104) + "\r\n" + cannotOpenText(errFilePath(5), reason)}));
        QCOMPARE(nv::test::runOf(5).SlotRunState, RunState::Idle);
        // OutputPolled is cleared, so the second tick below reports nothing again.
        QVERIFY(!nv::test::runOf(5).OutputPolled);
        nv::test::liveRun().monitor().tick();
        QCOMPARE(p.fakes.prompts->messageTexts().size(), 2);
        for (const QString& path : {outFilePath(5), errFilePath(5)})
            if (kind != "missing")
                QVERIFY(QFile::remove(path) || QDir().rmdir(path));
    }

    // The same while the script runs: 1100 and 1101, with the file and the reason.
    void readFailureWhileRunning_reports1100and1101()
    {
        RunProgram p;
        // Prints once and then sleeps forever, so the files fail while the process still runs.
        p.open(6, {"$| = 1;", "print \"started\\n\";", "sleep 1 while 1;"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntil([&] { return RunProgram::output(nv::test::scriptWindow(6)).startsWith("started"); }));
        for (const QString& path : {outFilePath(6), errFilePath(6)}) {
            QVERIFY(QFile::remove(path));
            // Each run file is replaced by a folder of the same name while the script writes to
            // it.
            QVERIFY(QDir().mkdir(path));
        }
        const QString reason = QString::fromLocal8Bit(std::strerror(EISDIR));
        QVERIFY(p.tickUntil([&] { return p.fakes.prompts->messageTexts().size() >= 2; }));
        QCOMPARE(p.fakes.prompts->messageTexts(),
                 (QStringList{errorCodeText(1100) + "\r\n" + cannotOpenText(outFilePath(6), reason),
                              errorCodeText(1101) + "\r\n" + cannotOpenText(errFilePath(6), reason)}));
        // The running script is polled no more, yet its process lives on until it is killed.
        QVERIFY(!nv::test::runOf(6).OutputPolled);
        QVERIFY(KillIfRunning(nv::test::liveRun(), nv::test::slotOf(6)));
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(nv::test::runOf(6)), nv::test::ProcessBound);
        for (const QString& path : {outFilePath(6), errFilePath(6)})
            QVERIFY(QDir().rmdir(path));
    }

    void timer1_changesNothingWithoutActiveScript()
    {
        RunProgram p;
        nv::test::mainWindow()->commands()->command("TBXItem16")->setEnabled(true);
        // With no active script, enableStop leaves the Stop command as it is: enabled stays
        // enabled.
        nv::test::liveRun().monitor().enableStop();
        QVERIFY(nv::test::mainWindow()->commands()->command("TBXItem16")->isEnabled());
        // Timer1 polls every 500 ms.
        QCOMPARE(nv::test::liveRun().monitor().timer1()->interval(), 500);
        // Short enough that the end of a short run shows at once.
        QVERIFY(nv::test::liveRun().monitor().timer2()->interval() <= 50);
        QCOMPARE(nv::test::liveRun().monitor().timer1()->objectName(), QString("Timer1"));
    }

    // Stop follows the active script at once: as a run starts and as the user switches between a
    // running and an idle script, before Timer1 has looked (no event is handled in between).
    void stop_followsTheActiveScript_atOnce()
    {
        RunProgram p;
        const QString gate = p.root.filePath("go");
        // Slot 2 waits in 0.02-second sleeps until the gate file exists, which is never in this
        // test, so it runs until Stop.
        p.open(2, {"", "select(undef, undef, undef, 0.02) until -e '" + gate + "';"});
        p.open(6, {"", "print 1;"});
        Command* stop = nv::test::mainWindow()->commands()->command("TBXItem16");
        Command* stopItem = nv::test::mainWindow()->commands()->command("StopReset1");
        p.makeActive(2);
        // The active script is idle, so Stop starts off disabled.
        QVERIFY(!stop->isEnabled());
        RunContinueClick(nv::test::liveRun());
        // Both Stop commands are on right after the start, with no tick in between.
        QVERIFY(stop->isEnabled() && stopItem->isEnabled());
        p.makeActive(6);
        // Switching to idle slot 6 disables both at once, and switching back to slot 2 enables
        // them again.
        QVERIFY(!stop->isEnabled() && !stopItem->isEnabled());
        p.makeActive(2);
        QVERIFY(stop->isEnabled() && stopItem->isEnabled());
        QVERIFY(stop->click());   // F4 right after the switch
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(nv::test::runOf(2)), nv::test::ProcessBound);
        QVERIFY(p.tickUntilIdle(2));
        // Once slot 2 is idle, Stop turns off again.
        QVERIFY(!stop->isEnabled());
    }

    // Idle means idle: the monitor's timers run while a run, a syntax check or a debug session of some
    // slot goes on, not before and not after; they stop with the last one, and Stop is disabled then.
    void timers_runOnlyWhileSomethingRuns_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("run") << "run";
        QTest::newRow("syntax check") << "check";
        QTest::newRow("debug session") << "debug";
    }
    void timers_runOnlyWhileSomethingRuns()
    {
        QFETCH(QString, command);
        RunProgram p;
        const QString gate = p.root.filePath("go");
        TMF_Cod* waiting = p.open(2, {"", "select(undef, undef, undef, 0.02) until -e '" + gate + "';", "print \"gone\\n\";"});
        // Opening a script starts neither timer.
        QVERIFY(!nv::test::liveRun().monitor().timer1()->isActive());
        QVERIFY(!nv::test::liveRun().monitor().timer2()->isActive());
        TMF_Cod* other = p.open(6, {"#!/usr/bin/perl", "my $a = 1;", "print \"a=$a\\n\";"});
        QVERIFY(!nv::test::liveRun().monitor().timer1()->isActive() && !nv::test::liveRun().monitor().timer2()->isActive());

        p.makeActive(2);
        RunContinueClick(nv::test::liveRun());
        QVERIFY(nv::test::liveRun().monitor().timer1()->isActive());
        QVERIFY(nv::test::liveRun().monitor().timer2()->isActive());

        p.makeActive(6);
        for (const char* name : {"TBXItem14", "StepInto1", "TBXItem16", "StopReset1"})
            nv::test::mainWindow()->commands()->command(QLatin1String(name))->setEnabled(true);
        const nv::SlotRun& s6 = nv::test::runOf(6);
        if (command == "run") {
            RunContinueClick(nv::test::liveRun());
            QTRY_COMPARE_WITH_TIMEOUT(RunProgram::output(other), QString("a=1"), nv::test::ProcessBound);
        } else if (command == "check") {
            SyntaxCheckClick(nv::test::liveRun());
            QTRY_VERIFY_WITH_TIMEOUT(RunProgram::errorRows(other).join(' ').contains("syntax OK"), nv::test::ProcessBound);
        } else {
            QVERIFY(nv::test::mainWindow()->commands()->command("StepInto1")->click());
            // The debug session is under way once the slot has reported a current line.
            QTRY_VERIFY_WITH_TIMEOUT(s6.LastDebugLine > 0, nv::test::ProcessBound);
            QVERIFY(nv::test::liveRun().monitor().timer1()->isActive() && nv::test::liveRun().monitor().timer2()->isActive());
            p.makeActive(6);   // a window shown by a start may have taken the activation meanwhile
            StopClick(nv::test::liveRun());
        }
        // Slot 6 must be fully ended: idle, not polled, and without a live process.
        QTRY_VERIFY_WITH_TIMEOUT(nv::test::runOf(6).SlotRunState == RunState::Idle && !s6.OutputPolled && !processAlive(nv::test::runOf(6)), nv::test::ProcessBound);
        // Slot 2 still runs: so do the timers.
        QVERIFY(processAlive(nv::test::runOf(2)));
        QVERIFY(nv::test::liveRun().monitor().timer1()->isActive());
        QVERIFY(nv::test::liveRun().monitor().timer2()->isActive());

        p.makeActive(2);
        // With slot 2 active and still running, enableStop turns Stop on.
        nv::test::liveRun().monitor().enableStop();
        QVERIFY(nv::test::mainWindow()->commands()->command("TBXItem16")->isEnabled());
        // Creating the gate lets slot 2 finish. It prints "gone", and then both timers stop.
        writeFile(gate, "");
        QTRY_VERIFY_WITH_TIMEOUT(!nv::test::liveRun().monitor().timer1()->isActive() && !nv::test::liveRun().monitor().timer2()->isActive(), nv::test::ProcessBound);
        QCOMPARE(RunProgram::output(waiting), QString("gone"));
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Idle);
        // After the last run ends, both Stop commands are disabled.
        QVERIFY(!nv::test::mainWindow()->commands()->command("TBXItem16")->isEnabled());
        QVERIFY(!nv::test::mainWindow()->commands()->command("StopReset1")->isEnabled());
        // Opening another script asks for Timer1 again: with nothing running it stays off.
        p.open(7, {"", "print 1;"});
        QVERIFY(!nv::test::liveRun().monitor().timer1()->isActive() && !nv::test::liveRun().monitor().timer2()->isActive());
    }
};

// A full application, since the tests open script windows, panes and buttons.
QTEST_MAIN(RunMonitorTest)
#include "tst_runmonitor.moc"
