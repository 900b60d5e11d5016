#pragma once
// How a breakpoint of the script is spelt to perl's debugger. The debugger's "b N" and "B N" act on the
// file it stands in, which may be a module the script called into; every command about a line of the
// script therefore names the script's file, spelt as perl loaded it: by the bytes of the path on its
// command line, or of the name the copy's "#line" directive gives it (a name that is not UTF-8 keeps
// its bytes). "b FILE:LINE" names it where the debugger can read the name so (an absolute path without
// white space); otherwise, and for "B" (the debugger's "B" takes a line of the current file only),
// "f FILE" makes the script the current file, the command follows, and "." takes the debugger back to
// where it stands.
//
// What the debugger holds is asked of perl itself (BreakpointQueryCommand): after a command the user
// typed that may set or clear breakpoints, the red lines become the lines perl stops at in the script.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace nv {

class SlotRun;

// The name perl gives the script of the slot's latest debug start: the script's file that the copy's
// "#line" directive names, else the copy's path as perl was given it; as the program shows it, and by
// the bytes perl knows it by.
QString DebuggerScriptFile(const SlotRun& entry);
QByteArray DebuggerScriptFileBytes(const SlotRun& entry);

// One command as it is typed: `text` without the line end; `toPager` types it with "|" (its reply goes to
// the pager file).
struct DebuggerLineCommand {
    QByteArray text;
    bool toPager = true;
    bool operator==(const DebuggerLineCommand&) const = default;
};

// True when "b FILE:LINE" reaches this name (perl5db reads the name up to the last colon before the digits,
// with no white space, and takes names that begin with "load", "postpone" or "compile" for other commands).
bool NamesFileInBreakCommand(const QByteArray& file);
// The commands that set (`set`) or clear the breakpoints on these 1-based lines of the script `file`,
// whichever file the debugger stands in: "b FILE:N" each where the name allows it; otherwise one
// "f FILE", a "b N" or "B N" per line, and ".".
QList<DebuggerLineCommand> BreakpointLineCommands(const QByteArray& file, const QList<int>& lines, bool set);

// The lines of the script `file` (the name as the pager shows it) at which the debugger refused a
// breakpoint, by its replies in `lines` (a pager's): "Line N of 'FILE' not breakable.", and
// "Line N not breakable." for a line N of `plainSets` (set with "f FILE" and "b N", whose reply names
// no file).
QList<int> RefusedBreakpointLines(const QStringList& lines, const QString& file, const QList<int>& plainSets);

// True when a command typed to the debugger ("|" before it or not; a composed one's lines joined by "\n")
// may set or clear breakpoints: "b", "B", "enable", "disable", and the older command set's "d" and "D".
bool MayChangeBreakpoints(const QString& typed);
// The command (without its line end) that has the debugger write, to its terminal and not to the pager,
// the lines of the script `file` at which it stops: those with a breakpoint whose condition is not
// false, enabled, without the one-time stop of "c N". It reads the debugger's record of the file's
// breakpoints (the hash %{"_<FILE"} that perldebguts describes) and writes one line,
// "nvbreaks-SERIAL: N N ...", which the echo of the typed command never holds.
QByteArray BreakpointQueryCommand(const QByteArray& file, int serial);
// The lines of the answer to the query `serial` in what the terminal showed; false when it has not come.
bool BreakpointQueryAnswer(const QByteArray& shown, int serial, QList<int>* lines);

} // namespace nv
