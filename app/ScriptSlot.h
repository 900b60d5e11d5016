#pragma once
// The shared state the main window keeps for each of the ten script slots. Every member is zero, false
// or empty when the main window is created. The process of slot k is entry k of the main window's
// ChildProcessTable; its stdin pipe belongs to that ChildProcess. A debug session's terminal is made by
// the debugger driver when the session starts (one pseudo-terminal per session), so the slot keeps no
// screen buffer.
#include "app/RunListPosition.h"
#include <QString>
#include <QStringList>
#include <cstdint>

class TMF_Cod;   // the script-window form (one class, parameterised by the slot index)

// What a slot's process is doing. The values are the ones the slot state always had, so a comparison
// with an older number keeps its meaning.
enum class RunState : int {
    Idle = 0,        // no process of the slot is followed
    Running = 1,     // a plain run or a syntax check
    Debugging = 2,   // a debug session
};

struct ScriptSlot {
    static constexpr uint32_t StillActive = 259;   // exit code sentinel: the process is still running

    TMF_Cod* window = nullptr;        // MF_Cod_10 .. MF_Cod_19; frees itself on close
    bool SlotInUse = false;           // the slot holds an open script window
    int RunListPosition = RunList::NotListed;   // else ActivePosition (the active script) .. LastPosition
    RunState SlotRunState = RunState::Idle;
    bool RunHandlesOpen = false;      // the last start's process and pipe must be closed before the next
    uint32_t PolledExitCode = 0;      // as last seen by the run monitor and input sending
    uint32_t CheckedExitCode = 0;     // read just before a stop or a new start, and at exit
    bool OutputPolled = false;        // the run monitor still reloads the output files
    bool PollGuard = false;           // re-entrancy guard of the run monitor
    bool ConsoleOwner = false;        // this slot's debugger receives what is typed
    bool PendingDebuggerCommandSet = false;   // a multi-line debugger command is being composed
    QString PendingDebuggerCommand;
    int LastDebugLine = 0;            // the line last marked as the debugger's current line
    bool EditedSinceDebugStart = false;
    bool EditedSinceRun = false;
    QString folder;                   // entry k of ExecutionDirectories: the script's folder, "" if untitled
    QStringList StdErrLines;          // the slot's standard-error lines
};
