// The composition root: the one place that knows every layer. It installs the subsystems above the
// application layer into each main window as it is made, connects their reactions to the main window's
// slot events, and hands the creation handler the Reopen list's reader. Linked into the program and into
// every test and benchmark program, so a main window made anywhere is the program's whole main window.
//
// The subsystems that own state are objects built for each main window, in layer order, and held by
// one ProgramSubsystems, a child of that window: they go with it, in the reverse order, and what they
// kept (counters, the run monitor, the dialogs' memory, the search, the hooks they set) goes with them,
// so a program made after another starts fresh.
#include "app/MainWindow.h"
#include "app/ProgramSubsystems.h"
#include "app/SlotEvents.h"
#include "app/WindowMenu.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "help/HelpSystem.h"
#include "run/Breakpoints.h"
#include "run/ExecutionDirectory.h"
#include "run/RunService.h"
#include "run/RunSubsystem.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "settings/EditorAppliers.h"
#include "settings/FileTypes.h"
#include "settings/MainMenusSettings.h"
#include "settings/OptionsCommand.h"
#include "settings/SettingsChange.h"
#include "sidepanel/SidePanelService.h"
#include "sidepanel/SidePanelSubsystem.h"
#include "tools/PodViewer.h"
#include "tools/ToolsSubsystem.h"

#include <QPointer>
#include <memory>

namespace nv {

ProgramSubsystems::ProgramSubsystems(QWidget& window) : QObject(&window)
{
    setObjectName(QStringLiteral("ProgramSubsystems"));
}

ProgramSubsystems::~ProgramSubsystems()
{
    // The reverse of the layer order: what a higher subsystem reaches as it goes still exists. The
    // script windows left open were let go of the main window as its destruction started (beforeDestroy).
    tools.reset();
    sidePanel.reset();
    editing.reset();
    run.reset();
    scriptWindows.reset();
}

ProgramSubsystems* ProgramSubsystems::of(QWidget* window)
{
    if (!window)
        return nullptr;
    for (QObject* child : window->children())
        if (auto* subsystems = dynamic_cast<ProgramSubsystems*>(child))
            return subsystems;
    return nullptr;
}

} // namespace nv

