// Find, Find Next and the search across the open script windows.
#include "editing/FindCommands.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "editing/EditingSubsystem.h"
#include "editing/FindDialog.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {

namespace {

// The first slot in use among from .. to, or -1.
int firstInUse(ScriptSlotTable& slotTable, int from, int to)
{
    // The range is clamped to 0 .. LastSearchSlot, and an empty range gives -1. For example, from
    // 0 to -1, which is what StartSlot 0 produces below, finds nothing.
    for (int i = qMax(0, from); i <= qMin(LastSearchSlot, to); ++i)
        if (slotTable.openSlotAt(i))
            return i;
    return -1;
}

// Does nothing while the command table or the Find Next command is missing.
void enableFindNext(CommandEnabling& enabling, bool on)
{
    if (enabling.commands())
        if (Command* next = enabling.commands()->command(QLatin1String(mainitem::FindNext)))
            next->setEnabled(on);
}

// False for a slot with no editor, without searching.
bool findInSlot(EditingSubsystem& editing, const ScriptSlot& slot)
{
    ScriptEditor* editor = TMF_Cod::editorOf(&slot);
    return editor && EditorFind(editing.engine, *editor);
}

} // namespace

// Focus is taken only when `always` is set or the window is not already in front. The slot is then
// restored, and if another page is showing, the Script page is selected and the menus are
// refreshed for it.
void BringSlotToFront(ScriptSlotTable& slotTable, CommandEnabling& enabling, const ScriptSlot& slot, bool always)
{
    if (TMF_Cod* w = TMF_Cod::of(slot); w && (always || !w->isFrontWindow()))
        w->takeFocus();
    slotTable.RestoreSlotWindow(slot.index());
    if (TMF_Cod* w = TMF_Cod::of(slot); w && w->pageIndex() != TMF_Cod::PageScript) {
        w->setPage(TMF_Cod::PageScript);
        enabling.RefreshScriptState(TMF_Cod::PageScript, slot.index());
    }
}

bool CaretToTextStart(const ScriptSlot& slot)
{
    ScriptEditor* editor = TMF_Cod::editorOf(&slot);
    if (!editor)
        return false;
    EditorMoveCaret(*editor, 0, 0);
    return true;
}

// With no active script this shows error 1057. Cancelling the dialog returns and leaves the search
// state as it is; an empty find text resets the search state.
void Find2Click(EditingSubsystem& editing)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    ScriptSlot* active = slotTable.activeSlot();
    if (!active) {
        ShowErrorCode(1057);
        return;
    }
    const int s = active->index();
    slotTable.FocusSlotByPosition(1);
    SeedSearchDialog(editing, *active);
    TMF_Search* dialog = &editing.findDialog();
    dialog->FormShow();
    if (prompts().execDialog(dialog) != QDialog::Accepted)
        return;
    SearchState& st = editing.search;
    if (st.FindText.isEmpty()) {
        ResetSearchState(editing);
        return;
    }
    // A search across all scripts always runs forward over the whole text, whatever the dialog's
    // direction and scope say.
    const bool forward = st.AllScripts ? true : st.Forward;
    const bool global = st.AllScripts ? true : st.ScopeGlobal;
    SetSlotSearchOptions(editing, *active, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, forward, global,
                         st.FromCursor);
    slotTable.RestoreSlotWindow(s);
    st.Wrapped = false;
    st.CurrentSlot = s;
    st.StartSlot = s;
    // A match in the active script makes it both the start and the current slot of later Find Next
    // calls.
    if (findInSlot(editing, *active)) {
        st.Wrapped = false;
        st.CurrentSlot = st.StartSlot = s;
        enableFindNext(editing.commandEnabling(), true);
        return;
    }
    if (!st.AllScripts) {
        ResetSearchState(editing);
        return;
    }
    // The other slots are searched forward and globally from the start of their text (fromCursor
    // false). The active slot s itself is not searched again.
    FindInAllScripts(editing, s, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, true, true, false);
}

