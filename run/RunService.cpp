#include "run/RunService.h"
#include "app/MainWindow.h"
#include "platform/ChildProcess.h"

namespace nv {
namespace {

bool validSlot(int slot)
{
    return MF_Start && slot >= 0 && slot < TMF_Start::SlotCount;
}

} // namespace

bool KillIfRunning(int slot)
{
    if (!validSlot(slot))
        return true;
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    s.CheckedExitCode = 0;
    ChildProcess* p = MF_Start->ChildProcessTable[size_t(slot)].get();
    if (!p || !p->isAlive())
        return true;
    s.CheckedExitCode = ScriptSlot::StillActive;
    return TerminateScript(slot);
}

bool TerminateScript(int slot)
{
    if (!validSlot(slot))
        return false;
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    if (ChildProcess* p = MF_Start->ChildProcessTable[size_t(slot)].get()) {
        p->terminate();               // kills the process group and waits, bounded, for the reap
        if (p->isAlive())
            return false;
    }
    s.SlotRunState = 0;
    s.ConsoleOwner = false;
    s.OutputPolled = false;
    s.LastDebugLine = 0;
    s.EditedSinceDebugStart = false;
    return true;
}

void CloseRunHandles(int slot)
{
    if (!validSlot(slot))
        return;
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    if (!s.RunHandlesOpen)
        return;
    MF_Start->ChildProcessTable[size_t(slot)].reset();
    s.RunHandlesOpen = false;
}

bool CanSendInput(const InputLineState& window, int slot)
{
    if (!validSlot(slot))
        return false;
    const int state = MF_Start->Slots[size_t(slot)].SlotRunState;
    if (window.interactiveMode && window.checkBox1Checked && state != 0)
        return true;
    return state == 2 && !window.checkBox1Checked && MF_Start->Settings.Debugger != QLatin1String("1");
}

void RunScriptInSlot(TMF_Cod*, int) {}
void UpdateClearBreakpointsItem(int) {}
void SetOutputReadOnly(int, bool) {}

} // namespace nv
