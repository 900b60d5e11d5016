#pragma once
// The script windows' subsystem of one main window. It owns what the script windows share within that
// program: the "Untitled" counter of New and its failure flag, the settings appliers every new window
// receives, the services the run engine and the editing commands offer a window
// (scriptwin/ScriptWindowServices.h) and the values of the query editor's drop-down menu. It receives
// the main window as the Workbench and its command table; its construction binds File > New and the
// tool bar's New and sets the slot table's hooks to the script windows (app/SlotWindowAccess.h), which
// its destruction empties. The composition root (app/ProgramAssembly.cpp) builds one for each main
// window, before the run engine's, and it goes with that window.
//
// current() is the one of the live main window (null while none exists), for the code that is reached
// without one in hand: the free functions of scriptwin/NewScriptWindow.h, OpenScriptSlot and the
// window's services.
#include "platform/LiveInstance.h"
#include "scriptwin/ScriptWindowServices.h"

#include <QString>
#include <array>
#include <functional>

namespace nv {

class CommandTable;
class Workbench;

class ScriptWindowSubsystem : public LiveInstance<ScriptWindowSubsystem> {
public:
    static constexpr int DropDownValueCount = 100;

    ScriptWindowSubsystem(Workbench& workbench, CommandTable& commands);
    ~ScriptWindowSubsystem();
    ScriptWindowSubsystem(const ScriptWindowSubsystem&) = delete;
    ScriptWindowSubsystem& operator=(const ScriptWindowSubsystem&) = delete;

    // File > New: caption "Untitled" + the next number, text = the file template.
    void newUntitledScript();
    // Numbers the untitled scripts: 0 at the start, counted up by each New, never reset.
    int& untitledCounter() { return untitledCounter_; }
    // Set when New found all ten slots in use (the message was shown); the caller clears it.
    bool& newWindowFailed() { return newWindowFailed_; }
    // The setup every new window receives from the settings, for its slot; unset, none.
    std::function<void(int slot)>& settingsAppliers() { return settingsAppliers_; }
    ScriptWindowServices& services() { return services_; }
    // The values of the drop-down menu's choices as last loaded by a query editor.
    std::array<QString, DropDownValueCount>& dropDownValues() { return dropDownValues_; }

private:
    Workbench& workbench_;
    int untitledCounter_ = 0;
    bool newWindowFailed_ = false;
    std::function<void(int slot)> settingsAppliers_;
    ScriptWindowServices services_;
    std::array<QString, DropDownValueCount> dropDownValues_;
};

} // namespace nv
