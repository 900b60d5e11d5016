#include "run/DebugConsole.h"
#include "run/RunTable.h"

#include "platform/ErrorBox.h"
#include "process/DebuggerPty.h"
#include "platform/TempFolder.h"
#include "run/RunFiles.h"

#include <QFile>

namespace nv {

DebuggerPty* SessionTerminal(const SlotRun& entry)
{
    DebuggerPty* pty = entry.terminal();
    return pty && pty->isOpen() ? pty : nullptr;
}

DebuggerPty* OpenSessionTerminal(SlotRun& entry, QString* error)
{
    DebuggerPty& pty = entry.ensureTerminal();
    if (!pty.open(error))
        return nullptr;
    return &pty;
}

void CloseSessionTerminal(const SlotRun& entry)
{
    if (DebuggerPty* pty = entry.terminal())
        pty->close();
}

bool ParkConsoleOwners()
{
    return true;
}

bool AcquireConsole(SlotRun& entry)
{
    if (!SessionTerminal(entry)) {
        ShowErrorCode(1012);
        return false;
    }
    entry.ConsoleOwner = true;
    return true;
}

bool TypeToConsole(const SlotRun& entry, const QString& text)
{
    DebuggerPty* pty = SessionTerminal(entry);
    return pty && pty->type(text);
}

bool AppendPagerLine(const SlotRun& entry, const QString& text)
{
    // A line of its own, also after a prompt the debugger left without a line end.
    const RunFileSet files = entry.files();
    QByteArray line;
    QFile pager(files.pager);
    if (pager.open(QIODevice::ReadOnly) && pager.size() > 0 && pager.seek(pager.size() - 1)) {
        char last = '\n';
        if (pager.getChar(&last) && last != '\n')
            line += '\n';
    }
    pager.close();
    line += text.toUtf8();
    line += '\n';
    return appendTempFile(files.pagerName, line);
}

bool TypeAppendedCommand(const SlotRun& entry, const QString& command, const QString& note)
{
    if (!SessionTerminal(entry))
        return false;
    AppendPagerLine(entry, QStringLiteral("  DB> ") + command + note);
    return TypeToConsole(entry, QLatin1Char('|') + command + QLatin1Char('\n'));
}

} // namespace nv
