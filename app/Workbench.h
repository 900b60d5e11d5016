#pragma once
// What the subsystems above the application layer (scriptwin, run, editing, sidepanel, tools) and the
// benchmarks may use of the program's main window: its settings, its command table, its script slots
// and process table, its folders, the editor's typing state and the widget to parent dialogs on, cut
// into narrow parts by purpose (app/WorkbenchParts.h). They reach it through these interfaces only, never through the main window's class (app/MainWindow.h) or
// its global object: the main window implements Workbench, and the composition root
// (app/ProgramAssembly.cpp) hands each subsystem's install function the Workbench it installs into.
// The operations keep the main window's own names (RestoreSlotWindow, ...);
// what were its fields are read and set through the lower-case accessors of the parts.
#include "app/WorkbenchParts.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>


namespace nv {

// All the parts (app/WorkbenchParts.h) of one main window. Code that needs only some of them takes
// those; the subsystems' constructors receive the whole.
class Workbench : public MainWindowHost,
                  public SettingsAndFolders,
                  public ScriptSlotTable,
                  public CommandEnabling,
                  public EditorTypingState,
                  public ServiceProcesses {
public:
    static constexpr int SlotCount = ScriptSlotTable::SlotCount;
    static constexpr int ProcessEntryCount = ServiceProcesses::ProcessEntryCount;

    ~Workbench() override = default;
};

// Makes the program's main window, with every subsystem installed, and runs its creation handler
// (the program's entry and the benchmarks).
Workbench* createWorkbench();

} // namespace nv
