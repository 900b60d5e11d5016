// Every process a run starts belongs to the run: a run whose script ended is not finished while processes
// it left behind live (Stop stays enabled), and Stop, closing the window and leaving the IDE end them all,
// also those that left the script's process group or session. The run files go with the window and the
// IDE.
#include "RunFixture.h"

#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "run/ScriptProcess.h"
#include "support/LiveRun.h"
#include "support/WaitBounds.h"

#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

Command* mainItem(const char* name)
{
    return nv::test::mainWindow()->commands()->command(QLatin1String(name));
}

// Waits for the output file to list `count` process ids, one a line ("pid N").
QList<qint64> waitForPids(RunProgram& p, int slot, int count)
{
    QList<qint64> pids;
    p.tickUntil([&] {
        QFile f(outFilePath(slot));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        pids.clear();
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("pid "))
                pids.append(line.mid(4).toLongLong());
        return pids.size() >= count;
    });
    return pids;
}

// A script that starts `plain` children in its group and one that calls setsid(), prints their ids and
// exits at once.
QStringList leavesChildren(int plain)
{
    return {"", "use POSIX ();", "$| = 1;",
            QStringLiteral("for (1 .. %1) { my $k = fork(); if (!$k) { sleep 300; exit 0; } print \"pid $k\\n\"; }").arg(plain),
            "my $s = fork();", "if (!$s) { POSIX::setsid(); my $g = fork(); if (!$g) { sleep 300; exit 0; }",
            "  print \"pid $g\\n\"; exit 0; }",
            "waitpid($s, 0);", "print \"done\\n\";", "exit 3;"};
}

} // namespace

class RunProcessesTest : public QObject {
    Q_OBJECT
private slots:
    // The script ended, its children did not: the run goes on, Stop is enabled and ends all of them.
    void stop_endsChildrenLeftBehind_alsoAfterSetsid()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, leavesChildren(20));
        RunContinueClick(nv::test::liveRun());
        const QList<qint64> pids = waitForPids(p, 2, 21);
        QCOMPARE(pids.size(), 21);
        QVERIFY(p.tickUntil([&] { return RunProgram::output(w).endsWith("done"); }));
        // Still running after more ticks: the children live.
        for (int i = 0; i < 10; ++i) {
            nv::test::liveRun().monitor().tick();
            QThread::msleep(10);
        }
        QCOMPARE(nv::test::runOf(2).SlotRunState, RunState::Running);
        QVERIFY(processAlive(nv::test::runOf(2)));
        nv::test::liveRun().monitor().enableStop();
        QVERIFY(mainItem("TBXItem16")->isEnabled());

        QVERIFY(mainItem("TBXItem16")->click());
        for (qint64 pid : pids)
            QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);   // ended from the event loop; slow under the sanitizers
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(nv::test::runOf(2)), nv::test::ProcessBound);   // the keeper ends after them
        QVERIFY(p.tickUntilIdle(2));
        nv::test::liveRun().monitor().enableStop();
        QVERIFY(!mainItem("TBXItem16")->isEnabled());
    }

    // A child left behind that ends by itself: then the run ends, with the script's own exit code.
    void run_endsWhenTheLastChildEnds_withTheScriptsExitCode_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("code");
        QTest::newRow("exit 3") << "exit 3;" << 3;
        QTest::newRow("killed by TERM") << "kill 'TERM', $$; sleep 5;" << 128 + 15;
    }
    void run_endsWhenTheLastChildEnds_withTheScriptsExitCode()
    {
        QFETCH(QString, ending);
        QFETCH(int, code);
        ensureTempFolder();
        // The child lives until the test lets it go (it waits for a file the test creates, or for the end
        // of the test to remove the gate folder), so that the run is seen going on after the script's end
        // however slow the machine is.
        QTemporaryDir gate;
        const QString release = gate.path() + "/release";
        ScriptProcess p(4);
        ScriptStart s;
        s.editorLines = {"", "$| = 1;",
                         QStringLiteral("my $k = fork(); if (!$k) { select(undef, undef, undef, 0.02) "
                                        "until -e '%1/release' || !-d '%1'; exit 0; }")
                             .arg(gate.path()),
                         "print \"pid $k $$\\n\";", ending};
        QVERIFY(p.start(s).started());
        QDeadlineTimer scriptEnd(nv::test::ProcessBound);
        QByteArray out;
        // The output file holds the cleared pane's line until the script's own line replaces it.
        while (!(out.startsWith("pid ") && out.endsWith('\n')) && !scriptEnd.hasExpired()) {
            QFile f(outFilePath(4));
            if (f.open(QIODevice::ReadOnly))
                out = f.readAll();
            QThread::msleep(5);
        }
        const QList<QByteArray> ids = out.trimmed().split(' ');
        QVERIFY2(ids.size() == 3, out.constData());
        const qint64 child = ids[1].toLongLong();
        const qint64 script = ids[2].toLongLong();
        // The script itself has ended; its child, still waiting, keeps the run going.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(script), nv::test::ProcessBound);
        QVERIFY(p.isAlive());
        QVERIFY(!processGone(child));
        QFile go(release);
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QTRY_VERIFY_WITH_TIMEOUT(!p.isAlive(), nv::test::ProcessBound);
        QCOMPARE(p.pollExitCode(), code);
        QVERIFY(processGone(child));
    }

    // Closing the script window ends what its run left running and removes its run files.
    void closingTheWindow_endsEverything_andRemovesRunFiles()
    {
        RunProgram p;
        TMF_Cod* w = p.open(6, leavesChildren(3));
        RunContinueClick(nv::test::liveRun());
        const QList<qint64> pids = waitForPids(p, 6, 4);
        QCOMPARE(pids.size(), 4);
        QVERIFY(QFile::exists(outFilePath(6)));
        w->ScriptModified = false;
        w->close();
        for (qint64 pid : pids)
            QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);   // ended from the event loop; slow under the sanitizers
        for (const QString& path : {outFilePath(6), errFilePath(6), tempScriptPath(6)})
            QVERIFY2(!QFile::exists(path), qPrintable(path));
    }

    // Leaving the IDE ends every run's processes and leaves no run file behind.
    void exit_endsEverything_andLeavesNoRunFile()
    {
        auto p = std::make_unique<RunProgram>();
        const QString folder = p->temp;
        p->open(1, leavesChildren(2));
        RunContinueClick(nv::test::liveRun());
        const QList<qint64> first = waitForPids(*p, 1, 3);
        p->open(7, {"", "print \"x\" x 100, \"\\n\" for 1 .. 10000;", "print STDERR \"e\\n\";"});
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p->tickUntilIdle(7));
        QVERIFY(QFile::exists(outFilePath(7)));
        nv::test::mainWindow()->FormClose();
        for (qint64 pid : first)
            QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);   // ended from the event loop; slow under the sanitizers
        const QStringList left = QDir(folder).entryList(QDir::Files);
        for (const QString& name : left)
            QVERIFY2(!name.startsWith("Out1") && !name.startsWith("Err1") && !name.startsWith("Pag1")
                         && !name.startsWith("temp"),
                     qPrintable(name));
        p.reset();
    }
};

QTEST_MAIN(RunProcessesTest)
#include "tst_runprocesses.moc"
