#pragma once
// Edit > "N&ext Bracket" (Ctrl+E) and "Pre&vious Bracket" (Ctrl+U): the caret of the active script goes
// from a bracket to its partner; brackets in strings and comments do not count. A jump that starts at a
// brace marks the line reached in the text style "Marked Block"; when the caret cannot move an error box
// says why.
#include <QString>

namespace nv {

class CommandTable;
class ScriptSlotTable;

void NextBracketCommand(ScriptSlotTable& slotTable);       // NextBracket1Click, error 1310
void PreviousBracketCommand(ScriptSlotTable& slotTable);   // PreviousBracket1Click, error 1311

// The messages when the caret stays.
QString bracketNotFoundText(bool forward, bool fromBrace);

void installBracketCommands(ScriptSlotTable& slotTable, CommandTable& menus);

}  // namespace nv
