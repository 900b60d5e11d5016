#include "scriptwin/OpenSlot.h"

#include "app/FileAccess.h"
#include "app/Workbench.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "settings/EditorAppliers.h"

namespace nv {

TMF_Cod* OpenScriptSlot(int slot, const SlotOpening& opening)
{
    if (!nv::workbench() || slot < 0 || slot >= nv::Workbench::SlotCount)
        return nullptr;
    nv::Workbench& m = *nv::workbench();
    TMF_Cod* window = CreateScriptWindow(slot, false);
    if (!window)
        return nullptr;
    // The caption before the first showing: a window manager may read it only when it takes the
    // window over (fluxbox keeps the design caption in the title bar and the task bar otherwise).
    window->setWindowTitle(opening.caption);
    if (opening.show)
        ShowScriptWindow(window);
    window->SlotIndex = slot;
    window->ProgramFolder = opening.programFolder;
    files::applySavingFormat(slot);

    bool othersInUse = false;
    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        if (k != slot && m.scriptSlots()[size_t(k)].SlotInUse)
            othersInUse = true;
    m.scriptSlots()[size_t(slot)].setWindow(window);
    m.scriptSlots()[size_t(slot)].SlotInUse = true;
    if (othersInUse)
        m.EnableLastVisited();

    if (opening.beforeText)
        opening.beforeText(window->editor());
    if (!opening.utf8.isEmpty())
        window->editor()->loadUtf8(opening.utf8);
    else
        window->editor()->loadText(opening.text);
    if (opening.afterText)
        opening.afterText(window->editor());
    window->ScriptModified = false;
    if (const auto& appliers = ScriptWindowSettingsAppliers())
        appliers(slot);
    else
        applyAllEditorSettings(window, slot, m.settings());
    m.EnableScriptMenus();

    m.RegisterScriptWindow(slot, opening.name);
    m.AfterWindowCreated(slot);
    m.ExecutionDirectory(slot) = opening.executionFolder;
    m.ActivateSlot(slot);
    if (opening.afterActivation)
        opening.afterActivation(slot);
    LoadDialogFolders(slot, opening.dialogFolder);
    m.RefreshScriptState(TMF_Cod::PageScript, slot);
    return window;
}

} // namespace nv
