// Bookmarks 1..9 of the active script: toggle, go to and clear all, with the main menu's bookmark
// items kept in line with the active script's editor.
#include "editing/Bookmarks.h"

#include "app/WorkbenchParts.h"
#include "editing/EditCommands.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"

namespace nv {

namespace {

// Sets the enabled state of the named main-menu item and, only when checkedToo is true, its check
// mark; with no command table or no such item nothing happens.
void setItem(CommandEnabling& enabling, const QString& name, bool enabled, bool checkedToo = false, bool checked = false)
{
    Command* c = enabling.commands() ? enabling.commands()->command(name) : nullptr;
    if (!c)
        return;
    c->setEnabled(enabled);
    if (checkedToo)
        c->setChecked(checked);
}

QString toggleItem(int k) { return nv::mainitem::toggleBookmarkItem(k); }
QString gotoItem(int k) { return nv::mainitem::gotoBookmarkItem(k); }

}  // namespace

void ToggleBookmarkCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling, int k)
{
    // Bookmarks are numbered 1..9; any other k returns at once, without even the error box.
    if (k < 1 || k > 9)
        return;
    ScriptSlot* slot = nullptr;
    // The error number is 1157 + k, so bookmark 3 reports 1160 when no script is active; on
    // success slot is filled, which the index calls below rely on.
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1157 + k, &slot);
    if (!editor)
        return;
    editor->toggleBookmark(k);
    // Items are indexed from 0, so bookmark k refreshes item k - 1.
    enabling.UpdateBookmarkItem(k - 1, slot->index());
    // "Clear all Bookmarks" while any bookmark is set.
    bool any = false;
    // Stops at the first item for which UpdateBookmarkItem returns true; that result decides
    // whether Clear all stays enabled.
    for (int i = 0; i < 9 && !any; ++i)
        any = enabling.UpdateBookmarkItem(i, slot->index());
    if (enabling.commands())
        if (Command* clear = enabling.commands()->command(QLatin1String(mainitem::ClearAllBookmarks)))
            clear->setEnabled(any);
}

void GotoBookmarkCommand(ScriptSlotTable& slotTable, int k)
{
    if (k < 1 || k > 9)
        return;
    // The error number is 1166 + k, so bookmark 1 reports 1167.
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1166 + k);
    if (!editor)
        return;
    editor->gotoBookmark(k);
}

void ClearAllBookmarksCommand(ScriptSlotTable& slotTable, CommandEnabling& enabling)
{
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1176);
    if (!editor)
        return;
    for (int k = 1; k <= 9; ++k)
        editor->clearBookmark(k);
    // The menu is reset directly rather than through UpdateBookmarkItem: Clear all, each toggle's
    // check mark and each go-to item are switched off.
    setItem(enabling, QLatin1String(mainitem::ClearAllBookmarks), false);
    if (!enabling.commands())
        return;
    for (int k = 1; k <= 9; ++k) {
        if (Command* toggle = enabling.commands()->command(toggleItem(k)))
            toggle->setChecked(false);
        setItem(enabling, gotoItem(k), false);
    }
}

void installBookmarkCommands(ScriptSlotTable& slotTable, CommandEnabling& enabling, CommandTable& menus)
{
    // The lambdas hold these pointers, so the slot table and enabling object must outlive the menu
    // bindings.
    ScriptSlotTable* s = &slotTable;
    CommandEnabling* e = &enabling;
    for (int k = 1; k <= 9; ++k) {
        menus.bindItem(toggleItem(k), [s, e, k](Command*) { ToggleBookmarkCommand(*s, *e, k); });
        menus.bindItem(gotoItem(k), [s, k](Command*) { GotoBookmarkCommand(*s, k); });
    }
    menus.bindItem(mainitem::ClearAllBookmarks, [s, e](Command*) { ClearAllBookmarksCommand(*s, *e); });
}

}  // namespace nv
