#pragma once
// The debugger's current line: the run monitor hands every reloaded pager pane to TrackDebuggerLine
// (RunService.h), which marks the line the debugger stands at in the script's editor: the location of
// the last stop the pane shows (DebuggerStopLine). The location is a line of the running copy; while the editor differs from the copy,
// the mark stands on the editor line that holds it (Breakpoints.h: EditorLineOfCopy), also after each
// further edit, and on no line when the editor no longer has it. Once the script has ended (the debugger
// says so, the session ends or is stopped) no line is marked.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QsciScintilla;
class ScriptSlot;

namespace nv {

class RunSubsystem;
class SlotRun;

// The spellings of the running script's file name in the debugger's locations, as the pager pane shows
// them (each line decoded whole): the script's file that the copy names (RunFiles.h: runningScriptName),
// by its bytes, or "temp" + (slot + 1) + ".cgi" when it is the copy.
QStringList DebuggerLocationNames(const SlotRun& entry);
// The spellings a file name given by `nameBytes` has in a decoded pager line: alone, and in a line whose
// other bytes are not UTF-8.
QStringList DebuggerNameSpellings(const QByteArray& nameBytes);
// The line number in the debugger's location text of a slot (its location name + ":", digits,
// then some other character) in the given first pager line; 0 when there is none, the digits end the
// line, or the number does not fit an int.
int DebuggerLocationLine(const QString& firstLine, const QString& locationName);
// Where the debugger stands by the stops written in `lines` (the pager pane's, or what the terminal
// showed): the location of the last stop. perl5db writes a stop as the location of the statement it
// stands at ("main::(file:3):<tab>source"), followed by one line in the same form, numbered on by one, for
// each next line that takes no breakpoint (the rest of a statement over several lines, a "sub name {"
// line); with a long location it writes "main::(file:3):" alone and the source lines as "3:<tab>source".
// Those following lines are not stops: the stop is the first location of the last block.
// > 0: that line of the script named by one of `locationNames` (DebuggerLocationNames); 0: no stop;
// DebuggerEnded: the debugger said after the last stop that the script ended (ScriptEndedText);
// DebuggerElsewhere: the last stop is in another file (a module, an eval).
constexpr int DebuggerEnded = -1;
constexpr int DebuggerElsewhere = -2;
int DebuggerStopLine(const QStringList& lines, const QStringList& locationNames);
// DebuggerStopLine of the pane of the slot's run entry.
int DebuggerPaneLocation(const SlotRun& entry, QsciScintilla* pane);
// What the debugger says when the script it runs has ended (it then waits for a command).
QString ScriptEndedText();
// Takes the current-line mark off the slot's editor (its session's script ended or was stopped).
void ClearDebuggerLine(const ScriptSlot& slot);
// Puts the current-line mark of the slot's running session back on the editor line that holds the
// debugger's line (an edit of the text removes it).
void RemarkDebuggerLine(RunSubsystem& run, const ScriptSlot& slot);

} // namespace nv
