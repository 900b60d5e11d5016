// The side panel's part of one main window: hooks, the Add to Code Library command, the open observers.
#include "sidepanel/SidePanelSubsystem.h"

#include "platform/CommandTable.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"

namespace nv {

SidePanelSubsystem::SidePanelSubsystem(Workbench& workbench, CommandTable& commands) : workbench_(workbench)
{
    installSidePanelHooks();   // the side panel as the main window sees it; the program's entry makes it
    commands.bindHandler(QStringLiteral("CodeLibrary1Click"), [](Command*) { CodeLibrary1Click(); });
}

SidePanelSubsystem::~SidePanelSubsystem()
{
    leave();
}

} // namespace nv
