#include "run/DebugConsole.h"

#include "platform/ErrorBox.h"
#include "app/Workbench.h"
#include "process/DebuggerPty.h"
#include "platform/TempFolder.h"
#include "run/RunFiles.h"

#include <QFile>

namespace nv {
namespace {

bool validSlot(int slot)
{
    return nv::workbench() && slot >= 0 && slot < nv::Workbench::SlotCount;
}

} // namespace

DebuggerPty* SessionTerminal(int slot)
{
    if (!validSlot(slot))
        return nullptr;
    DebuggerPty* pty = nv::workbench()->scriptSlots()[size_t(slot)].terminal();
    return pty && pty->isOpen() ? pty : nullptr;
}

DebuggerPty* OpenSessionTerminal(int slot, QString* error)
{
    if (!validSlot(slot))
        return nullptr;
    DebuggerPty& pty = nv::workbench()->scriptSlots()[size_t(slot)].ensureTerminal();
    if (!pty.open(error))
        return nullptr;
    return &pty;
}

void CloseSessionTerminal(int slot)
{
    if (!validSlot(slot))
        return;
    if (DebuggerPty* pty = nv::workbench()->scriptSlots()[size_t(slot)].terminal())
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
    nv::workbench()->scriptSlots()[size_t(slot)].ConsoleOwner = true;
    return true;
}

bool TypeToConsole(int slot, const QString& text)
{
    DebuggerPty* pty = SessionTerminal(slot);
    return pty && pty->type(text);
}

bool AppendPagerLine(int slot, const QString& text)
{
    if (!validSlot(slot))
        return false;
    // A line of its own, also after a prompt the debugger left without a line end.
    QByteArray line;
    QFile pager(pagerFilePath(slot));
    if (pager.open(QIODevice::ReadOnly) && pager.size() > 0 && pager.seek(pager.size() - 1)) {
        char last = '\n';
        if (pager.getChar(&last) && last != '\n')
            line += '\n';
    }
    pager.close();
    line += text.toUtf8();
    line += '\n';
    return appendTempFile(pagerFileName(slot), line);
}

bool TypeAppendedCommand(int slot, const QString& command, const QString& note)
{
    if (!SessionTerminal(slot))
        return false;
    AppendPagerLine(slot, QStringLiteral("  DB> ") + command + note);
    return TypeToConsole(slot, QLatin1Char('|') + command + QLatin1Char('\n'));
}

} // namespace nv
