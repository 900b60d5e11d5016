#include "sidepanel/SidePanelService.h"
#include "app/ErrorBox.h"
#include <QFile>
#include <QFileInfo>

TMF_Sub* MF_Sub = nullptr;

TMF_Sub::TMF_Sub(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MF_Sub"));
    ShowPage(DirectoryPage);
}

void TMF_Sub::ShowPage(int index)
{
    pageIndex_ = index;
    setWindowTitle(index == ProjectsPage ? QStringLiteral("Projects") : QStringLiteral("Directory Window"));
}

namespace nv {

void OpenProject(const QString& path, int missingError, int readError)
{
    if (!QFileInfo::exists(path)) {
        ShowErrorCode(missingError);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (MF_Sub)
            MF_Sub->OpenProjectPath.clear();
        ShowErrorCode(readError);
        return;
    }
    if (MF_Sub)
        MF_Sub->OpenProjectPath = path;
}

} // namespace nv
