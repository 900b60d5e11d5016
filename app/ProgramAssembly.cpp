// The composition root: the one place that knows every layer. It installs the subsystems above the
// application layer into each main window as it is made, connects their reactions to the main window's
// slot events, and hands the creation handler the Reopen list's reader. Linked into the program and into
// every test and benchmark program, so a main window made anywhere is the program's whole main window.
//
// The hooks a subsystem sets for a main window (the script windows as the slot table reaches them, the
// debugger's part of the run commands) belong to that window: set again for each main window and emptied
// when it goes, so a replacement a test made never outlives its main window.
#include "app/MainWindow.h"
#include "app/SlotEvents.h"
#include "app/SlotWindowAccess.h"
#include "app/WindowMenu.h"
#include "editing/EditCommands.h"
#include "editing/ExportCommands.h"
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "editing/SearchState.h"
#include "platform/HelpSystem.h"
#include "run/Breakpoints.h"
#include "run/DebuggerAccess.h"
#include "run/RunFileRemoval.h"
#include "run/RunEngine.h"
#include "run/RunService.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "settings/EditorAppliers.h"
#include "settings/FileTypes.h"
#include "settings/MainMenusSettings.h"
#include "settings/OptionsCommand.h"
#include "settings/SettingsChange.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"
#include "tools/MySqlServer.h"
#include "tools/PodViewer.h"
#include "tools/ToolsService.h"

