#pragma once
// The side panel's part of one main window: the side-panel hooks the lower layers call (app/SidePanelView.h),
// the main window's Edit > "A&dd to Code Library..." command, and the observers told of every file the
// panel's directory window and Projects page open (for diagnostics and tests). It receives the main
// window as the Workbench and its command table, and sets the hooks and binds the command as it is made.
//
// The side panel window itself (TMF_Sub, MF_Sub) is not part of it: the program's entry makes it after
// the main window and destroys it after the main window is gone (it stores its open project then), so
// the panel's state is its own and the hooks, which only point at MF_Sub, stay set for that end.
//
// The composition root (app/ProgramAssembly.cpp) builds one for each main window, before the tools',
// and it goes with that main window. current() is the one of the live main window, null while none
// exists: the panel's pages (made by the panel, not handed the subsystem) reach the observers through it.
#include "platform/LiveInstance.h"
#include "sidepanel/OpenByKind.h"

namespace nv {

class CommandTable;
class Workbench;

class SidePanelSubsystem : public LiveInstance<SidePanelSubsystem> {
public:
    SidePanelSubsystem(Workbench& workbench, CommandTable& commands);
    ~SidePanelSubsystem();
    SidePanelSubsystem(const SidePanelSubsystem&) = delete;
    SidePanelSubsystem& operator=(const SidePanelSubsystem&) = delete;

    Workbench& workbench() { return workbench_; }

    // Told of every open call the directory window and the Projects page make; unset in a new program.
    PanelOpenObserver directoryOpenObserver;
    PanelOpenObserver projectsOpenObserver;

private:
    Workbench& workbench_;
};

} // namespace nv
