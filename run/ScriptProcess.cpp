/*
 * Wraps one slot's ChildProcess. start closes the previous handles, marks them open, and lets a
 * ScriptRun local to the call fill child_. Polling, input and termination act on child_ and fall
 * back to neutral results when there is none.
 */
#include "run/ScriptProcess.h"

#include "process/ChildProcess.h"
#include "platform/EnvModel.h"
#include "run/RequestVariables.h"
#include "run/ScriptRun.h"

namespace nv {


int pollExitCode(ChildProcess* process)
{
    // The order matters: a never-started process gives 0, a live one 259, and otherwise its exit
    // code (137 for a process killed by signal 9).
    if (!process || !process->isStarted())
        return 0;
    if (process->isAlive())
        return ScriptProcess::StillActive;
    return process->exitCode();
}

ScriptProcess::ScriptProcess(int slot, QObject* parent)
    : QObject(parent)
    , slot_(slot)
{
}

ScriptProcess::~ScriptProcess()
{
    closeRunHandles();
}

StartOutcome ScriptProcess::start(const ScriptStart& request)
{
    closeRunHandles();
    // The flag is set before the start, so a failed start still reports open handles.
    handlesOpen_ = true;
    ScriptRun run(slot_);
    return run.start(request, child_);
}

bool ScriptProcess::isAlive()
{
    return child_ && child_->isAlive();
}

int ScriptProcess::pollExitCode()
{
    return nv::pollExitCode(child_.get());
}

pid_t ScriptProcess::pid() const
{
    return child_ ? child_->pid() : 0;
}

bool ScriptProcess::writeInput(const QByteArray& data)
{
    if (!child_ || !child_->isAlive())
        return false;
    return child_->write(data);
}

qint64 ScriptProcess::pendingInput() const
{
    return child_ ? child_->pendingInput() : 0;
}

bool ScriptProcess::terminate()
{
    if (!child_ || !child_->isAlive())
        return true;
    child_->terminate();
    // Returns false only when the process is still alive after the bounded wait.
    return !child_->isAlive();
}

void ScriptProcess::closeRunHandles()
{
    child_.reset();   // closes the input pipe; a process that still runs is ended first
    handlesOpen_ = false;
}

} // namespace nv
