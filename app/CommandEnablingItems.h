#pragma once
// The item groups that the main window switches for the active script (names in the main window's
// command table), shared by the enabling routines and their tests.
#include <QString>
#include <QStringList>

class TMF_Start;

namespace nv {

class Command;

namespace enabling {

const QStringList& saveItems();          // Save1, SaveAll1, TBXItem3, TBXItem4
const QStringList& selectionItems();     // what EnableSelectionCommands switches
QStringList selectionOffItems();         // what DisableSelectionCommands disables
const QStringList& ssiItems();           // SSI1 and its seven items
QStringList bookmarkToggleItems();       // Bookmark11 .. Bookmark91
QStringList bookmarkGotoItems();         // Bookmark12 .. Bookmark92
QStringList editorOnItems();             // EnableEditorCommands
QStringList editorOffItems();            // DisableEditorCommands
const QStringList& scriptMenuItems();    // EnableScriptMenus / DisableScriptMenus

void enableItems(const TMF_Start& m, const QStringList& names, bool on);
void enableItems(const TMF_Start& m, const QString& name, bool on);
bool itemEnabled(const TMF_Start& m, const QString& name);
// An item of the side panel's command table; nullptr without a side panel.
Command* sidePanelItem(const TMF_Start& m, const QString& name);

} // namespace enabling
} // namespace nv
