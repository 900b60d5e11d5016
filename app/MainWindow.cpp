#include "app/MainWindow.h"
#include "platform/ChildProcess.h"
#include "platform/SettingsStore.h"
#include "settings/SaveExitSettings.h"
#include "forms/MainMenusSettings.h"
#include <QCloseEvent>

QString& TMF_Start::ExecutionDirectory(int k)
{
    if (k >= 0 && k < SlotCount)
        return Slots[size_t(k)].folder;
    return Settings.menu.executionDirectory;
}

void TMF_Start::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TMF_Start::closeEvent(QCloseEvent* event)
{
    // The shutdown closes the script windows and stops the child processes before this point; then
    // the menu-held settings are written.
    if (SettingsLoaded) {
        nv::readMenuSettings(*Menus, Settings.menu);
        nv::SaveExitSettings(nv::settings(), Settings, nv::ExportFolders{ExportFolderHtml, ExportFolderRtf});
    }
    QMainWindow::closeEvent(event);
}
