#include "run/DebugConsole.h"
#include "run/RunTable.h"

#include "platform/ErrorBox.h"
#include "platform/OwnFiles.h"
#include "process/DebuggerPty.h"
#include "platform/TempFolder.h"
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

bool TypeToConsole(const SlotRun& entry, const QString& text)
{
    DebuggerPty* pty = SessionTerminal(entry);
    // A command with "|" has the debugger open the pager file, following whatever stands under its
    // name: only while that is the plain file the session made.
    if (text.startsWith(QLatin1Char('|')) && !isOwnPlainFile(entry.files().pager))
        return false;
    return pty && pty->type(text);
}

bool AppendPagerLine(const SlotRun& entry, const QString& text)
{
    // A line of its own, also after a prompt the debugger left without a line end.
    const RunFileSet files = entry.files();
    QByteArray line;
    if (const int fd = openOwnFile(files.pager, O_RDONLY); fd >= 0) {
        char last = '\n';
        if (::lseek(fd, -1, SEEK_END) >= 0 && ::read(fd, &last, 1) == 1 && last != '\n')
            line += '\n';
        ::close(fd);
    }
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
