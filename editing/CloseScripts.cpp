// Closing script windows: the save question every close passes through, and File > Close, Close All
// and Exit.
#include "app/MainWindow.h"
#include "editing/FileService.h"
#include "platform/Prompts.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {

bool FormCloseQuery(int slot)
{
    TMF_Cod* window = slot >= 0 && slot < TMF_Cod::SlotCount ? MF_Cod(slot) : nullptr;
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
        mayClose = SaveSlot(slot);   // a cancelled Save As or a failed write keeps the window
    else if (answer == Prompts::No)
        mayClose = true;
    if (!mayClose && MF_Start)
        MF_Start->MayClose = false;
    return mayClose;
}

void CloseActiveScript()
{
    if (!MF_Start)
        return;
    const int slot = MF_Start->ActiveSlot();
    if (slot < 0)
        return;
    if (TMF_Cod* window = MF_Cod(slot))
        window->close();
}

void CloseAll1Click()
{
    if (!MF_Start)
        return;
    for (int k = 0; k < TMF_Start::SlotCount; ++k) {
        if (!MF_Start->Slots[size_t(k)].SlotInUse)
            continue;
        if (TMF_Cod* window = MF_Cod(k))
            window->close();
    }
}

void Exit1Click()
{
    if (MF_Start)
        MF_Start->close();
}

} // namespace nv
