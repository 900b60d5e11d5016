#pragma once
// What the application shell and the script windows use of running and debugging: stopping a slot's
// script, releasing its process, the input line's state, running a slot's script, the output pane's
// read-only switch. They act on the main window's slot table and process table.
//
// "Alive" means started and not yet reaped. Every termination kills the whole process group of the
// script and waits, bounded, for the reap, so no fixed pause follows it.
#include <QString>
#include <functional>

class ScriptSlot;
class TMF_Cod;

namespace nv {

class RunSubsystem;
class SlotRun;

// Stops the slot's script when it is still running. False only when the termination failed.
bool KillIfRunning(RunSubsystem& run, ScriptSlot& slot);
// Begins ending every process of the slot's run and returns at once (the reap follows from the event
// loop); the slot is idle again (RunState::Idle, "Enter" disabled, ConsoleOwner, EditedSinceDebugStart
// cleared, LastDebugLine 0). The run monitor goes on following the run's files (OutputPolled stays) until
// it has read them to their ends after the processes are gone. False when the process could not be told
// to end (nothing changed).
bool TerminateScript(RunSubsystem& run, ScriptSlot& slot);
// Closes the process and pipe of the last start of the slot's run entry when RunHandlesOpen is set. A
// process that still runs is ended first, so it never outlives its handles unreaped.
void CloseRunHandles(SlotRun& entry);
// Stops the slot's script if alive and makes the output pane editable; error 1293 when that failed.
void StopDebugSession(RunSubsystem& run, ScriptSlot& slot);

// What the Enter button of a script window's input line depends on.
struct InputLineState {
    bool interactiveMode = false;   // "Interactive I/O" item TBXItem34 checked
    bool checkBox1Checked = false;  // CheckBox1 of the Std. Output page checked
};
// True when the input line may send: interactive I/O while the script runs, or a debug session with
// the input line in debugger mode and a debugger other than "1".
bool CanSendInput(RunSubsystem& run, const InputLineState& window, int slot);
// The same, read from the window's controls.
bool CanSendInput(RunSubsystem& run, TMF_Cod* window, int slot);

// Makes the slot's window the active script and clicks Run/Continue.
void RunScriptInSlot(RunSubsystem& run, TMF_Cod* window, int slot);
// Enables Run > Clear all Breakpoints by the slot's breakpoints.
void UpdateClearBreakpointsItem(RunSubsystem& run, int slot);
// Sets the read-only state of the slot's Std. Output text pane SynEdit4.
void SetOutputReadOnly(const ScriptSlot& slot, bool readOnly);
// Moves the slot's editor to the debugger's current line (the debugger driver; reset 1 at a session's end).
void TrackDebuggerLine(RunSubsystem& run, ScriptSlot& slot, int reset);

} // namespace nv
