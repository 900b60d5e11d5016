// The main window's construction and its creation handler. The layers above this one add their
// commands through the assembly the composition root sets (app/ProgramAssembly.cpp).
#include "app/MainWindow.h"
#include "platform/CloseGuard.h"
#include "app/Theme.h"
#include "app/UserFiles.h"
#include "app/WindowMenu.h"
#include "forms/MainMenus.h"
#include "process/ChildProcess.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/ErrorBox.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "process/Pty.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "settings/FileTypes.h"
#include "settings/LoadSettings.h"
#include "settings/MainMenusSettings.h"
#include <QDir>

TMF_Start* MF_Start = nullptr;

nv::MainWindowAssembly& nv::mainWindowAssembly()
{
    static MainWindowAssembly assembly;
    return assembly;
}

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

} // namespace

TMF_Start::TMF_Start(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MF_Start"));
    setWindowTitle(QStringLiteral("Norvane"));
    new nv::CloseGuard(this);   // one close at a time: the close pass over the scripts asks once
    // The menu bar (TBXToolbar2), the tool bar (TBXToolbar1) and the keyboard-only actions. The look of
    // the theme item the menus tick is in effect before the bars and menus are made: each is styled
    // once as it is made, not made and then styled all over again.
    Menus = nv::installMainMenus(this, [](nv::CommandTable& rows) { nv::selectTickedTheme(rows); });
    installSlotTableHandlers();   // the Window-menu entries of the open scripts
    // The subsystems above this layer: run engine, files, editing, search, options, tools, side panel.
    if (const auto& install = nv::mainWindowAssembly().installSubsystems)
        install(*this);
    resize(800, 120);
}

TMF_Start::~TMF_Start()
{
    FormDestroy();
    if (MF_Start == this)
        MF_Start = nullptr;
    if (const auto& release = nv::mainWindowAssembly().beforeDestroy)
        release(*this);
}

void TMF_Start::clearSlots()
{
    for (ScriptSlot& slot : Slots)
        slot.reset();
    VisitOrder = emptyVisitOrder();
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
    if (const QStringList missing = nv::prepareProgramFolder(ExecutableFolder, nv::sharedDataFolder()); !missing.isEmpty())
        nv::prompts().message(QStringLiteral("These files could not be copied into ") + ExecutableFolder
                                  + QStringLiteral(":\r\n") + missing.join(QStringLiteral("\r\n")),
                              nv::Prompts::Icon::Warning, nv::Prompts::Ok);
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
    else
        nv::claimTempFolder();   // files an instance that is gone left behind go now

    QDir exe(ExecutableFolder);
    exe.mkpath(QStringLiteral("Scripts"));         // not reported
    if (!exe.mkpath(QStringLiteral("Projects")))
        nv::ShowErrorCode(1275);
    if (!exe.mkpath(QStringLiteral("Input")))
        nv::ShowErrorCode(1276);

    clearSlots();
    setCgiBaseVariables();
    if (const auto& loadReopenList = nv::mainWindowAssembly().loadReopenList)
        loadReopenList(*this);   // ReopenList and File > Reopen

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

void TMF_Start::setTempFolderForTest(const QString& folder)
{
    TempFolder = folder;
    TempFolderNoSlash = withoutTrailingSlash(folder);
}

TMF_Start* CreateMainWindow()
{
    MF_Start = new TMF_Start;
    MF_Start->FormCreate();
    return MF_Start;
}
