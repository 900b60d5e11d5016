#pragma once
// The exit write: the settings that menus change, the four View-mirrored editor options, the warnings
// switch, the export folders and the execution directories. Errors end the writing silently.
#include "settings/IdeSettings.h"
#include <QString>

namespace nv {

class SettingsStore;

struct ExportFolders {
    QString html;   // initial folder of the HTML export dialog (SaveDialog2): "\EditorDir" Save4
    QString rtf;    // initial folder of the RTF export dialog (SaveDialog3): "\EditorDir" Save5
};

// Returns false when a store error ended the writing (the values written so far stay written).
bool SaveExitSettings(SettingsStore& store, const IdeSettings& settings, const ExportFolders& folders);

} // namespace nv
