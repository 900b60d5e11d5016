#pragma once
// The main window TMF_Start (object MF_Start): it owns, for the whole run, the script slots, the
// process table, the folders, the settings in memory and the hand-off buffer. Its creation
// (FormCreate) prepares the folders, the CGI base variables, the settings and the terminal check.
// Its definitions are split by subject: MainWindowCreate.cpp (construction and FormCreate),
// MainWindowHandoff.cpp (a path handed over by a second instance), SlotTable*.cpp (the script slots'
// lists), CommandEnabling*.cpp (the active script's commands), MainWindowDisplay*.cpp (first showing,
// close question and shutdown), MainWindow.cpp (the rest). The layers above reach it only as the
// nv::Workbench it implements (app/Workbench.h); only app/ names the class or MF_Start.
// Its state is private (the fields keep their original names): the rest of app/, the composition root
// and the tests read it through the Workbench accessors and the few of its own below; the values the
// creation handler or the first showing finds are set from outside only by the test programs' setters.
#include "app/ProcessTable.h"
#include "app/RunEvents.h"
#include "app/ScriptSlot.h"
#include "app/SidePanelView.h"
#include "app/SlotEvents.h"
#include "app/Workbench.h"
#include "settings/IdeSettings.h"
#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace nv { class ChildProcess; class CommandTable; class HandoffQueue; struct MainWindowGeometry; }

class TMF_Start : public QMainWindow, public nv::Workbench {
    Q_OBJECT
public:
    // SlotCount and ProcessEntryCount: see nv::Workbench.

    // How far the creation got.
    enum class Creation { NotRun, Complete, StoppedTerminal /*1004*/ };

    explicit TMF_Start(QWidget* parent = nullptr);
    ~TMF_Start() override;

    // The creation handler: runs once, before the window is first shown.
    void FormCreate();
    // A second instance handed a whole path over: open it as a script or a project.
    void ReceiveHandoff(const QByteArray& path);
    // A path that has just arrived: queued, and handled by ReceiveHandoff once no box is open and no
    // nested event loop runs (one at a time). outerLoopLevel: see nv::HandoffQueue.
    void QueueHandoff(const QByteArray& path, int outerLoopLevel = 1);
    // Brings the program to the front (a minimised main window is restored).
    void BringToFront();
    // Entry k of ExecutionDirectories: 0 .. 9 the slot's script folder, 10 the current execution
    // directory (held in Settings.menu.executionDirectory).
    QString ExecutionDirectory(int k) const override;
    void setExecutionDirectory(int k, const QString& folder) override;

    // ---- The script slot table: the Run/Continue list (TBXItem18 .. TBXItem27), the Window-menu
    // entries (N1001 .. N1091 with their hidden twins TBXItem39 .. TBXItem48) and the visit order.
    // (app/SlotTable.cpp, app/SlotTableVisit.cpp)
    void RegisterScriptWindow(int slot, const QString& path) override;
    void MakeCurrentInRunList(int slot);
    void UnregisterScriptWindow(int slot) override;
    void RenameScriptEntries(int slot, const QString& newPath) override;
    void RemoveWindowMenuEntry(const QString& path);
    // The Run/Continue position (1..10) whose visible item shows the path; RunList::NotListed when none.
    int RunListPositionOf(const QString& path) const override;
    void ActivateByPath(const QString& path);
    void FocusSlotByPosition(int position) override;
    void ActivateRunListPosition(int position) override;
    void RestoreSlotWindow(int slot) override;
    QString PathOfSlot(int slot) const override;
    void MarkActiveWindowItem(int slot);
    void MoveToVisitHead(int slot) override;
    void RemoveFromVisitList(int slot) override;
    void ActivatePreviousWindow() override;
    void EnableLastVisited() override;
    void DisableLastVisited() override;
    // The slot's life as the slot table announces it (nv::SlotEvents): the script window's opening,
    // activation and close call these at the one place each happens.
    nv::SlotEvents& slotEvents() override { return slotEvents_; }
    // What the shutdown tells the run engine (nv::RunEvents): the slots' run handles and run files go.
    nv::RunEvents& runEvents() { return runEvents_; }
    void AfterWindowCreated(int slot) override;      // listed: slotOpened
    void AfterWindowActivated(int slot) override;    // came to the front, its page focused: slotActivated
    void BeforeWindowCloses(int slot) override;      // the close allowed, the run stopped: slotClosing
    void ReleaseSlot(int slot) override;             // the slot reset (ScriptSlot::release): slotClosed
    void WindowEntryClick(int entry);       // N1001Click .. N1091Click (entry 0 .. 9)
    // The slot whose RunListPosition is 1 (the active script), -1 when none.
    int ActiveSlot() const override;
    const nv::SlotWindows& slotWindows() const override { return slotWindows_; }
    void setSlotWindowAccess(nv::SlotWindowAccess access) override { slotWindows_.setHooks(std::move(access)); }

