#pragma once
// The terminals of the debug sessions. Every session gets its own pseudo-terminal as the controlling
// terminal of its interpreter, so no debugger ever waits for another one's input: parking is not needed
// and taking the console for a slot only checks that its session's terminal is there. The terminal is the
// slot's own (SlotRun::terminal(), run/RunTable.h): made at the slot's first debug session, gone when its window closes.
//
// A slot's ConsoleOwner flag means here: the slot's debugger reads its terminal (set when the session
// starts or is taken, cleared when the script ends or is stopped). Several sessions may read at once.
// Each function is handed the slot's run entry.
#include <QByteArray>
#include <QString>

namespace nv {

class DebuggerPty;
class SlotRun;

// The slot's session terminal; nullptr when none is open.
DebuggerPty* SessionTerminal(const SlotRun& entry);
// A fresh terminal for the slot's next session (an earlier one is closed, which hangs its session up).
// nullptr with a reason when the system gives no pseudo-terminal.
DebuggerPty* OpenSessionTerminal(SlotRun& entry, QString* error = nullptr);
void CloseSessionTerminal(const SlotRun& entry);

// Parks nothing (each debugger reads its own terminal); true. Kept as the step every debug start makes
// before it starts the interpreter.
bool ParkConsoleOwners();
// Makes the slot's debugger the one that receives the next command: true when its session's terminal is
// open (ConsoleOwner of the slot set); otherwise error 1012 and false.
bool AcquireConsole(SlotRun& entry);
// Types the text into the slot's session terminal, whole, "\r\n" written as "\n". False when the slot has
// no open terminal (nothing is reported). These write at once: a command goes through the slot's
// DebuggerQueue (run/DebuggerQueue.h), which calls them when the debugger stands at its prompt.
bool TypeToConsole(const SlotRun& entry, const QString& text);
// The same for bytes written as they are (a command naming a file by its bytes).
bool TypeBytesToConsole(const SlotRun& entry, const QByteArray& bytes);

// Types "|" + `command` (its reply goes to the pager file) after adding "  DB> " + `command` + `note` as
// a line at the end of the pager file, so the pane keeps what it shows and the reply follows the
// command. False when the slot has no open terminal.
bool TypeAppendedCommand(const SlotRun& entry, const QString& command, const QString& note = QString());
// The same for a command of bytes (a file name perl knows by bytes that are not UTF-8).
bool TypeAppendedBytes(const SlotRun& entry, const QByteArray& command, const QString& note = QString());
// Adds the text (or bytes) as a line of its own at the end of the slot's pager file.
bool AppendPagerLine(const SlotRun& entry, const QString& text);
bool AppendPagerBytes(const SlotRun& entry, const QByteArray& bytes);

} // namespace nv
