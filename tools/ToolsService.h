#pragma once
// What the code tools share (tools/RequireModule.cpp, NewProcedure.cpp, PerlPrinter.cpp). The commands
// are bound by the tools subsystem (tools/ToolsSubsystem.h), each given the main window it serves.

#include <QString>

namespace nv {

class ScriptEditor;
class ScriptSlotTable;

// A Perl identifier as the code tools accept it: a letter or "_", then letters, digits or "_" (ASCII only).
bool isPerlIdentifier(const QString& text);
// The active script's editor (the slot at Run/Continue position 1), brought to the front and restored
// when minimised; nullptr after showing the error box with errorCode when no script is active.
ScriptEditor* activeScriptEditor(ScriptSlotTable& table, int errorCode);


} // namespace nv
