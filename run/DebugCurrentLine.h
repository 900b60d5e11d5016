#pragma once
// The debugger's current line: the run monitor hands every reloaded pager pane to TrackDebuggerLine
// (RunService.h), which marks the line the debugger stands at in the script's editor: the last location
// the pane shows. The location is a line of the running copy; while the editor differs from the copy,
// the mark stands on the editor line that holds it (Breakpoints.h: EditorLineOfCopy), also after each
// further edit, and on no line when the editor no longer has it. Once the script has ended (the debugger
// says so, the session ends or is stopped) no line is marked.
#include <QString>

class QsciScintilla;
class ScriptSlot;

namespace nv {

class RunSubsystem;
class SlotRun;

// The file name the debugger gives the running script of the slot's run entry in its locations: the
// script's file that the copy names (RunFiles.h: runningScriptName), or "temp" + (slot + 1) + ".cgi" when
// it is the copy.
QString DebuggerLocationName(const SlotRun& entry);
// The line number in the debugger's location text of a slot (its DebuggerLocationName + ":", digits,
// then some other character) in the given first pager line; 0 when there is none, the digits end the
// line, or the number does not fit an int.
int DebuggerLocationLine(const QString& firstLine, const QString& locationName);
// The last location line of the pane of the slot's run entry (DebuggerLocationLine of its lines, last
// first); 0 when none, -1 when the debugger said after it that the script ended (ScriptEndedText).
int DebuggerPaneLocation(const SlotRun& entry, QsciScintilla* pane);
// What the debugger says when the script it runs has ended (it then waits for a command).
QString ScriptEndedText();
// Takes the current-line mark off the slot's editor (its session's script ended or was stopped).
void ClearDebuggerLine(const ScriptSlot& slot);
// Puts the current-line mark of the slot's running session back on the editor line that holds the
// debugger's line (an edit of the text removes it).
void RemarkDebuggerLine(RunSubsystem& run, const ScriptSlot& slot);

} // namespace nv
