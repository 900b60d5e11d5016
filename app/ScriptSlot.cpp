#include "app/ScriptSlot.h"

#include "app/SlotRunFiles.h"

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
    EditedSinceDebugStart = false;
    EditedSinceRun = false;
}

void ScriptSlot::reset()
{
    release();
    RunListPosition = RunList::NotListed;
}
