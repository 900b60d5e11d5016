#pragma once
// The run engine's subsystem of one main window. It owns the run monitor (Timer1, Timer2 and the tick's
// round, run/RunMonitor.h) and the debugger driver that Run/Continue and the input line reach
// (run/Debugger.h), and gives every new script window the run engine's page handlers. It receives
// the parts of the main window it uses (run/RunWindowParts.h), its command table, the script windows' subsystem (whose services
// it fills: running a captured form, the input line's send state) and the windows as a start sees them
// (run/RunWindows.h: what a start reads of the script window and the settings, and asks of the window). Its construction binds the Run menu
// and tool bar (Run/Continue and its list, Stop, warnings, Syntax Check, Debug, Step Into, Step Over,
// breakpoints, Environment Variables), the Execution Directory submenu, and sets the run hooks of the
// lower layers (app/RunAccess.h). The composition root (app/ProgramAssembly.cpp) builds one for each
// main window, after the script windows' subsystem, and it goes with that window; it connects
// slotOpened and slotClosing (app/SlotEvents.h) to scriptOpened() and scriptClosing(), and the main
// window's end (app/RunEvents.h) to endAllRuns() and releaseAllRunFiles(), and slotClosed to
// scriptClosed().
//
// The run engine's code (the commands, the start, the debugger driver, the monitor) is handed this
// object and reaches the window's parts, the command table, the monitor and the debugger through it.
#include "run/Debugger.h"
#include "run/RunMonitor.h"
#include "run/RunTable.h"
#include "run/RunWindowParts.h"
#include "run/RunWindows.h"
#include "run/ScriptRun.h"

#include <memory>

class ScriptSlot;

namespace nv {

class CommandTable;
struct RunAccess;
class ScriptWindowSubsystem;

class RunSubsystem {
public:
    RunSubsystem(const RunWindowParts& parts, CommandTable& commands, ScriptWindowSubsystem& scriptWindows,
                 std::unique_ptr<RunWindows> windows);
    ~RunSubsystem();
    RunSubsystem(const RunSubsystem&) = delete;
    RunSubsystem& operator=(const RunSubsystem&) = delete;

    // The main window's parts (app/WorkbenchParts.h).
    MainWindowHost& host() { return parts_.host; }
    SettingsAndFolders& config() { return parts_.config; }
    ScriptSlotTable& slotTable() { return parts_.slotTable; }
    CommandEnabling& enabling() { return parts_.enabling; }
    EditorTypingState& typing() { return parts_.typing; }
    RunWindows& windows() { return *windows_; }
    CommandTable& commands() { return commands_; }
    RunMonitor& monitor() { return *monitor_; }
    // The debugger driver; null when none is registered.
    Debugger* debugger() { return debugger_.get(); }
    // Registers `debugger` (the driver registers itself as the subsystem is built; a test may put its
    // own in its place) and hands back the one it replaces.
    std::unique_ptr<Debugger> replaceDebugger(std::unique_ptr<Debugger> debugger);
    // The run side of every slot (run/RunTable.h): its run state, process, terminal and latest run.
    RunTable& runs() { return runs_; }
    const RunTable& runs() const { return runs_; }

    // The first step of a start of the slot's interpreter: its run replaces the slot's last one and is
    // handed on down to the process.
    ScriptRun& beginRun(const ScriptSlot& slot);

    // The slot's script window was made: it gets the run engine's page handlers, and the run monitor
    // looks at the Stop items (its timer runs while some run is live).
    void scriptOpened(ScriptSlot& slot);
    // The slot's script window is about to close: the run monitor no longer follows the slot, and what
    // its runs wrote in the temporary folder goes.
    void scriptClosing(ScriptSlot& slot);
    // The slot's window has closed: the slot's run entry is released (run/RunTable.h).
    void scriptClosed(ScriptSlot& slot);
    // The program ends (nv::RunEvents): every script still running is ended with its process group
    // (bounded; error 1048 when one does not end) and the handles its last start left open go; every run
    // file goes.
    void endAllRuns();
    void releaseAllRunFiles();

private:
    void bindCommands();

    const RunWindowParts parts_;
    CommandTable& commands_;
    RunAccess& access_;   // the main window's run hooks (its script windows' subsystem's), set and emptied here
    RunTable runs_;
    std::unique_ptr<RunWindows> windows_;
    std::unique_ptr<RunMonitor> monitor_;
    std::unique_ptr<Debugger> debugger_;
};

} // namespace nv
