#pragma once
// The run subsystem of the program's main window: what the tests hand the run engine's commands, the
// run monitor and the debugger's hooks.
#include "app/MainWindow.h"
#include "app/ProgramSubsystems.h"
#include "run/RunSubsystem.h"

namespace nv::test {

inline RunSubsystem& liveRun()
{
    return *ProgramSubsystems::of(MF_Start)->run;
}

} // namespace nv::test
