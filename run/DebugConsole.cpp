#include "run/DebugConsole.h"

#include "platform/ErrorBox.h"
#include "app/MainWindow.h"
#include "run/DebuggerPty.h"

#include <QPointer>
#include <array>

namespace nv {
namespace {

std::array<QPointer<DebuggerPty>, TMF_Start::SlotCount> g_terminals;

bool validSlot(int slot)
{
    return slot >= 0 && slot < TMF_Start::SlotCount;
}

} // namespace

DebuggerPty* SessionTerminal(int slot)
{
    if (!validSlot(slot))
        return nullptr;
    DebuggerPty* pty = g_terminals[size_t(slot)];
    return pty && pty->isOpen() ? pty : nullptr;
}

DebuggerPty* OpenSessionTerminal(int slot, QString* error)
{
    if (!validSlot(slot))
        return nullptr;
    QPointer<DebuggerPty>& entry = g_terminals[size_t(slot)];
    if (!entry)
        entry = new DebuggerPty(MF_Start);   // lives with the main window
    if (!entry->open(error))
        return nullptr;
    return entry;
}

void CloseSessionTerminal(int slot)
{
    if (validSlot(slot) && g_terminals[size_t(slot)])
        g_terminals[size_t(slot)]->close();
}

bool ParkConsoleOwners()
{
    return true;
}

bool AcquireConsole(int slot)
{
    if (!MF_Start || !validSlot(slot))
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
