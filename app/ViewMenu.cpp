/*
 * Carries out the View menu's commands on the main window MF_Start. The editor toggles flip a
 * command's check mark and its settings flag, then re-apply the options to each slot in use. The
 * theme items select the style sheet and, on a 24 or 32 bit screen, switch the picture variant of
 * the main commands, the side panel's tables and each open script window's tables. Each routine
 * returns early when the named command cannot be found, including when there is no MF_Start.
 */
#include "app/ViewMenu.h"
#include "app/MainWindow.h"
#include "app/MainWindowDisplay.h"
#include "app/Theme.h"
#include "settings/MainMenusSettings.h"
#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "settings/EditorAppliers.h"
#include "app/SidePanelView.h"

#include <QWidget>

namespace nv::viewmenu {

namespace {

std::function<void(int)>& applier()
{
    // Empty until setEditorOptionsApplier stores a routine; while it is empty, ApplyEditorOptions
    // falls back to the settings appliers' own routine.
    static std::function<void(int)> f;
    return f;
}

Command* item(const char* name)
{
    return MF_Start && MF_Start->commands() ? MF_Start->commands()->command(QLatin1String(name)) : nullptr;
}

void setTablesVariant(QObject* window, ImageList::Variant variant)
{
    if (!window)
        return;
    for (CommandTable* table : window->findChildren<CommandTable*>())
        table->setImageVariant(variant);
}

} // namespace

void setEditorOptionsApplier(std::function<void(int slot)> f)
{
    applier() = std::move(f);
}

void ApplyEditorOptions(int slot)
{
    if (applier())
        applier()(slot);
    else
        nv::ApplyEditorOptions(slot);
}

void ToggleEditorFlag(const char* itemName, EditorFlag flag)
{
    Command* c = item(itemName);
    if (!c || !MF_Start)
        return;
    // The new state is the reverse of the mark before the click; the settings flag and every open
    // script window follow it.
    const bool on = !c->isChecked();
    c->setChecked(on);
    MF_Start->settings().setOp(flag, on);
    for (const ScriptSlot& slot : MF_Start->scriptSlots())
        if (slot.SlotInUse)
            ApplyEditorOptions(slot.index());
}

void ApplyThemeToScriptWindow(int slot, bool hiColour)
{
    QWidget* w = MF_Start ? MF_Start->slotWindows().window(slot) : nullptr;
    if (!w)
        return;
    // Repaints are held off while each CommandTable child swaps its pictures, so the window is
    // redrawn once at the end.
    w->setUpdatesEnabled(false);
    setTablesVariant(w, hiColour ? ImageList::Variant::HighColour : ImageList::Variant::Plain);
    w->setUpdatesEnabled(true);
}

void ThemeItemClick(const char* itemName, MenuSettings::Theme theme)
{
    Command* c = item(itemName);
    if (!c)
        return;
    if (!c->isChecked()) {
        // The ticked item was clicked: its mark comes back and nothing changes.
        c->setChecked(true);
        return;
    }
    theme::select(theme);
    const int depth = theme::screenDepth();
    // Any other depth, including 0 when there is no screen, keeps only the sheet change, and the
    // pictures stay as they are.
    if (depth != 24 && depth != 32)
        return;
    const bool hiColour = theme != MenuSettings::Theme::Default;
    const ImageList::Variant variant = hiColour ? ImageList::Variant::HighColour : ImageList::Variant::Plain;
    MF_Start->commands()->setImageVariant(variant);
    if (SidePanelView* sidePanel = MF_Start->sidePanel())
        setTablesVariant(sidePanel->panelWidget(), variant);
    for (const ScriptSlot& slot : MF_Start->scriptSlots())
        if (slot.SlotInUse)
            ApplyThemeToScriptWindow(slot.index(), hiColour);
}

void FullScreenClick()
{
    if (Command* c = item(mainitem::FullScreen))
        c->setChecked(!c->isChecked());
    if (MF_Start)
        reserveStripBand(*MF_Start);   // maximised windows may now cover the strip, or no longer
}

bool fullScreen()
{
    Command* c = item(mainitem::FullScreen);
    return c && c->isChecked();
}

} // namespace nv::viewmenu
