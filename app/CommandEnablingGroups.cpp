// The groups of menu and toolbar items that follow the active script: save, undo and redo, selection,
// bookmarks, editor commands, the side panel's "Paste at Cursor" buttons and the script menus. Each
// routine switches exactly its own items; none keeps state between calls.
#include "app/CommandEnablingItems.h"
#include "app/MainWindow.h"
#include "forms/MainItems.h"
#include "forms/SidePanelItems.h"
#include "forms/ScriptWindowPages.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "app/SidePanelView.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace nv::enabling {

// The list is built once, on the first call, and shared by reference after that.
const QStringList& saveItems()
{
    static const QStringList items = {mainitem::Save, mainitem::SaveAll, mainitem::SaveButton, mainitem::SaveAllButton};
    return items;
}

const QStringList& selectionItems()
{
    using namespace mainitem;
    static const QStringList items = {CutButton, CopyButton, BlockOutdentButton, BlockIndentButton, Cut, Copy,
                                      ColumnSelect, BlockOutdent, BlockIndent, ChangeCaseMenu, UpperCase,
                                      LowerCase, InvertCase, UrlMenu, UrlEncode, UrlDecode, AddToCodeLibrary,
                                      PerlPrinter};
    return items;
}

const QStringList& ssiItems()
{
    using namespace mainitem;
    static const QStringList items = {SsiMenu, SsiExec, SsiCmd, SsiDateLocal, SsiDateGmt, SsiLastModified, SsiFileSize,
                                      SsiIncludeFile};
    return items;
}

// This disables more than selectionItems: paste, comment, bookmark toggles, module, procedure,
// bracket and SSI items, which UpdateSelectionCommands, EnableBookmarkCommands and
// EnableEditorCommands turn on again separately.
QStringList selectionOffItems()
{
    QStringList items = selectionItems();
    using namespace mainitem;
    items << PasteButton << Paste << ToggleCommentButton << ToggleComment << ToggleBookmarksMenu;
    items << bookmarkToggleItems();
    items << RequireModule << NewProcedure << NextBracket << PreviousBracket;
    items << ssiItems();
    return items;
}

// Built on each call; entry 0 is bookmark 1, the order UpdateBookmarkItem relies on when it reads
// index + 1.
QStringList bookmarkToggleItems()
{
    QStringList items;
    for (int b = 1; b <= 9; ++b)
        items << mainitem::toggleBookmarkItem(b);
    return items;
}

QStringList bookmarkGotoItems()
{
    QStringList items;
    for (int b = 1; b <= 9; ++b)
        items << mainitem::gotoBookmarkItem(b);
    return items;
}

QStringList editorOnItems()
{
    using namespace mainitem;
    QStringList items = {Find, Replace, GoToLine, ToggleCommentButton, ToggleComment, RequireModule, NewProcedure, PodViewer,
                         NextBracket, PreviousBracket};
    items << ssiItems();
    return items;
}

QStringList editorOffItems()
{
    using namespace mainitem;
    QStringList items = {RedoButton, Redo, UndoButton, Undo, SelectMenu, SelectAll, Find, Replace,
                         GoToLine, BookmarksMenu, GotoBookmarksMenu, ClearAllBookmarks};
    items << bookmarkGotoItems();
    items << PodViewer;
    return items;
}

const QStringList& scriptMenuItems()
{
    using namespace mainitem;
    static const QStringList items = {EditMenu, SearchMenu, WindowMenu, Cascade, MinimizeAll,
                                      RestoreAll, NextWindow, PreviousWindow};
    return items;
}

// With no command table the call does nothing; a name the table does not hold is skipped silently.
void enableItems(const TMF_Start& m, const QStringList& names, bool on)
{
    if (!m.commands())
        return;
    for (const QString& name : names)
        if (Command* c = m.commands()->command(name))
            c->setEnabled(on);
}

void enableItems(const TMF_Start& m, const QString& name, bool on)
{
    if (Command* c = m.commands() ? m.commands()->command(name) : nullptr)
        c->setEnabled(on);
}

// An item that is missing, or a missing table, reads as disabled.
bool itemEnabled(const TMF_Start& m, const QString& name)
{
    Command* c = m.commands() ? m.commands()->command(name) : nullptr;
    return c && c->isEnabled();
}

Command* sidePanelItem(const TMF_Start& m, const QString& name)
{
    const SidePanelView* sidePanel = m.sidePanel();
    return sidePanel ? sidePanel->panelCommand(name) : nullptr;
}

} // namespace nv::enabling

using namespace nv::enabling;

void TMF_Start::EnableSaveCommands()
{
    enableItems(*this, saveItems(), true);
}

