#pragma once
// What the subsystems above the application layer (scriptwin, run, editing, sidepanel, tools) and the
// benchmarks may use of the program's main window: its settings, its command table, its script slots
// and process table, its folders, the editor's typing state and the widget to parent dialogs on. They
// reach it through this interface only, never through the main window's class (app/MainWindow.h) or
// its global object: the main window implements Workbench, and the composition root
// (app/ProgramAssembly.cpp) hands each subsystem's install function the Workbench it installs into.
//
// workbench() is the one the running program has: null while no main window exists (before the first
// is made, after it is destroyed), which code run from a timer, a signal or a test without a window
// checks as it always did. The operations keep the main window's own names (RestoreSlotWindow, ...);
// what were its fields are reached through the lower-case accessors below.
#include "app/ProcessTable.h"
#include "app/ScriptSlot.h"
#include "settings/IdeSettings.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

namespace nv {

class CommandTable;

class Workbench {
public:
    static constexpr int SlotCount = 10;
    // 0 .. 9 the Perl interpreter of each slot, 10 the MySQL server, 11 its stop command,
    // 12 the POD renderer.
    static constexpr int ProcessEntryCount = 13;

    virtual ~Workbench() = default;

    // ---- Parts.
    virtual QMainWindow* mainWindow() = 0;              // the window itself (dialogs' parent, geometry)
    virtual CommandTable* commands() = 0;               // menus, tool bar, keyboard-only actions
    virtual IdeSettings& settings() = 0;                // the settings in memory
    virtual std::array<ScriptSlot, SlotCount>& scriptSlots() = 0;
    virtual ProcessTable& processes() = 0;              // entries 0 .. ProcessEntryCount - 1
    // Entry k of the execution directories: 0 .. 9 the slot's script folder, 10 the current one.
    virtual QString& ExecutionDirectory(int k) = 0;

    // ---- Folders and system, set by the creation handler.
    virtual const QString& executableFolder() const = 0;    // without a trailing '/'
    virtual const QString& tempFolderNoSlash() const = 0;
    virtual int osCode() const = 0;
    virtual QStringList& reopenList() = 0;                  // File1 .. File15 ("-" for an empty entry)
    virtual QString& exportFolderHtml() = 0;                // the HTML export dialog's initial folder
    virtual QString& exportFolderRtf() = 0;                 // the RTF export dialog's initial folder

    // ---- Layout figures, set when the main window is first shown.
    virtual int captionMetric() const = 0;
    virtual int menuBarHeight() const = 0;
    virtual int mainWindowHeight() const = 0;
    virtual int scriptTopBase() const = 0;

    // ---- State shared by the editors and the commands.
    virtual bool& suppressChange() = 0;          // an edit made by the program: no change handling
    virtual bool& blankLineIndent() = 0;         // Edit > Blank Line Indent is on
    virtual bool& blankLineIndentPending() = 0;  // Enter on a blank line: indent the new line
    virtual int& blankLineIndentColumn() = 0;
    virtual bool& mayClose() = 0;                // the close question's answer
    virtual bool& mySqlServerStarted() = 0;      // process entry 10
    virtual bool& mySqlStopStarted() = 0;        // entry 11
    virtual bool& podRendererStarted() = 0;      // entry 12

    // ---- The script slot table.
    virtual void RegisterScriptWindow(int slot, const QString& path) = 0;
    virtual void UnregisterScriptWindow(int slot) = 0;
    virtual void RenameScriptEntries(int slot, const QString& newPath) = 0;
    virtual int RunListPositionOf(const QString& path) const = 0;   // RunList::NotListed when none
    virtual void FocusSlotByPosition(int position) = 0;
    virtual void ActivateRunListPosition(int position) = 0;
    virtual void RestoreSlotWindow(int slot) = 0;
    virtual QString PathOfSlot(int slot) const = 0;
    static QString FileNameOfPath(const QString& path);
    virtual void MoveToVisitHead(int value) = 0;        // value = slot + 1
    virtual void RemoveFromVisitList(int value) = 0;    // value = slot + 1
    virtual void ActivatePreviousWindow() = 0;
    virtual void EnableLastVisited() = 0;
    virtual void DisableLastVisited() = 0;
    // The script window's life, announced by the slot table's events (app/SlotEvents.h).
    virtual void AfterWindowCreated(int slot) = 0;      // listed: slotOpened
    virtual void AfterWindowActivated(int slot) = 0;    // came to the front, its page focused: slotActivated
    virtual void BeforeWindowCloses(int slot) = 0;      // the close allowed, the run stopped: slotClosing
    virtual void ReleaseSlot(int slot) = 0;             // the slot reset: slotClosed
    virtual int ActiveSlot() const = 0;                 // the active script's slot, -1 when none

    // ---- The active script and command enabling.
    virtual void ActivateSlot(int slot) = 0;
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
    // The script editor took the keyboard focus: the breakpoint, undo/redo, selection, bookmark and
    // editor commands follow it.
    virtual void EditorFocusEntered(int slot) = 0;

    // ---- Shutdown.
    virtual void FormClose() = 0;
};

// The running program's workbench; null while no main window exists.
Workbench* workbench();
// The main window as a widget (the parent of dialogs and of what it keeps); null while none exists.
QWidget* mainWidget();
// Makes the program's main window, with every subsystem installed, and runs its creation handler
// (the program's entry and the benchmarks).
Workbench* createWorkbench();

} // namespace nv