namespace {

using nv::ProgramSubsystems;

// The script slots of the window in use, in slot order.
std::vector<int> openSlots(const TMF_Start& window)
{
    std::vector<int> open;
    for (int slot = 0; slot < TMF_Start::SlotCount; ++slot)
        if (window.scriptSlots()[size_t(slot)].SlotInUse) open.push_back(slot);
    return open;
}

// What the Options command uses of its main window and the run engine. The command lives in the
// window's command table, so the window outlives it; the guard answers "none" should it be called
// while the window is being destroyed.
nv::OptionsCommandHost optionsCommandHost(TMF_Start& window, nv::SettingsNotifier* notifier, nv::RunSubsystem& run)
{
    const QPointer<TMF_Start> w(&window);
    nv::OptionsCommandHost host;
    host.settings = [w]() -> nv::IdeSettings* { return w ? &w->settings() : nullptr; };
    host.dialogParent = [w]() -> QWidget* { return w; };
    host.osCode = [w] { return w ? w->osCode() : 0; };
    host.executableFolder = [w] { return w ? w->executableFolder() : QString(); };
    host.menus = [w]() -> nv::CommandTable* { return w ? w->commands() : nullptr; };
    host.openSlots = [w] { return w ? openSlots(*w) : std::vector<int>(); };
    host.clearAllBreakpoints = [&run] { nv::ClearAllBreakpoints(run); };
    host.stopDebugSession = [&run](int slot) {
        if (ScriptSlot* s = run.slotTable().slotAt(slot))
            nv::StopDebugSession(run, *s);
    };
    host.notifier = notifier;
    return host;
}

// The settings' change signal of one main window, with what follows it connected in the order it runs:
// the window's open script windows take the changed groups, then its View menu's toggles their flags.
nv::SettingsNotifier* settingsNotifier(TMF_Start& window)
{
    auto* notifier = new nv::SettingsNotifier(&window);
    TMF_Start* w = &window;   // the notifier is the window's child: the window outlives it
    QObject::connect(notifier, &nv::SettingsNotifier::changed, notifier,
                     [w](const nv::SettingsChange& change) { nv::applyEditorSettingsChange(change, openSlots(*w)); });
    QObject::connect(notifier, &nv::SettingsNotifier::changed, notifier, [w](const nv::SettingsChange& change) {
        if (w->commands() && change.containsAny(nv::SettingId::Op1, nv::SettingId::Op18))
            nv::applyViewMenuFlags(*w->commands(), w->settings());
    });
    return notifier;
}

// What the settings appliers use of their main window and the script windows.
nv::EditorAppliersHost editorAppliersHost(TMF_Start& window)
{
    const QPointer<TMF_Start> w(&window);
    nv::EditorAppliersHost host;
    host.settings = [w]() -> const nv::IdeSettings* { return w ? &w->settings() : nullptr; };
    host.executableFolder = [w] { return w ? w->executableFolder() : QString(); };
    host.slotWindow = [w](int slot) -> QWidget* { return w ? w->slotWindows().window(slot) : nullptr; };
    return host;
}

// What the subsystems do as a slot opens, comes to the front and closes. Within one signal the
// connections run in the order made here.
void connectSlotEvents(TMF_Start& window, ProgramSubsystems& subsystems)
{
    nv::SlotEvents& events = window.slotEvents();
    nv::EditingSubsystem* editing = subsystems.editing.get();
    // A script whose file changed on disk since it was read is offered for reload as it comes up.
    QObject::connect(&events, &nv::SlotEvents::slotActivated, editing, &nv::EditingSubsystem::offerReloadIfChanged);
    // What the slot's runs wrote in the temporary folder goes with its window.
    nv::RunSubsystem* run = subsystems.run.get();
    QObject::connect(&events, &nv::SlotEvents::slotClosing, &subsystems, [run](ScriptSlot& slot) { run->scriptClosing(slot); });
    // The execution directory shown follows a slot whose window read a file of another folder.
    QObject::connect(&events, &nv::SlotEvents::slotFolderChanged, &subsystems,
                     [run](const ScriptSlot& slot) { nv::ShowExecutionDirectory(*run, &slot); });
    // The Stop items follow the active script's run from the moment it is active.
    QObject::connect(&events, &nv::SlotEvents::activeScriptChanged, &subsystems,
                     [run](ScriptSlot&) { run->monitor().enableStop(); });
    // A new script window gets the run engine's page handlers, and the run monitor looks at the Stop items.
    QObject::connect(&events, &nv::SlotEvents::slotOpened, &subsystems, [run](ScriptSlot& slot) { run->scriptOpened(slot); });
    // As the program ends, the slots' run handles and run files go.
    nv::RunEvents& runEvents = window.runEvents();
    QObject::connect(&runEvents, &nv::RunEvents::runsEnding, &subsystems, [run] { run->endAllRuns(); });
    QObject::connect(&runEvents, &nv::RunEvents::runFilesReleasing, &subsystems, [run] { run->releaseAllRunFiles(); });
    // The slot's process side goes with its window (a process still ending is let go).
    QObject::connect(&events, &nv::SlotEvents::slotClosed, &subsystems, [run](ScriptSlot& slot) { run->scriptClosed(slot); });
    // A search across windows ends with the last script window.
    QObject::connect(&events, &nv::SlotEvents::slotClosed, editing, &nv::EditingSubsystem::slotClosed);
    // Every script window's edits are kept as a recovery copy a moment after typing pauses.
    QObject::connect(&events, &nv::SlotEvents::slotOpened, editing,
                     [editing](const ScriptSlot& slot) { nv::watchForRecovery(*editing, slot); });
    // The file commands follow the scripts: on with File > New, off with the last script's close; a new
    // window's editor saves in the chosen line-end format.
    nv::Workbench* host = &window;
    QObject::connect(&events, &nv::SlotEvents::newScriptStarting, editing,
                     [host] { nv::EnableFileCommands(*host, *host, QStringLiteral("New")); });
    QObject::connect(&events, &nv::SlotEvents::slotWindowMade, editing,
                     [host](const ScriptSlot& slot) { nv::ApplySavingFormat(*host, slot); });
    QObject::connect(&events, &nv::SlotEvents::slotUnlisted, editing,
                     [host](const ScriptSlot&) { nv::DisableFileCommands(*host, QStringLiteral("Close")); });
    // A closing window's caret and bookmarks go to the Reopen entry of its script.
    QObject::connect(&events, &nv::SlotEvents::closingCaret, editing,
                     [host](const QString& path, int line, int topLine, int column) {
                         nv::StoreCaretInReopenList(*host, path, line, topLine, column);
                     });
    QObject::connect(&events, &nv::SlotEvents::closingBookmark, editing,
                     [host](const QString& path, int bookmark, int column, int line) {
                         nv::StoreBookmark(*host, path, bookmark, column, line);
                     });
}

// The editing layer of the program's main window: what the process-wide events (termination signals,
// the display's loss, the start-up offer) concern. Null while no main window exists.
nv::EditingSubsystem* liveEditing()
{
    ProgramSubsystems* subsystems = ProgramSubsystems::of(MF_Start);
    return subsystems ? subsystems->editing.get() : nullptr;
}

// Every subsystem's commands, in the order the main window's menus expect them.
void installSubsystems(TMF_Start& window)
{
    auto* subsystems = new ProgramSubsystems(window);
    // Each subsystem is built with the parts of the main window it uses (app/WorkbenchParts.h).
    const nv::ScriptWorkParts scriptWorkParts{window, window, window, window, window};
    // script windows: New, the untitled counter, the slot table's hooks to the windows
    subsystems->scriptWindows = std::make_unique<nv::ScriptWindowSubsystem>(scriptWorkParts, *window.commands());
    // run engine: timers and run monitor, Run menu, debugger, execution directory
    const nv::RunWindowParts runParts{scriptWorkParts};
    subsystems->run = std::make_unique<nv::RunSubsystem>(runParts, *window.commands(), *subsystems->scriptWindows,
                                                         nv::makeRunWindows(runParts));
    // File, Export, Edit and Search commands; the dialogs' memory, the search state, the recovery
    subsystems->editing = std::make_unique<nv::EditingSubsystem>(scriptWorkParts, *window.commands(),
                                                                 *subsystems->scriptWindows);
    nv::installRecovery(&liveEditing);   // termination signals and the display's loss keep unsaved scripts
    nv::installWindowViewHelpMenus(&window);   // Window, View and Help menus
    nv::help::setConfiguredFolderSource([] { return MF_Start ? MF_Start->settings().HelpFolder : QString(); });
    // fonts, syntax files, colour, metrics, options of every new script window
    subsystems->scriptWindows->settingsAppliers() = nv::installEditorAppliers(editorAppliersHost(window));
    nv::installOptionsCommand(*window.commands(), optionsCommandHost(window, settingsNotifier(window), *subsystems->run));   // View > Options...
    nv::installFileTypes();   // the Options command's file-type registration and restore
    // the side panel's hooks and Edit > Add to Code Library...
    subsystems->sidePanel = std::make_unique<nv::SidePanelSubsystem>(nv::SidePanelParts{window, window, window},
                                                                    *window.commands());
    window.setSidePanelHooks(subsystems->sidePanel->hooks());
    // Perl > Require Module, New Procedure, Perl Printer, SSI, Pod Viewer; the Database menu
    subsystems->tools = std::make_unique<nv::ToolsSubsystem>(nv::ToolsParts{window, window, window, window},
                                                           *window.commands(), *subsystems->scriptWindows);
    // the directory window's folder picker keeps the user away from the POD viewer too
    nv::ToolsSubsystem* tools = subsystems->tools.get();
    subsystems->sidePanel->podViewer = [tools]() -> QWidget* { return tools->existingPodViewer(); };
    connectSlotEvents(window, *subsystems);
}

// Set while the program's libraries load, before any main window can be made.
const bool assembled = [] {
    nv::MainWindowAssembly& assembly = nv::mainWindowAssembly();
    assembly.installSubsystems = &installSubsystems;
    // The script windows left open let go of the main window as it goes.
    assembly.beforeDestroy = [](TMF_Start& window) {
        if (nv::ProgramSubsystems* subsystems = nv::ProgramSubsystems::of(&window); subsystems && subsystems->scriptWindows)
            subsystems->scriptWindows->detachWindows();
    };
    assembly.loadReopenList = [](TMF_Start& window) { nv::LoadReopenList(window, window); };
    // the program's side panel, serving the main window through its side-panel subsystem
    assembly.makeSidePanel = [](TMF_Start& window) -> std::unique_ptr<nv::SidePanelView> {
        ProgramSubsystems* subsystems = ProgramSubsystems::of(&window);
        return std::make_unique<TMF_Sub>(subsystems ? subsystems->sidePanel.get() : nullptr);
    };
    // scripts kept when the program was ended from outside
    assembly.afterStart = [] {
        if (nv::EditingSubsystem* editing = liveEditing())
            nv::OfferRecoveredScripts(*editing);
        nv::OfferKeptSaveCopies();   // and the whole text of saves that did not finish
    };
    return true;
}();

} // namespace