// Searches slots start + 1 up to LastSearchSlot, then sets Wrapped and searches 0 .. start - 1;
// slot `start` itself is never searched.
void FindInAllScripts(EditingSubsystem& editing, int start, const QString& text, bool caseSensitive, bool wholeWords,
                      bool regExpr, bool forward, bool global, bool fromCursor)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    CommandEnabling& enabling = editing.commandEnabling();
    SearchState& st = editing.search;
    st.Wrapped = false;
    // Every open slot visited is brought to the front and becomes CurrentSlot even when it has no
    // match. The lambda returns at the first match.
    auto tryRange = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            const ScriptSlot* open = slotTable.openSlotAt(i);
            if (!open)
                continue;
            st.CurrentSlot = i;
            BringSlotToFront(slotTable, enabling, *open, true);
            SetSlotSearchOptions(editing, *open, text, caseSensitive, wholeWords, regExpr, forward, global, fromCursor);
            if (findInSlot(editing, *open)) {
                st.StartSlot = start;
                st.CurrentSlot = i;
                enableFindNext(enabling, true);
                return true;
            }
        }
        return false;
    };
    if (tryRange(start + 1, LastSearchSlot))
        return;
    st.Wrapped = true;
    if (tryRange(0, start - 1))
        return;
    // With no match anywhere, both slot markers are cleared and Find Next is disabled, so a later
    // Find Next resets instead of searching.
    st.StartSlot = NoSearchSlot;
    st.CurrentSlot = NoSearchSlot;
    enableFindNext(enabling, false);
}

// Error 1058 with no active script. Each turn of the loop searches again in CurrentSlot. In an
// all-scripts search, a failure moves on to the next slot in use, moves its caret to the start and
// loops.
void FindNext1Click(EditingSubsystem& editing)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    if (!slotTable.activeSlot()) {
        ShowErrorCode(1058);
        return;
    }
    SearchState& st = editing.search;
    int switches = 0;
    for (;;) {
        if (st.CurrentSlot == NoSearchSlot || st.StartSlot == NoSearchSlot) {
            ResetSearchState(editing);
            return;
        }
        const int k = st.CurrentSlot;
        const ScriptSlot* current = slotTable.openSlotAt(k);
        if (!TMF_Cod::editorOf(current)) {
            ResetSearchState(editing);
            return;
        }
        BringSlotToFront(slotTable, editing.commandEnabling(), *current, false);
        const bool forward = st.AllScripts ? true : st.Forward;
        const bool global = st.AllScripts ? true : st.ScopeGlobal;
        SetSlotSearchOptions(editing, *current, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, forward, global,
                             st.FromCursor);
        ScriptEditor* editor = TMF_Cod::editorOf(current);
        if (editor && EditorSearchAgain(editing.engine, *editor))
            return;
        if (!st.AllScripts) {
            ResetSearchState(editing);
            return;
        }
        // Before wrapping, the next candidate is the first slot in use after k. If there is none,
        // the search wraps to slots before StartSlot. Example: StartSlot 4, k 7, no slot in use
        // after 7 and slot 2 in use, so Wrapped is set and n becomes 2.
        int n = k;
        if (!st.Wrapped) {
            const int next = firstInUse(slotTable, k + 1, LastSearchSlot);
            if (next >= 0)
                n = next;
        }
        if (n == k) {
            st.Wrapped = true;
            const int next =
                k >= st.StartSlot ? firstInUse(slotTable, 0, st.StartSlot - 1) : firstInUse(slotTable, k + 1, st.StartSlot - 1);
            if (next >= 0)
                n = next;
        }
        // No other slot in use means every slot has been searched, so the search ends.
        if (n == k) {
            ResetSearchState(editing);
            return;
        }
        st.CurrentSlot = n;
        // At most 13 window switches are allowed in one call. The next switch shows 1059 + 2 * k
        // (for example 1065 for k 3) and resets.
        if (switches > 12) {
            ResetSearchState(editing);
            ShowErrorCode(1059 + 2 * k);
            return;
        }
        ++switches;
        // A slot missing or without a window shows 1060 + 2 * k and resets.
        if (const ScriptSlot* next = slotTable.slotAt(n); !next || !CaretToTextStart(*next)) {
            ResetSearchState(editing);
            ShowErrorCode(1060 + 2 * k);
            return;
        }
    }
}

// Marks the message handled only during an all-scripts search, for a "not found" message, while
// another slot in use remains by the same next-slot rule as FindNext1Click.
void MemoSource1SearchException(EditingSubsystem& editing, ScriptEditor& sender, const QString& message, bool& handled)
{
    Q_UNUSED(sender);
    ScriptSlotTable& slotTable = editing.slotTable();
    const SearchState& st = editing.search;
    handled = false;
    if (!st.AllScripts || !message.contains(QLatin1String("not found")))
        return;
    // Without a search across windows in progress there is nothing left to visit.
    if (!ScriptSlotTable::isSlotNumber(st.StartSlot) || !ScriptSlotTable::isSlotNumber(st.CurrentSlot))
        return;
    if (!st.Wrapped && firstInUse(slotTable, st.CurrentSlot + 1, LastSearchSlot) >= 0)
        handled = true;
    else if (st.CurrentSlot >= st.StartSlot)
        handled = firstInUse(slotTable, 0, st.StartSlot - 1) >= 0;
    else
        handled = firstInUse(slotTable, st.CurrentSlot + 1, st.StartSlot - 1) >= 0;
}

} // namespace nv
