// The groups of menu and toolbar items that follow the active script: save, undo and redo, selection,
// bookmarks, editor commands, the side panel's "Paste at Cursor" buttons and the script menus. Each
// routine switches exactly its own items; none keeps state between calls.
#include "app/CommandEnablingItems.h"
#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ScriptEditor.h"
#include "app/SidePanelView.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace nv::enabling {

const QStringList& saveItems()
{
    static const QStringList items = {"Save1", "SaveAll1", "TBXItem3", "TBXItem4"};
    return items;
}

const QStringList& selectionItems()
{
    static const QStringList items = {"TBXItem7", "TBXItem8", "TBXItem10", "TBXItem11", "Cut1", "Copy1",
                                      "ColumnSelect1", "BlockOutdent1", "BlockIndent1", "ChanjeCase1", "UpperCase1",
                                      "LowerCase1", "InvertCase1", "Url1", "Encode1", "Decode1", "CodeLibrary1",
                                      "TextHTMLCGI1"};
    return items;
}

const QStringList& ssiItems()
{
    static const QStringList items = {"SSI1", "Exec1", "Cmd1", "Datelocal1", "Dategmt1", "LastModified1", "FileSize1",
                                      "IncludeFile1"};
    return items;
}

QStringList selectionOffItems()
{
    QStringList items = selectionItems();
    items << "TBXItem9" << "Paste1" << "TBXItem12" << "ToggleComment1" << "ToggleBookmark1";
    items << bookmarkToggleItems();
    items << "N28" << "N29" << "NextBracket1" << "PreviousBracket1";
    items << ssiItems();
    return items;
}

QStringList bookmarkToggleItems()
{
    QStringList items;
    for (int b = 1; b <= 9; ++b)
        items << QStringLiteral("Bookmark%1").arg(b) + QLatin1Char('1');
    return items;
}

QStringList bookmarkGotoItems()
{
    QStringList items;
    for (int b = 1; b <= 9; ++b)
        items << QStringLiteral("Bookmark%1").arg(b) + QLatin1Char('2');
    return items;
}

QStringList editorOnItems()
{
    QStringList items = {"Find2", "Replace2", "GotoLine1", "TBXItem12", "ToggleComment1", "N28", "N29", "PodViewer1",
                         "NextBracket1", "PreviousBracket1"};
    items << ssiItems();
    return items;
}

QStringList editorOffItems()
{
    QStringList items = {"TBXItem6", "Redo1", "TBXItem5", "Undo1", "Select1", "All1", "Find2", "Replace2",
                         "GotoLine1", "Bookmark1", "GotoBookmark1", "ClearAllBookmark1"};
    items << bookmarkGotoItems();
    items << "PodViewer1";
    return items;
}

const QStringList& scriptMenuItems()
{
    static const QStringList items = {"Edit1", "Search1", "TBXSubmenuItem4", "Cascade1", "MinimizeAll1",
                                      "RestoreAll1", "TBXItem31", "TBXItem34"};
    return items;
}

void enableItems(const TMF_Start& m, const QStringList& names, bool on)
{
    if (!m.Menus)
        return;
    for (const QString& name : names)
        if (Command* c = m.Menus->command(name))
            c->setEnabled(on);
}

void enableItems(const TMF_Start& m, const QString& name, bool on)
{
    if (Command* c = m.Menus ? m.Menus->command(name) : nullptr)
        c->setEnabled(on);
}

bool itemEnabled(const TMF_Start& m, const QString& name)
{
    Command* c = m.Menus ? m.Menus->command(name) : nullptr;
    return c && c->isEnabled();
}

Command* sidePanelItem(const QString& name)
{
    const SidePanelView* sidePanel = panel::current();
    return sidePanel ? sidePanel->panelCommand(name) : nullptr;
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < TMF_Start::SlotCount;
}

} // namespace nv::enabling

using namespace nv::enabling;

void TMF_Start::EnableSaveCommands()
{
    enableItems(*this, saveItems(), true);
}

