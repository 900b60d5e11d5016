// Closing script windows: the save question every close passes through, and File > Close, Close All
// and Exit.
#include "app/WorkbenchParts.h"
#include "platform/ActivationRequest.h"
#include "platform/CloseGuard.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "platform/Prompts.h"
#include "platform/WindowFrame.h"
#include "scriptwin/ScriptWindow.h"

#include <QMainWindow>

namespace nv {

bool FormCloseQuery(EditingSubsystem& editing, int slot)
{
    ScriptSlot* closing = editing.slotTable().slotAt(slot);
    TMF_Cod* window = TMF_Cod::of(closing);
    if (!window || !window->ScriptModified)
        return true;

    // The window comes to the front and becomes the active script before the question.
    if (window->isMinimized())
        restoreWindow(*window);   // back in the state it had: a maximised one stays maximised
    requestActivation(*window);
    window->FormActivate();

    const int answer = askYesNoCancel(QStringLiteral("Save changes to ") + window->windowTitle() + QLatin1Char('?'));
    bool mayClose = false;
    if (answer == Prompts::Yes)
        mayClose = SaveSlot(editing, *closing);   // a cancelled Save As or a failed write keeps the window
    else if (answer == Prompts::No)
        mayClose = true;
    if (!mayClose)
        editing.window().setMayClose(false);
    return mayClose;
}

void CloseActiveScript(ScriptSlotTable& slotTable)
{
    if (TMF_Cod* window = TMF_Cod::of(slotTable.activeSlot()))
        window->requestClose();   // nothing while the window's close question is up
}

void CloseAll1Click(const ScriptSlotTable& slotTable)
{
    for (const ScriptSlot& s : slotTable.scriptSlots()) {
        if (!s.SlotInUse)
            continue;
        if (TMF_Cod* window = TMF_Cod::of(s))
            window->requestClose();   // a window whose question is up stays as the question leaves it
    }
}

void Exit1Click(MainWindowHost& window)
{
    CloseGuard::closeWindow(window.mainWindow());   // nothing while a close pass is asking
}

} // namespace nv
