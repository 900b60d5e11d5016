// Search > "&Replace...": the "Replace Text" dialog, then the replace in the active script and, with
// "All open scripts", in the other open scripts.
#include "editing/FindCommands.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "scriptwin/ScriptWindow.h"
#include "editing/EditingSubsystem.h"
#include "editing/ReplaceDialog.h"
#include "editing/SearchEngine.h"
#include "editing/SearchState.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"

namespace nv {

namespace {

// False when the slot has no editor; otherwise the engine's result, which with ReplaceAll off ends
// the walk over other scripts in Replace2Click.
bool replaceIn(EditingSubsystem& editing, const ScriptSlot& slot)
{
    ScriptEditor* editor = TMF_Cod::editorOf(&slot);
    return editor && EditorReplace(editing.engine, *editor);
}

} // namespace

// Used for the other scripts of an all-scripts walk: forward and global are forced on and
// from-cursor off, so each of those scripts is searched over its whole text with the dialog's find
// and replace settings.
bool ReplaceInSlot(EditingSubsystem& editing, ScriptSlot* slot)
{
    // An empty, unused or editor-less slot gives false, so the walk goes on to the next slot.
    if (!slot || !slot->SlotInUse || !TMF_Cod::editorOf(slot))
        return false;
    const SearchState& st = editing.search;
    const ReplaceState& r = editing.replace;
    SetSlotSearchOptions(editing, *slot, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, true, true, false);
    SetSlotReplaceOptions(editing, *slot, r.ReplaceText, r.PromptOnReplace, r.ReplaceAll);
    BringSlotToFront(editing.slotTable(), editing.commandEnabling(), *slot, false);
    return replaceIn(editing, *slot);
}

void Replace2Click(EditingSubsystem& editing)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    ScriptSlot* active = slotTable.activeSlot();
    // With no active script there is nothing to replace in; error 1079 is shown and the dialog
    // never opens.
    if (!active) {
        ShowErrorCode(1079);
        return;
    }
    // The active slot's index is taken before any focus change, as the point where the walk starts
    // and wraps.
    const int s = active->index();
    slotTable.FocusSlotByPosition(1);
    SeedSearchDialog(editing, *active);
    TMF_Replace* dialog = &editing.replaceDialog();
    dialog->FormShow();
    const int result = prompts().execDialog(dialog);
    SearchState& st = editing.search;
    // OK and "Replace All" both go on; which of them closed the dialog is in ReplaceAll, set by
    // the dialog before it closed.
    if (result == QDialog::Accepted || result == TMF_Replace::ReplaceAllResult) {
        const ReplaceState& r = editing.replace;
        ResetSearchState(editing);
        // An empty find text replaces nothing, but the walk state below is still reset.
        if (!st.FindText.isEmpty()) {
            // With all scripts the active one is also searched forward and globally, the same as
            // ReplaceInSlot does for the others.
            const bool forward = st.AllScripts ? true : st.Forward;
            const bool global = st.AllScripts ? true : st.ScopeGlobal;
            SetSlotSearchOptions(editing, *active, st.FindText, st.CaseSensitive, st.WholeWords, st.RegExpr, forward,
                                 global, st.FromCursor);
            SetSlotReplaceOptions(editing, *active, r.ReplaceText, r.PromptOnReplace, r.ReplaceAll);
            if (!st.AllScripts) {
                slotTable.RestoreSlotWindow(s);
                replaceIn(editing, *active);
            } else {
                st.Wrapped = false;
                st.StartSlot = st.CurrentSlot = s;
                slotTable.RestoreSlotWindow(s);
                const bool done = replaceIn(editing, *active);
                // The other scripts are visited unless the active script's replace returned true
                // with ReplaceAll off.
                if (!(done && !r.ReplaceAll)) {
                    // The slots after s, then (wrapped) the slots before it.
                    bool stop = false;
                    stop = editing.engine.stopped;
                    // With s = 3 and LastSearchSlot 9 the order is 4..9, then 0..2 with Wrapped
                    // set; the engine's stop flag ends either loop.
                    for (int i = s + 1; i <= LastSearchSlot && !stop; ++i) {
                        st.CurrentSlot = i;
                        stop = (ReplaceInSlot(editing, slotTable.openSlotAt(i)) && !r.ReplaceAll) || editing.engine.stopped;
                    }
                    if (!stop) {
                        st.Wrapped = true;
                        for (int i = 0; i < s && !stop; ++i) {
                            st.CurrentSlot = i;
                            stop = (ReplaceInSlot(editing, slotTable.openSlotAt(i)) && !r.ReplaceAll)
                                   || editing.engine.stopped;
                        }
                    }
                }
            }
        }
    }
    // Runs on every path, Cancel included, so no later search sees a walk left in progress.
    st.Wrapped = false;
    st.StartSlot = NoSearchSlot;
    st.CurrentSlot = NoSearchSlot;
}

} // namespace nv
