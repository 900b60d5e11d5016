// A program made after another starts as a fresh one: what the first kept in its subsystems (counters,
// memories, hooks, the run monitor) goes with its main window, and the next main window builds its own.
// Each folder's check lists what a program keeps that a freshly started one does not have; the same steps
// with the main window kept (only the script windows closed) must find something, so the checks can fail.
#include <QtTest>

#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "run/DebuggerAccess.h"
#include "run/RunMonitor.h"
#include "run/RunStart.h"
#include "run/RunSubsystem.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowServices.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

using nv::test::ProgramFixture;
using Rebuild = nv::test::ProgramFixture::Rebuild;

namespace {

// ---- Script windows and run engine -------------------------------------------------------------------

// Replacements a case puts into the hooks, told apart from the program's own by their type.
struct ReplacedContinue {
    void operator()(int) const {}
};
struct ReplacedCanSend {
    bool operator()(TMF_Cod*, int) const { return true; }
};
struct ReplacedGiveFocus {
    void operator()(int) const {}
};
struct ReplacedAppliers {
    void operator()(int) const {}
};

const QString DropDownChoice = QStringLiteral("a remembered choice");

ProgramFixture::Options runnable()
{
    return {.folder = ProgramFixture::Folder::Build, .systemEnvironment = true};
}

// The monitor ticks (as Timer2 does) until the condition holds; false when it does not within 20 s.
bool tickUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        nv::Timer2Timer();
        QThread::msleep(10);
    }
    return true;
}

// What a user does with the script windows and the run engine, and what a case replaces of their
// hooks: ten New scripts and an eleventh refused, a script run to its end (the monitor follows it),
// a drop-down menu's values loaded, the debugger's continue, a window service, the slot table's focus
// hook and the new windows' settings appliers replaced.
void useScriptWindowsAndRunEngine(ProgramFixture& p)
{
    for (int i = 0; i < TMF_Cod::SlotCount; ++i)
        QVERIFY(ProgramFixture::newScript());
    QVERIFY(!ProgramFixture::newScript());
    QVERIFY(NewWindowFailed());
    QCOMPARE(UntitledCounter(), 11);
    QCOMPARE(p.prompts().messageTexts(), QStringList{"At present you can work\r\nwith 10 scripts only."});
    ProgramFixture::closeScripts();

    ProgramFixture::mainWindow()->Settings.Exe = QStringLiteral("/usr/bin/perl");
    TMF_Cod* w = ProgramFixture::placeScript(2, QStringLiteral("hello.pl"), QStringLiteral("print \"hello\\n\";\n"),
                                             QStringLiteral("/scripts/hello.pl"));
    QVERIFY(w);
    nv::RunContinueClick();
    const ScriptSlot& slot = ProgramFixture::mainWindow()->Slots[2];
    QVERIFY(tickUntil([&] { return slot.SlotRunState == RunState::Idle && !slot.OutputPolled; }));
    QVERIFY(w->outputPane()->text().startsWith(QStringLiteral("hello")));
    // The round moves on with every tick; one more when it came back to slot 0 by chance.
    QVERIFY(tickUntil([] { return nv::RunSubsystem::current()->monitor().nextRoundStart() != 0; }));
    QVERIFY(nv::runTimer2()->isActive());

    nv::ScriptWindowSubsystem::current()->dropDownValues()[0] = DropDownChoice;
    nv::debuggerAccess().continueSession = ReplacedContinue{};
    nv::scriptWindowServices().canSendInput = ReplacedCanSend{};
    nv::slotWindowAccess().giveFocus = ReplacedGiveFocus{};
    ScriptWindowSettingsAppliers() = ReplacedAppliers{};
}

// What the program keeps of its script windows and run engine that a freshly started one does not have
// (with no script window open).
QStringList staleScriptWindowAndRunState()
{
    QStringList stale;
    nv::ScriptWindowSubsystem* scriptWindows = nv::ScriptWindowSubsystem::current();
    nv::RunSubsystem* run = nv::RunSubsystem::current();
    if (!scriptWindows || !run)
        return {QStringLiteral("no subsystem")};
    if (UntitledCounter() != 0)
        stale << QStringLiteral("untitled counter %1").arg(UntitledCounter());
    if (NewWindowFailed())
        stale << QStringLiteral("New's failure flag");
    if (!scriptWindows->dropDownValues()[0].isEmpty())
        stale << QStringLiteral("drop-down value");
    if (!ScriptWindowSettingsAppliers() || ScriptWindowSettingsAppliers().target<ReplacedAppliers>())
        stale << QStringLiteral("settings appliers");
    if (!nv::scriptWindowServices().canSendInput || nv::scriptWindowServices().canSendInput.target<ReplacedCanSend>())
        stale << QStringLiteral("window service canSendInput");
    if (!nv::slotWindowAccess().giveFocus || nv::slotWindowAccess().giveFocus.target<ReplacedGiveFocus>())
        stale << QStringLiteral("slot window hook giveFocus");
    if (!nv::debuggerAccess().continueSession || nv::debuggerAccess().continueSession.target<ReplacedContinue>())
        stale << QStringLiteral("debugger hook continueSession");
    if (!nv::debuggerAccess().startWithBreakpoints || !nv::debuggerAccess().sendInput)
        stale << QStringLiteral("debugger hooks missing");
    if (!nv::runTimer1() || !nv::runTimer2())
        stale << QStringLiteral("run timers missing");
    else if (nv::runTimer1()->isActive() || nv::runTimer2()->isActive())
        stale << QStringLiteral("run timers on");
    if (run->monitor().nextRoundStart() != 0)
        stale << QStringLiteral("run monitor round at slot %1").arg(run->monitor().nextRoundStart());
    return stale;
}

} // namespace

class FreshProgramTest : public QObject {
    Q_OBJECT
private slots:
    void scriptWindowsAndRunEngine_startFreshInTheNextProgram()
    {
        {
            ProgramFixture p(runnable());
            QCOMPARE(staleScriptWindowAndRunState(), QStringList());
            useScriptWindowsAndRunEngine(p);
            if (QTest::currentTestFailed())
                return;
            p.restart(Rebuild::Yes);
            QCOMPARE(staleScriptWindowAndRunState(), QStringList());
            TMF_Cod* w = ProgramFixture::newScript();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString("Untitled1"));
        }
        {
            ProgramFixture p(runnable());
            useScriptWindowsAndRunEngine(p);
            if (QTest::currentTestFailed())
                return;
            p.restart(Rebuild::No);
            const QStringList stale = staleScriptWindowAndRunState();
            QVERIFY2(stale.contains(QStringLiteral("untitled counter 11")), qPrintable(stale.join(", ")));
            QVERIFY2(stale.contains(QStringLiteral("debugger hook continueSession")), qPrintable(stale.join(", ")));
            QVERIFY2(stale.contains(QStringLiteral("run timers on")), qPrintable(stale.join(", ")));
        }
    }
};

QTEST_MAIN(FreshProgramTest)
#include "tst_freshprogram.moc"
