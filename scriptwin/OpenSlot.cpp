#include "scriptwin/OpenSlot.h"

#include "app/FileAccess.h"
#include "app/MainWindow.h"
#include "platform/ScriptEditor.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "settings/EditorAppliers.h"

namespace nv {

TMF_Cod* OpenScriptSlot(int slot, const SlotOpening& opening)
{
    if (!MF_Start || slot < 0 || slot >= TMF_Start::SlotCount)
        return nullptr;
    TMF_Start& m = *MF_Start;
    TMF_Cod* window = CreateScriptWindow(slot, opening.show);
    if (!window)
        return nullptr;
    window->SlotIndex = slot;
    window->ProgramFolder = opening.programFolder;
    files::applySavingFormat(slot);

    bool othersInUse = false;
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        if (k != slot && m.Slots[size_t(k)].SlotInUse)
            othersInUse = true;
    m.Slots[size_t(slot)].setWindow(window);
    m.Slots[size_t(slot)].SlotInUse = true;
    if (othersInUse)
        m.EnableLastVisited();

    window->setWindowTitle(opening.caption);
    if (opening.beforeText)
        opening.beforeText(window->editor());
    window->editor()->loadText(opening.text);
    if (opening.afterText)
        opening.afterText(window->editor());
    window->ScriptModified = false;
    if (const auto& appliers = ScriptWindowSettingsAppliers())
        appliers(slot);
    else
        applyAllEditorSettings(window, slot, m.Settings);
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
