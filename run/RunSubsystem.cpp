#include "run/RunSubsystem.h"

#include "app/Workbench.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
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

#include <QTimer>

namespace nv {

RunSubsystem::RunSubsystem(Workbench& workbench, CommandTable& commands, ScriptWindowSubsystem& scriptWindows,
                           std::unique_ptr<RunWindows> windows)
    : window_(workbench), commands_(commands), windows_(std::move(windows))
{
    installRunAccess(*this, scriptWindows.services());
    monitor_ = std::make_unique<RunMonitor>(*this);
    InstallDebugger(*this);
    bindCommands();

    // The warnings switch's check follows the setting read by the creation handler, which runs right
    // after the construction.
    QTimer::singleShot(0, workbench.mainWindow(), [this] {
        if (Command* warnings = commands_.command(QLatin1String(nv::mainitem::Warnings)))
            warnings->setChecked(window_.settings().Warn);
    });
}

RunSubsystem::~RunSubsystem()
{
    // The monitor stops the timers; the hooks that reach this window's run engine are cleared.
    monitor_.reset();
    uninstallRunAccess(*this);
}

void RunSubsystem::bindCommands()
{
    RunSubsystem& run = *this;
    commands_.bindItem(QLatin1String(mainitem::RunContinue), [&run](Command*) { RunContinueClick(run); });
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
    if (TMF_Cod* window = TMF_Cod::of(slot); window && slot.SlotInUse && !window->isClosed())
        AttachRunPages(*this, window);
    monitor_->startTimer1();
}

void RunSubsystem::releaseRunHandles(int slot)
{
    CloseRunHandles(*this, slot);
}

void RunSubsystem::releaseAllRunFiles()
{
    removeAllRunFiles();
}

ScriptRun& RunSubsystem::beginRun(int slot)
{
    std::unique_ptr<ScriptRun>& entry = runs_.at(size_t(slot));
    entry = std::make_unique<ScriptRun>(slot);
    return *entry;
}

const ScriptRun* RunSubsystem::latestRun(int slot) const
{
    return slot >= 0 && slot < SlotCount ? runs_[size_t(slot)].get() : nullptr;
}

RunFileSet RunSubsystem::filesOf(int slot) const
{
    const ScriptRun* last = latestRun(slot);
    return last ? last->files() : RunFileSet(slot);
}

void RunSubsystem::scriptClosing(ScriptSlot& slot)
{
    removeRunFiles(filesOf(slot.index()));
    runs_[size_t(slot.index())].reset();
}

} // namespace nv
