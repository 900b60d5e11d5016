#pragma once
// How Run/Continue and the input line reach the debugger driver (run/DebugSession.cpp) without knowing
// it. The run subsystem of each main window (run/RunSubsystem.h: debugger()) keeps one set, which the
// driver fills as the subsystem is built (InstallDebugger); it goes with that main window. Each takes the
// slot 0..9. Without them a debug session is only continued by the driver's own commands, a script with
// breakpoints makes a plain run and the input line types nothing into a debug session.
#include <QString>
#include <functional>

namespace nv {

struct DebuggerAccess {
    // Run/Continue for a slot whose debug session runs: the session's continue command.
    std::function<void(int slot)> continueSession;
    // Run/Continue for a script with breakpoints: the debug start.
    std::function<void(int slot)> startWithBreakpoints;
    // The input line in debugger mode types the text into the slot's debug session; false when the
    // session's terminal could not be taken (the driver has shown why).
    std::function<bool(int slot, const QString& text)> sendInput;
};

} // namespace nv
