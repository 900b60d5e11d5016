// Search > "&Replace...": the "Replace Text" dialog, then the replace in the active script and, with
// "All open scripts", in the other open scripts.
#include "editing/FindCommands.h"

#include "platform/ErrorBox.h"
#include "app/Workbench.h"
#include "app/SlotWindowAccess.h"
#include "editing/ReplaceDialog.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"

namespace nv {

namespace {

bool slotInUse(int slot)
{
    return nv::workbench() && slot >= 0 && slot < nv::Workbench::SlotCount && nv::workbench()->scriptSlots()[size_t(slot)].SlotInUse;
}

bool replaceIn(int slot)
{
    ScriptEditor* editor = slotwin::editor(slot);
    return editor && EditorReplace(*editor);
}

} // namespace

bool ReplaceInSlot(int slot)
{
    if (!slotInUse(slot) || !slotwin::editor(slot))
        return false;
    const SearchState& st = searchState();
    const ReplaceState& r = replaceState();
    SetSlotSearchOptions(slot, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, true, true, false);
    SetSlotReplaceOptions(slot, r.ReplaceText, r.PromptOnReplace, r.ReplaceAll);
    BringSlotToFront(slot, false);
    return replaceIn(slot);
}

void Replace2Click()
{
    if (!nv::workbench())
        return;
    const int s = nv::workbench()->ActiveSlot();
    if (s < 0) {
        ShowErrorCode(1079);
        return;
    }
    nv::workbench()->FocusSlotByPosition(1);
    SeedSearchDialog(s);
    TMF_Replace* dialog = replaceDialog();
    dialog->FormShow();
    const int result = prompts().execDialog(dialog);
    SearchState& st = searchState();
    if (result == QDialog::Accepted || result == TMF_Replace::ReplaceAllResult) {
        const ReplaceState& r = replaceState();
        ResetSearchState();
        if (!st.FindText.isEmpty()) {
            const bool forward = st.AllScripts ? true : st.Forward;
            const bool global = st.AllScripts ? true : st.ScopeGlobal;
            SetSlotSearchOptions(s, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, forward, global,
                                 st.FromCursor);
            SetSlotReplaceOptions(s, r.ReplaceText, r.PromptOnReplace, r.ReplaceAll);
            if (!st.AllScripts) {
                nv::workbench()->RestoreSlotWindow(s);
                replaceIn(s);
            } else {
                st.Wrapped = false;
                st.StartSlot = st.CurrentSlot = s;
                nv::workbench()->RestoreSlotWindow(s);
                const bool done = replaceIn(s);
                if (!(done && !r.ReplaceAll)) {
                    // The slots after s, then (wrapped) the slots before it.
                    bool stop = false;
                    for (int i = s + 1; i <= 9 && !stop; ++i) {
                        st.CurrentSlot = i;
                        stop = ReplaceInSlot(i) && !r.ReplaceAll;
                    }
                    if (!stop) {
                        st.Wrapped = true;
                        for (int i = 0; i < s && !stop; ++i) {
                            st.CurrentSlot = i;
                            stop = ReplaceInSlot(i) && !r.ReplaceAll;
                        }
                    }
                }
            }
        }
    }
    st.Wrapped = false;
    st.StartSlot = 10;
    st.CurrentSlot = 10;
}

} // namespace nv
