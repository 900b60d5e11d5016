// The script slot on its own, with real processes: releasing it after its window closed resets all of it
// but keeps a process that still runs (a stop that failed) for the run monitor to see end; a full reset
// ends the process; a window going away forgets only itself.
#include "app/ScriptSlot.h"
#include "app/SlotRunFiles.h"
#include "process/ChildProcess.h"
#include "process/DebuggerPty.h"

#include <QWidget>
#include <QtTest>
#include <csignal>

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

// A slot as a run in a window leaves it.
void fillSlot(ScriptSlot& s, QWidget* window)
{
    s.setWindow(window);
    s.SlotInUse = true;
    s.RunListPosition = 0;   // the slot table has already taken it off its lists
    s.folder = QStringLiteral("/scripts/");
    s.SlotRunState = RunState::Running;
    s.RunHandlesOpen = true;
    s.OutputPolled = true;
    s.PolledExitCode = ScriptSlot::StillActive;
    s.ConsoleOwner = true;
    s.StdErrLines = {QStringLiteral("a warning")};
    s.PendingDebuggerCommandSet = true;
    s.PendingDebuggerCommand = QStringLiteral("b 3");
    s.LastDebugLine = 7;
    s.EditedSinceRun = true;
    s.EditedSinceDebugStart = true;
    nv::ListTailView view(&s.StdErrLines);
    s.runFiles().err.add("a warning\n", 0, view);
}

void verifyWindowSideReset(const ScriptSlot& s)
{
    QVERIFY(s.window() == nullptr);
    QVERIFY(!s.SlotInUse);
    QVERIFY(s.folder.isEmpty());
    QVERIFY(!s.OutputPolled);
    QVERIFY(s.StdErrLines.isEmpty());
    QVERIFY(!s.PendingDebuggerCommandSet);
    QVERIFY(s.PendingDebuggerCommand.isEmpty());
    QCOMPARE(s.LastDebugLine, 0);
    QVERIFY(!s.EditedSinceRun);
    QVERIFY(!s.EditedSinceDebugStart);
    QCOMPARE(s.runFiles().err.viewLines(), 0);
}

} // namespace

class ScriptSlotTest : public QObject {
    Q_OBJECT
private slots:
    void release_keepsAProcessThatStillRuns_untilItEnded()
    {
        ScriptSlot s(0);
        QWidget window;
        fillSlot(s, &window);
        s.processHandle() = startSleeper();
        QVERIFY(s.process());
        const pid_t pid = s.process()->pid();
        QString error;
        QVERIFY2(s.ensureTerminal().open(&error), qPrintable(error));

        s.release();
        verifyWindowSideReset(s);
        QVERIFY(s.process() && s.process()->isAlive());
        QCOMPARE(s.SlotRunState, RunState::Running);
        QVERIFY(s.RunHandlesOpen);
        QVERIFY(s.terminal() && s.terminal()->isOpen());
        QVERIFY(running(pid));

        s.process()->terminate();
        QVERIFY(!s.process()->isAlive());
        s.release();
        QVERIFY(s.process() == nullptr);
        QVERIFY(s.terminal() == nullptr);
        QCOMPARE(s.SlotRunState, RunState::Idle);
        QVERIFY(!s.RunHandlesOpen);
        QVERIFY(!s.ConsoleOwner);
        QCOMPARE(s.PolledExitCode, 0u);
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
        QWidget window;
        fillSlot(s, &window);
        if (started) {
            s.processHandle() = startSleeper();
            QVERIFY(s.process());
            s.process()->terminate();
        }
        s.release();
        verifyWindowSideReset(s);
        QVERIFY(s.process() == nullptr);
        QCOMPARE(s.SlotRunState, RunState::Idle);
        QVERIFY(!s.RunHandlesOpen);
        QVERIFY(!s.ConsoleOwner);
        QCOMPARE(s.CheckedExitCode, 0u);
    }

    void reset_endsAProcessThatStillRuns()
    {
        ScriptSlot s(0);
        QWidget window;
        fillSlot(s, &window);
        s.RunListPosition = 3;
        s.processHandle() = startSleeper();
        QVERIFY(s.process());
        const pid_t pid = s.process()->pid();
        s.reset();
        verifyWindowSideReset(s);
        QVERIFY(s.process() == nullptr);
        QCOMPARE(s.RunListPosition, 0);
        QCOMPARE(s.SlotRunState, RunState::Idle);
        QTRY_VERIFY(!running(pid));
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
