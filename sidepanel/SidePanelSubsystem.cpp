// The side panel's part of one main window: hooks, the Add to Code Library command, the open observers.
#include "sidepanel/SidePanelSubsystem.h"

#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"

namespace nv {

SidePanelSubsystem::SidePanelSubsystem(Workbench& workbench, CommandTable& commands)
    : workbench_(workbench), commands_(commands)
{
    installSidePanelHooks(this);   // the side panel as the main window sees it; the program's entry makes it
    commands.bindItem(mainitem::AddToCodeLibrary, [this](Command*) { addToCodeLibrary(); });
    if (MF_Sub)
        MF_Sub->attach(this);
}

SidePanelSubsystem::~SidePanelSubsystem()
{
    if (MF_Sub && MF_Sub->subsystem() == this)
        MF_Sub->attach(nullptr);
    installSidePanelHooks(nullptr);
}

void SidePanelSubsystem::addToCodeLibrary()
{
    CodeLibrary1Click(workbench_);
}

} // namespace nv
