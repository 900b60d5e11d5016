#include "run/RunService.h"
#include "run/DebugCurrentLine.h"
#include "run/DebuggerQueue.h"
#include "run/RunSubsystem.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "platform/ErrorBox.h"
#include "run/ScriptProcess.h"
#include "run/RunMonitor.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QPushButton>

namespace nv {
namespace {

} // namespace

bool KillIfRunning(RunSubsystem& run, ScriptSlot& slot)
{
    SlotRun& r = run.runs().of(slot);
    r.CheckedExitCode = 0;
    if (!processAlive(r))
        return true;
    r.CheckedExitCode = SlotRun::StillActive;
    // No pause after it: the ending goes on by itself.
    return TerminateScript(run, slot);
}

bool TerminateScript(RunSubsystem& run, ScriptSlot& slot)
{
    SlotRun* r = &run.runs().of(slot);
    if (ChildProcess* p = r->process()) {
        // The keeper is told to end every process of the run and the reap follows from the event loop,
        // so stopping any number of slots returns at once; the run monitor keeps its timers until the
        // processes are gone. A start in the slot ends the old processes before it writes the run files.
        if (p->isAlive())
            p->beginTermination();
        if (p->isAlive() && !p->isEnding())
            return false;
    }
    if (r->SlotRunState == RunState::Debugging)
        ClearDebuggerLine(slot);
    r->debuggerQueue().clear();   // nothing waits for a prompt of the stopped session
    r->SlotRunState = RunState::Idle;
    if (TMF_Cod* w = openWindow(slot); w && w->enterButton())
        w->enterButton()->setEnabled(false);
    r->ConsoleOwner = false;
    // The run monitor still follows the run files: once the processes are gone it reads them to their
    // ends (over as many ticks as that takes), so the panes and Save hold everything the script wrote.
    if (r->OutputPolled)
        run.monitor().stopped(*r);
    r->LastDebugLine = 0;
    slot.EditedSinceDebugStart = false;
    return true;
}

void CloseRunHandles(SlotRun& entry)
{
    if (!entry.RunHandlesOpen)
        return;
    entry.processHandle().reset();   // closes the pipe; ends a process still running
    entry.RunHandlesOpen = false;
}

void StopDebugSession(RunSubsystem& run, ScriptSlot& slot)
{
    if (!processAlive(run.runs().of(slot)))
        return;
    if (TerminateScript(run, slot))
        SetOutputReadOnly(slot, false);
    else
        ShowErrorCode(1293);
}

bool CanSendInput(RunSubsystem& run, const InputLineState& window, int slot)
{
    const SlotRun* r = run.runs().at(slot);
    if (!r)
        return false;
    const RunState state = r->SlotRunState;
    if (window.interactiveMode && window.checkBox1Checked && state != RunState::Idle)
        return true;
    return state == RunState::Debugging && !window.checkBox1Checked && run.config().settings().debugger() != DebuggerChoice::Outside;
}

bool CanSendInput(RunSubsystem& run, TMF_Cod* window, int slot)
{
    if (!window)
        return false;
    InputLineState state;
    state.interactiveMode = window->inputMode() == InteractiveIO;
    state.checkBox1Checked = window->inputTargetBox() && window->inputTargetBox()->isChecked();
    return CanSendInput(run, state, slot);
}

void RunScriptInSlot(RunSubsystem& run, TMF_Cod* window, int slot)
{
    const ScriptSlot* s = run.slotTable().slotAt(slot);
    if (!s || !window)
        return;
    // The window takes the focus and runs its activation handler at once (activation under a window
    // manager comes later, if at all), which makes it the active script.
    if (TMF_Cod* own = TMF_Cod::of(*s))
        own->takeFocus();
    if (s->RunListPosition != RunList::ActivePosition)
        run.slotTable().ActivateSlot(slot);
    if (Command* runItem = run.commands().command(QLatin1String(mainitem::RunContinue)))
        runItem->click();
}

void UpdateClearBreakpointsItem(RunSubsystem& run, int slot)
{
    Command* item = run.commands().command(QLatin1String(nv::mainitem::ClearAllBreakpoints));
    if (!item)
        return;
    TMF_Cod* w = openWindow(run.slotTable().slotAt(slot));
    item->setEnabled(w && w->editor() && w->editor()->anyBreakPoint());
}

void SetOutputReadOnly(const ScriptSlot& slot, bool readOnly)
{
    if (TMF_Cod* w = openWindow(slot); w && w->outputPane())
        w->outputPane()->setReadOnly(readOnly);
}

} // namespace nv