    // ---- The active script and command enabling. (app/CommandEnabling*.cpp)
    void ActivateSlot(int slot) override;
    void RefreshScriptState(int page, int slot) override;
    void EnableSaveCommands() override;
    void UpdateSaveCommands(bool modified) override;
    void UpdateUndoRedo(int slot) override;
    void UpdateSelectionCommands(int slot) override;
    void EnableSelectionCommands(bool on);
    void DisableSelectionCommands() override;
    void EnableBookmarkCommands(int slot) override;
    bool UpdateBookmarkItem(int index, int slot) override;
    void EnableEditorCommands() override;
    void DisableEditorCommands() override;
    void DisablePasteAtCursor() override;
    void EnableScriptMenus() override;
    void DisableScriptMenus() override;
    // The breakpoint items follow the editor's focus: entering enables Toggle Breakpoint when the
    // caret is below the first line on the "Script" page (never with the outside debugger), then
    // the clear item, undo/redo, selection, bookmark and editor commands; leaving disables them.
    void EditorFocusEntered(int slot) override;
    void EditorFocusLeft();

    // ---- Display and shutdown. (app/MainWindowDisplay*.cpp)
    void FormShow();
    bool CloseAllScripts();                 // false when a script window refused to close
    bool FormCloseQuery();                  // the close question: MayClose, then CloseAllScripts
    void FormClose() override;                       // the shutdown
    void FormDestroy();
    // The layout figures the strip's placement found (nv::placeMainWindowStrip): the title bar's and
    // the menu bar's heights, the window's height and the script windows' top base.
    void setLayoutFigures(int captionMetric, int menuBarHeight, const nv::MainWindowGeometry& geometry);

    // ---- nv::Workbench: the parts and the state the subsystems reach.
    QMainWindow* mainWindow() override { return this; }
    nv::CommandTable* commands() override { return Menus; }
    const nv::IdeSettings& settings() const override { return Settings; }
    void setInterpreter(const QString& exe) override { Settings.Exe = exe; }
    void setWarnings(bool on) override { Settings.Warn = on; }
    void setUserEnvVars(const std::array<nv::UserEnvVar, nv::IdeSettings::UserEnvVarCount>& rows) override { Settings.UserEnvVars = rows; }
    void setMySqlCommands(const QString& start, const QString& stop) override;
    nv::ChildProcess* helperProcess(int entry) const override;
    std::unique_ptr<nv::ChildProcess> replaceHelperProcess(int entry, std::unique_ptr<nv::ChildProcess> process) override;
    const QString& executableFolder() const override { return ExecutableFolder; }
    const QString& tempFolderNoSlash() const override { return TempFolderNoSlash; }
    int osCode() const override { return OsCode; }
    QStringList reopenList() const override { return ReopenList; }
    void setReopenList(const QStringList& list) override { ReopenList = list; }
    QString exportFolderHtml() const override { return ExportFolderHtml; }
    void setExportFolderHtml(const QString& folder) override { ExportFolderHtml = folder; }
    QString exportFolderRtf() const override { return ExportFolderRtf; }
    void setExportFolderRtf(const QString& folder) override { ExportFolderRtf = folder; }
    int captionMetric() const override { return CaptionMetric; }
    int menuBarHeight() const override { return MenuBarHeight; }
    int mainWindowHeight() const override { return MainWindowHeight; }
    int scriptTopBase() const override { return ScriptTopBase; }
    nv::SidePanelView* sidePanel() const override;
    // What the main window asks of the side panel (the panel serving it, the opening of a project):
    // set by its side-panel subsystem as the composition root makes it. Unset, there is no panel and a
    // project is not opened.
    void setSidePanelHooks(nv::SidePanelHooks hooks);
    // Loads a ".ppr" project into the side panel; without one only the file checks and their error numbers.
    void OpenProjectInSidePanel(const QString& path, int missingError, int readError);
    bool suppressChange() const override { return SuppressChange; }
    void setSuppressChange(bool suppress) override { SuppressChange = suppress; }
    bool blankLineIndent() const override { return BlankLineIndent; }
    void setBlankLineIndent(bool on) override { BlankLineIndent = on; }
    bool blankLineIndentPending() const override { return BlankLineIndentPending; }
    void setBlankLineIndentPending(bool pending) override { BlankLineIndentPending = pending; }
    int blankLineIndentColumn() const override { return BlankLineIndentColumn; }
    void setBlankLineIndentColumn(int column) override { BlankLineIndentColumn = column; }
    bool mayClose() const override { return MayClose; }
    void setMayClose(bool may) override { MayClose = may; }
    bool mySqlServerStarted() const override { return MySQLServerStarted; }
    void setMySqlServerStarted(bool started) override { MySQLServerStarted = started; }
    bool mySqlStopStarted() const override { return MySQLStopStarted; }
    void setMySqlStopStarted(bool started) override { MySQLStopStarted = started; }
    bool podRendererStarted() const override { return PodRendererStarted; }
    void setPodRendererStarted(bool started) override { PodRendererStarted = started; }

