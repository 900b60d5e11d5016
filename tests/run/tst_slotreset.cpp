// One owner per script slot, with the real perl: the window, the process, the run files read so far, the
// error lines and the debug terminal are all reached through the slot, and closing the slot's window
// leaves nothing of them behind, so the next script opened into the slot starts clean.
#include "RunFixture.h"

#include "run/SlotRunFiles.h"
#include "app/SlotWindowAccess.h"
#include "process/DebuggerPty.h"
#include "run/DebugConsole.h"
#include "run/RunMonitor.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QtTest>
#include <csignal>

using namespace nv;
using namespace nv::test;

namespace {

// Writes to both streams; one output line is Latin-1, not UTF-8, so the tail keeps its raw bytes.
const QStringList Writer{
    "#!/usr/bin/perl",
    "$| = 1;",
    "print \"Content-type: text/plain\\n\\n\";",
    "print \"first run output\\n\";",
    "print \"caf\\xe9\\n\";",
    "print STDERR \"first run warning\\n\";",
};

const QStringList Second{
    "#!/usr/bin/perl",
    "print \"Content-type: text/plain\\n\\n\";",
    "print \"second script\\n\";",
};

Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

void enableDebugCommands()
{
    for (const char* name : {"TBXItem13", "Run2", "TBXItem14", "StepInto1", "TBXItem15", "StepOver1", "TBXItem16",
                             "StopReset1"})
        mainItem(name)->setEnabled(true);
}

void closeScript(TMF_Cod* w)
{
    w->ScriptModified = false;
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0 && !processGone(pid);
}

} // namespace

class SlotResetTest : public QObject {
    Q_OBJECT
private slots:
    void windowPointer_isTheSlots_andForgottenWhenTheWindowGoes()
    {
        RunProgram program;
        TMF_Cod* w = program.open(4, Second);
        QCOMPARE(slotOf(4).window(), static_cast<QWidget*>(w));
        QCOMPARE(nv::test::scriptWindow(4), w);
        QCOMPARE(nv::test::scriptWindow(4), w);
        QCOMPARE(nv::test::mainWindow()->slotWindows().window(4), static_cast<QWidget*>(w));
        QVERIFY(!nv::test::scriptWindow(3) && !nv::test::scriptWindow(3));

        // A window destroyed without its close (the program tearing down) leaves no dangling pointer.
        delete w;
        QVERIFY(slotOf(4).window() == nullptr);
        QVERIFY(nv::test::scriptWindow(4) == nullptr);
        QVERIFY(nv::test::mainWindow()->slotWindows().window(4) == nullptr);
        slotOf(4).SlotInUse = false;
    }

    void closing_resetsTheWholeSlot_data()
    {
        QTest::addColumn<QString>("kind");   // how far the slot's process got when the window closes
        QTest::newRow("ended plain run") << "ended";
        QTest::newRow("plain run still running") << "running";
        QTest::newRow("debug session") << "debug";
    }
    void closing_resetsTheWholeSlot()
    {
        QFETCH(QString, kind);
        RunProgram program;
        const int k = 2;
        const QStringList script = kind == "running" ? Writer + QStringList{"sleep 30;"} : Writer;
        TMF_Cod* w = program.openSaved(k, program.root.filePath("writer.cgi"), script);
        QVERIFY(w);
        QCOMPARE(slotOf(k).folder, program.root.path() + "/");
        qint64 pid = 0;
        if (kind == "debug") {
            enableDebugCommands();
            QVERIFY(mainItem("StepInto1")->click());
            QCOMPARE(nv::test::runOf(k).SlotRunState, RunState::Debugging);
            QVERIFY(program.tickUntil([&] { return nv::test::runOf(k).LastDebugLine > 0; }, nv::test::ProcessBound));
            QVERIFY(SessionTerminal(nv::test::runOf(k)));
            QCOMPARE(nv::test::runOf(k).terminal(), SessionTerminal(nv::test::runOf(k)));
        } else {
            QVERIFY(StartPlainRun(nv::test::liveRun(), nv::test::slotOf(k)));
            if (kind == "ended") {
                QVERIFY(program.tickUntilIdle(k));
            } else {
                // The script's own warning, not the pre-written error file a tick may read first; on a
                // loaded machine a tick may leave the output file for the next one, and one tick may read
                // the output's first line before perl has written the second (a print each): everything
                // checked below is awaited, the Latin-1 line whose bytes the tail keeps included.
                QVERIFY(program.tickUntil([&] {
                    return slotOf(k).StdErrLines.contains("first run warning") && program.output(w).contains("first run output")
                        && program.output(w).contains(QString::fromLatin1("caf\xe9"));
                }));
                QCOMPARE(nv::test::runOf(k).SlotRunState, RunState::Running);
            }
            QVERIFY(program.output(w).contains("first run output"));
            QCOMPARE(slotOf(k).StdErrLines, QStringList{"first run warning"});
            QVERIFY(!OutputRawLines(nv::test::runOf(k)).isEmpty());
            QVERIFY(nv::test::runOf(k).runFiles().out.viewLines() > 0);
        }
        QVERIFY(program.process(k));
        QCOMPARE(program.process(k), nv::test::runOf(k).process());
        pid = program.process(k)->pid();

        closeScript(w);

        ScriptSlot& s = slotOf(k);
        QVERIFY(s.window() == nullptr);
        QVERIFY(nv::test::scriptWindow(k) == nullptr);
        QVERIFY(!s.SlotInUse);
        QCOMPARE(s.RunListPosition, 0);
        QVERIFY(s.folder.isEmpty());
        const nv::SlotRun& r = nv::test::runOf(k);
        QVERIFY(r.process() == nullptr);
        QVERIFY(!r.RunHandlesOpen);
        QCOMPARE(r.SlotRunState, RunState::Idle);
        QVERIFY(!r.OutputPolled);
        QVERIFY(!r.ConsoleOwner);
        QVERIFY(r.terminal() == nullptr);
        QVERIFY(r.latest() == nullptr);
        QVERIFY(!SessionTerminal(nv::test::runOf(k)));
        QVERIFY(s.StdErrLines.isEmpty());
        QCOMPARE(r.LastDebugLine, 0);
        QVERIFY(OutputRawLines(nv::test::runOf(k)).isEmpty());
        QCOMPARE(r.runFiles().out.viewLines(), 0);
        QCOMPARE(r.runFiles().err.viewLines(), 0);
        QTRY_VERIFY(!alive(pid));

        // The next script in the slot starts from nothing of the first one.
        TMF_Cod* next = program.open(k, Second, "second.cgi");
        QVERIFY(next);
        QVERIFY(program.output(next).isEmpty());
        QVERIFY(program.errorRows(next).isEmpty());
        QVERIFY(StartPlainRun(nv::test::liveRun(), nv::test::slotOf(k)));
        QVERIFY(program.tickUntilIdle(k));
        QVERIFY2(program.output(next).contains("second script"), qPrintable(program.output(next)));
        QVERIFY(!program.output(next).contains("first run"));
        QVERIFY(program.errorRows(next).isEmpty());
        QVERIFY(slotOf(k).StdErrLines.isEmpty());
        QVERIFY(fakes().prompts->messages().isEmpty());
    }
};

QTEST_MAIN(SlotResetTest)
#include "tst_slotreset.moc"
