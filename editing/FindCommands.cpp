// Find, Find Next and the search across the open script windows.
#include "editing/FindCommands.h"

#include "platform/ErrorBox.h"
#include "app/Workbench.h"
#include "app/SlotWindowAccess.h"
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

bool inUse(int slot)
{
    return nv::workbench() && slot >= 0 && slot < nv::Workbench::SlotCount && nv::workbench()->scriptSlots()[size_t(slot)].SlotInUse;
}

// The first slot in use among from .. to, or -1.
int firstInUse(int from, int to)
{
    for (int i = qMax(0, from); i <= qMin(9, to); ++i)
        if (inUse(i))
            return i;
    return -1;
}

void enableFindNext(bool on)
{
    if (nv::workbench() && nv::workbench()->commands())
        if (Command* next = nv::workbench()->commands()->command(QLatin1String(mainitem::FindNext)))
            next->setEnabled(on);
}

bool findInSlot(int slot)
{
    ScriptEditor* editor = slotwin::editor(slot);
    return editor && EditorFind(*editor);
}

} // namespace

void BringSlotToFront(int slot, bool always)
{
    if (!nv::workbench())
        return;
    if (always || !slotwin::hasFocus(slot))
        slotwin::giveFocus(slot);
    nv::workbench()->RestoreSlotWindow(slot);
    if (slotwin::pageIndex(slot) != TMF_Cod::PageScript) {
        if (TMF_Cod* w = MF_Cod(slot))
            w->setPage(TMF_Cod::PageScript);
        nv::workbench()->RefreshScriptState(TMF_Cod::PageScript, slot);
    }
}

bool CaretToTextStart(int slot)
{
    if (slot < 0 || slot > 9)
        return false;
    ScriptEditor* editor = slotwin::editor(slot);
    if (!editor)
        return false;
    EditorMoveCaret(*editor, 0, 0);
    return true;
}

void Find2Click()
{
    if (!nv::workbench())
        return;
    const int s = nv::workbench()->ActiveSlot();
    if (s < 0) {
        ShowErrorCode(1057);
        return;
    }
    nv::workbench()->FocusSlotByPosition(1);
    SeedSearchDialog(s);
    TMF_Search* dialog = searchDialog();
    dialog->FormShow();
    if (prompts().execDialog(dialog) != QDialog::Accepted)
        return;
    SearchState& st = searchState();
    if (st.FindText.isEmpty()) {
        ResetSearchState();
        return;
    }
    const bool forward = st.AllScripts ? true : st.Forward;
    const bool global = st.AllScripts ? true : st.ScopeGlobal;
    SetSlotSearchOptions(s, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, forward, global, st.FromCursor);
    nv::workbench()->RestoreSlotWindow(s);
    st.Wrapped = false;
    st.CurrentSlot = s;
    st.StartSlot = s;
    if (findInSlot(s)) {
        st.Wrapped = false;
        st.CurrentSlot = st.StartSlot = s;
        enableFindNext(true);
        return;
    }
    if (!st.AllScripts) {
        ResetSearchState();
        return;
    }
    FindInAllScripts(s, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, true, true, false);
}

void FindInAllScripts(int start, const QString& text, bool caseSensitive, bool wholeWords, bool regExpr,
                      bool forward, bool global, bool fromCursor)
{
    SearchState& st = searchState();
    st.Wrapped = false;
    auto tryRange = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            if (!inUse(i))
                continue;
            st.CurrentSlot = i;
            BringSlotToFront(i, true);
            SetSlotSearchOptions(i, text, caseSensitive, wholeWords, regExpr, forward, global, fromCursor);
            if (findInSlot(i)) {
                st.StartSlot = start;
                st.CurrentSlot = i;
                enableFindNext(true);
                return true;
            }
        }
        return false;
    };
    if (tryRange(start + 1, 9))
        return;
    st.Wrapped = true;
    if (tryRange(0, start - 1))
        return;
    st.StartSlot = 10;
    st.CurrentSlot = 10;
    enableFindNext(false);
}

void FindNext1Click()
{
    if (!nv::workbench())
        return;
    if (nv::workbench()->ActiveSlot() < 0) {
        ShowErrorCode(1058);
        return;
    }
    SearchState& st = searchState();
    int switches = 0;
    for (;;) {
        if (st.CurrentSlot == 10 || st.StartSlot == 10) {
            ResetSearchState();
            return;
        }
        const int k = st.CurrentSlot;
        if (!inUse(k) || !slotwin::editor(k)) {
            ResetSearchState();
            return;
        }
        BringSlotToFront(k, false);
        const bool forward = st.AllScripts ? true : st.Forward;
        const bool global = st.AllScripts ? true : st.ScopeGlobal;
        SetSlotSearchOptions(k, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, forward, global, st.FromCursor);
        ScriptEditor* editor = slotwin::editor(k);
        if (editor && EditorSearchAgain(*editor))
            return;
        if (!st.AllScripts) {
            ResetSearchState();
            return;
        }
        int n = k;
        if (!st.Wrapped) {
            const int next = firstInUse(k + 1, 9);
            if (next >= 0)
                n = next;
        }
        if (n == k) {
            st.Wrapped = true;
            const int next = k >= st.StartSlot ? firstInUse(0, st.StartSlot - 1) : firstInUse(k + 1, st.StartSlot - 1);
            if (next >= 0)
                n = next;
        }
        if (n == k) {
            ResetSearchState();
            return;
        }
        st.CurrentSlot = n;
        if (switches > 12) {
            ResetSearchState();
            ShowErrorCode(1059 + 2 * k);
            return;
        }
        ++switches;
        if (!CaretToTextStart(n)) {
            ResetSearchState();
            ShowErrorCode(1060 + 2 * k);
            return;
        }
    }
}

void MemoSource1SearchException(ScriptEditor& sender, const QString& message, bool& handled)
{
    Q_UNUSED(sender);
    const SearchState& st = searchState();
    handled = false;
    if (!st.AllScripts || !message.contains(QLatin1String("not found")))
        return;
    // Without a search across windows in progress there is nothing left to visit.
    if (st.StartSlot < 0 || st.StartSlot > 9 || st.CurrentSlot < 0 || st.CurrentSlot > 9)
        return;
    if (!st.Wrapped && firstInUse(st.CurrentSlot + 1, 9) >= 0)
        handled = true;
    else if (st.CurrentSlot >= st.StartSlot)
        handled = firstInUse(0, st.StartSlot - 1) >= 0;
    else
        handled = firstInUse(st.CurrentSlot + 1, st.StartSlot - 1) >= 0;
}

} // namespace nv
