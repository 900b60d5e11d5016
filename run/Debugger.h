#pragma once
// How Run/Continue and the input line reach the debugger driver (run/DebugSession.cpp) without knowing
// it: the driver implements this interface and registers itself with the run subsystem of its main
// window as that subsystem is built (InstallDebugger; RunSubsystem::debugger()), and goes with it. Each
// call takes the slot whose script it concerns. Without a debugger a debug session is only continued by
// the driver's own commands, a script with breakpoints makes a plain run and the input line types
// nothing into a debug session.
class QString;
class ScriptSlot;

namespace nv {

class Debugger {
public:
    virtual ~Debugger() = default;
    // Run/Continue for a slot whose debug session runs: the session's continue command.
    virtual void continueSession(ScriptSlot& slot) = 0;
    // Run/Continue for a script with breakpoints: the debug start.
    virtual void startWithBreakpoints(ScriptSlot& slot) = 0;
    // Run/Continue for a script whose "#!" line asks for perl's debugger ("-d"): a debug session that
    // stands at the first statement, as Debug starts it.
    virtual void startAtFirstStatement(ScriptSlot& slot) = 0;
    // The input line in debugger mode types the text into the slot's debug session; false when the
    // session's terminal could not be taken (the driver has shown why).
    virtual bool sendInput(ScriptSlot& slot, const QString& text) = 0;
};

} // namespace nv
