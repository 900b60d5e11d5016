#pragma once
// The side panel's part of one main window: what the main window asks of the side panel (its hooks,
// app/SidePanelView.h), the main window's Edit > "A&dd to Code Library..." command, and the observers
// told of every file the panel's directory window and Projects page open (for diagnostics and tests).
// It receives the parts of the main window it serves (SidePanelParts below) and its command table, and
// binds the command as it is made.
//
// The side panel window itself (TMF_Sub, object name MF_Sub) is not part of it: the program's entry
// makes it after the main window and destroys it after the main window is gone (it stores its open
// project then). The panel serves the main window through this subsystem: the panel attaches itself
// (as it is made for this main window, or later) and leaves as it goes; the subsystem detaches it as it
// goes itself, so the panel's pages reach the main window, its commands and the observers only while
// it lives.
//
// The composition root (app/ProgramAssembly.cpp) builds one for each main window, before the tools',
// gives the main window its hooks, and it goes with that main window.
#include "sidepanel/OpenByKind.h"

#include <functional>

class QWidget;
class TMF_Sub;

namespace nv {

class CommandTable;
class MainWindowHost;
class ScriptSlotTable;
class SettingsAndFolders;
struct SidePanelHooks;

// The parts of its main window (app/WorkbenchParts.h) the side panel's subsystem is built with: the
// window that parents the panel's dialogs, the settings and folders it reads, and the script slots.
struct SidePanelParts {
    MainWindowHost& host;
    const SettingsAndFolders& config;
    ScriptSlotTable& slotTable;
};

class SidePanelSubsystem {
public:
    SidePanelSubsystem(const SidePanelParts& parts, CommandTable& commands);
    ~SidePanelSubsystem();
    SidePanelSubsystem(const SidePanelSubsystem&) = delete;
    SidePanelSubsystem& operator=(const SidePanelSubsystem&) = delete;

    // The parts of the main window it serves (app/WorkbenchParts.h), for the panel and its pages: each
    // takes the part it needs.
    MainWindowHost& windowHost() const { return parts_.host; }
    const SettingsAndFolders& settingsAndFolders() const { return parts_.config; }
    ScriptSlotTable& slotTable() const { return parts_.slotTable; }
    CommandTable& commands() { return commands_; }

    // Edit > "A&dd to Code Library...": the active script's selection into the Add to Code Library dialog.
    void addToCodeLibrary();

    // The side panel serving this main window, nullptr when none.
    TMF_Sub* panel() const { return panel_; }
    // What the main window asks of the side panel: the panel above, and the opening of a project (into
    // the panel; without one only the file checks and their error numbers).
    SidePanelHooks hooks();
    // Called by the panel as it is attached to this subsystem and as it leaves it (TMF_Sub::attach).
    void panelAttached(TMF_Sub& panel);
    void panelLeaving(TMF_Sub& panel);

    // Told of every open call the directory window and the Projects page make; unset in a new program.
    PanelOpenObserver directoryOpenObserver;
    PanelOpenObserver projectsOpenObserver;
    // The POD viewer of this main window when one exists, else nullptr (the tools' window, handed over
    // by the composition root): the directory window's folder picker keeps the user away from it.
    std::function<QWidget*()> podViewer;

private:
    const SidePanelParts parts_;
    CommandTable& commands_;
    TMF_Sub* panel_ = nullptr;
};

} // namespace nv
