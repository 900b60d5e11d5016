// The main window's construction and its creation handler.
#include "app/MainWindow.h"
#include "platform/ErrorBox.h"
#include "app/SlotWindowAccess.h"
#include "app/WindowMenu.h"
#include "editing/EditCommands.h"
#include "editing/ExportCommands.h"
#include "editing/FileService.h"
#include "editing/SearchState.h"
#include "scriptwin/NewScriptWindow.h"
#include "forms/MainMenus.h"
#include "settings/MainMenusSettings.h"
#include "platform/ChildProcess.h"
#include "platform/EnvModel.h"
#include "platform/HelpSystem.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "app/UserFiles.h"
#include "platform/Pty.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "run/Breakpoints.h"
#include "run/RunEngine.h"
#include "run/RunService.h"
#include "settings/EditorAppliers.h"
#include "settings/FileTypes.h"
#include "settings/LoadSettings.h"
#include "settings/OptionsCommand.h"
#include "tools/PodViewer.h"
#include "sidepanel/CodeLibraryPage.h"
#include "tools/ToolsService.h"
#include "tools/MySqlServer.h"
#include <QDir>

TMF_Start* MF_Start = nullptr;

namespace {

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The file-type registration runs here when the shipped data has "Icons" and PAs is on.
void registerFileTypes(nv::IdeSettings& settings)
{
    nv::registerFileTypesAtStartup(settings, withoutTrailingSlash(nv::sharedDataFolder()));
}

// What the Options command uses of the main window and the run engine.
nv::OptionsCommandHost optionsCommandHost()
{
    nv::OptionsCommandHost host;
    host.settings = []() -> nv::IdeSettings* { return MF_Start ? &MF_Start->Settings : nullptr; };
    host.dialogParent = []() -> QWidget* { return MF_Start; };
    host.osCode = [] { return MF_Start ? MF_Start->OsCode : 0; };
    host.executableFolder = [] { return MF_Start ? MF_Start->ExecutableFolder : QString(); };
    host.menus = []() -> nv::CommandTable* { return MF_Start ? MF_Start->Menus : nullptr; };
    host.openSlots = [] {
        std::vector<int> open;
        for (int slot = 0; MF_Start && slot < TMF_Start::SlotCount; ++slot)
            if (MF_Start->Slots[size_t(slot)].SlotInUse) open.push_back(slot);
        return open;
    };
    host.clearAllBreakpoints = &nv::ClearAllBreakpoints;
    host.stopDebugSession = &nv::StopDebugSession;
    return host;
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

} // namespace

TMF_Start::TMF_Start(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MF_Start"));
    setWindowTitle(QStringLiteral("Norvane"));
    // The menu bar (TBXToolbar2), the tool bar (TBXToolbar1) and the keyboard-only actions.
    Menus = nv::installMainMenus(this, this);
    installSlotTableHandlers();   // the Window-menu entries of the open scripts
    nv::InstallRunEngine(this);   // run engine: timers, Run menu, execution directory
    nv::installFileCommands(*Menus);   // File menu and the file buttons of the tool bar
    nv::installExportCommands(*Menus);   // File > Export to and File > Print
    nv::installEditCommands(*this);   // Edit menu, bookmarks, text and bracket commands, Go to Line
    nv::installSearchCommands(*Menus);   // Search menu: Find, Find Next, Replace
    installNewScriptCommands(*Menus);   // File > New and the tool bar's New
    nv::installWindowViewHelpMenus(this);   // Window, View and Help menus
    nv::help::setConfiguredFolderSource([] { return MF_Start ? MF_Start->Settings.HelpFolder : QString(); });
    // fonts, syntax files, colour, metrics, options of every new script window
    ScriptWindowSettingsAppliers() = nv::installEditorAppliers(editorAppliersHost());
    nv::installOptionsCommand(*Menus, optionsCommandHost());   // View > Options...
    nv::installFileTypes();   // the Options command's file-type registration and restore
    nv::installPodViewer(*this);   // Perl > Pod Viewer...
    nv::installCodeLibraryCommands(*this);   // Edit > Add to Code Library...
    nv::installPerlCodeTools(*Menus);   // Perl > Require Module, New Procedure, Perl Printer, SSI
    nv::installDatabaseCommands(*this);   // Database menu: MySQL server, properties, sample scripts
    resize(800, 120);
}

TMF_Start::~TMF_Start()
{
    FormDestroy();
    if (MF_Start == this)
        MF_Start = nullptr;
}

void TMF_Start::clearSlots()
{
    for (ScriptSlot& slot : Slots)
        slot = ScriptSlot{};
    VisitOrder.fill(0);
}

void TMF_Start::setCgiBaseVariables()
{
    CgiServerSoftware = QStringLiteral("Norvane/2.1");
    CgiGatewayInterface = QStringLiteral("CGI/Emulation");
    CgiDocumentRoot = TempFolder;
    nv::EnvModel& env = nv::EnvModel::instance();
    // At the first refusal one report, and the remaining ones are not set.
    if (!env.set(QStringLiteral("SERVER_SOFTWARE"), CgiServerSoftware)
        || !env.set(QStringLiteral("GATEWAY_INTERFACE"), CgiGatewayInterface)
        || !env.set(QStringLiteral("DOCUMENT_ROOT"), CgiDocumentRoot))
        nv::ShowErrorCode(1002);
}

void TMF_Start::FormCreate()
{
    OsCode = nv::osCode();
    BlankLineIndentPending = false;
    BlankLineIndent = false;
    BlankLineIndentColumn = 0;
    DialogFolders.fill(QString());

    // The program folder is the user's own; its first start copies the shipped working files there.
    ExecutableFolder = withoutTrailingSlash(nv::programFolder());
    nv::prepareProgramFolder(ExecutableFolder, nv::sharedDataFolder());
    TempFolder = nv::tempFolder();
    TempFolderNoSlash = withoutTrailingSlash(TempFolder);
    // Boxes about the settings file (set aside, unreadable, cannot be written) are shown as they come.
    nv::setSettingsNoticeHandler([](const QString& text) {
        nv::prompts().message(text, nv::Prompts::Icon::Warning, nv::Prompts::Ok);
    });
    // Without the temporary folder, running and checking scripts report their own errors later; the
    // rest of the creation (folders, settings, highlighting, the terminal check) needs none and goes on.
    QString tempError;
    TempFolderUsable = nv::ensureTempFolder(&tempError);
    if (!TempFolderUsable)
        nv::ShowErrorCode(1001, QStringLiteral("The temporary folder cannot be used:\r\n") + tempError);

    QDir exe(ExecutableFolder);
    exe.mkpath(QStringLiteral("Scripts"));         // not reported
    if (!exe.mkpath(QStringLiteral("Projects")))
        nv::ShowErrorCode(1275);
    if (!exe.mkpath(QStringLiteral("Input")))
        nv::ShowErrorCode(1276);

    clearSlots();
    setCgiBaseVariables();
    nv::LoadReopenList(*this);   // ReopenList and File > Reopen

    // The settings, with the user's variables, the debugger variables and their report (1003).
    nv::LoadSettingsContext context;
    context.store = &nv::settings();
    context.executableFolder = ExecutableFolder;
    context.dataFolder = withoutTrailingSlash(nv::sharedDataFolder());
    context.osCode = OsCode;
    context.reportError = [](int number) { nv::ShowErrorCode(number); };
    context.registerFileTypes = &registerFileTypes;
    nv::LoadSettings(Settings, context);
    SettingsLoaded = true;
    nv::applyMenuSettings(*Menus, Settings);

    ScriptTopBase = 0;

    // Debug sessions run on a pseudo-terminal each; check now that the system gives one.
    TerminalAvailable = nv::canOpenPty();
    if (!TerminalAvailable) {
        nv::ShowErrorCode(1004);
        CreationState = Creation::StoppedTerminal;
        return;
    }
    MySQLServerStarted = false;
    MySQLStopStarted = false;
    PodRendererStarted = false;
    SuppressChange = false;
    CreationState = Creation::Complete;
}

TMF_Start* CreateMainWindow()
{
    MF_Start = new TMF_Start;
    MF_Start->FormCreate();
    return MF_Start;
}
