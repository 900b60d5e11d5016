#pragma once
// What the run engine's commands share about a slot: its open window, whether its interpreter is
// alive, and how the window shows a start that has begun.

class TMF_Cod;

namespace nv {

class RunSubsystem;
class ScriptRun;

// The slot's script window while the slot is in use and the window is not closing; else nullptr.
TMF_Cod* openWindow(RunSubsystem& run, int slot);
// The slot's interpreter was started and is not yet reaped.
bool processAlive(RunSubsystem& run, int slot);
// After a plain run or a syntax check has started: the window shows `page` with its output as text,
// the input line's Enter follows Interactive I/O, the output pane is emptied and read-only, the edit
// flag of the run is cleared and the run monitor follows the run's slot.
void ShowStartedRun(RunSubsystem& run, const ScriptRun& started, int page);

} // namespace nv
