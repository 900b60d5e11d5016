#pragma once
// Perl > "&New Procedure...": asks for a subroutine name and its arguments and writes a subroutine
// skeleton into the active script, every line starting at the caret's column.
#include <QString>
#include <QStringList>

namespace nv {

class ScriptEditor;
class MainWindowHost;
class ScriptSlotTable;

// The skeleton: "sub <name> {", "my(<args>) = @_;" when any argument line is not blank, "", "}", "".
QStringList procedureSkeleton(const QString& name, const QStringList& argumentLines);
// Writes the lines at the caret's column: a caret line with text moves down first; each line is
// typed, the rest of its line moves below, and the caret goes to that column of the next line.
void placeProcedure(ScriptEditor& editor, const QStringList& lines);

// The whole command (N29Click).
void NewProcedureCommand(MainWindowHost& window, ScriptSlotTable& table);

} // namespace nv