    // ---- What the rest of app/ and the tests read besides.
    const std::array<ScriptSlot, SlotCount>& scriptSlots() const override { return Slots; }
    // The writable views, for the application layer and the tests; the parts hand out none.
    nv::IdeSettings& settings() { return Settings; }
    std::array<ScriptSlot, SlotCount>& scriptSlots() { return Slots; }
    nv::ProcessTable& processes() { return ChildProcessTable; }
    nv::CommandTable* commands() const { return Menus; }
    Creation creationState() const { return CreationState; }
    bool settingsLoaded() const { return SettingsLoaded; }      // the start-up read ran
    bool terminalAvailable() const { return TerminalAvailable; }
    bool tempFolderUsable() const { return TempFolderUsable; }
    const QString& tempFolder() const { return TempFolder; }    // with its trailing '/'
    bool shown() const { return Shown; }                        // FormShow ran
    bool shutdownDone() const { return ShutdownDone; }          // FormClose ran
    // The slots in the order their windows were last activated, most recent first; NoSlot = empty.
    static constexpr int NoSlot = -1;
    const std::array<int, SlotCount>& visitOrder() const { return VisitOrder; }
    // The queue of handed-over paths (made by the first QueueHandoff) and the name being handed over.
    nv::HandoffQueue* handoffs() const { return Handoffs; }
    const QString& handoffBuffer() const { return HandoffBuffer; }
    // Last-used folder k (0 .. 3) of the main window's file dialogs (app/LastFolders.h).
    QString dialogFolder(int k) const { return DialogFolders[size_t(k)]; }
    void setDialogFolder(int k, const QString& folder) { DialogFolders[size_t(k)] = folder; }

