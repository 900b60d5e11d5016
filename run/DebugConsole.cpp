#include "run/DebugConsole.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "process/DebuggerPty.h"
#include "platform/TempFolder.h"
#include "run/RunFiles.h"

#include <QFile>

namespace nv {

DebuggerPty* SessionTerminal(RunSubsystem& run, int slot)
{
    const SlotRun* r = run.runs().at(slot);
    DebuggerPty* pty = r ? r->terminal() : nullptr;
    return pty && pty->isOpen() ? pty : nullptr;
}

DebuggerPty* OpenSessionTerminal(RunSubsystem& run, int slot, QString* error)
{
    SlotRun* r = run.runs().at(slot);
    if (!r)
        return nullptr;
    DebuggerPty& pty = r->ensureTerminal();
    if (!pty.open(error))
        return nullptr;
    return &pty;
}

void CloseSessionTerminal(RunSubsystem& run, int slot)
{
    const SlotRun* r = run.runs().at(slot);
    if (DebuggerPty* pty = r ? r->terminal() : nullptr)
        pty->close();
}

bool ParkConsoleOwners()
{
    return true;
}

bool AcquireConsole(RunSubsystem& run, int slot)
{
    SlotRun* r = run.runs().at(slot);
    if (!r)
        return false;
    if (!SessionTerminal(run, slot)) {
        ShowErrorCode(1012);
        return false;
    }
    r->ConsoleOwner = true;
    return true;
}

bool TypeToConsole(RunSubsystem& run, int slot, const QString& text)
{
    DebuggerPty* pty = SessionTerminal(run, slot);
    return pty && pty->type(text);
}

bool AppendPagerLine(RunSubsystem& run, int slot, const QString& text)
{
    if (!run.runs().at(slot))
        return false;
    // A line of its own, also after a prompt the debugger left without a line end.
    const RunFileSet files = run.filesOf(slot);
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

bool TypeAppendedCommand(RunSubsystem& run, int slot, const QString& command, const QString& note)
{
    if (!SessionTerminal(run, slot))
        return false;
    AppendPagerLine(run, slot, QStringLiteral("  DB> ") + command + note);
    return TypeToConsole(run, slot, QLatin1Char('|') + command + QLatin1Char('\n'));
}

} // namespace nv
