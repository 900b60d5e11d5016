#pragma once
// The main window as its subsystems see it, cut by purpose: each piece of code takes the part it
// needs. Every part answers questions and takes orders; none hands out a reference through which a
// field of the main window could be changed (what was a field is read by a getter or a read-only view
// and changed by a setter). The main window's own class keeps its writable views for the application
// layer and the tests. The main window
// implements them all as nv::Workbench (app/Workbench.h).
//   MainWindowHost      the window itself: the parent of dialogs, its layout figures, the side panel
//                       beside it, its shutdown
//   SettingsAndFolders  the settings in memory, the program's folders, the Reopen list, the export folders
//   ScriptSlotTable     the ten script slots: the open scripts, the visit list, the Run list positions
//   CommandEnabling     the command table and the enabling that follows the active script
//   EditorTypingState   what the editors and the editing commands share while text is typed
//   ServiceProcesses    the process table and the started flags of the MySQL server and the POD renderer
// A subsystem is built with the parts it uses, never the whole; the composition root
// (app/ProgramAssembly.cpp) fills them in from its main window. The subsystems that work on the script
// windows (the script windows themselves, the run engine, the editing commands) all use the same five:
// ScriptWorkParts below.
#include "app/ProcessTable.h"
#include "app/ScriptSlot.h"
#include "app/SlotWindowAccess.h"
#include "settings/IdeSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class QMainWindow;

namespace nv {

class ChildProcess;
class CommandTable;
class SidePanelView;
class SlotEvents;

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    virtual QMainWindow* mainWindow() = 0;       // the window itself (dialogs' parent, geometry)
    // Layout figures, set when the main window is first shown.
    virtual int captionMetric() const = 0;
    virtual int menuBarHeight() const = 0;
    virtual int mainWindowHeight() const = 0;
    virtual int scriptTopBase() const = 0;
    // The side panel beside it, null when there is none.
    virtual SidePanelView* sidePanel() const = 0;
    // The close question's answer.
    virtual bool mayClose() const = 0;
    virtual void setMayClose(bool may) = 0;
    virtual void FormClose() = 0;                // the shutdown
};

class SettingsAndFolders {
public:
    virtual ~SettingsAndFolders() = default;
    virtual const IdeSettings& settings() const = 0;        // the settings in memory
    // The settings the commands above the application layer change (in memory; each command stores
    // what it stores itself).
    virtual void setInterpreter(const QString& exe) = 0;                      // Exe
    virtual void setWarnings(bool on) = 0;                                    // Warn: perl's -w
    virtual void setUserEnvVars(const std::array<UserEnvVar, IdeSettings::UserEnvVarCount>& rows) = 0;
    virtual void setMySqlCommands(const QString& start, const QString& stop) = 0;
    // Set by the creation handler.
    virtual const QString& executableFolder() const = 0;    // without a trailing '/'
    virtual const QString& tempFolderNoSlash() const = 0;
    virtual int osCode() const = 0;
    // Entry k of the execution directories: 0 .. 9 the slot's script folder, 10 the current one.
    virtual QString ExecutionDirectory(int k) const = 0;
    virtual void setExecutionDirectory(int k, const QString& folder) = 0;
    virtual QStringList reopenList() const = 0;             // File1 .. File15 ("-" for an empty entry)
    virtual void setReopenList(const QStringList& list) = 0;
    virtual QString exportFolderHtml() const = 0;           // the HTML export dialog's initial folder
    virtual void setExportFolderHtml(const QString& folder) = 0;
    virtual QString exportFolderRtf() const = 0;            // the RTF export dialog's initial folder
    virtual void setExportFolderRtf(const QString& folder) = 0;
};

class ScriptSlotTable {
public:
    static constexpr int SlotCount = 10;

