#include "run/DebugConsole.h"

#include "platform/ErrorBox.h"
#include "app/MainWindow.h"
#include "platform/DebuggerPty.h"

namespace nv {
namespace {

bool validSlot(int slot)
{
    return MF_Start && slot >= 0 && slot < TMF_Start::SlotCount;
}

} // namespace

DebuggerPty* SessionTerminal(int slot)
{
    if (!validSlot(slot))
        return nullptr;
    DebuggerPty* pty = MF_Start->Slots[size_t(slot)].terminal();
    return pty && pty->isOpen() ? pty : nullptr;
}

DebuggerPty* OpenSessionTerminal(int slot, QString* error)
{
    if (!validSlot(slot))
        return nullptr;
    DebuggerPty& pty = MF_Start->Slots[size_t(slot)].ensureTerminal();
    if (!pty.open(error))
        return nullptr;
    return &pty;
}

void CloseSessionTerminal(int slot)
{
    if (!validSlot(slot))
        return;
    if (DebuggerPty* pty = MF_Start->Slots[size_t(slot)].terminal())
        pty->close();
}

bool ParkConsoleOwners()
{
    return true;
}

bool AcquireConsole(int slot)
{
    if (!validSlot(slot))
        return false;
    if (!SessionTerminal(slot)) {
        ShowErrorCode(1012);
        return false;
    }
    MF_Start->Slots[size_t(slot)].ConsoleOwner = true;
    return true;
}

bool TypeToConsole(int slot, const QString& text)
{
    DebuggerPty* pty = SessionTerminal(slot);
    return pty && pty->type(text);
}

} // namespace nv
