#pragma once
// What the application shell and the script windows use of running and debugging. These are the
// shell's first versions: they act on the main window's slot table and process table; the run engine,
// the run monitor and the debugger driver replace them with the full behaviour.
#include <QString>

class TMF_Cod;

namespace nv {

// Stops the slot's script when it is still running. False only when the termination failed.
bool KillIfRunning(int slot);
// Terminates the slot's process; on success the slot is idle again. False when the termination failed.
bool TerminateScript(int slot);
// Closes the process and pipe of the slot's last start when RunHandlesOpen is set.
void CloseRunHandles(int slot);

// What the Enter button of a script window's input line depends on.
struct InputLineState {
    bool interactiveMode = false;   // "Interactive I/O" item TBXItem34 checked
    bool checkBox1Checked = false;  // CheckBox1 of the Std. Output page checked
};
// True when the input line may send: interactive I/O while the script runs, or a debug session with
// the input line in debugger mode and a debugger other than "1".
bool CanSendInput(const InputLineState& window, int slot);

// Makes the slot's window the active script and clicks Run/Continue (stand-in: nothing).
void RunScriptInSlot(TMF_Cod* window, int slot);
// Enables Run > Clear all Breakpoints by the slot's breakpoints (stand-in: nothing).
void UpdateClearBreakpointsItem(int slot);
// Sets the read-only state of the slot's Std. Output text pane (stand-in: nothing).
void SetOutputReadOnly(int slot, bool readOnly);

} // namespace nv
