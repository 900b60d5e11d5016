#include "scriptwin/OpenSlot.h"

#include "app/SlotEvents.h"
#include "app/WorkbenchParts.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "settings/EditorAppliers.h"

namespace nv {

// Returns the window, nullptr when the slot is outside 0..9 or taken.
TMF_Cod* ScriptWindowSubsystem::openSlot(int slot, const SlotOpening& opening)
{
    ScriptSlotTable& table = slotTable();
    CommandEnabling& enabling = commandEnabling();
    SettingsAndFolders& folders = settingsAndFolders();
    ScriptSlot* opened = table.slotAt(slot);   // the one check of the number handed in
    if (!opened)
        return nullptr;
    TMF_Cod* window = createWindow(*opened, false);
    if (!window)
        return nullptr;
    // The caption before the first showing: a window manager may read it only when it takes the
    // window over (fluxbox keeps the design caption in the title bar and the task bar otherwise).
    window->setWindowTitle(opening.caption);
    if (opening.show)
        ShowScriptWindow(window);
    window->SlotIndex = slot;
    window->ProgramFolder = opening.programFolder;
    emit table.slotEvents().slotWindowMade(*opened);

    bool othersInUse = false;
    for (const ScriptSlot& other : table.scriptSlots())
        if (&other != opened && other.SlotInUse)
            othersInUse = true;
    opened->setWindow(window);
    opened->SlotInUse = true;
    if (othersInUse)
        enabling.EnableLastVisited();

    if (opening.beforeText)
        opening.beforeText(window->editor());
    if (!opening.utf8.isEmpty())
        window->editor()->loadUtf8(opening.utf8);
    else
        window->editor()->loadText(opening.text);
    if (opening.afterText)
        opening.afterText(window->editor());
    window->ScriptModified = false;
    if (settingsAppliers_)
        settingsAppliers_(slot);
    else
        applyAllEditorSettings(window, slot, folders.settings());
    enabling.EnableScriptMenus();

    table.RegisterScriptWindow(slot, opening.name);
    table.AfterWindowCreated(slot);
    folders.setExecutionDirectory(slot, opening.executionFolder);
    table.ActivateSlot(slot);
    if (opening.afterActivation)
        opening.afterActivation(*opened);
    loadDialogFolders(*opened, opening.dialogFolder);
    enabling.RefreshScriptState(TMF_Cod::PageScript, slot);
    return window;
}

} // namespace nv
