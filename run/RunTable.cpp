/*
 * Holds the fixed array of per-slot run entries and the objects each one owns: process, terminal,
 * debugger queue and latest run. release() clears the session state and disposes of the process in
 * one of three ways, depending on whether it is dead, ending or still running. Lookup by slot
 * object is fatal when out of range, while lookup by bare number returns null.
 */
#include "run/RunTable.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <utility>

#include "app/ScriptSlot.h"
#include "process/ChildProcess.h"
#include "process/DebuggerPty.h"
#include "run/DebuggerQueue.h"
#include "run/ScriptRun.h"

namespace nv {

SlotRun::SlotRun(int index)
    : index_(index), queue_(std::make_unique<DebuggerQueue>(*this))
{
}

SlotRun::~SlotRun() = default;

DebuggerPty& SlotRun::ensureTerminal()
{
    // The terminal is made once and reused until resetProcessSide drops it.
    if (!terminal_)
        terminal_ = std::make_unique<DebuggerPty>();
    return *terminal_;
}

ScriptRun& SlotRun::beginRun()
{
    latest_ = std::make_unique<ScriptRun>(index_);
    return *latest_;
}

RunFileSet SlotRun::files() const
{
    // Before the first start, the set is built from the slot number alone.
    return latest_ ? latest_->files() : RunFileSet(index_);
}

void SlotRun::forgetLatest()
{
    latest_.reset();
}

void SlotRun::resetProcessSide()
{
    queue_->clear();
    process_.reset();
    terminal_.reset();
    RunHandlesOpen = false;
    SlotRunState = RunState::Idle;
    PolledExitCode = 0;
    CheckedExitCode = 0;
    ConsoleOwner = false;
}

void SlotRun::release()
{
    RunScriptName.clear();
    RunScriptFile.clear();
    OutputPolled = false;
    PollGuard = false;
    forgetRunFiles();
    PendingDebuggerCommandSet = false;
    PendingDebuggerCommand.clear();
    LastDebugLine = 0;
    DebugCopyLines.clear();
    SessionBreakLines.clear();
    SessionUnplacedMarks = 0;
    SessionPlainSets.clear();
    SessionRefusedLines.clear();
    PagerErrorsFrom = -1;
    PagerErrorsShown = false;
    PagerCommands = 0;
    LastDebugCommand = 0;
    // An ending process is moved out of process_ and parented to the application so it can finish
    // being reaped; process_ is then null, so the reset below also runs.
    if (process_ && process_->isAlive() && process_->isEnding()) {
        // Its ending goes on by itself: the slot lets go of it, and it is deleted once reaped (or with
        // the application, should it never be).
        ChildProcess* ending = process_.release();
        ending->setParent(QCoreApplication::instance());
        QObject::connect(ending, &ChildProcess::ended, ending, &QObject::deleteLater);
    }
    // Only a live process that is not ending keeps the process side untouched, so the monitor can
    // still see it end.
    if (!process_ || !process_->isAlive())
        resetProcessSide();
}

// Each entry k is built in place with index k, which is needed because SlotRun can be neither
// copied nor moved. Its queue's back-reference therefore stays valid.
RunTable::RunTable()
    : entries_(numbered(std::make_index_sequence<SlotCount>()))
{
}

RunTable::~RunTable() = default;

SlotRun* RunTable::at(int slot)
{
    // For example, -1 or SlotCount yields null.
    return slot >= 0 && slot < SlotCount ? &entries_[std::size_t(slot)] : nullptr;
}

const SlotRun* RunTable::at(int slot) const
{
    return slot >= 0 && slot < SlotCount ? &entries_[std::size_t(slot)] : nullptr;
}

SlotRun& RunTable::of(const ScriptSlot& slot)
{
    // Both overloads share the const body; the cast is applied to an entry of a non-const table.
    return const_cast<SlotRun&>(std::as_const(*this).of(slot));
}

const SlotRun& RunTable::of(const ScriptSlot& slot) const
{
    // The slot table numbers its slots 0 .. SlotCount - 1, as this table does.
    const SlotRun* entry = at(slot.index());
    if (!entry)
        qFatal("RunTable: slot %d is none of the slot table's", slot.index());
    return *entry;
}

} // namespace nv
