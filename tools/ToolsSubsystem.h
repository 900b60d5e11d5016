#pragma once
// The tools of one main window: the Perl menu's code tools (Require Module, New Procedure, Perl Printer,
// the SSI directives), the POD viewer and the Database menu (the MySQL server, its properties, the
// sample scripts). It owns what those commands keep from one use to the next: the POD viewer window
// (made when first needed, with its placement) and the sample scripts' counters. It receives the parts of
// the main window it serves (ToolsParts below), its command table and its script windows' subsystem,
// and binds its commands into the table as it is made.
//
// The composition root (app/ProgramAssembly.cpp) builds one for each main window, after the side
// panel's, and it goes with that main window (its viewer with it).
#include "tools/SampleScripts.h"

#include <memory>

class TMF_POD;

namespace nv {

class CommandTable;
class ScriptWindowSubsystem;
class MainWindowHost;
class ScriptSlotTable;
class ServiceProcesses;
class SettingsAndFolders;

// The parts of its main window (app/WorkbenchParts.h) the tools' subsystem is built with: the window
// that parents the tools' windows and dialogs, the settings and folders, the script slots, and the
// process table of the MySQL server and the POD renderer.
struct ToolsParts {
    MainWindowHost& host;
    SettingsAndFolders& config;
    ScriptSlotTable& slotTable;
    ServiceProcesses& services;
};

class ToolsSubsystem {
public:
    ToolsSubsystem(const ToolsParts& parts, CommandTable& commands, ScriptWindowSubsystem& scriptWindows);
    ~ToolsSubsystem();
    ToolsSubsystem(const ToolsSubsystem&) = delete;
    ToolsSubsystem& operator=(const ToolsSubsystem&) = delete;

    // The parts of the main window it serves (app/WorkbenchParts.h), for its commands: each takes the
    // part it needs.
    MainWindowHost& windowHost() { return parts_.host; }
    SettingsAndFolders& settingsAndFolders() { return parts_.config; }
    ScriptSlotTable& slotTable() { return parts_.slotTable; }
    ServiceProcesses& serviceProcesses() { return parts_.services; }
    // The POD viewer window, made when first needed.
    TMF_POD* podViewer();
    // The viewer when it was made, else nullptr.
    TMF_POD* existingPodViewer() const { return podViewer_.get(); }

private:
    void bindCommands(CommandTable& commands);

    const ToolsParts parts_;
    ScriptWindowSubsystem& scriptWindows_;
    std::unique_ptr<TMF_POD> podViewer_;
    SampleCounters samples_;
};

} // namespace nv
