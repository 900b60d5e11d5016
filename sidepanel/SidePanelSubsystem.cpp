// The side panel's part of one main window: hooks, the Add to Code Library command, the open observers.
#include "sidepanel/SidePanelSubsystem.h"

#include "platform/CommandTable.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"

namespace nv {

namespace {

SidePanelSubsystem* live = nullptr;

} // namespace

SidePanelSubsystem::SidePanelSubsystem(Workbench& workbench, CommandTable& commands) : workbench_(workbench)
{
    live = this;
    installSidePanelHooks();   // the side panel as the main window sees it; the program's entry makes it
    commands.bindHandler(QStringLiteral("CodeLibrary1Click"), [](Command*) { CodeLibrary1Click(); });
}

SidePanelSubsystem::~SidePanelSubsystem()
{
    if (live == this)
        live = nullptr;
}

SidePanelSubsystem* SidePanelSubsystem::current()
{
    return live;
}

} // namespace nv
