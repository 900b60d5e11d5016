#pragma once
// The run engine's subsystem of one main window. It owns the run monitor (Timer1, Timer2 and the tick's
// round, run/RunMonitor.h), the debugger's hooks into Run/Continue and the input line
// (run/DebuggerAccess.h) and the watcher that gives every script window the run engine's page handlers
// before it is first shown. It receives the main window as the Workbench, its command table and the
// script windows' subsystem (whose services it fills: running a captured form, the input line's send
// state). Its construction binds the Run menu and tool bar (Run/Continue and its list, Stop, warnings,
// Syntax Check, Debug, Step Into, Step Over, breakpoints, Environment Variables), the Execution
// Directory submenu, and sets the run hooks of the lower layers (app/RunAccess.h). The composition
// root (app/ProgramAssembly.cpp) builds one for each main window, after the script windows' subsystem,
// and it goes with that window; it connects slotClosing (app/SlotEvents.h) to scriptClosing().
//
// current() is the one of the live main window (null while none exists), for the code that is reached
// without one in hand: the run monitor's and the debugger hooks' free functions, tests and benchmarks.
#include "platform/LiveInstance.h"
#include "run/DebuggerAccess.h"
#include "run/RunMonitor.h"

#include <memory>

class QObject;

namespace nv {

class CommandTable;
class ScriptWindowSubsystem;
class Workbench;

class RunSubsystem : public LiveInstance<RunSubsystem> {
public:
    RunSubsystem(Workbench& workbench, CommandTable& commands, ScriptWindowSubsystem& scriptWindows);
    ~RunSubsystem();
    RunSubsystem(const RunSubsystem&) = delete;
    RunSubsystem& operator=(const RunSubsystem&) = delete;

    RunMonitor& monitor() { return *monitor_; }
    DebuggerAccess& debugger() { return debugger_; }

    // The slot's script window is about to close: what its runs wrote in the temporary folder goes.
    void scriptClosing(int slot);

private:
    std::unique_ptr<RunMonitor> monitor_;
    DebuggerAccess debugger_;
    std::unique_ptr<QObject> windowWatcher_;
};

} // namespace nv
