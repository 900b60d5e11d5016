#pragma once
// The run subsystem of the program's main window: what the tests hand the run engine's commands, the
// run monitor and the debugger.
#include "app/MainWindow.h"
#include "app/ProgramSubsystems.h"
#include "run/RunSubsystem.h"

namespace nv::test {

inline RunSubsystem& liveRun()
{
    return *ProgramSubsystems::of(MF_Start)->run;
}

// Slot `slot` (0..9) of the program's main window's slot table.
inline ScriptSlot& slotOf(int slot)
{
    return *MF_Start->slotAt(slot);
}

// The run side of slot `slot` (0..9) of the program's main window: its run state, process, terminal,
// what the run monitor has read of its run files and the debug session's state.
inline SlotRun& runOf(int slot)
{
    return *liveRun().runs().at(slot);
}

} // namespace nv::test