void TMF_Start::UpdateSaveCommands(bool modified)
{
    if (modified) {
        EnableSaveCommands();
        return;
    }
    enableItems(*this, QStringList{"Save1", "TBXItem3"}, false);
    bool anyModified = false;
    for (int k = 0; k < SlotCount && !anyModified; ++k)
        anyModified = Slots[size_t(k)].SlotInUse && nv::slotwin::scriptModified(k);
    enableItems(*this, QStringList{"SaveAll1", "TBXItem4"}, anyModified);
}

void TMF_Start::UpdateUndoRedo(int slot)
{
    nv::ScriptEditor* editor = validSlot(slot) ? nv::slotwin::editor(slot) : nullptr;
    if (!editor)
        return;
    const bool undo = editor->isUndoAvailable();
    const bool redo = editor->isRedoAvailable();
    enableItems(*this, QStringList{"TBXItem5", "Undo1"}, undo);
    enableItems(*this, QStringList{"TBXItem6", "Redo1"}, redo);
}

void TMF_Start::UpdateSelectionCommands(int slot)
{
    if (!validSlot(slot))
        return;
    const bool scriptPage = nv::slotwin::pageIndex(slot) == 1;
    nv::ScriptEditor* editor = nv::slotwin::editor(slot);
    EnableSelectionCommands(scriptPage && editor && editor->hasSelection());
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    const bool clipboardText = data && data->hasText();
    enableItems(*this, QStringList{"TBXItem9", "Paste1"}, clipboardText && scriptPage);
}

void TMF_Start::EnableSelectionCommands(bool on)
{
    enableItems(*this, selectionItems(), on);
}

void TMF_Start::DisableSelectionCommands()
{
    enableItems(*this, selectionOffItems(), false);
    if (!Menus)
        return;
    for (const QString& name : bookmarkToggleItems())
        if (nv::Command* c = Menus->command(name))
            c->setChecked(false);
}

void TMF_Start::EnableBookmarkCommands(int slot)
{
    if (!validSlot(slot))
        return;
    enableItems(*this, QStringList{"Select1", "All1"}, true);
    // The code library's "Paste at Cursor" is usable when a snippet is selected, that is when its
    // "Copy" is enabled; the table of characters' one always.
    if (nv::Command* paste = sidePanelItem(QStringLiteral("TBXItem34"))) {
        nv::Command* copy = sidePanelItem(QStringLiteral("TBXItem35"));
        paste->setEnabled(copy && copy->isEnabled());
    }
    if (nv::Command* paste = sidePanelItem(QStringLiteral("TBXItem40")))
        paste->setEnabled(true);
    enableItems(*this, QStringList{"Bookmark1", "ToggleBookmark1", "GotoBookmark1"}, true);
    enableItems(*this, bookmarkToggleItems(), true);
    for (int index = 0; index < 9; ++index)
        if (UpdateBookmarkItem(index, slot))
            enableItems(*this, QStringLiteral("ClearAllBookmark1"), true);
}

bool TMF_Start::UpdateBookmarkItem(int index, int slot)
{
    if (index < 0 || index > 8 || !validSlot(slot) || !Menus)
        return false;
    nv::ScriptEditor* editor = nv::slotwin::editor(slot);
    if (!editor)
        return false;
    const bool set = editor->bookmark(index + 1).has_value();
    if (nv::Command* toggle = Menus->command(bookmarkToggleItems().at(index)))
        toggle->setChecked(set);
    if (nv::Command* go = Menus->command(bookmarkGotoItems().at(index)))
        go->setEnabled(set);
    return set;
}

void TMF_Start::EnableEditorCommands()
{
    enableItems(*this, editorOnItems(), true);
}

void TMF_Start::DisableEditorCommands()
{
    enableItems(*this, editorOffItems(), false);
}

void TMF_Start::DisablePasteAtCursor()
{
    for (const char* name : {"TBXItem34", "TBXItem40"})
        if (nv::Command* c = sidePanelItem(QLatin1String(name)))
            c->setEnabled(false);
}

void TMF_Start::EnableScriptMenus()
{
    enableItems(*this, scriptMenuItems(), true);
}

void TMF_Start::DisableScriptMenus()
{
    enableItems(*this, scriptMenuItems(), false);
}
