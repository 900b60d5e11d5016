#include "ProgramFixture.h"

#include "app/MainWindow.h"
#include "app/Theme.h"
#include "app/WindowMenu.h"
#include "app/FileAccess.h"
#include "app/ProgramSubsystems.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "platform/AtomicWrite.h"
#include "help/HelpSystem.h"
#include "platform/NativePath.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "support/ScriptedPrompts.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "platform/TempFolder.h"
#include "run/RequestVariables.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/RunSubsystem.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/OpenSlot.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcessEnvironment>
#include <array>

namespace nv::test {

namespace {

std::array<bool, TMF_Start::SlotCount> slotsWithWindow()
{
    std::array<bool, TMF_Start::SlotCount> with{};
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        with[size_t(k)] = nv::test::scriptWindow(k) != nullptr;
    return with;
}

// The window of the first slot that has one now and had none before.
// The side panel the tests hold, as the program's entry holds it: made after the main window, destroyed
// after it.
QPointer<TMF_Sub> heldPanel;

TMF_Cod* newWindowSince(const std::array<bool, TMF_Start::SlotCount>& before)
{
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        if (!before[size_t(k)] && nv::test::scriptWindow(k))
            return nv::test::scriptWindow(k);
    return nullptr;
}

} // namespace

ProgramFixture::ProgramFixture() : ProgramFixture(Options{}) {}

ProgramFixture::ProgramFixture(const Options& options) : options_(options)
{
    // Whatever an earlier case left behind goes first.
    resetGlobalState();
    temp = root.path() + "/norvn/";
    switch (options.folder) {
    case Folder::Build:
        exe = QStringLiteral(NORVANE_BIN_DIR);
        break;
    case Folder::Own:
        break;
    case Folder::Syntax:
        exe = root.path() + "/prog";
        QDir().mkpath(exe + "/Syntax");
        for (const QString& f : QDir(NORVANE_SOURCE_DIR "/data/Syntax").entryList(QDir::Files))
            QFile::copy(NORVANE_SOURCE_DIR "/data/Syntax/" + f, exe + "/Syntax/" + f);
        break;
    case Folder::Bare:
        exe = root.path() + "/prog";
        QDir().mkpath(exe + "/Syntax");
        break;
    }
    if (!exe.isEmpty())
        nv::setExecutableFolderOverride(exe);
    nv::setTempFolderOverride(temp);
    // The recovery copies' fallback folders are the case's own too.
    nv::setRecoveryFallbackFoldersForTest({root.path() + "/state/norvane/Recovery/", temp + "Recovery/"});
    nv::setOsCode(0);
    nv::EnvModel::instance().reset(options.systemEnvironment ? QProcessEnvironment::systemEnvironment()
                                                             : QProcessEnvironment());
    fakes = installFakes();
    if (options.start)
        start();
}

ProgramFixture::~ProgramFixture()
{
    // The case's dialog hook may reach into what is already gone (a derived fixture's members, the
    // case's locals); what the end shows is answered by default.
    if (fakes.prompts && &nv::prompts() == static_cast<nv::Prompts*>(fakes.prompts))
        fakes.prompts->setDialogHook({});
    stop();
    resetGlobalState();
}

void ProgramFixture::stop()
{
    closeScripts();
    delete MF_Start;
    // The side panel goes after the main window, as at the program's end.
    destroySidePanel();
    flushDeletes();
}

void ProgramFixture::restart(Rebuild rebuild)
{
    if (rebuild == Rebuild::No) {
        closeScripts();
        return;
    }
    stop();
    start();
}

void ProgramFixture::start()
{
    if (options_.runCreation)
        CreateMainWindow();
    else
        MF_Start = new TMF_Start;
    // A side panel kept from before serves the new main window, as one made now does.
    if (heldPanel) {
        if (nv::ProgramSubsystems* subsystems = nv::ProgramSubsystems::of(MF_Start); subsystems && subsystems->sidePanel)
            heldPanel->attach(subsystems->sidePanel.get());
    }
    if (options_.sidePanel)
        createSidePanel();
}

TMF_Start* ProgramFixture::mainWindow()
{
    return MF_Start;
}

TMF_Cod* ProgramFixture::scriptWindow(int slot)
{
    return MF_Start ? TMF_Cod::of(MF_Start->slotAt(slot)) : nullptr;
}

void ProgramFixture::changeSlotWindowAccess(const std::function<void(SlotWindowAccess&)>& change)
{
    if (!MF_Start)
        return;
    SlotWindowAccess hooks = MF_Start->slotWindows().hooks();
    change(hooks);
    MF_Start->setSlotWindowAccess(std::move(hooks));
}

TMF_Sub* ProgramFixture::sidePanel()
{
    return heldPanel;
}

TMF_Sub* ProgramFixture::createSidePanel()
{
    if (heldPanel)
        return heldPanel;
    // Made the way the program's entry makes it, serving the main window when there is one.
    TMF_Sub* panel = nullptr;
    if (const auto& make = nv::mainWindowAssembly().makeSidePanel; make && MF_Start)
        panel = dynamic_cast<TMF_Sub*>(make(*MF_Start).release());
    if (!panel)
        panel = new TMF_Sub;
    heldPanel = panel;
    return panel;
}

void ProgramFixture::destroySidePanel()
{
    TMF_Sub* panel = heldPanel;
    heldPanel = nullptr;
    delete panel;
}

Command* ProgramFixture::command(const QString& name)
{
    return MF_Start && MF_Start->commands() ? MF_Start->commands()->command(name) : nullptr;
}

bool ProgramFixture::click(const QString& name)
{
    Command* c = command(name);
    return c && c->click();
}

TMF_Cod* ProgramFixture::newScript()
{
    const auto before = slotsWithWindow();
    click(QStringLiteral("TBXItem1"));
    return newWindowSince(before);
}

TMF_Cod* ProgramFixture::openScript(const QString& path)
{
    const auto before = slotsWithWindow();
    nv::files::openScript(path);
    return newWindowSince(before);
}

TMF_Cod* ProgramFixture::placeScript(int slot, const QString& caption, const QString& text, const QString& path)
{
    if (!MF_Start || slot < 0 || slot >= TMF_Start::SlotCount)
        return nullptr;
    // Through the program's one way into a slot, with the slot chosen by the case.
    nv::SlotOpening opening;
    opening.caption = caption;
    opening.text = text;
    opening.name = path;
    if (path.contains(QLatin1Char('/')) && nv::isNativeFile(path))   // by its bytes (a name not UTF-8 too)
        opening.executionFolder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    TMF_Cod* w = nv::ProgramSubsystems::of(MF_Start)->scriptWindows->openSlot(slot, opening);
    return w;
}

int ProgramFixture::openCount()
{
    if (!MF_Start)
        return 0;
    int n = 0;
    for (const ScriptSlot& s : MF_Start->scriptSlots())
        n += s.SlotInUse ? 1 : 0;
    return n;
}

int ProgramFixture::slotOf(const QString& caption)
{
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        if (nv::test::scriptWindow(k) && nv::test::scriptWindow(k)->windowTitle() == caption)
            return k;
    return -1;
}

EditingSubsystem& ProgramFixture::editing()
{
    return *ProgramSubsystems::of(mainWindow())->editing;
}

ScriptEditor* ProgramFixture::editor(int slot)
{
    return nv::test::scriptWindow(slot) ? nv::test::scriptWindow(slot)->editor() : nullptr;
}

void ProgramFixture::closeScripts()
{
    for (int k = 0; k < TMF_Start::SlotCount; ++k) {
        TMF_Cod* w = nv::test::scriptWindow(k);
        if (!w)
            continue;
        if (MF_Start)
            if (ProgramSubsystems* subsystems = ProgramSubsystems::of(MF_Start))
                subsystems->run->runs().at(k)->processHandle().reset();
        w->ScriptModified = false;
        QPointer<TMF_Cod> alive = w;
        w->close();
        // Closed, it waits for its deferred deletion; refused (a case left a question pending), it goes
        // all the same.
        delete alive.data();
    }
    flushDeletes();
}

void ProgramFixture::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProgramFixture::resetGlobalState()
{
    nv::setLastOpenFolder(QString());
    nv::setLastSaveFolder(QString());
    nv::setWriteFailureAfterBytesForTest(-1);
    // The help window outlives the main window (it closes at the program's exit); so do its folders.
    nv::help::quit();
    nv::help::setFolderOverride({});
    nv::help::setConfiguredFolderSource({});
    nv::ScriptEditor::setOverwrite(false);
    nv::clearRequestVariables();
    nv::setExecutableFolderOverride({});
    nv::setSharedDataFolderOverride({});
    nv::setTempFolderOverride({});
    nv::setRecoveryFallbackFoldersForTest({});
    nv::setRecoveryDelaysForTest(-1, -1);
    nv::setOsCode(0);
    nv::theme::setScreenDepthOverride(-1);
    nv::windowmenu::setScreenSizeOverride({});
    nv::setSettingsNoticeHandler({});
    nv::takeSettingsNotices();
    // The help window closed above goes now, not in the next case.
    flushDeletes();
}

} // namespace nv::test
