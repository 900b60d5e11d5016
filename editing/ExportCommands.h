#pragma once
// File > Export to > HTML File... / Rich Text Format... and File > Print...: which script is written
// out or printed, the export dialogs' starting folders and the file name. The documents themselves
// come from editing/ExportConverter.h, the printing from editing/PrintScript.h.
#include <QString>

class ScriptSlot;

namespace nv {

class CommandTable;
class EditingSubsystem;
class ScriptSlotTable;

// Writes the slot's whole script (never only the selection) as a new file at path, replacing a file
// of that name. Returns "" on success, else the system's reason (nothing is then left at path but the
// old file, if there was one).
QString ExportScriptHtml(const ScriptSlot& slot, const QString& path);
QString ExportScriptRtf(const ScriptSlot& slot, const QString& path);

// The menu handlers.
// The menu handlers. An export starts in the folder of the last file chosen in that export dialog
// during this run (the editing subsystem's dialog memory: htmlExportFolder, rtfExportFolder).
void HTMLDocument1Click(EditingSubsystem& editing);
void RichTextFormat1Click(EditingSubsystem& editing);
void Print1Click(ScriptSlotTable& slotTable);

// Binds the three handlers in the main window's command table. The editing subsystem's construction
// calls it.
void installExportCommands(EditingSubsystem& editing, CommandTable& menus);

} // namespace nv
