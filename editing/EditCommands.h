#pragma once
// The Edit menu's commands on the active script and the editor popup of the script windows:
// Undo, Redo, Cut, Copy, Paste (the tool bar's TBXItem5 .. TBXItem9 hold them; the Edit menu's items
// and the popup's items click those), the popup's state, and the switch of the blank-line column
// (Ctrl+Shift+F8). The bookmarks, text commands, bracket jumps and Go to Line have files of their own
// (Bookmarks.h, TextCommands.h, BracketMatch.h, GoToLine.h); installEditCommands binds them all.
class ScriptSlot;
class TMF_Cod;

namespace nv {

class CommandEnabling;
class CommandTable;
class EditingSubsystem;
class EditorTypingState;
class ScriptEditor;
class ScriptSlotTable;

// Binds every Edit-menu handler, the bookmark, text, bracket and Go to Line handlers and the
// blank-line switch to the main window's command table. The editing subsystem's construction calls it.
void installEditCommands(EditingSubsystem& editing, CommandTable& menus);
// Binds a new script window's editor popup: its open handler (PopupMenu3Popup) and the popup items that
// mirror the main window's. Called once per script window when it is created.
void installEditorPopup(CommandEnabling& enabling, TMF_Cod& window);

// What every command of the active script starts with: the active script (Run/Continue position 1);
// with none, the command's error box and nullptr. Otherwise its window comes to the front and its editor
// is returned, with its slot in *slot.
ScriptEditor* ActiveScriptEditor(ScriptSlotTable& slotTable, int errorNumber, ScriptSlot** slot = nullptr);

// The handlers (the system's names in the comments).
void UndoCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling);     // TBXItem5Click, error 1123
void RedoCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling);     // TBXItem6Click, error 1124
void CutCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling);      // TBXItem7Click, error 1152
void CopyCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling);     // TBXItem8Click, error 1153
void PasteCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling);    // TBXItem9Click, error 1154
void MFLAction8Execute(EditorTypingState& typing);   // Ctrl+Shift+F8: the blank-line column memory on or off
// The popup's states as it opens: its clipboard, selection and bookmark items follow the main window's
// Edit menu, Delete follows the window's own editor.
void PopupMenu3Popup(CommandEnabling& enabling, TMF_Cod& window);

}  // namespace nv
