#pragma once
// Perl > SS&I: seven commands that type a server-side-include directive into the active script at the
// caret. The directives with a value leave the caret between the two quotation marks of the empty value.
#include <QString>

namespace nv {

class CommandTable;
class ScriptEditor;
class ScriptSlotTable;

// Inserts the text at the caret of a script's editor as typed text and then moves the caret back by
// `back` columns on the same line. Nothing happens without an editor.
void InsertAtCaret(ScriptEditor* editor, const QString& text, int back);

// Binds Exec1Click .. IncludeFile1Click to type into the active script of `table` (the tools subsystem
// does, as it is made).
void bindSsiCommands(CommandTable& menus, ScriptSlotTable& table);

} // namespace nv
