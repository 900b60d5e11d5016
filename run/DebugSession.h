#pragma once
// Debug sessions of the script slots: the launcher shared by Debug, Step Into, Step Over and Run/Continue,
// the three commands, and Run/Continue's two debugger cases (continue a running session; start a session
// that runs to the script's first breakpoint).
//
// A session runs the script's temporary copy under "perl -d" (or "-wd") with a pseudo-terminal of its own,
// which the debugger opens by name (TTY= in the session's PERLDB_OPTS); standard input stays the slot's
// pipe and standard error the error file. Commands that begin with "|" make the debugger write their output to the
// slot's pager file, which PERLDB_OPTS names (opened for appending) and the run monitor shows. The IDE
// empties that file before each such command and writes the command into it ("  DB> " + command), so
// the pane shows the command and its reply.
//
// Every start types the editor's breakpoints first (Breakpoints.h), each with its reply to the pager.
// Debug then types "|." so the first stop shows in the pager and as the current line before any step.
// Run/Continue's session waits for the debugger's first prompt, which names the first stop: a breakpoint
// there keeps the session standing at it (shown and marked); otherwise it continues. A session whose
// script stopped at no statement (it did not compile) brings the Std. Error tab to the front.
#include <QString>

namespace nv {

class RunSubsystem;
class ScriptRun;
class SlotRun;
class CommandTable;
struct RunFileSet;
}
class ScriptSlot;
class TMF_Cod;

namespace nv {

// What StartDebugSession returns.
enum DebugStartResult {
    DebugStarted = 0,          // the interpreter runs
    DebugNoTerminal = 1,       // the session's terminal (in place of the input pipe) could not be made
    DebugNotStarted = 2,       // the interpreter could not be started
    DebugFilesNotWritten = 3,  // the run files could not be written (already reported with its reason)
    DebugQueryTooLong = 4,     // the GET query cannot be passed in the environment (already reported)
    DebugDeclined = 5,         // the user declined the start (the script's encoding cannot hold its text)
};

// "pager=>>" + the run's pager file path: the value of PERLDB_OPTS for the run's session. A path with
// blanks, quotes or backslashes is given quoted (pager=">>...") so the debugger reads it whole.
QString PagerOption(const RunFileSet& files);
// Sets PERLDB_OPTS (the environment of every later child) for the run's pager file, which the start of
// the debug session writes with its other run files (a pager that cannot be made stops the start).
void PreparePager(const RunFileSet& files);
// Prepares the run's files and its slot's window and starts the interpreter with the debugger switch.
int StartDebugSession(RunSubsystem& run, ScriptSlot& slot, ScriptRun& session);

// Debug (TBXItem13Click), Step Into (TBXItem14Click) and Step Over (TBXItem15Click).
void DebugClick(RunSubsystem& run);
void StepIntoClick(RunSubsystem& run);
void StepOverClick(RunSubsystem& run);
// Run/Continue in a running session: the continue command (error 1093 when the session's terminal is gone).
void DebugContinue(RunSubsystem& run, ScriptSlot& slot);
// Run/Continue on an idle script with breakpoints: a session that sets them and runs to the first.
void BreakpointRun(RunSubsystem& run, ScriptSlot& slot);
// The input line in debugger mode: the text typed into the slot's running session. True when it was
// typed; false when the session's terminal could not be taken (error shown by AcquireConsole).
bool SendToDebugger(RunSubsystem& run, ScriptSlot& slot, const QString& text);

// At the end of a session: when the debugger never prompted (the interpreter could not be run, or
// stopped before the debugger did) and the error file holds text, the Std. Error tab comes to the front.
void ShowErrorsOfSilentSession(RunSubsystem& run, const ScriptSlot& slot);
// Once the pager (its `pagerLines`) says that the script ended, what the script wrote to standard error
// while the last command ran (a die message) is put into the pager before that word, as the debugger's
// terminal would show it; once per command.
void ShowErrorsBeforeEnd(SlotRun& entry, const QStringList& pagerLines);
// After an edit of the slot's script during its session: the debugger's breakpoints follow the marks
// (Breakpoints.h: SyncSessionBreakpoints) and the current-line mark goes back on its line.
void FollowEditInSession(RunSubsystem& run, const ScriptSlot& slot);

// Binds the debugger's commands into the main window's table and registers the driver with the run
// subsystem (run/Debugger.h: its part of Run/Continue and the input line), as the subsystem is built.
void InstallDebugger(RunSubsystem& run);
// A script window's gutter clicks (break points); later calls for the same window do nothing.
void AttachDebugger(RunSubsystem& run, TMF_Cod* window);

} // namespace nv
