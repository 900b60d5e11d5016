#pragma once
// Search > "&Find..." (Ctrl+F), "F&ind Next" (F3) and "&Replace..." (Ctrl+R) of the main window, with the
// search across the open script windows. Bound by installSearchCommands (editing/SearchState.h).
#include <QString>

class ScriptSlot;

namespace nv {

class CommandEnabling;
class EditingSubsystem;
class ScriptEditor;
class ScriptSlotTable;

void Find2Click(EditingSubsystem& editing);
void FindNext1Click(EditingSubsystem& editing);
void Replace2Click(EditingSubsystem& editing);

// Searches the slots after `start` and then, wrapping, the slots before it, until one has a match.
void FindInAllScripts(EditingSubsystem& editing, int start, const QString& text, bool caseSensitive, bool wholeWords,
                      bool regExpr, bool forward, bool global, bool fromCursor);
// Puts the caret of the slot's editor at the start of the text; false for a slot without a window.
bool CaretToTextStart(const ScriptSlot& slot);
// Replaces in another open script window, forward over its whole text; false for none (a slot not in use).
bool ReplaceInSlot(EditingSubsystem& editing, ScriptSlot* slot);

// The script windows' search-failure handler: hides a "not found" message while a search across windows
// still has a window to visit.
void MemoSource1SearchException(EditingSubsystem& editing, ScriptEditor& sender, const QString& message, bool& handled);

// Brings the slot's window to the front for a search: focus (only when it has not got it, unless
// `always`), restore when minimised, and the "Script" page with the menus following.
void BringSlotToFront(ScriptSlotTable& slotTable, CommandEnabling& enabling, const ScriptSlot& slot, bool always);

} // namespace nv
