#pragma once
// Run > "S&yntax Check" (F12, SyntaxCheck1Click): the interpreter compiles the active script with "-c"
// ("-cw" with the warnings switch) through the same start procedure as a plain run, and the run monitor
// brings its verdict or its messages into the Std. Error grid, where a double-click on an error row
// jumps to the line. A script that still runs in the slot (a plain run, a check or a debug session) is
// ended first; breakpoints are ignored.

class ScriptSlot;

namespace nv {

class RunSubsystem;

// The command, on the active script (error 1300 when there is none).
void SyntaxCheckClick(RunSubsystem& run);
// The check of the slot's script (the command's steps after the termination); true when started.
bool StartSyntaxCheck(RunSubsystem& run, ScriptSlot& slot);

// The "Error: 1304" message when the interpreter could not be started.
const char* SyntaxCheckNotStartedMessage();

} // namespace nv
