// Opening a project into the side panel.
#include "sidepanel/SidePanelService.h"

#include "platform/ErrorBox.h"
#include "platform/CommandTable.h"
#include "platform/NativePath.h"
#include "sidepanel/ProjectFile.h"
#include "sidepanel/ProjectsPage.h"

#include <QFile>

// Looks a command up by name, giving nullptr while the command table is not yet built.
nv::Command* TMF_Sub::panelCommand(const QString& name) const
{
    return Commands ? Commands->command(name) : nullptr;
}

void TMF_Sub::OpenProject(const QString& path, int missingError, int readError)
{
    nv::projectsPage(this)->OpenProject(path, missingError, readError);
}

namespace nv {

void OpenProject(TMF_Sub* panel, const QString& path, int missingError, int readError)
{
    // With a panel, its Projects page does the loading and the error reports.
    if (panel) {
        panel->OpenProject(path, missingError, readError);
        return;
    }
    // Without a panel only the file checks remain: a missing file reports missingError, a file
    // whose records fail to read reports readError.
    if (!nativeExists(path)) {
        ShowErrorCode(missingError);
        return;
    }
    if (!project::readRecords(path))
        ShowErrorCode(readError);
}

} // namespace nv
