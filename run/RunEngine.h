#pragma once
// Installs the run engine into the main window: its timers (Timer1, Timer2), the handlers of the Run menu
// and tool bar (Run/Continue and its list, Stop, warnings), of the Execution Directory submenu, the
// script windows' hooks (input line, stop on close) and the Std. Output and Std. Input page handlers of
// every script window. Called once from the main window's construction.
namespace nv { class Workbench; }
class TMF_Cod;

namespace nv {

void InstallRunEngine(nv::Workbench* window);
// Binds the run engine's handlers of a script window (done for every window when it is first polished;
// later calls do nothing) and switches Timer1 on.
void AttachRunPages(TMF_Cod* window);
// Sets the run hooks of the lower layers (app/RunAccess.h); InstallRunEngine calls it.
void installRunAccess();

} // namespace nv
