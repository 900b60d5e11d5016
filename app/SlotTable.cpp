// The script slot table: which slots hold an open script, in which order the Run/Continue list shows
// them (position 1 is the active script) and which Window-menu entry names each of them.
//
// The Run/Continue list is the ten items TBXItem18 .. TBXItem27 under the toolbar's Run/Continue
// button; a visible item is a listed script and its caption the script's full path. The Window-menu
// entries N1001, N1011 .. N1091 show a script's file name; their hidden twins TBXItem39 .. TBXItem48
// hold the full path. Neither list is ever compacted or sorted: registration takes the first hidden
// place, activation exchanges with position 1, a close leaves a hole.
#include "app/MainWindow.h"
#include "platform/ErrorBox.h"
#include "forms/ImageIndex.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/WindowFrame.h"
#include <QWidget>
#include <utility>

namespace {

// Run/Continue positions run from RunList::ActivePosition to ListSize and Window-menu entries from
// 0 to ListSize - 1, so each list has one place per slot.
constexpr int ListSize = TMF_Start::SlotCount;

QString runItemName(int position)   // 1..10
{
    return nv::mainitem::runListItem(position);
}

QString entryName(int entry)        // 0..9
{
    return nv::mainitem::windowEntryItem(entry);
}

QString twinName(int entry)         // 0..9
{
    return nv::mainitem::windowPathItem(entry);
}

// nullptr when the main window has no command table or no item of that name, so every caller
// checks the result.
nv::Command* menuItem(const TMF_Start& m, const QString& name)
{
    return m.commands() ? m.commands()->command(name) : nullptr;
}

} // namespace

