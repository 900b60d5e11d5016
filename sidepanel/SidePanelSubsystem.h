#pragma once
// The side panel's part of one main window: the side-panel hooks the lower layers call (app/SidePanelView.h),
// the main window's Edit > "A&dd to Code Library..." command, and the observers told of every file the
// panel's directory window and Projects page open (for diagnostics and tests). It receives the main
// window as the Workbench and its command table, and sets the hooks and binds the command as it is made.
//
// The side panel window itself (TMF_Sub, MF_Sub) is not part of it: the program's entry makes it after
// the main window and destroys it after the main window is gone (it stores its open project then). The
// panel serves the main window through this subsystem: the subsystem attaches itself to the panel (the
// panel made through the hooks it sets gets it at once, one that exists already is attached as the
// subsystem is made) and detaches itself as it goes, so the panel's pages reach the main window, its
// commands and the observers only while it lives.
//
// The composition root (app/ProgramAssembly.cpp) builds one for each main window, before the tools',
// and it goes with that main window.
#include "sidepanel/OpenByKind.h"

namespace nv {

class CommandTable;
class Workbench;

class SidePanelSubsystem {
public:
    SidePanelSubsystem(Workbench& workbench, CommandTable& commands);
    ~SidePanelSubsystem();
    SidePanelSubsystem(const SidePanelSubsystem&) = delete;
    SidePanelSubsystem& operator=(const SidePanelSubsystem&) = delete;

    Workbench& host() { return workbench_; }
    CommandTable& commands() { return commands_; }

    // Edit > "A&dd to Code Library...": the active script's selection into the Add to Code Library dialog.
    void addToCodeLibrary();

    // Told of every open call the directory window and the Projects page make; unset in a new program.
    PanelOpenObserver directoryOpenObserver;
    PanelOpenObserver projectsOpenObserver;

private:
    Workbench& workbench_;
    CommandTable& commands_;
};

} // namespace nv
