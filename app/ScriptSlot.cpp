#include "app/ScriptSlot.h"

#include <QCoreApplication>

#include "app/SlotRunFiles.h"
#include "process/ChildProcess.h"
#include "process/DebuggerPty.h"

ScriptSlot::ScriptSlot(int index)
    : index_(index), files_(std::make_unique<nv::SlotRunFiles>())
{
}

ScriptSlot::~ScriptSlot() = default;

void ScriptSlot::forgetWindow(const QWidget* window)
{
    if (window_ == window)
        window_ = nullptr;
}

void ScriptSlot::forgetRunFiles()
{
    files_->forget();
}

nv::DebuggerPty& ScriptSlot::ensureTerminal()
{
    if (!terminal_)
        terminal_ = std::make_unique<nv::DebuggerPty>();
    return *terminal_;
}

void ScriptSlot::resetProcessSide()
{
    process_.reset();
    terminal_.reset();
    RunHandlesOpen = false;
    SlotRunState = RunState::Idle;
    PolledExitCode = 0;
    CheckedExitCode = 0;
    ConsoleOwner = false;
}

void ScriptSlot::release()
{
    window_ = nullptr;
    SlotInUse = false;
    folder.clear();
    OutputPolled = false;
    PollGuard = false;
    forgetRunFiles();
    StdErrLines.clear();
    PendingDebuggerCommandSet = false;
    PendingDebuggerCommand.clear();
    LastDebugLine = 0;
    DebugCopyLines.clear();
    SessionBreakLines.clear();
    SessionUnplacedMarks = 0;
    RunScriptName.clear();
    EditedSinceDebugStart = false;
    EditedSinceRun = false;
    if (process_ && process_->isAlive() && process_->isEnding()) {
        // Its ending goes on by itself: the slot lets go of it, and it is deleted once reaped (or with
        // the application, should it never be).
        nv::ChildProcess* ending = process_.release();
        ending->setParent(QCoreApplication::instance());
        QObject::connect(ending, &nv::ChildProcess::ended, ending, &QObject::deleteLater);
    }
    if (!process_ || !process_->isAlive())
        resetProcessSide();
}

void ScriptSlot::reset()
{
    release();
    resetProcessSide();
    RunListPosition = RunList::NotListed;
}
