// Opening a project into the side panel.
#include "sidepanel/SidePanelService.h"

#include "platform/ErrorBox.h"
#include "sidepanel/ProjectFile.h"
#include "sidepanel/ProjectsPage.h"

#include <QFile>
#include <QFileInfo>

void TMF_Sub::OpenProject(const QString& path, int missingError, int readError)
{
    nv::ProjectsPage* page = findChild<nv::ProjectsPage*>(QStringLiteral("ProjectsPage"), Qt::FindDirectChildrenOnly);
    if (!page)
        page = nv::StartProjectsPage(*this);
    page->OpenProject(path, missingError, readError);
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
    if (!project::readRecords(path))
        ShowErrorCode(readError);
}

} // namespace nv