namespace {

// The script slots in use, in slot order.
std::vector<int> openSlots()
{
    std::vector<int> open;
    for (int slot = 0; MF_Start && slot < TMF_Start::SlotCount; ++slot)
        if (MF_Start->Slots[size_t(slot)].SlotInUse) open.push_back(slot);
    return open;
}

// What the Options command uses of the main window and the run engine.
nv::OptionsCommandHost optionsCommandHost(nv::SettingsNotifier* notifier)
{
    nv::OptionsCommandHost host;
    host.settings = []() -> nv::IdeSettings* { return MF_Start ? &MF_Start->Settings : nullptr; };
    host.dialogParent = []() -> QWidget* { return MF_Start; };
    host.osCode = [] { return MF_Start ? MF_Start->OsCode : 0; };
    host.executableFolder = [] { return MF_Start ? MF_Start->ExecutableFolder : QString(); };
    host.menus = []() -> nv::CommandTable* { return MF_Start ? MF_Start->Menus : nullptr; };
    host.openSlots = &openSlots;
    host.clearAllBreakpoints = &nv::ClearAllBreakpoints;
    host.stopDebugSession = &nv::StopDebugSession;
    host.notifier = notifier;
    return host;
}

// The settings' change signal of one main window, with what follows it connected in the order it runs:
// the open script windows take the changed groups, then the View menu's toggles their flags.
nv::SettingsNotifier* settingsNotifier(TMF_Start& window)
{
    auto* notifier = new nv::SettingsNotifier(&window);
    QObject::connect(notifier, &nv::SettingsNotifier::changed, notifier,
                     [](const nv::SettingsChange& change) { nv::applyEditorSettingsChange(change, openSlots()); });
    QObject::connect(notifier, &nv::SettingsNotifier::changed, notifier, [](const nv::SettingsChange& change) {
        if (MF_Start && MF_Start->Menus && change.containsAny(nv::SettingId::Op1, nv::SettingId::Op18))
            nv::applyViewMenuFlags(*MF_Start->Menus, MF_Start->Settings);
    });
    return notifier;
}

// What the settings appliers use of the main window and the script windows.
nv::EditorAppliersHost editorAppliersHost()
{
    nv::EditorAppliersHost host;
    host.settings = []() -> const nv::IdeSettings* { return MF_Start ? &MF_Start->Settings : nullptr; };
    host.executableFolder = [] { return MF_Start ? MF_Start->ExecutableFolder : QString(); };
    host.slotWindow = &nv::slotwin::window;
    return host;
}

bool anyScriptOpen(const TMF_Start& window)
{
    for (const ScriptSlot& slot : window.Slots)
        if (slot.SlotInUse)
            return true;
    return false;
}

// What the subsystems do as a slot opens, comes to the front and closes. Within one signal the
// connections run in the order made here.
void connectSlotEvents(TMF_Start& window)
{
    nv::SlotEvents& events = window.slotEvents();
    // A script whose file changed on disk since it was read is offered for reload as it comes up.
    QObject::connect(&events, &nv::SlotEvents::slotActivated, &events, [](int slot) { nv::OfferReloadIfChanged(slot); });
    // What the slot's runs wrote in the temporary folder goes with its window.
    QObject::connect(&events, &nv::SlotEvents::slotClosing, &events, [](int slot) { nv::removeRunFiles(slot); });
    // A search across windows ends with the last script window.
    QObject::connect(&events, &nv::SlotEvents::slotClosed, &events, [&window](int) {
        if (!anyScriptOpen(window))
            nv::ResetSearchState();
    });
}

// The hooks that belong to the main window being made; emptied when it goes (unless a later main window
// has set its own meanwhile).
void installWindowHooks(TMF_Start& window)
{
    static const QObject* owner = nullptr;
    owner = &window;
    InstallSlotWindowAccess();   // the script windows as the slot table reaches them
    QObject::connect(&window, &QObject::destroyed, [](QObject* gone) {
        if (gone != owner)
            return;
        owner = nullptr;
        nv::slotWindowAccess() = {};
        nv::debuggerAccess() = {};
    });
}

// Every subsystem's commands, in the order the main window's menus expect them.
void installSubsystems(TMF_Start& window)
{
    installWindowHooks(window);
    nv::InstallRunEngine(&window);   // run engine: timers, Run menu, execution directory
    nv::installFileCommands(*window.Menus);   // File menu and the file buttons of the tool bar
    nv::installExportCommands(*window.Menus);   // File > Export to and File > Print
    nv::installEditCommands(window);   // Edit menu, bookmarks, text and bracket commands, Go to Line
    nv::installSearchCommands(*window.Menus);   // Search menu: Find, Find Next, Replace
    installNewScriptCommands(*window.Menus);   // File > New and the tool bar's New
    nv::installWindowViewHelpMenus(&window);   // Window, View and Help menus
    nv::help::setConfiguredFolderSource([] { return MF_Start ? MF_Start->Settings.HelpFolder : QString(); });
    // fonts, syntax files, colour, metrics, options of every new script window
    ScriptWindowSettingsAppliers() = nv::installEditorAppliers(editorAppliersHost());
    nv::installOptionsCommand(*window.Menus, optionsCommandHost(settingsNotifier(window)));   // View > Options...
    nv::installFileTypes();   // the Options command's file-type registration and restore
    nv::installPodViewer(window);   // Perl > Pod Viewer...
    nv::installCodeLibraryCommands(window);   // Edit > Add to Code Library...
    nv::installPerlCodeTools(*window.Menus);   // Perl > Require Module, New Procedure, Perl Printer, SSI
    nv::installDatabaseCommands(window);   // Database menu: MySQL server, properties, sample scripts
    nv::installSidePanelHooks();   // the side panel as the main window sees it; the program's entry makes it
    nv::installRecovery();   // termination signals and the session's end keep unsaved scripts
    connectSlotEvents(window);
}

// Set while the program's libraries load, before any main window can be made.
const bool assembled = [] {
    nv::MainWindowAssembly& assembly = nv::mainWindowAssembly();
    assembly.installSubsystems = &installSubsystems;
    assembly.loadReopenList = [](TMF_Start& window) { nv::LoadReopenList(window); };
    assembly.afterStart = &nv::OfferRecoveredScripts;   // scripts kept when the program was ended from outside
    return true;
}();

} // namespace
