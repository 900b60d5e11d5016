#pragma once
// What the run engine's commands share about a slot: its open window, whether its interpreter is
// alive, and how the window shows a start that has begun.

class ScriptSlot;
class TMF_Cod;

namespace nv {

class RunSubsystem;
class ScriptRun;
class SlotRun;

// The slot's script window while the slot is in use and the window is not closing; else nullptr (also
// for no slot).
TMF_Cod* openWindow(const ScriptSlot& slot);
TMF_Cod* openWindow(const ScriptSlot* slot);
// The slot's interpreter (its run entry's) was started and is not yet reaped; false for no entry.
bool processAlive(const SlotRun& entry);
bool processAlive(const SlotRun* entry);
// After a plain run or a syntax check has started: the window shows `page` with its output as text,
// the input line's Enter follows Interactive I/O, the output pane is emptied and read-only, the edit
// flag of the run is cleared and the run monitor follows the run's slot.
void ShowStartedRun(RunSubsystem& run, ScriptSlot& slot, const ScriptRun& started, int page);

} // namespace nv
