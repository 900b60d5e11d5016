#pragma once
// The input line at the bottom of a script window's "Std. Output" page: "Enter" (BitBtn1, or Return in
// the line) hands the line to the running script's standard input ("  Interactive I/O:") or types it into
// the script's debugger ("  Debugger: |"); lines ending in a backslash ("  Debugger: +") are collected
// into one multi-line debugger command, sent like every debugger command with "|" in front (the reply
// goes to the pager). Every line entered, but an empty one or a lone "-", goes to the front of the input
// history (settings key "\Output", O1 .. O50, newest first), shared by all windows.
//
// What reaches a script or its debugger ends in "\n". After every "Enter" the line is empty again.
#include <QString>

class QComboBox;
class ScriptSlot;
class TMF_Cod;

namespace nv {

class RunSubsystem;

// Binds "Enter" of the window to InputLineEnterClick (once per window; later calls do nothing).
void AttachInputLine(RunSubsystem& run, TMF_Cod* window);

// The "Enter" handler (BitBtn1Click) of the window's slot.
void InputLineEnterClick(RunSubsystem& run, TMF_Cod* window);

// Delivers `text` as it is to the slot's script: to its standard input (error 1008 when the process is
// not alive), or to its debugger (error 1009 when not alive; nothing when the slot is not in a debug
// session; error 1010 when the debugger refused the text). Standard input is queued and written as the
// script reads, so a script that does not read never blocks the IDE.
void SendScriptInput(RunSubsystem& run, bool toStandardInput, ScriptSlot& slot, const QString& text);

// The debugger's part is the run subsystem's debugger (run/Debugger.h: sendInput), registered by the
// debugger driver; without one nothing is typed.

// Records `line` at the front of the stored history and reloads `list` from it (the edit text stays).
// Empty lines and "-" are not recorded. Failures of the store are ignored.
void RecordInputLine(QComboBox* list, const QString& line);

} // namespace nv