QString nv::ScriptSlotTable::FileNameOfPath(const QString& path)
{
    // lastIndexOf gives -1 when there is no '/', so mid(0) returns the whole path;
    // "/home/s/run.pl" gives "run.pl".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

ScriptSlot* nv::ScriptSlotTable::slotAt(int slot)
{
    // The slots are the main window's own, never const objects: the read-only view's slot is changed.
    return const_cast<ScriptSlot*>(std::as_const(*this).slotAt(slot));
}

const ScriptSlot* nv::ScriptSlotTable::slotAt(int slot) const
{
    return isSlotNumber(slot) ? &scriptSlots()[size_t(slot)] : nullptr;
}

ScriptSlot* nv::ScriptSlotTable::openSlotAt(int slot)
{
    ScriptSlot* s = slotAt(slot);
    // Also nullptr for a valid slot whose SlotInUse is false, so callers get only slots holding an
    // open script.
    return s && s->SlotInUse ? s : nullptr;
}

const ScriptSlot* nv::ScriptSlotTable::openSlotAt(int slot) const
{
    const ScriptSlot* s = slotAt(slot);
    return s && s->SlotInUse ? s : nullptr;
}

int TMF_Start::ActiveSlot() const
{
    // The active slot is the one standing at ActivePosition; the first such slot in slot order is
    // returned, -1 when no slot stands there.
    for (const ScriptSlot& slot : Slots)
        if (slot.RunListPosition == RunList::ActivePosition)
            return slot.index();
    return -1;
}

QString TMF_Start::PathOfSlot(int slot) const
{
    const ScriptSlot* s = slotAt(slot);
    if (!s)
        return {};
    const int p = s->RunListPosition;
    // An unlisted slot's position lies outside the list, so it has no item and no path.
    if (p < RunList::ActivePosition || p > ListSize)
        return {};
    nv::Command* item = menuItem(*this, runItemName(p));
    return item ? item->caption() : QString();
}

// ---- registration -----------------------------------------------------------------------------------

void TMF_Start::RegisterScriptWindow(int slot, const QString& path)
{
    ScriptSlot* registered = slotAt(slot);
    // Without a command table nothing is registered and the slot's position stays as it was.
    if (!registered || !Menus)
        return;
    // The first free Window-menu entry; with all ten in use the menu stays as it is.
    for (int e = 0; e < ListSize; ++e) {
        nv::Command* entry = menuItem(*this, entryName(e));
        nv::Command* twin = menuItem(*this, twinName(e));
        if (!entry || !twin || entry->isVisible())
            continue;
        // The hidden twin keeps the full path used for matching; the shown entry gets only the
        // file name.
        twin->setCaption(path);
        entry->setCaption(FileNameOfPath(path));
        entry->setVisible(true);
        break;
    }
    // The first free Run/Continue item.
    for (int p = RunList::ActivePosition; p <= ListSize; ++p) {
        nv::Command* item = menuItem(*this, runItemName(p));
        if (!item || item->isVisible())
            continue;
        item->setCaption(path);
        item->setVisible(true);
        // The slot records its position; PathOfSlot, the exchange and the close find its item
        // through it.
        registered->RunListPosition = p;
        return;
    }
    // Reached only when every item is visible or missing; the slot's RunListPosition is left
    // unchanged.
    nv::ShowErrorCode(1005);
}

void TMF_Start::AfterWindowCreated(int slot)
{
    if (ScriptSlot* opened = slotAt(slot))
        emit slotEvents_.slotOpened(*opened);
}

void TMF_Start::AfterWindowActivated(int slot)
{
    if (ScriptSlot* activated = slotAt(slot))
        emit slotEvents_.slotActivated(*activated);
}

void TMF_Start::BeforeWindowCloses(int slot)
{
    if (ScriptSlot* closing = slotAt(slot))
        emit slotEvents_.slotClosing(*closing);
}

void TMF_Start::ReleaseSlot(int slot)
{
    ScriptSlot* released = slotAt(slot);
    if (!released)
        return;
    // Released before the signal so that reactions see the slot free, as slotClosed describes.
    released->release();
    emit slotEvents_.slotClosed(*released);
}

// Exchanges the slot with the head: captions and positions swap. With head slot 0 at position 1
// (path A) and slot 4 at position 3 (path B), item 1 ends up showing B and item 3 showing A, with
// slot 4 at 1 and slot 0 at 3; visibility is untouched because both items were visible.
void TMF_Start::MakeCurrentInRunList(int slot)
{
    ScriptSlot* made = slotAt(slot);
    if (!made)
        return;
    const int head = ActiveSlot();
    // No head to exchange with, or the slot already is the head.
    if (head < 0 || head == slot)
        return;
    const int p = made->RunListPosition;
    if (p <= RunList::ActivePosition || p > ListSize)
        return;
    nv::Command* first = menuItem(*this, runItemName(RunList::ActivePosition));
    nv::Command* item = menuItem(*this, runItemName(p));
    if (!first || !item)
        return;
    // Both captions are read before either is written; otherwise the second write would copy the
    // new caption.
    const QString headPath = first->caption();
    const QString slotPath = item->caption();
    item->setCaption(headPath);
    Slots[size_t(head)].RunListPosition = p;
    first->setCaption(slotPath);
    made->RunListPosition = RunList::ActivePosition;
}

void TMF_Start::UnregisterScriptWindow(int slot)
{
    ScriptSlot* unregistered = slotAt(slot);
    if (!unregistered)
        return;
    ScriptSlot& closing = *unregistered;
    const int p = closing.RunListPosition;
    // Closing a slot that is not listed reports error 1007 and leaves both lists untouched.
    if (p < RunList::ActivePosition || p > ListSize) {
        nv::ShowErrorCode(1007);
        return;
    }
    nv::Command* item = menuItem(*this, runItemName(p));
    if (!item)
        return;
    // The Window-menu entry is found by the run item's caption, so it is removed before that
    // caption is overwritten below.
    RemoveWindowMenuEntry(item->caption());
    if (p == RunList::ActivePosition) {
        // The first other listed slot, in slot order, becomes the head.
        for (ScriptSlot& next : Slots) {
            // The closing slot fails this test itself, as it stands at the head. With slot 2 at
            // position 3 (path C) and slot 5 at position 2, slot 2 is found first: item 1 takes C,
            // item 3 is hidden and slot 2 moves to the head.
            const int r = next.RunListPosition;
            if (r <= RunList::ActivePosition || r > ListSize)
                continue;
            nv::Command* other = menuItem(*this, runItemName(r));
            item->setCaption(other ? other->caption() : QString());
            if (other)
                other->setVisible(false);
            next.RunListPosition = RunList::ActivePosition;
            closing.RunListPosition = RunList::NotListed;
            return;
        }
    }
    // Reached for a non-head slot, or for the head when no other slot is listed, in which case the
    // head item itself is hidden.
    item->setVisible(false);   // a hidden item keeps its old caption
    closing.RunListPosition = RunList::NotListed;
}

void TMF_Start::RenameScriptEntries(int slot, const QString& newPath)
{
    const ScriptSlot* renamed = slotAt(slot);
    if (!renamed)
        return;
    QString oldPath;
    const int p = renamed->RunListPosition;
    if (p >= RunList::ActivePosition && p <= ListSize) {
        if (nv::Command* item = menuItem(*this, runItemName(p))) {
            oldPath = item->caption();
            item->setCaption(newPath);
        }
    }
    for (int e = 0; e < ListSize; ++e) {
        nv::Command* entry = menuItem(*this, entryName(e));
        nv::Command* twin = menuItem(*this, twinName(e));
        if (!entry || !twin || !entry->isVisible() || twin->caption() != oldPath)
            continue;
        twin->setCaption(newPath);
        entry->setCaption(FileNameOfPath(newPath));
        return;
    }
}

void TMF_Start::RemoveWindowMenuEntry(const QString& path)
{
    for (int e = 0; e < ListSize; ++e) {
        nv::Command* entry = menuItem(*this, entryName(e));
        nv::Command* twin = menuItem(*this, twinName(e));
        if (!entry || !twin || !entry->isVisible() || twin->caption() != path)
            continue;
        // Cleared, hidden and unmarked, the entry is free again for RegisterScriptWindow, which
        // takes the first hidden entry.
        entry->setCaption(QString());
        twin->setCaption(QString());
        entry->setVisible(false);
        entry->setImageIndex(-1);
        return;
    }
    nv::ShowErrorCode(1014);
}

void TMF_Start::MarkActiveWindowItem(int slot)
{
    // Every visible entry loses its mark first, so an invalid or unlisted slot leaves no entry
    // marked.
    for (int e = 0; e < ListSize; ++e)
        if (nv::Command* entry = menuItem(*this, entryName(e)); entry && entry->isVisible())
            entry->setImageIndex(-1);
    const ScriptSlot* marked = slotAt(slot);
    if (!marked)
        return;
    const int p = marked->RunListPosition;
    nv::Command* item = p >= RunList::ActivePosition && p <= ListSize ? menuItem(*this, runItemName(p)) : nullptr;
    if (!item)
        return;
    for (int e = 0; e < ListSize; ++e) {
        nv::Command* entry = menuItem(*this, entryName(e));
        nv::Command* twin = menuItem(*this, twinName(e));
        // The marked entry is the visible one whose twin holds the slot's Run/Continue caption.
        if (entry && twin && entry->isVisible() && twin->caption() == item->caption()) {
            entry->setImageIndex(nv::ImgActiveScript);
            return;
        }
    }
}

// ---- bringing a script to the front --------------------------------------------------------------------

int TMF_Start::RunListPositionOf(const QString& path) const
{
    // Hidden items are skipped because they keep the caption of the script they last showed.
    for (int p = RunList::ActivePosition; p <= ListSize; ++p) {
        const nv::Command* item = menuItem(*this, runItemName(p));
        if (item && item->isVisible() && item->caption() == path)
            return p;
    }
    return RunList::NotListed;
}

void TMF_Start::ActivateByPath(const QString& path)
{
    // A result of 0 counts as not found here and reports error 1015.
    if (const int p = RunListPositionOf(path))
        FocusSlotByPosition(p);
    else
        nv::ShowErrorCode(1015);
}

void TMF_Start::FocusSlotByPosition(int position)
{
    int slot = -1;
    for (const ScriptSlot& s : Slots)
        if (slot < 0 && s.RunListPosition == position)
            slot = s.index();
    if (slot < 0) {
        nv::ShowErrorCode(1016);
        return;
    }
    // Focus is given only when the window lacks it; the restore runs in either case.
    if (!slotWindows_.hasFocus(slot))
        slotWindows_.giveFocus(slot);   // its activation makes it the active script
    RestoreSlotWindow(slot);
}

void TMF_Start::ActivateRunListPosition(int position)
{
    for (const ScriptSlot& s : Slots) {
        if (s.RunListPosition != position)
            continue;
        // Unlike FocusSlotByPosition, this restores before focusing and reports nothing when no
        // slot stands at the position.
        RestoreSlotWindow(s.index());
        slotWindows_.giveFocus(s.index());
        return;
    }
}

void TMF_Start::RestoreSlotWindow(int slot)
{
    QWidget* w = slotWindows_.window(slot);
    if (w)
        nv::restoreWindow(*w);
}

void TMF_Start::WindowEntryClick(int entry)
{
    if (entry < 0 || entry >= ListSize)
        return;
    nv::Command* twin = menuItem(*this, twinName(entry));
    // The twin's full path is what ActivateByPath matches against the Run/Continue captions.
    ActivateByPath(twin ? twin->caption() : QString());
}

void TMF_Start::EnableLastVisited()
{
    if (nv::Command* item = menuItem(*this, QLatin1String(nv::mainitem::LastVisitedWindow)))
        item->setEnabled(true);
}

void TMF_Start::DisableLastVisited()
{
    if (nv::Command* item = menuItem(*this, QLatin1String(nv::mainitem::LastVisitedWindow)))
        item->setEnabled(false);
}

void TMF_Start::installSlotTableHandlers()
{
    if (!Menus)
        return;
    // Each handler captures this and its index e, so a click on entry e activates the script whose
    // path twin e holds.
    for (int e = 0; e < ListSize; ++e)
        Menus->bindItem(entryName(e), [this, e](nv::Command*) { WindowEntryClick(e); });
}