// Unmodified: Save goes off, but Save All stays on while any in-use slot is modified. Example:
// slot 2 modified and this one not gives Save off and Save All on. The loop stops at the first
// modified slot.
void TMF_Start::UpdateSaveCommands(bool modified)
{
    if (modified) {
        EnableSaveCommands();
        return;
    }
    enableItems(*this, QStringList{nv::mainitem::Save, nv::mainitem::SaveButton}, false);
    bool anyModified = false;
    for (int k = 0; k < SlotCount && !anyModified; ++k)
        anyModified = Slots[size_t(k)].SlotInUse && slotWindows_.scriptModified(k);
    enableItems(*this, QStringList{nv::mainitem::SaveAll, nv::mainitem::SaveAllButton}, anyModified);
}

void TMF_Start::UpdateUndoRedo(int slot)
{
    // With no slot or no editor the undo and redo items keep their current state.
    nv::ScriptEditor* editor = slotAt(slot) ? slotWindows_.editor(slot) : nullptr;
    if (!editor)
        return;
    const bool undo = editor->isUndoAvailable();
    const bool redo = editor->isRedoAvailable();
    enableItems(*this, QStringList{nv::mainitem::UndoButton, nv::mainitem::Undo}, undo);
    enableItems(*this, QStringList{nv::mainitem::RedoButton, nv::mainitem::Redo}, redo);
}

void TMF_Start::UpdateSelectionCommands(int slot)
{
    if (!slotAt(slot))
        return;
    const bool scriptPage = slotWindows_.pageIndex(slot) == nv::scriptpages::PageScript;
    nv::ScriptEditor* editor = slotWindows_.editor(slot);
    // Selection commands need the Script page and a selection; Paste needs clipboard text and the
    // Script page, with or without a selection.
    EnableSelectionCommands(scriptPage && editor && editor->hasSelection());
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    const bool clipboardText = data && data->hasText();
    enableItems(*this, QStringList{nv::mainitem::PasteButton, nv::mainitem::Paste}, clipboardText && scriptPage);
}

void TMF_Start::EnableSelectionCommands(bool on)
{
    enableItems(*this, selectionItems(), on);
}

void TMF_Start::DisableSelectionCommands()
{
    enableItems(*this, selectionOffItems(), false);
    // The unchecking goes through Menus; without Menus only the disabling above happens.
    if (!Menus)
        return;
    for (const QString& name : bookmarkToggleItems())
        if (nv::Command* c = Menus->command(name))
            c->setChecked(false);
}

void TMF_Start::EnableBookmarkCommands(int slot)
{
    if (!slotAt(slot))
        return;
    enableItems(*this, QStringList{nv::mainitem::SelectMenu, nv::mainitem::SelectAll}, true);
    // The code library's "Paste at Cursor" is usable when a snippet is selected, that is when its
    // "Copy" is enabled; the table of characters' one always.
    if (nv::Command* paste = sidePanelItem(*this, QLatin1String(nv::panelitem::LibraryPasteAtCursor))) {
        nv::Command* copy = sidePanelItem(*this, QLatin1String(nv::panelitem::LibraryCopy));
        // A missing Copy item leaves the library's Paste at Cursor disabled.
        paste->setEnabled(copy && copy->isEnabled());
    }
    if (nv::Command* paste = sidePanelItem(*this, QLatin1String(nv::panelitem::CharactersPasteAtCursor)))
        paste->setEnabled(true);
    enableItems(*this, QStringList{nv::mainitem::BookmarksMenu, nv::mainitem::ToggleBookmarksMenu,
                                   nv::mainitem::GotoBookmarksMenu}, true);
    enableItems(*this, bookmarkToggleItems(), true);
    // Turns Clear All Bookmarks on when any of the nine bookmarks is set; this routine never turns
    // it off.
    for (int index = 0; index < 9; ++index)
        if (UpdateBookmarkItem(index, slot))
            enableItems(*this, QLatin1String(nv::mainitem::ClearAllBookmarks), true);
}

// Index 0..8 stands for bookmark 1..9. For example, index 2 reads editor->bookmark(3) and sets the
// third toggle and go-to item. It returns false and changes nothing when the index is out of range
// or there is no slot, Menus or editor.
bool TMF_Start::UpdateBookmarkItem(int index, int slot)
{
    if (index < 0 || index > 8 || !slotAt(slot) || !Menus)
        return false;
    nv::ScriptEditor* editor = slotWindows_.editor(slot);
    if (!editor)
        return false;
    // The toggle's check mark and the go-to item's enabled state both follow whether the bookmark
    // is set.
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
    // Each panel button is looked up separately, so a missing side panel or button is skipped.
    for (const char* name : {nv::panelitem::LibraryPasteAtCursor, nv::panelitem::CharactersPasteAtCursor})
        if (nv::Command* c = sidePanelItem(*this, QLatin1String(name)))
            c->setEnabled(false);
}

void TMF_Start::EnableScriptMenus()
{
    // The same list serves both routines, so enabling and disabling always switch the same items.
    enableItems(*this, scriptMenuItems(), true);
}

void TMF_Start::DisableScriptMenus()
{
    enableItems(*this, scriptMenuItems(), false);
}
