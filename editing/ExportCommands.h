#pragma once
// File > Export to > HTML File... / Rich Text Format... and File > Print...: which script is written
// out or printed, the export dialogs' starting folders and the file name. The documents themselves
// come from editing/ExportConverter.h, the printing from editing/PrintScript.h.
#include <QString>

namespace nv {

class CommandTable;

// The folder of the last file chosen in each export dialog during this run ("" at start-up, never
// stored): the next export of that kind starts there. Held in the running program's file dialog memory
// (editing/FileService.h).
QString& LastHtmlExportFolder();
QString& LastRtfExportFolder();

// Writes the slot's whole script (never only the selection) as a new file at path, replacing a file
// of that name. Returns "" on success, else the system's reason (nothing is then left at path but the
// old file, if there was one).
QString ExportScriptHtml(int slot, const QString& path);
QString ExportScriptRtf(int slot, const QString& path);

// The menu handlers.
void HTMLDocument1Click();
void RichTextFormat1Click();
void Print1Click();

// Binds the three handlers in the main window's command table. The editing subsystem's construction
// calls it.
void installExportCommands(CommandTable& menus);

} // namespace nv
