// The script slot and its run entry on their own, with real processes: releasing them after the window
// closed resets all of it but keeps a process that still runs (a stop that failed) for the run monitor to
// see end; a full reset returns the slot to its state at creation; the run entry's end ends the process;
// a window going away forgets only itself.
#include "app/ScriptSlot.h"
#include "run/SlotRunFiles.h"
#include "process/ChildProcess.h"
#include "process/DebuggerPty.h"
#include "run/RunTable.h"

#include <QWidget>
#include <QtTest>
#include <csignal>
#include <limits>

namespace {

std::unique_ptr<nv::ChildProcess> startSleeper()
{
    auto child = std::make_unique<nv::ChildProcess>();
    nv::ChildProcess::Options o;
    o.program = QStringLiteral("sleep");
    o.arguments = {QStringLiteral("30")};
    if (!child->start(o))
        return nullptr;
    return child;
}

bool running(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == 0;
}

// A slot and its run entry as a run in a window leaves them.
void fillSlot(ScriptSlot& s, nv::SlotRun& r, QWidget* window)
{
    s.setWindow(window);
    s.SlotInUse = true;
    s.RunListPosition = 0;   // the slot table has already taken it off its lists
    s.folder = QStringLiteral("/scripts/");
    r.SlotRunState = RunState::Running;
    r.RunHandlesOpen = true;
    r.OutputPolled = true;
    r.PollGuard = true;
    r.PolledExitCode = nv::SlotRun::StillActive;
    r.ConsoleOwner = true;
    s.StdErrLines = {QStringLiteral("a warning")};
    r.PendingDebuggerCommandSet = true;
    r.PendingDebuggerCommand = QStringLiteral("b 3");
    r.LastDebugLine = 7;
    r.DebugCopyLines = {QStringLiteral("print 1;")};
    r.SessionBreakLines = {1};
    r.SessionUnplacedMarks = 1;
    s.EditedSinceRun = true;
    s.EditedSinceDebugStart = true;
    nv::ListTailView view(&s.StdErrLines);
    r.runFiles().err.add("a warning\n", 0, view);
}

void verifyWindowSideReset(const ScriptSlot& s)
{
    QVERIFY(s.window() == nullptr);
    QVERIFY(!s.SlotInUse);
    QVERIFY(s.folder.isEmpty());
    QVERIFY(s.StdErrLines.isEmpty());
    QVERIFY(!s.EditedSinceRun);
    QVERIFY(!s.EditedSinceDebugStart);
}

// What the run entry forgets as the window closes, whether or not its process still runs.
void verifyReadStateReset(const nv::SlotRun& r)
{
    QVERIFY(!r.OutputPolled);
    QVERIFY(!r.PollGuard);
    QVERIFY(!r.PendingDebuggerCommandSet);
    QVERIFY(r.PendingDebuggerCommand.isEmpty());
    QCOMPARE(r.LastDebugLine, 0);
    QVERIFY(r.DebugCopyLines.isEmpty());
    QVERIFY(r.SessionBreakLines.isEmpty());
    QCOMPARE(r.SessionUnplacedMarks, 0);
    QCOMPARE(r.runFiles().err.viewLines(), 0);
}

} // namespace

class ScriptSlotTest : public QObject {
    Q_OBJECT
private slots:
    void release_keepsAProcessThatStillRuns_untilItEnded()
    {
        ScriptSlot s(0);
        nv::SlotRun r(0);
        QWidget window;
        fillSlot(s, r, &window);
        r.processHandle() = startSleeper();
        QVERIFY(r.process());
        const pid_t pid = r.process()->pid();
        QString error;
        QVERIFY2(r.ensureTerminal().open(&error), qPrintable(error));

        s.release();
        r.release();
        verifyWindowSideReset(s);
        verifyReadStateReset(r);
        QVERIFY(r.process() && r.process()->isAlive());
        QCOMPARE(r.SlotRunState, RunState::Running);
        QVERIFY(r.RunHandlesOpen);
        QVERIFY(r.terminal() && r.terminal()->isOpen());
        QVERIFY(running(pid));

        r.process()->terminate();
        QVERIFY(!r.process()->isAlive());
        r.release();
        QVERIFY(r.process() == nullptr);
        QVERIFY(r.terminal() == nullptr);
        QCOMPARE(r.SlotRunState, RunState::Idle);
        QVERIFY(!r.RunHandlesOpen);
        QVERIFY(!r.ConsoleOwner);
        QCOMPARE(r.PolledExitCode, 0u);
    }

    void release_resetsEverything_whenTheProcessHasEnded_data()
    {
        QTest::addColumn<bool>("started");   // the slot ran a process (that has ended) or never ran
        QTest::newRow("ended process") << true;
        QTest::newRow("never ran") << false;
    }
    void release_resetsEverything_whenTheProcessHasEnded()
    {
        QFETCH(bool, started);
        ScriptSlot s(0);
        nv::SlotRun r(0);
        QWidget window;
        fillSlot(s, r, &window);
        if (started) {
            r.processHandle() = startSleeper();
            QVERIFY(r.process());
            r.process()->terminate();
        }
        s.release();
        r.release();
        verifyWindowSideReset(s);
        verifyReadStateReset(r);
        QVERIFY(r.process() == nullptr);
        QCOMPARE(r.SlotRunState, RunState::Idle);
        QVERIFY(!r.RunHandlesOpen);
        QVERIFY(!r.ConsoleOwner);
        QCOMPARE(r.CheckedExitCode, 0u);
    }

    void reset_returnsTheSlotToItsStateAtCreation_andTheEntrysEndEndsItsProcess()
    {
        ScriptSlot s(0);
        pid_t pid = 0;
        {
            nv::SlotRun r(0);
            QWidget window;
            fillSlot(s, r, &window);
            s.RunListPosition = 3;
            r.processHandle() = startSleeper();
            QVERIFY(r.process());
            pid = r.process()->pid();
            s.reset();
            verifyWindowSideReset(s);
            QCOMPARE(s.RunListPosition, 0);
            QVERIFY(running(pid));   // the window side's reset leaves the run engine's process alone
        }
        QTRY_VERIFY(!running(pid));
    }

    void runTable_looksUpOnlySlotNumbers_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("found");
        QTest::newRow("no slot (-1)") << -1 << false;
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 9 << true;
        QTest::newRow("past the last") << 10 << false;
        QTest::newRow("INT_MIN") << std::numeric_limits<int>::min() << false;
        QTest::newRow("INT_MAX") << std::numeric_limits<int>::max() << false;
    }
    void runTable_looksUpOnlySlotNumbers()
    {
        QFETCH(int, slot);
        QFETCH(bool, found);
        nv::RunTable table;
        nv::SlotRun* entry = table.at(slot);
        QCOMPARE(entry != nullptr, found);
        if (entry) {
            QCOMPARE(entry->index(), slot);
            QVERIFY(!entry->process() && !entry->latest());
            QCOMPARE(&entry->beginRun(), entry->latest());
        }
        int expected = 0;
        for (const nv::SlotRun& e : table)
            QCOMPARE(e.index(), expected++);
        QCOMPARE(expected, 10);
    }

    void forgetWindow_forgetsOnlyTheSlotsOwnWindow()
    {
        ScriptSlot s(0);
        QWidget mine, other;
        s.setWindow(&mine);
        s.forgetWindow(&other);
        QCOMPARE(s.window(), &mine);
        s.forgetWindow(&mine);
        QVERIFY(s.window() == nullptr);
    }
};

QTEST_MAIN(ScriptSlotTest)
#include "tst_scriptslot.moc"
