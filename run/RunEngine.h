#pragma once
// The run engine's parts that the run subsystem (run/RunSubsystem.h) puts into each main window: the
// handlers of a script window's Std. Output and Std. Input pages, input line, error grid and gutter, and
// the run hooks of the lower layers.
class TMF_Cod;

namespace nv {

class RunSubsystem;

struct RunAccess;
struct ScriptWindowServices;

// Binds the run engine's handlers of a script window (done for every window when it is first polished;
// later calls do nothing) and switches Timer1 on.
void AttachRunPages(RunSubsystem& run, TMF_Cod* window);
// Sets the run hooks of the lower layers (`access`, the main window's table, app/RunAccess.h) and the
// script windows' run services to reach `run`; uninstallRunAccess clears the hooks while they still reach
// it (its window goes).
void installRunAccess(RunSubsystem& run, ScriptWindowServices& services, RunAccess& access);
void uninstallRunAccess(RunSubsystem& run, RunAccess& access);

} // namespace nv
