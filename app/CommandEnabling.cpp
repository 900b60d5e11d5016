// The active script: ActivateSlot makes a slot position 1 of the Run/Continue list and brings menus,
// toolbar and status bar in line with it; RefreshScriptState follows the page its window shows. The
// editing items that need the editor's keyboard focus (selection, paste, bookmark toggles, breakpoint)
// are switched only while the editor holds it.
#include "app/BreakpointLine.h"
#include "app/CommandEnablingItems.h"
#include "app/MainWindow.h"
#include "forms/MainItems.h"
#include "forms/ScriptWindowPages.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"

using namespace nv::enabling;
using nv::scriptpages::PageScript;

namespace {

const QString Modified = QStringLiteral(" Modified");

} // namespace

void TMF_Start::ActivateSlot(int slot)
{
    const ScriptSlot* active = slotAt(slot);
    if (!active)
        return;
    // The slot becomes the active script.
    MakeCurrentInRunList(slot);

    // Perl > Execution Directory's display item: the script's folder when the directory follows
    // the active script, else the current execution directory.
    if (nv::Command* shown = Menus ? Menus->command(QLatin1String(nv::mainitem::ExecutionDirectory)) : nullptr) {
        const QString& folder = active->folder;
        nv::Command* byScript = Menus->command(QLatin1String(nv::mainitem::ExecutionDirectoryByActiveScript));
        if (byScript && byScript->isChecked() && !folder.isEmpty() && folder != QLatin1String("-"))
            shown->setCaption(folder);
        else
            shown->setCaption(Settings.menu.executionDirectoryCaption());
    }

    // Its Window-menu entry carries the marker.
    MarkActiveWindowItem(slot);

    // What follows the editor's focus starts disabled.
    DisablePasteAtCursor();
    DisableSelectionCommands();
    enableItems(*this,
                QStringList{nv::mainitem::ToggleBreakpointButton, nv::mainitem::ToggleBreakpoint,
                            nv::mainitem::ClearAllBreakpoints},
                false);

    // The editing commands come only with the editor's focus.
    nv::ScriptEditor* editor = slotWindows_.editor(slot);
    if (editor && editor->hasFocus())
        EditorFocusEntered(slot);

    // The modified mark and the save commands.
    const bool modified = slotWindows_.scriptModified(slot);
    slotWindows_.setStatusText(slot, 1, slotWindows_.pageIndex(slot) == PageScript && modified ? Modified : QString());
    UpdateSaveCommands(modified);

    // Stop follows the newly active script's run at once, not at the next look of the Stop timer.
    if (ScriptSlot* activated = slotAt(slot))
        emit slotEvents_.activeScriptChanged(*activated);
}

void TMF_Start::EditorFocusEntered(int slot)
{
    const ScriptSlot* focused = slotAt(slot);
    if (!focused)
        return;
    nv::ScriptEditor* editor = slotWindows_.editor(slot);
    // The outside debugger sets its own breakpoints: Toggle Breakpoint is never offered for it.
    if (editor && nv::mayCarryBreakpoint(*editor, editor->caretLine()) && slotWindows_.pageIndex(slot) == PageScript
        && Settings.debugger() != nv::DebuggerChoice::Outside)
        enableItems(*this, QStringList{nv::mainitem::ToggleBreakpointButton, nv::mainitem::ToggleBreakpoint}, true);
    // Clear All Breakpoints: the script in the slot carries a breakpoint.
    enableItems(*this, QLatin1String(nv::mainitem::ClearAllBreakpoints),
                focused->SlotInUse && editor && editor->anyBreakPoint());
    UpdateUndoRedo(slot);
    UpdateSelectionCommands(slot);
    EnableBookmarkCommands(slot);
    EnableEditorCommands();
}

void TMF_Start::EditorFocusLeft()
{
    enableItems(*this,
                QStringList{nv::mainitem::ToggleBreakpointButton, nv::mainitem::ToggleBreakpoint,
                            nv::mainitem::ClearAllBreakpoints},
                false);
    DisablePasteAtCursor();
    DisableSelectionCommands();
}

void TMF_Start::RefreshScriptState(int page, int slot)
{
    const bool haveSlot = slotAt(slot);
    if (page != PageScript) {
        // "Std. Input" or "Std. Output": nothing of the editor is offered.
        DisableEditorCommands();
        DisablePasteAtCursor();
        DisableSelectionCommands();
        if (haveSlot)
            for (int panel = 0; panel < 3; ++panel)
                slotWindows_.setStatusText(slot, panel, QString());
        return;
    }

    // What the "Script" page offers whoever holds the focus.
    enableItems(*this,
               QStringList{nv::mainitem::SelectMenu, nv::mainitem::SelectAll, nv::mainitem::BookmarksMenu,
                           nv::mainitem::GotoBookmarksMenu, nv::mainitem::Find, nv::mainitem::Replace,
                           nv::mainitem::GoToLine, nv::mainitem::PodViewer},
               true);
    nv::ScriptEditor* editor = haveSlot ? slotWindows_.editor(slot) : nullptr;
    if (haveSlot) {
        // The caret text; a position the rule does not cover keeps what the panel shows.
        if (editor)
            if (const std::optional<QString> text = nv::caretPositionText(editor->caretLine(), editor->caretColumn()))
                slotWindows_.setStatusText(slot, 0, *text);
        // The modified mark (by the Save button) and the insert mode.
        slotWindows_.setStatusText(slot, 1, itemEnabled(*this, QLatin1String(nv::mainitem::SaveButton)) ? Modified : QString());
        slotWindows_.setStatusText(slot, 2,
                                   nv::ScriptEditor::overwrite() ? QStringLiteral(" Overwrite") : QStringLiteral(" Insert"));
    }
    UpdateUndoRedo(slot);
    // "Clear all Bookmarks" only while a bookmark is set.
    enableItems(*this, QLatin1String(nv::mainitem::ClearAllBookmarks), false);
    for (int index = 0; index < 9; ++index)
        if (UpdateBookmarkItem(index, slot))
            enableItems(*this, QLatin1String(nv::mainitem::ClearAllBookmarks), true);
}
