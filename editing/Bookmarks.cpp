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

void setItem(const QString& name, bool enabled, bool checkedToo = false, bool checked = false)
{
    Command* c = nv::workbench() && nv::workbench()->commands() ? nv::workbench()->commands()->command(name) : nullptr;
    if (!c)
        return;
    c->setEnabled(enabled);
    if (checkedToo)
        c->setChecked(checked);
}

QString toggleItem(int k) { return nv::mainitem::toggleBookmarkItem(k); }
QString gotoItem(int k) { return nv::mainitem::gotoBookmarkItem(k); }

}  // namespace

void ToggleBookmarkCommand(int k)
{
    if (k < 1 || k > 9)
        return;
    int slot = -1;
    ScriptEditor* editor = ActiveScriptEditor(1157 + k, &slot);
    if (!editor)
        return;
    editor->toggleBookmark(k);
    nv::workbench()->UpdateBookmarkItem(k - 1, slot);
    // "Clear all Bookmarks" while any bookmark is set.
    bool any = false;
    for (int i = 0; i < 9 && !any; ++i)
        any = nv::workbench()->UpdateBookmarkItem(i, slot);
    if (nv::workbench()->commands())
        if (Command* clear = nv::workbench()->commands()->command(QLatin1String(mainitem::ClearAllBookmarks)))
            clear->setEnabled(any);
}

void GotoBookmarkCommand(int k)
{
    if (k < 1 || k > 9)
        return;
    ScriptEditor* editor = ActiveScriptEditor(1166 + k);
    if (!editor)
        return;
    editor->gotoBookmark(k);
}

void ClearAllBookmarksCommand()
{
    ScriptEditor* editor = ActiveScriptEditor(1176);
    if (!editor)
        return;
    for (int k = 1; k <= 9; ++k)
        editor->clearBookmark(k);
    setItem(QLatin1String(mainitem::ClearAllBookmarks), false);
    if (!nv::workbench() || !nv::workbench()->commands())
        return;
    for (int k = 1; k <= 9; ++k) {
        if (Command* toggle = nv::workbench()->commands()->command(toggleItem(k)))
            toggle->setChecked(false);
        setItem(gotoItem(k), false);
    }
}

void installBookmarkCommands(CommandTable& menus)
{
    for (int k = 1; k <= 9; ++k) {
        menus.bindHandler(toggleItem(k) + QStringLiteral("Click"), [k](Command*) { ToggleBookmarkCommand(k); });
        menus.bindHandler(gotoItem(k) + QStringLiteral("Click"), [k](Command*) { GotoBookmarkCommand(k); });
    }
    menus.bindHandler(QStringLiteral("ClearAllBookmark1Click"), [](Command*) { ClearAllBookmarksCommand(); });
}

}  // namespace nv
