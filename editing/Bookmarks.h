#pragma once
// Bookmarks 1..9 of the active script: Edit > Bookmarks > Toggle (Ctrl+Shift+k), Goto (Ctrl+k) and
// "Cle&ar all Bookmarks". The main menu shows the active script's bookmarks: a toggle item is checked
// and its go-to item enabled exactly while that bookmark is set.
namespace nv {

class CommandEnabling;
class CommandTable;
class ScriptSlotTable;

// Bookmark11Click .. Bookmark91Click: toggles bookmark k (1..9) at the caret of the active script
// (error 1157 + k without one) and refreshes the bookmark items.
void ToggleBookmarkCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling, int k);
// Bookmark12Click .. Bookmark92Click: the caret goes to bookmark k (error 1166 + k without a script).
void GotoBookmarkCommand(ScriptSlotTable& slotTable, int k);
// ClearAllBookmark1Click: removes the nine bookmarks (error 1176 without a script).
void ClearAllBookmarksCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling);

void installBookmarkCommands(ScriptSlotTable& slotTable, CommandEnabling& enabling, CommandTable& menus);

}  // namespace nv
