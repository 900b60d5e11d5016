#pragma once
// What the application shell uses of the Perl tools and the database commands (defined in
// tools/MySqlServer.cpp, tools/SampleScripts.cpp and the code tools). The start and stop command lines are MySQLStartCommand / MySQLStopCommand of
// IdeSettings, the started flags MySQLServerStarted / MySQLStopStarted / PodRendererStarted of the main
// window (process entries 10, 11, 12).

#include <QString>

namespace nv {

class CommandTable;
class ScriptEditor;

// Binds the Perl menu's code tools (Require Module, New Procedure, Perl Printer, the SSI directives)
// to the main window's menu items. Called once while the main window is built.
void installPerlCodeTools(CommandTable& menus);

// A Perl identifier as the code tools accept it: a letter or "_", then letters, digits or "_" (ASCII only).
bool isPerlIdentifier(const QString& text);
// The active script's editor (the slot at Run/Continue position 1), brought to the front and restored
// when minimised; nullptr after showing the error box with errorCode when no script is active.
ScriptEditor* activeScriptEditor(int errorCode);

// Database > "S&top MySQL Server": starts the stop command in process entry 11.
void StopMySQLServer1Click();
// Database > "M&ySQL Script..." and "MS &Access Script...": a sample script in a new window.
void MySQLScript1Click();
void MSAccessScript1Click();

} // namespace nv
