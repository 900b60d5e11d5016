#pragma once
// The script windows' subsystem of one main window. It owns what the script windows share within that
// program: the "Untitled" counter of New and its failure flag, the settings appliers every new window
// receives, the services the run engine and the editing commands offer a window
// (scriptwin/ScriptWindowServices.h), the run engine's per-slot services (app/RunAccess.h) and the values of the query editor's drop-down menu. It receives
// the parts of the main window it serves (app/WorkbenchParts.h: ScriptWorkParts) and its command table;
// its construction binds File > New and the
// tool bar's New and sets its main window's hooks to the script windows (app/SlotWindowAccess.h), which
// detachWindows empties. The composition root (app/ProgramAssembly.cpp) builds one for each main
// window, before the run engine's, and it goes with that window.
//
// The windows it makes (openSlot, newScript) know it as their owner and reach the main window through
// it; when it goes first, they are left without one (detachWindows). Other code reaches the subsystem
// through what it was given, or through the main window's ProgramSubsystems (app/ProgramSubsystems.h).
#include "app/RunAccess.h"
#include "app/WorkbenchParts.h"
#include "scriptwin/ScriptWindowServices.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class ScriptSlot;
class TMF_Cod;

namespace nv {

class CommandTable;
struct SlotOpening;

class ScriptWindowSubsystem {
public:
    static constexpr int DropDownValueCount = 100;

    ScriptWindowSubsystem(const ScriptWorkParts& parts, CommandTable& commands);
    ~ScriptWindowSubsystem();
    ScriptWindowSubsystem(const ScriptWindowSubsystem&) = delete;
    ScriptWindowSubsystem& operator=(const ScriptWindowSubsystem&) = delete;

    // The parts of the main window it serves (app/WorkbenchParts.h), for its windows and its code: each
    // takes the part it needs.
    MainWindowHost& windowHost() const { return parts_.host; }
    SettingsAndFolders& settingsAndFolders() const { return parts_.config; }
    ScriptSlotTable& slotTable() const { return parts_.slotTable; }
    CommandEnabling& commandEnabling() const { return parts_.enabling; }
    EditorTypingState& typingState() const { return parts_.typing; }

    // File > New: caption "Untitled" + the next number, text = the file template.
    void newUntitledScript();
    // Creates an untitled script window in the lowest free slot with this caption and text, sets it up,
    // registers it and makes it the active script. With all ten slots in use it shows "At present you
    // can work\r\nwith 10 scripts only.", sets newWindowFailed and creates nothing.
    void newScript(const QString& caption, const QString& text);
    // Opens a script window into `slot` (scriptwin/OpenSlot.h).
    TMF_Cod* openSlot(int slot, const SlotOpening& opening);
    // The window of the slot (0..9); nullptr while the slot has none.
    TMF_Cod* window(int slot) const;
    // The lowest slot without a window in use, -1 when all ten are taken.
    int lowestFreeSlot() const;
    // Sets the starting folders of the slot window's six file dialogs (scriptwin/NewScriptWindow.h).
    void loadDialogFolders(const ScriptSlot& slot, const QString& fallback);

    // Numbers the untitled scripts: 0 at the start, counted up by each New, never reset.
    int untitledCounter() const { return untitledCounter_; }
    // Set when New found all ten slots in use (the message was shown); the caller clears it.
    bool newWindowFailed() const { return newWindowFailed_; }
    void setNewWindowFailed(bool failed) { newWindowFailed_ = failed; }
    // The setup every new window receives from the settings, for its slot; unset, none.
    std::function<void(int slot)>& settingsAppliers() { return settingsAppliers_; }
    ScriptWindowServices& services() { return services_; }
    // The run engine's per-slot services for the script windows and the commands that act on them; the
    // run subsystem of the same main window fills them and empties them as it goes.
    RunAccess& runAccess() { return runAccess_; }
    const RunAccess& runAccess() const { return runAccess_; }
    // The values of the drop-down menu's choices as last loaded by a query editor.
    std::array<QString, DropDownValueCount>& dropDownValues() { return dropDownValues_; }

    // The windows still open lose their owner, and the main window's hooks to them are
    // emptied: the main window is going. Called once, by the composition root, as the main window's
    // destruction starts (while it is still the main window this subsystem was given); the subsystem
    // itself goes later, with the window's children, and then reaches nothing of it.
    void detachWindows();

private:
    TMF_Cod* createWindow(ScriptSlot& slot, bool show);
    void installSlotWindowAccess();

    const ScriptWorkParts parts_;
    int untitledCounter_ = 0;
    bool newWindowFailed_ = false;
    std::function<void(int slot)> settingsAppliers_;
    ScriptWindowServices services_;
    RunAccess runAccess_;
    std::array<QString, DropDownValueCount> dropDownValues_;
    std::vector<QPointer<TMF_Cod>> made_;   // the windows made, until they go
};

} // namespace nv
