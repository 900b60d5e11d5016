#pragma once
// Search > "&Go to Line Number..." (Ctrl+G): asks for a 1-based line number, preset with the caret's
// line, and moves the active script's caret to the start of that line.
namespace nv {

class CommandTable;
class ScriptSlotTable;

void GotoLineCommand(ScriptSlotTable& slotTable);   // GotoLine1Click, error 1080

void installGoToLineCommand(ScriptSlotTable& slotTable, CommandTable& menus);

}  // namespace nv
