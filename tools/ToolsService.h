#pragma once
// What the code tools share (tools/RequireModule.cpp, NewProcedure.cpp, PerlPrinter.cpp) and the
// database command the application shell uses (defined in tools/MySqlServer.cpp). The commands are
// bound by the tools subsystem (tools/ToolsSubsystem.h). The start and stop command lines are
// MySQLStartCommand / MySQLStopCommand of IdeSettings, the started flags MySQLServerStarted /
// MySQLStopStarted / PodRendererStarted of the main window (process entries 10, 11, 12).

#include <QString>

namespace nv {

class ScriptEditor;

// A Perl identifier as the code tools accept it: a letter or "_", then letters, digits or "_" (ASCII only).
bool isPerlIdentifier(const QString& text);
// The active script's editor (the slot at Run/Continue position 1), brought to the front and restored
// when minimised; nullptr after showing the error box with errorCode when no script is active.
ScriptEditor* activeScriptEditor(int errorCode);

// Database > "S&top MySQL Server": starts the stop command in process entry 11.
void StopMySQLServer1Click();

} // namespace nv
