#pragma once
// The jump from a row of a script window's "Std. Error" grid to the script line its message names: a
// double-click on StringGrid1 shows the "Script" page, puts the caret at the start of that line and marks
// the line in the "Error line" style until the next change of the text. The row names the line after
// the script's file followed by " line " (the run copy names it, RunFiles.h), else after the temporary
// script's marker ("temp" + (slot + 1) + ".cgi line "), else after the window caption followed by " line "
// where the caption is not the end of another file's path (a module of the same name). Nothing happens
// once the script was edited since its last run or check, for a row without a marker or without a line
// number, or for line 0.
#include <QString>

class TMF_Cod;

namespace nv {

class RunSubsystem;

// Binds the double-click of the window's error grid (once per window; later calls do nothing).
void AttachErrorLineJump(RunSubsystem& run, TMF_Cod* window);

// StringGrid1DblClick: the jump for the grid's current row.
void ErrorGridDoubleClick(RunSubsystem& run, TMF_Cod* window);

// The line (1-based) a row names for the slot's window with `caption` whose run's temporary copy is named
// `tempScriptName` ("temp1.cgi" ..) and whose run named `scriptFile` ("": the copy kept its own name); 0
// when it names none. The digits after the marker are the number; a number that does not fit 32 bits
// names nothing.
int ErrorRowLine(const QString& row, const QString& tempScriptName, const QString& caption,
                 const QString& scriptFile = QString());

// Moves the window's caret to `line` (1-based) on the "Script" page and marks it "Error line"; false
// (nothing done) when the script was edited since its last run or `line` is below 1.
bool JumpToErrorLine(RunSubsystem& run, TMF_Cod* window, int line);

} // namespace nv