    // ---- For the test programs: what the creation handler or the first showing found, set by a case
    // that needs another system, folder or layout than the machine it runs on, or a given visit order.
    void setOsCodeForTest(int code) { OsCode = code; }
    void setExecutableFolderForTest(const QString& folder) { ExecutableFolder = folder; }
    void setTempFolderForTest(const QString& folder);   // with its trailing '/'
    void setScriptTopBaseForTest(int top) { ScriptTopBase = top; }
    void setMainWindowHeightForTest(int height) { MainWindowHeight = height; }
    void setVisitOrderForTest(const std::array<int, SlotCount>& order) { VisitOrder = order; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    nv::HandoffQueue* Handoffs = nullptr;
    // The hand-overs that keep coming while all ten slots are taken were told so once: set when the
    // ten-scripts box was shown for one, cleared when no hand-over waits any more.
    bool HandoffFullTold = false;
    nv::SidePanelHooks sidePanelHooks_;
    nv::SlotWindows slotWindows_;           // how the slots' windows are reached (app/SlotWindowAccess.h)
    Creation CreationState = Creation::NotRun;
    int CaptionMetric = 0;
    int MenuBarHeight = 0;
    int MainWindowHeight = 0;
    bool Shown = false;                     // FormShow ran
    bool ShutdownDone = false;              // FormClose ran

    // The menus, the tool bar and the keyboard-only actions (forms/MainMenus.h). A subsystem binds the
    // handlers of its own commands with commands()->bindItem(item, handler).
    nv::CommandTable* Menus = nullptr;

    // Set by FormCreate.
    int OsCode = 0;
    QString ExecutableFolder;      // without a trailing '/'
    QString TempFolder;            // with its trailing '/'
    QString TempFolderNoSlash;
    QString CgiServerSoftware;     // "Norvane/2.1"
    QString CgiGatewayInterface;   // "CGI/Emulation"
    QString CgiDocumentRoot;       // TempFolder
    QStringList ReopenList;        // File1 .. File15 ("-" for an empty entry)
    nv::IdeSettings Settings;
    bool SettingsLoaded = false;   // the start-up read ran (the exit write is skipped otherwise)
    bool TerminalAvailable = false;   // a pseudo-terminal could be opened (debug sessions need one)
    bool TempFolderUsable = false;    // the private temporary folder exists and is safe (error 1001 if not)

    std::array<ScriptSlot, SlotCount> Slots = ScriptSlot::numbered<SlotCount>();
    std::array<int, SlotCount> VisitOrder = emptyVisitOrder();   // see visitOrder()
    nv::ProcessTable ChildProcessTable;   // 10 .. 12; the slots' processes are the run engine's
    QString HandoffBuffer;         // the name being handed over; empty between names

    bool MySQLServerStarted = false;   // process entry 10
    bool MySQLStopStarted = false;     // entry 11
    bool PodRendererStarted = false;   // entry 12
    bool SuppressChange = false;
    bool BlankLineIndent = false;
    bool BlankLineIndentPending = false;
    int BlankLineIndentColumn = 0;
    int ScriptTopBase = 0;             // the main window's copy; set when it is first shown
    bool MayClose = false;
    std::array<QString, 4> DialogFolders;  // last-used folders of the main window's file dialogs
    QString ExportFolderHtml;          // SaveDialog2's initial folder ("\EditorDir" Save4 at exit)
    QString ExportFolderRtf;           // SaveDialog3's initial folder ("\EditorDir" Save5 at exit)

    nv::SlotEvents slotEvents_;
    nv::RunEvents runEvents_;
    void installSlotTableHandlers();   // the Window-menu entries' clicks (N1001Click .. N1091Click)
    void writeExitSettings();          // the menu-held settings, written by the shutdown
    void clearSlots();
    void setCgiBaseVariables();
    static std::array<int, SlotCount> emptyVisitOrder()
    {
        std::array<int, SlotCount> order;
        order.fill(NoSlot);
        return order;
    }
};

extern TMF_Start* MF_Start;

namespace nv {
// What the layers above this one add to every main window. The program's composition root
// (app/ProgramAssembly.cpp) sets it once, before any main window is made; unset, a main window has only
// its own parts (menus, slot table, creation handler).
struct MainWindowAssembly {
    std::function<void(TMF_Start&)> installSubsystems;   // at construction, after the menus and slot table
    std::function<void(TMF_Start&)> loadReopenList;      // in the creation handler: ReopenList and File > Reopen
    std::function<void()> afterStart;                    // once the program's event loop runs: start-up offers
    std::function<void(TMF_Start&)> beforeDestroy;       // at destruction, once the window is no longer the program's
    // The program's side panel, serving the given main window. The program's entry makes it right after
    // the main window, owns it, and destroys it after the main window is gone (it stores its open project
    // then).
    std::function<std::unique_ptr<SidePanelView>(TMF_Start&)> makeSidePanel;
};
MainWindowAssembly& mainWindowAssembly();
} // namespace nv

// Creates MF_Start and runs its creation handler.
TMF_Start* CreateMainWindow();
