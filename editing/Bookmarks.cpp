// Bookmarks 1..9 of the active script: toggle, go to and clear all, with the main menu's bookmark
// items kept in line with the active script's editor.
#include "editing/Bookmarks.h"

#include "app/Workbench.h"
#include "editing/EditCommands.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"

namespace nv {

namespace {

void setItem(Workbench& wb, const QString& name, bool enabled, bool checkedToo = false, bool checked = false)
{
    Command* c = wb.commands() ? wb.commands()->command(name) : nullptr;
    if (!c)
        return;
    c->setEnabled(enabled);
    if (checkedToo)
        c->setChecked(checked);
}

QString toggleItem(int k) { return nv::mainitem::toggleBookmarkItem(k); }
QString gotoItem(int k) { return nv::mainitem::gotoBookmarkItem(k); }

}  // namespace

void ToggleBookmarkCommand(Workbench& wb, int k)
{
    if (k < 1 || k > 9)
        return;
    int slot = -1;
    ScriptEditor* editor = ActiveScriptEditor(wb, 1157 + k, &slot);
    if (!editor)
        return;
    editor->toggleBookmark(k);
    wb.UpdateBookmarkItem(k - 1, slot);
    // "Clear all Bookmarks" while any bookmark is set.
    bool any = false;
    for (int i = 0; i < 9 && !any; ++i)
        any = wb.UpdateBookmarkItem(i, slot);
    if (wb.commands())
        if (Command* clear = wb.commands()->command(QLatin1String(mainitem::ClearAllBookmarks)))
            clear->setEnabled(any);
}

void GotoBookmarkCommand(Workbench& wb, int k)
{
    if (k < 1 || k > 9)
        return;
    ScriptEditor* editor = ActiveScriptEditor(wb, 1166 + k);
    if (!editor)
        return;
    editor->gotoBookmark(k);
}

void ClearAllBookmarksCommand(Workbench& wb)
{
    ScriptEditor* editor = ActiveScriptEditor(wb, 1176);
    if (!editor)
        return;
    for (int k = 1; k <= 9; ++k)
        editor->clearBookmark(k);
    setItem(wb, QLatin1String(mainitem::ClearAllBookmarks), false);
    if (!wb.commands())
        return;
    for (int k = 1; k <= 9; ++k) {
        if (Command* toggle = wb.commands()->command(toggleItem(k)))
            toggle->setChecked(false);
        setItem(wb, gotoItem(k), false);
    }
}

void installBookmarkCommands(Workbench& wb, CommandTable& menus)
{
    Workbench* w = &wb;
    for (int k = 1; k <= 9; ++k) {
        menus.bindItem(toggleItem(k), [w, k](Command*) { ToggleBookmarkCommand(*w, k); });
        menus.bindItem(gotoItem(k), [w, k](Command*) { GotoBookmarkCommand(*w, k); });
    }
    menus.bindItem(mainitem::ClearAllBookmarks, [w](Command*) { ClearAllBookmarksCommand(*w); });
}

}  // namespace nv
