/*
 * A slot's number is fixed at construction; release() clears its per-window state, and reset()
 * also clears its Run list position.
 */
#include "app/ScriptSlot.h"

ScriptSlot::ScriptSlot(int index)
    : index_(index)
{
}

ScriptSlot::~ScriptSlot() = default;

void ScriptSlot::forgetWindow(const QWidget* window)
{
    // A window that no longer owns the slot leaves the current pointer in place.
    if (window_ == window)
        window_ = nullptr;
}

void ScriptSlot::release()
{
    window_ = nullptr;
    SlotInUse = false;
    folder.clear();
    StdErrLines.clear();
    EditedSinceDebugStart = false;
    EditedSinceRun = false;
}

void ScriptSlot::reset()
{
    release();
    RunListPosition = RunList::NotListed;
}
