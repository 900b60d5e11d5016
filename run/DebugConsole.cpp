#include "run/DebugConsole.h"
#include "run/RunTable.h"

#include "platform/ErrorBox.h"
#include "platform/OwnFiles.h"
#include "process/DebuggerPty.h"
#include "platform/TempFolder.h"
#include "run/DebuggerQueue.h"
#include "run/RunFiles.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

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

namespace {

// A command with "|" has the debugger open the pager file, following whatever stands under its name:
// only while that is the plain file the session made.
bool mayType(const SlotRun& entry, bool toPager)
{
    return !toPager || isOwnPlainFile(entry.files().pager);
}

} // namespace

bool TypeToConsole(const SlotRun& entry, const QString& text)
{
    DebuggerPty* pty = SessionTerminal(entry);
    if (!pty || !mayType(entry, text.startsWith(QLatin1Char('|'))))
        return false;
    entry.debuggerQueue().aboutToType();
    return pty->type(text);
}

bool TypeBytesToConsole(const SlotRun& entry, const QByteArray& bytes)
{
    DebuggerPty* pty = SessionTerminal(entry);
    if (!pty || !mayType(entry, bytes.startsWith('|')))
        return false;
    entry.debuggerQueue().aboutToType();
    return pty->typeBytes(bytes);
}

bool AppendPagerLine(const SlotRun& entry, const QString& text)
{
    return AppendPagerBytes(entry, text.toUtf8());
}

bool AppendPagerBytes(const SlotRun& entry, const QByteArray& text)
{
    // A line of its own, also after a prompt the debugger left without a line end. A prompt the
    // debugger wrote is seen first: what the IDE adds comes after it.
    entry.debuggerQueue().lookNow();
    const RunFileSet files = entry.files();
    QByteArray line;
    if (const int fd = openOwnFile(files.pager, O_RDONLY); fd >= 0) {
        char last = '\n';
        if (::lseek(fd, -1, SEEK_END) >= 0 && ::read(fd, &last, 1) == 1 && last != '\n')
            line += '\n';
        ::close(fd);
    }
    line += text;
    line += '\n';
    return appendTempFile(files.pagerName, line);
}

bool TypeAppendedCommand(const SlotRun& entry, const QString& command, const QString& note)
{
    return TypeAppendedBytes(entry, DebuggerPty::terminalBytes(command), note);
}

bool TypeAppendedBytes(const SlotRun& entry, const QByteArray& command, const QString& note)
{
    if (!SessionTerminal(entry))
        return false;
    AppendPagerBytes(entry, "  DB> " + command + note.toUtf8());
    return TypeBytesToConsole(entry, '|' + command + '\n');
}

} // namespace nv
