#pragma once
// The run side of the ten script slots, owned by the run subsystem (RunSubsystem::runs()): one entry per
// slot with what its runs leave behind: the run state, whether the last start's handles are open, the
// slot's Perl process (with its stdin pipe) and debug terminal, the exit codes last seen, which slot's
// debugger receives what is typed, what the run monitor has read of the run files and whether it still
// follows them, the debug session's state (the current line, the copy's lines and breakpoints, a debugger
// command being composed) and the slot's latest run (run/ScriptRun.h). The main window's slot table keeps
// the window side: the window, the Run list position, the folder, the error lines, the edit flags.
//
// `of(slot)` is the run entry of a slot the slot table handed out (app/ScriptSlot.h), whose number is
// one of the table's; `at(number)` is the one lookup of a bare slot number in the run engine (a number
// from outside: a process-table entry, a test's): the slot's entry, or nullptr for a number that names
// no slot (-1 for no active script, a number past the last).
#include "run/RunFiles.h"
#include "run/SlotRunFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

class ScriptSlot;

// What a slot's process is doing. The values are the ones the slot state always had, so a comparison
// with an older number keeps its meaning.
enum class RunState : int {
    Idle = 0,        // no process of the slot is followed
    Running = 1,     // a plain run or a syntax check
    Debugging = 2,   // a debug session
};

namespace nv {

class ChildProcess;
class DebuggerPty;
class DebuggerQueue;
class ScriptRun;

class SlotRun {
public:
    static constexpr uint32_t StillActive = 259;   // exit code sentinel: the process is still running

    explicit SlotRun(int index);
    ~SlotRun();
    SlotRun(const SlotRun&) = delete;
    SlotRun& operator=(const SlotRun&) = delete;

    // The slot's number, 0..9: its run files and its window follow it.
    int index() const { return index_; }

    // ---- the slot's Perl process; nullptr before the first start and after its handles were closed
    ChildProcess* process() const { return process_.get(); }
    // The owning handle, for the code that starts or releases the process in place.
    std::unique_ptr<ChildProcess>& processHandle() { return process_; }

    // ---- the debug session's terminal; nullptr until the slot's first debug session
    DebuggerPty* terminal() const { return terminal_.get(); }
    // The slot's terminal, made (closed) on first use.
    DebuggerPty& ensureTerminal();
    // The commands waiting for the debugger's prompt (run/DebuggerQueue.h).
    DebuggerQueue& debuggerQueue() const { return *queue_; }

    // ---- the slot's latest run: null before its first start and after its window closed
    ScriptRun* latest() const { return latest_.get(); }
    // The files of the slot's latest run; before its first start, the files its next run will have.
    RunFileSet files() const;
    // A new run replaces the latest one (the first step of a start).
    ScriptRun& beginRun();
    void forgetLatest();

    // ---- what the run monitor has read of the slot's run files
    SlotRunFiles& runFiles() { return files_; }
    const SlotRunFiles& runFiles() const { return files_; }
    // Forgets what was read, so the next read starts at the files' beginnings.
    void forgetRunFiles() { files_.forget(); }

    // The slot's window closed: the name of the last start's copy, what was read of the run files and the
    // debug session's state are forgotten; the process side (process, terminal, run state, exit codes,
    // console ownership) goes back to its state at creation, unless the process still runs (a stop that
    // failed): the run monitor then sees it end. A process that is ending is let go and deleted once reaped.
    void release();

    RunState SlotRunState = RunState::Idle;
    bool RunHandlesOpen = false;      // the last start's process and pipe must be closed before the next
    uint32_t PolledExitCode = 0;      // as last seen by the run monitor and input sending
    uint32_t CheckedExitCode = 0;     // read just before a stop or a new start, and at exit
    bool ConsoleOwner = false;        // this slot's debugger receives what is typed
    QString RunScriptName;            // the name perl gives the last start's copy: the script's file, or the copy's
    QString RunScriptFile;            // the saved script file of the last start ("": untitled); its pages' base
    bool OutputPolled = false;        // the run monitor still reloads the output files
    bool PollGuard = false;           // re-entrancy guard of the run monitor
    bool PendingDebuggerCommandSet = false;   // a multi-line debugger command is being composed
    QString PendingDebuggerCommand;
    int LastDebugLine = 0;            // the line last marked as the debugger's current line
    QStringList DebugCopyLines;       // the editor's lines the running debug session's copy was made of
    QList<int> SessionBreakLines;     // the copy's lines (1-based) the running session was told to stop at
    int SessionUnplacedMarks = 0;     // marks on lines the running session's copy does not have, as last told
    QList<int> SessionPlainSets;      // the copy's lines set with "f FILE" and "b N" (their refusal names no file)
    QList<int> SessionRefusedLines;   // the copy's lines the running session refused ("not breakable")
    int BreakQueryAsked = 0;          // the last query of the session's breakpoints typed (its serial)
    int BreakQueryAnswered = 0;       // the last one whose answer was taken (or forgotten: a new session)
    qint64 PagerErrorsFrom = -1;      // the error file's size when the pager was last emptied (-1: unknown)
    bool PagerErrorsShown = false;    // what the script wrote to standard error before its end is in the pager
    int PagerCommands = 0;            // how often the pager was emptied for a command of the session
    int LastDebugCommand = 0;         // PagerCommands when the current line was last marked

private:
    void resetProcessSide();

    const int index_;
    std::unique_ptr<ChildProcess> process_;
    std::unique_ptr<DebuggerPty> terminal_;
    std::unique_ptr<DebuggerQueue> queue_;
    std::unique_ptr<ScriptRun> latest_;
    SlotRunFiles files_;
};

class RunTable {
public:
    RunTable();
    ~RunTable();
    RunTable(const RunTable&) = delete;
    RunTable& operator=(const RunTable&) = delete;

    // The entry of the slot.
    SlotRun& of(const ScriptSlot& slot);
    const SlotRun& of(const ScriptSlot& slot) const;
    // The slot's entry, or nullptr for a number that names no slot.
    SlotRun* at(int slot);
    const SlotRun* at(int slot) const;

    // Every slot's entry, in slot order.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    template <std::size_t... I>
    static std::array<SlotRun, sizeof...(I)> numbered(std::index_sequence<I...>) { return {SlotRun(int(I))...}; }

    std::array<SlotRun, SlotCount> entries_;
};

} // namespace nv
