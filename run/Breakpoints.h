#pragma once
// Breakpoints: a breakpoint is a property of a line in a script window's editor (its break-point gutter
// image, shown with the "BreakPoint" line style), lost when the window closes. A "#!" line 1 never
// carries one (runs replace it); any other line may.
//
// Every marked line is in effect in every debug session of its script: each debug start sets one
// breakpoint per marked line before its first command, and while a session runs, every change of the
// marks (toggling a line, clearing them all, an edit that deletes, joins or splits a marked line, undo
// and redo) sets or clears the matching lines in it. Each command names the script's file
// (BreakpointCommands.h), so it acts on the script also while the debugger stands in a module. The
// debugger's replies show in the pager; a line it refuses ("not breakable") loses its mark. A command the
// user types into the debugger that may set or clear breakpoints ("b 12", "B *", "disable 9") is
// followed by a question to perl: the red lines then become the lines perl stops at in the script.
// After the editor was changed during a session, a marked line goes to the line of the running copy it
// still is (a line diff of the copy and the editor, a line edited in place standing for the line it
// was); a mark on a line the copy does not have takes effect from the next session on, and the pager
// says so.
#include <QByteArrayList>
#include <QList>
#include <QStringList>

class ScriptSlot;
class TMF_Cod;

namespace nv {

class RunSubsystem;
class SlotRun;

// Toggle Breakpoint (TBXItem17Click; Run > "To&ggle Breakpoint at Cursor" clicks it): the active
// script's caret line, error 1136 without an active script.
void ToggleBreakpointClick(RunSubsystem& run);
// A click in the gutter of the window's editor (the caret is on the clicked line already).
void GutterClick(RunSubsystem& run, TMF_Cod* window);
// Run > "&Clear all Breakpoints" (ClearallBreakpoint1Click): the active script's, error 1183 without one.
void ClearallBreakpointClick(RunSubsystem& run);
// Removes every breakpoint of every open script (the Options do it when the outside debugger is chosen).
void ClearAllBreakpoints(RunSubsystem& run);

// The 0-based editor lines of the slot's script that carry a breakpoint, ascending.
QList<int> BreakpointLines(const ScriptSlot& slot);
// The debugger commands that set them in the script perl knows as `file` (its bytes), as typed ("|"
// before those whose reply goes to the pager, "\n" after each), lowest line first.
QByteArrayList BreakpointCommands(const ScriptSlot& slot, const QByteArray& file);
// Types BreakpointCommands into the slot's session terminal (a fresh session, before its first command),
// each with its reply to the pager.
void SendBreakpoints(RunSubsystem& run, const ScriptSlot& slot);

// The 1-based line of the running debug session's copy that holds the 0-based editor line: the same
// number while the editor holds what the session runs; after edits, the line's place in the copy when
// the line diff of the copy and the editor keeps it unchanged; 0 when the copy has no such line.
int RunningCopyLine(RunSubsystem& run, const ScriptSlot& slot, int editorLine);
// The copy's lines (1-based) of the editor's breakpoints that are in the running copy.
QList<int> RunningBreakpointLines(RunSubsystem& run, const ScriptSlot& slot);
// The 0-based editor line that holds the running copy's line `copyLine` (1-based); -1 when the editor no
// longer has it.
int EditorLineOfCopy(RunSubsystem& run, const ScriptSlot& slot, int copyLine);
// Brings the running session's breakpoints in line with the editor's marks (what SendBreakpoints and
// earlier calls told it): "B N" for a line no longer marked or no longer in the editor, "b N" for a newly
// marked one, each with its reply in the pager. With `noteUnplaced`, the pager also says when a mark
// stands on a line the running script does not have. Nothing without a running session.
void SyncSessionBreakpoints(RunSubsystem& run, const ScriptSlot& slot, bool noteUnplaced = true);
// Notes the lines the running session refused by its replies in the pager `lines` (before the pager is
// emptied for the next command).
void NoteRefusedBreakpoints(SlotRun& entry, const QStringList& lines);
// Takes the marks off the lines the running session refused ("not breakable") by its replies in the
// pager `lines` and those noted before (SlotRun::SessionRefusedLines): the red lines are the breakpoints
// perl holds for the script.
void DropRefusedBreakpoints(RunSubsystem& run, const ScriptSlot& slot, const QStringList& lines);
// Asks the running session which lines of the script it stops at (BreakpointQueryCommand); the answer,
// read from the session's terminal as it comes, makes the red lines those lines (FollowHeldBreakpoints).
// A later change of the breakpoints typed before the answer came asks again. Nothing without a running
// session.
void AskSessionBreakpoints(RunSubsystem& run, const ScriptSlot& slot);
// Makes the marks of the editor lines that the running copy has exactly the copy's lines `held` (1-based)
// that perl stops at, and takes them as what the session was told. Marks on lines the copy does not
// have stay (they take effect from the next session on).
void FollowHeldBreakpoints(RunSubsystem& run, const ScriptSlot& slot, const QList<int>& held);

} // namespace nv
