// Closing script windows: the save question every close passes through, and File > Close, Close All
// and Exit.
#include "app/Workbench.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "platform/Prompts.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {

bool FormCloseQuery(EditingSubsystem& editing, int slot)
{
    TMF_Cod* window = TMF_Cod::of(editing.host().slotAt(slot));
    if (!window || !window->ScriptModified)
        return true;

    // The window comes to the front and becomes the active script before the question.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    window->FormActivate();

    const int answer = askYesNoCancel(QStringLiteral("Save changes to ") + window->windowTitle() + QLatin1Char('?'));
    bool mayClose = false;
    if (answer == Prompts::Yes)
        mayClose = SaveSlot(editing, slot);   // a cancelled Save As or a failed write keeps the window
    else if (answer == Prompts::No)
        mayClose = true;
    if (!mayClose)
        editing.host().setMayClose(false);
    return mayClose;
}

void CloseActiveScript(Workbench& wb)
{
    if (TMF_Cod* window = TMF_Cod::of(wb.activeSlot()))
        window->close();
}

void CloseAll1Click(Workbench& wb)
{
    for (const ScriptSlot& s : wb.scriptSlots()) {
        if (!s.SlotInUse)
            continue;
        if (TMF_Cod* window = TMF_Cod::of(s))
            window->close();
    }
}

void Exit1Click(Workbench& wb)
{
    wb.mainWindow()->close();
}

} // namespace nv
