/*
 * Wires one main window's run engine together. Construction installs the run hooks into the script
 * windows' subsystem's access, creates the monitor, registers the debugger driver and binds the
 * Run and Execution Directory commands to free handlers, each of which is handed this object. Slot
 * events then drive the per-slot entries in runs_: scriptOpened attaches pages, beginRun replaces
 * a slot's run, scriptClosing drops its files, and scriptClosed releases the entry. At the
 * program's end, endAllRuns stops live processes and releaseAllRunFiles removes the files.
 */
#include "run/RunSubsystem.h"

#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ErrorBox.h"
#include "platform/Waits.h"
#include "process/ChildProcess.h"
#include "run/DebugSession.h"
#include "run/ExecutionDirectory.h"
#include "run/RunEngine.h"
#include "run/RunFileRemoval.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "run/RunStart.h"
#include "run/SyntaxCheck.h"
#include "run/UserVariables.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <QMainWindow>
#include <QTimer>

namespace nv {
namespace {

// How long the program's end waits for each running script to end.
constexpr int SlotStopWaitMs = 1200;

} // namespace

RunSubsystem::RunSubsystem(const RunWindowParts& parts, CommandTable& commands, ScriptWindowSubsystem& scriptWindows,
                           std::unique_ptr<RunWindows> windows)
    : parts_(parts), commands_(commands), access_(scriptWindows.runAccess()), windows_(std::move(windows))
{
    installRunAccess(*this, scriptWindows.services(), access_);
    monitor_ = std::make_unique<RunMonitor>(*this);
    InstallDebugger(*this);
    bindCommands();

    // The warnings switch's check follows the setting read by the creation handler, which runs right
    // after the construction.
    QTimer::singleShot(0, parts_.host.mainWindow(), [this] {
        // The lookup can yield null, in which case the check is left as it is.
        if (Command* warnings = commands_.command(QLatin1String(nv::mainitem::Warnings)))
            warnings->setChecked(parts_.config.settings().Warn);
    });
}

RunSubsystem::~RunSubsystem()
{
    // The monitor stops the timers; the hooks that reach this window's run engine are cleared.
    monitor_.reset();
    uninstallRunAccess(*this, access_);
}

// Swapping hands back the previous driver; passing null unregisters the current one and returns
// it.
std::unique_ptr<Debugger> RunSubsystem::replaceDebugger(std::unique_ptr<Debugger> debugger)
{
    debugger_.swap(debugger);
    return debugger;
}

void RunSubsystem::bindCommands()
{
    // Every lambda holds a reference to this object, so the bindings may only fire while the
    // subsystem lives.
    RunSubsystem& run = *this;
    commands_.bindItem(QLatin1String(mainitem::RunContinue), [&run](Command*) { RunContinueClick(run); });
    // Positions 1 to 10 are the Run list's items; each lambda keeps its own copy of the number.
    for (int position = 1; position <= 10; ++position)
        commands_.bindItem(mainitem::runListItem(position), [&run, position](Command*) { RunListItemClick(run, position); });
    commands_.bindItem(QLatin1String(mainitem::StopButton), [&run](Command*) { StopClick(run); });
    commands_.bindItem(QLatin1String(mainitem::Warnings), [&run](Command*) { WarningsClick(run); });
    commands_.bindItem(QLatin1String(mainitem::SyntaxCheck), [&run](Command*) { SyntaxCheckClick(run); });
    commands_.bindItem(QLatin1String(mainitem::EnvironmentVariables), [&run](Command*) { EnvironmentVariablesClick(run); });
    commands_.bindItem(QLatin1String(mainitem::ExecutionDirectoryByActiveScript), [&run](Command*) { SetByActiveScriptClick(run); });
    commands_.bindItem(QLatin1String(mainitem::SelectExecutionDirectory), [&run](Command*) { SelectExecutionDirectoryClick(run); });
    for (int k = 1; k <= 10; ++k)
        commands_.bindItem(mainitem::recentDirectoryItem(k), [&run, k](Command*) { RecentExecutionDirectoryClick(run, k); });
}

void RunSubsystem::scriptOpened(ScriptSlot& slot)
{
    // Pages are attached only to an open, in-use window that is not closing, but the monitor's
    // timer is started in every case.
    if (TMF_Cod* window = TMF_Cod::of(slot); window && slot.SlotInUse && !window->isClosed())
        AttachRunPages(*this, window);
    monitor_->startTimer1();
}

void RunSubsystem::endAllRuns()
{
    for (SlotRun& entry : runs_) {
        // Entries without a live process end with 0; only a live one is marked StillActive before
        // the stop.
        entry.CheckedExitCode = 0;
        if (ChildProcess* p = entry.process(); p && p->isAlive()) {
            entry.CheckedExitCode = SlotRun::StillActive;
            p->terminate();   // kills the group and waits, bounded, for the reap
            // Each live slot may take up to 1200 ms, so ten stuck slots can hold the exit for
            // about 12 s. On a timeout, error 1048 is shown and the run state stays as it was.
            if (!waits().waitFor([p] { return !p->isAlive(); }, SlotStopWaitMs))
                ShowErrorCode(1048);
            else
                entry.SlotRunState = RunState::Idle;
        }
        // This runs for every entry, live or not, so no handle of a last start stays open.
        CloseRunHandles(entry);
    }
}

void RunSubsystem::releaseAllRunFiles()
{
    removeAllRunFiles();
}

ScriptRun& RunSubsystem::beginRun(const ScriptSlot& slot)
{
    // The slot's previous run is destroyed, and any reference to it from an earlier call dangles.
    return runs_.of(slot).beginRun();
}

void RunSubsystem::scriptClosing(ScriptSlot& slot)
{
    SlotRun& entry = runs_.of(slot);
    entry.OutputPolled = false;
    // The files must be taken before forgetLatest: without a latest run, files() falls back to the
    // slot's bare file set.
    removeRunFiles(entry.files());
    entry.forgetLatest();
}

void RunSubsystem::scriptClosed(ScriptSlot& slot)
{
    runs_.of(slot).release();
}

} // namespace nv
