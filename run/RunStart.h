#pragma once
// The start procedure shared by the commands that start the interpreter for a script slot (Run/Continue's
// plain run, Syntax Check, the debug starts), and the Run menu's commands built on it.
//
// A start reads the slot's script window (editor text, request source, input files) and the settings
// (interpreter, warnings) once, through the run subsystem's RunWindows (run/RunWindows.h), and the
// execution directory in effect (the caption of TBXItem34_W), clears the window's error grid and output
// pane, and has its run (run/ScriptRun.h) write the run files and start the interpreter in the slot's
// process-table entry. What a command does after a successful start (run state, pages, monitor) is its own.
#include "run/PerlCommandLine.h"
#include "run/ScriptProcess.h"

#include <QString>
#include <QStringList>
#include <functional>

class ScriptSlot;

namespace nv {

class RunSubsystem;
class ScriptRun;

// The error reports of one starting command.
struct StartReports {
    int postVariablesError = 1214;     // the request variables of a POST start were not set (start goes on)
    int getVariablesError = 1215;      // the same for GET
    QString notStartedMessage;         // the message box when the interpreter could not be started (none: no box)
};
// The "Error: 1095" text of Run/Continue.
QString RunNotStartedMessage();

// The start procedure for the run `started` of `slot` (made by the start's first step,
// RunSubsystem::beginRun) with `command`: closes the slot's old handles, sets RunHandlesOpen, reads the request, clears the error
// grid and the output pane, and has the run write its files and start the interpreter. Reports its
// failures itself. `adjust` may change the start before it is made (the debug start adds its own).
StartOutcome StartScriptInSlot(RunSubsystem& run, ScriptSlot& slot, ScriptRun& started, PerlCommand command,
                               const StartReports& reports, const std::function<void(ScriptStart&)>& adjust = {});

// The active script: the slot at Run/Continue position 1, nullptr when none.
ScriptSlot* ActiveScriptSlot(RunSubsystem& run);

// Run/Continue (TBXSubmenuItem1Click), with its plain run; a script whose "#!" line holds a plain "-d"
// gets a debug session standing at its first statement instead, as perl starts its debugger for it.
void RunContinueClick(RunSubsystem& run);
// Run/Continue's plain run of the slot's script (no debugger); true when the script was started.
bool StartPlainRun(RunSubsystem& run, ScriptSlot& slot);
// Drop-down item `position` (1..10) of Run/Continue (TBXItem18Click .. TBXItem27Click).
void RunListItemClick(RunSubsystem& run, int position);
// Stop (TBXItem16Click; Run > "St&op" clicks it).
void StopClick(RunSubsystem& run);
// Run > "-&w [Warnings]" (wWarnings1Click).
void WarningsClick(RunSubsystem& run);
// The debugger's part of Run/Continue (the continue command of a running debug session, the debug start
// of a script with breakpoints) is the run subsystem's debugger (run/Debugger.h).

} // namespace nv
