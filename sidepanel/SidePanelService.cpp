// Opening a project into the side panel.
#include "sidepanel/SidePanelService.h"

#include "app/ErrorBox.h"

#include <QFile>
#include <QFileInfo>

void TMF_Sub::OpenProject(const QString& path, int missingError, int readError)
{
    if (!QFileInfo::exists(path)) {
        ShowErrorCode(missingError);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CurrentProjectPath.clear();
        ShowErrorCode(readError);
        return;
    }
    // The project grid's rows come with the Projects page.
    CurrentProjectPath = path;
}

namespace nv {

void OpenProject(const QString& path, int missingError, int readError)
{
    if (MF_Sub) {
        MF_Sub->OpenProject(path, missingError, readError);
        return;
    }
    if (!QFileInfo::exists(path)) {
        ShowErrorCode(missingError);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowErrorCode(readError);
}

} // namespace nv
