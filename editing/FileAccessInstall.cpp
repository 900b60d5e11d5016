// The file commands' side of app/FileAccess.h and of the script window's services: hooks over one
// editing layer, set as it is made and unset as it goes.
#include "app/FileAccess.h"
#include "editing/EditCommands.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "scriptwin/ScriptWindowServices.h"
#include "scriptwin/ScriptWindowSubsystem.h"

namespace nv {

void installFileAccess(EditingSubsystem& editing)
{
    EditingSubsystem* e = &editing;
    CommandEnabling* enabling = &editing.commandEnabling();
    FileAccess& a = fileAccess();
    a.openScript = [e](const QString& path) { OpenScriptFile(*e, OpenMode::Path, path); };
    a.scriptFindsRoom = [e](const QString& path) { return ScriptFindsRoom(*e, path); };
    a.openFromSidePanel = [e](int mode, const QString& path) { OpenFromSidePanel(*e, SidePanelOpen(mode), path); };
    a.formCloseQuery = [e](int slot) { return FormCloseQuery(*e, slot); };

    ScriptWindowServices& w = editing.scriptWindows().services();
    w.installEditorPopup = [enabling](TMF_Cod& window) { installEditorPopup(*enabling, window); };
    w.openInCurrentWindow = [e] { OpenInCurrentWindowClick(*e); };
}

void uninstallFileAccess(EditingSubsystem& editing)
{
    fileAccess() = FileAccess{};
    ScriptWindowServices& w = editing.scriptWindows().services();
    w.installEditorPopup = nullptr;
    w.openInCurrentWindow = nullptr;
}

} // namespace nv
