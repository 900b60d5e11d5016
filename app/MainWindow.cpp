/*
 * Holds the main window's remaining members, which mostly forward to its own state or to hooks set
 * from outside; closeEvent ties them to the shutdown by asking the close question, running
 * FormClose, and only then letting the base class close the window.
 */
#include "app/MainWindow.h"
#include "platform/CloseGuard.h"
#include "platform/ActivationRequest.h"
#include "app/SidePanelView.h"
#include "process/ChildProcess.h"
#include "platform/SettingsStore.h"
#include "settings/SaveExitSettings.h"
#include "settings/MainMenusSettings.h"
#include "platform/WindowFrame.h"
#include <QCloseEvent>

// Keeps the process table's slot count and entry count equal to the window's own, so slot and
// entry numbers mean the same in both.
static_assert(nv::ProcessTable::SlotEntries == size_t(TMF_Start::SlotCount)
              && nv::ProcessTable::Size == size_t(TMF_Start::ProcessEntryCount));

QString TMF_Start::ExecutionDirectory(int k) const
{
    // A k that names a slot reads that slot's script folder; any other k, such as 10, falls
    // through to the current execution directory.
    if (const ScriptSlot* slot = slotAt(k))
        return slot->folder;
    return Settings.menu.executionDirectory;
}

void TMF_Start::setExecutionDirectory(int k, const QString& folder)
{
    if (ScriptSlot* slot = slotAt(k))
        slot->folder = folder;
    else
        Settings.menu.executionDirectory = folder;
}

nv::SidePanelView* TMF_Start::sidePanel() const
{
    return sidePanelHooks_.current ? sidePanelHooks_.current() : nullptr;
}

void TMF_Start::setSidePanelHooks(nv::SidePanelHooks hooks)
{
    sidePanelHooks_ = std::move(hooks);
}

void TMF_Start::setMySqlCommands(const QString& start, const QString& stop)
{
    Settings.MySQLStartCommand = start;
    Settings.MySQLStopCommand = stop;
}

nv::ChildProcess* TMF_Start::helperProcess(int entry) const
{
    return ChildProcessTable.at(size_t(entry));
}

std::unique_ptr<nv::ChildProcess> TMF_Start::replaceHelperProcess(int entry, std::unique_ptr<nv::ChildProcess> process)
{
    std::unique_ptr<nv::ChildProcess>& held = ChildProcessTable[size_t(entry)];
    // After the swap the table holds the new process and the old one is returned, so the caller
    // decides when it is destroyed.
    std::swap(held, process);
    return process;
}

void TMF_Start::OpenProjectInSidePanel(const QString& path, int missingError, int readError)
{
    if (sidePanelHooks_.openProject)
        sidePanelHooks_.openProject(path, missingError, readError);
}

void TMF_Start::BringToFront()
{
    nv::restoreWindow(*this);
    nv::requestActivation(*this);
}

void TMF_Start::closeEvent(QCloseEvent* event)
{
    // The close question closes every script window (a refusal keeps the program running); then the
    // shutdown stops the child processes and writes the menu-held settings (MainWindowDisplayClose.cpp).
    if (!ShutdownDone) {
        // One close at a time: a close arriving while the pass asks the scripts is refused; the pass
        // decides.
        nv::CloseGuard* guard = nv::CloseGuard::of(this);
        if (guard && guard->busy()) {
            event->ignore();
            return;
        }
        // Keeps the guard busy for as long as the close question runs, so a second close arriving
        // then is refused above.
        const nv::CloseGuard::Hold asking(guard);
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        FormClose();
    }
    QMainWindow::closeEvent(event);
}

void TMF_Start::writeExitSettings()
{
    // Without the start-up read or the menus, nothing is written.
    if (!SettingsLoaded || !Menus)
        return;
    nv::readMenuSettings(*Menus, Settings.menu);
    nv::SaveExitSettings(nv::settings(), Settings, nv::ExportFolders{ExportFolderHtml, ExportFolderRtf});
}
