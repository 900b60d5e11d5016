#pragma once
// New script windows and the starting folders of a script window's file dialogs.
#include <QString>
#include <functional>

namespace nv { class CommandTable; }

// Creates an untitled script window in the lowest free slot with this caption and text, sets it up,
// registers it and makes it the active script. With all ten slots in use it shows "At present you can
// work\r\nwith 10 scripts only.", sets NewWindowFailed and creates nothing.
void NewScriptWindow(const QString& caption, const QString& text);
// The toolbar's New (and File > New): caption "Untitled" + the next number, text = the file template.
void NewUntitledScriptClick();   // TBXItem1Click and New1Click
// The process-wide "Untitled" counter (0 at start-up, never reset) and the failure flag.
int& UntitledCounter();
bool& NewWindowFailed();

// The setup every new window receives from the settings (fonts, syntax scheme, text styles, code
// templates, colour, metrics, options), in that order, for the slot. The settings subsystem installs it;
// unset, the window keeps its built-in look.
std::function<void(int slot)>& ScriptWindowSettingsAppliers();

// Sets the starting folders of the slot window's six file dialogs from "\EditorDir" (Open1..3,
// Save1..3); a stored folder that is missing or gone is replaced by the fallback ("-" or a missing
// folder counts as none).
void LoadDialogFolders(int slot, const QString& fallback);
// Stores the six folders (OpenDialog2, OpenDialog3, OpenDialog4, SaveDialog2, SaveDialog3, SaveDialog4)
// as Open1, Open2, Open3, Save1, Save2, Save3; only folders that exist are written.
void SaveDialogFolders(const QString& open1, const QString& open2, const QString& open3, const QString& save1,
                       const QString& save2, const QString& save3);

// Binds the toolbar's New (TBXItem1Click) and File > New (New1Click) in the main window's table.
void installNewScriptCommands(nv::CommandTable& menus);
