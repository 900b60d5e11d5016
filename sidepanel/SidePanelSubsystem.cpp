// The side panel's part of one main window: its hooks, the Add to Code Library command, the open observers.
#include "sidepanel/SidePanelSubsystem.h"

#include "app/SidePanelView.h"
#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"

namespace nv {

SidePanelSubsystem::SidePanelSubsystem(const SidePanelParts& parts, CommandTable& commands)
    : parts_(parts), commands_(commands)
{
    // The lambda captures this, so the command acts on whichever panel is attached when it fires,
    // or on none.
    commands.bindItem(mainitem::AddToCodeLibrary, [this](Command*) { addToCodeLibrary(); });
}

SidePanelSubsystem::~SidePanelSubsystem()
{
    // Detaches only a panel that still points back to this subsystem, so a panel already serving
    // another one is left alone.
    if (panel_ && panel_->subsystem() == this)
        panel_->attach(nullptr);
}

SidePanelHooks SidePanelSubsystem::hooks()
{
    SidePanelHooks hooks;
    // The pointer is read on each call, so attaches and departures made after the hooks were
    // handed out are seen.
    hooks.current = [this]() -> SidePanelView* { return panel_; };
    hooks.openProject = [this](const QString& path, int missingError, int readError) {
        OpenProject(panel_, path, missingError, readError);
    };
    return hooks;
}

void SidePanelSubsystem::panelAttached(TMF_Sub& panel)
{
    panel_ = &panel;
    BindAdditionalWindowItems(*this);
}

void SidePanelSubsystem::panelLeaving(TMF_Sub& panel)
{
    // A leaving panel other than the current one leaves panel_ as it is.
    if (panel_ == &panel)
        panel_ = nullptr;
}

void SidePanelSubsystem::addToCodeLibrary()
{
    // panel_ is passed as it stands, nullptr when no panel is attached.
    CodeLibrary1Click(parts_.host, parts_.slotTable, parts_.config, panel_);
}

} // namespace nv