    virtual ~ScriptSlotTable() = default;
    virtual const std::array<ScriptSlot, SlotCount>& scriptSlots() const = 0;
    // A slot's number is 0 .. SlotCount - 1; -1 (an ActiveSlot() with no script) or any other is none.
    static constexpr bool isSlotNumber(int slot) { return slot >= 0 && slot < SlotCount; }
    // The slot numbered `slot`, nullptr for a number that names none: the lookup that checks a slot
    // number from outside (an active slot that may be -1, a number a caller was handed), and the one
    // way to a slot that may be changed.
    ScriptSlot* slotAt(int slot);
    const ScriptSlot* slotAt(int slot) const;
    // The slot numbered `slot` when it holds an open script, else nullptr.
    ScriptSlot* openSlotAt(int slot);
    const ScriptSlot* openSlotAt(int slot) const;
    virtual void RegisterScriptWindow(int slot, const QString& path) = 0;
    virtual void UnregisterScriptWindow(int slot) = 0;
    virtual void RenameScriptEntries(int slot, const QString& newPath) = 0;
    virtual int RunListPositionOf(const QString& path) const = 0;   // RunList::NotListed when none
    virtual void FocusSlotByPosition(int position) = 0;
    virtual void ActivateRunListPosition(int position) = 0;
    virtual void RestoreSlotWindow(int slot) = 0;
    virtual QString PathOfSlot(int slot) const = 0;
    static QString FileNameOfPath(const QString& path);
    virtual void MoveToVisitHead(int slot) = 0;
    virtual void RemoveFromVisitList(int slot) = 0;
    virtual void ActivatePreviousWindow() = 0;
    // The script window's life, announced by the slot table's events (app/SlotEvents.h).
    virtual SlotEvents& slotEvents() = 0;
    virtual void AfterWindowCreated(int slot) = 0;      // listed: slotOpened
    virtual void AfterWindowActivated(int slot) = 0;    // came to the front, its page focused: slotActivated
    virtual void BeforeWindowCloses(int slot) = 0;      // the close allowed, the run stopped: slotClosing
    virtual void ReleaseSlot(int slot) = 0;             // the slot reset: slotClosed
    virtual int ActiveSlot() const = 0;                 // the active script's slot, -1 when none
    // The active script's slot, nullptr when none.
    ScriptSlot* activeSlot() { return slotAt(ActiveSlot()); }
    const ScriptSlot* activeSlot() const { return slotAt(ActiveSlot()); }
    virtual void ActivateSlot(int slot) = 0;
    // How this main window reaches its slots' windows (app/SlotWindowAccess.h), for the application
    // layer itself: its script windows' subsystem sets the hooks (and empties them as it goes), a test
    // may set plain widgets. Code above app/ asks the slot (ScriptSlot::window) instead.
    virtual const SlotWindows& slotWindows() const = 0;
    virtual void setSlotWindowAccess(SlotWindowAccess access) = 0;
};

class CommandEnabling {
public:
    virtual ~CommandEnabling() = default;
    virtual CommandTable* commands() = 0;               // menus, tool bar, keyboard-only actions
    virtual void RefreshScriptState(int page, int slot) = 0;
    virtual void EnableSaveCommands() = 0;
    virtual void UpdateSaveCommands(bool modified) = 0;
    virtual void UpdateUndoRedo(int slot) = 0;
    virtual void UpdateSelectionCommands(int slot) = 0;
    virtual void DisableSelectionCommands() = 0;
    virtual void EnableBookmarkCommands(int slot) = 0;
    virtual bool UpdateBookmarkItem(int index, int slot) = 0;
    virtual void EnableEditorCommands() = 0;
    virtual void DisableEditorCommands() = 0;
    virtual void DisablePasteAtCursor() = 0;
    virtual void EnableScriptMenus() = 0;
    virtual void DisableScriptMenus() = 0;
    virtual void EnableLastVisited() = 0;
    virtual void DisableLastVisited() = 0;
    // The script editor took the keyboard focus: the breakpoint, undo/redo, selection, bookmark and
    // editor commands follow it.
    virtual void EditorFocusEntered(int slot) = 0;
};

class EditorTypingState {
public:
    virtual ~EditorTypingState() = default;
    // An edit made by the program: no change handling.
    virtual bool suppressChange() const = 0;
    virtual void setSuppressChange(bool suppress) = 0;
    // Edit > Blank Line Indent is on.
    virtual bool blankLineIndent() const = 0;
    virtual void setBlankLineIndent(bool on) = 0;
    // Enter on a blank line: the new line is indented to this column.
    virtual bool blankLineIndentPending() const = 0;
    virtual void setBlankLineIndentPending(bool pending) = 0;
    virtual int blankLineIndentColumn() const = 0;
    virtual void setBlankLineIndentColumn(int column) = 0;
};

class ServiceProcesses {
public:
    // 0 .. 9 the Perl interpreter of each slot (the run engine's, run/RunTable.h), 10 the MySQL server,
    // 11 its stop command, 12 the POD renderer.
    static constexpr int ProcessEntryCount = 13;

    virtual ~ServiceProcesses() = default;
    // The helper process of entry `entry` (10 .. ProcessEntryCount - 1); nullptr when it has none.
    virtual ChildProcess* helperProcess(int entry) const = 0;
    // Puts `process` into the entry and hands back the one it held, for the caller to let go of.
    virtual std::unique_ptr<ChildProcess> replaceHelperProcess(int entry, std::unique_ptr<ChildProcess> process) = 0;
    virtual bool mySqlServerStarted() const = 0;        // process entry 10
    virtual void setMySqlServerStarted(bool started) = 0;
    virtual bool mySqlStopStarted() const = 0;          // entry 11
    virtual void setMySqlStopStarted(bool started) = 0;
    virtual bool podRendererStarted() const = 0;        // entry 12
    virtual void setPodRendererStarted(bool started) = 0;
};

// The parts of its main window a subsystem that works on the script windows is built with: the window
// that parents its dialogs, the settings and execution directories, the script slots, the enabling of
// the commands that follows a script's page, and what the editors share while text is typed.
struct ScriptWorkParts {
    MainWindowHost& host;
    SettingsAndFolders& config;
    ScriptSlotTable& slotTable;
    CommandEnabling& enabling;
    EditorTypingState& typing;
};

} // namespace nv
