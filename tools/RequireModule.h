#pragma once
// Perl > "&Require Module...": asks for a Perl file and writes "require '<name>';" into the active script,
// on its third line ("Start of code") or as a new line above the caret line ("Cursor position").
#include <QString>

#include <optional>

namespace nv {

class ScriptEditor;
class MainWindowHost;
class ScriptSlotTable;

// The name the statement carries: the trimmed text, or with removePath its file-name part after the
// folder and file checks. On a failed check, nothing and `error` holds the message for the user.
std::optional<QString> requireModuleName(const QString& text, bool removePath, QString& error);
// "require '" + name + "';"
QString requireStatement(const QString& name);
// Places the statement: startOfCode puts it on the script's third line, else above the caret line.
void placeRequireStatement(ScriptEditor& editor, const QString& statement, bool startOfCode);

// The whole command (N28Click).
void RequireModuleCommand(MainWindowHost& window, ScriptSlotTable& table);

} // namespace nv
