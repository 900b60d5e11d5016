#pragma once
// One start of a slot's interpreter: a plain run (Run/Continue), a syntax check or a debug session. The
// first step of every start (StartPlainRun, StartSyntaxCheck, the debug session's opening) makes one
// (RunSubsystem::beginRun) and hands it on down to the process: it holds the slot, the run's files in the
// temporary folder (named once, when it is made), the request the start was made with and, once started,
// its process. The run subsystem keeps the slot's latest run in its run table (run/RunTable.h,
// SlotRun::latest() and files()), which the run monitor, the debugger driver and the output page read
// their files from.
//
// The process is owned by the slot's entry in the run table, which the run subsystem releases as the
// window closes and ends as the program ends; the run refers to it while it exists.
#include "process/ChildProcess.h"
#include "run/ScriptProcess.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace nv {

class ScriptRun {
public:
    explicit ScriptRun(int slot);
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    int slot() const { return slot_; }
    const RunFileSet& files() const { return files_; }
    const ScriptStart& request() const { return request_; }
    // The process this run started; null before the start, after a start that wrote no run files, and
    // once the slot's handles were closed (the process is gone).
    ChildProcess* process() const { return process_.data(); }

    // Keeps the request, writes the run files, sets the request variables and starts the interpreter
    // into `entry` (the slot's run-table process handle): a process still held there is ended and replaced;
    // after the run files are written `entry` holds the new process, also when it could not be started
    // (then not alive).
    StartOutcome start(const ScriptStart& request, std::unique_ptr<ChildProcess>& entry);

private:
    int slot_;
    RunFileSet files_;
    ScriptStart request_;
    QPointer<ChildProcess> process_;
};

} // namespace nv
