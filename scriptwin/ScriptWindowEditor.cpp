// The "Script" page's editor events: focus in and out, text, selection and state changes, Enter on a
// blank line, the popup's Delete, and the status bar's caret, modified and insert/overwrite panels.
#include "scriptwin/ScriptWindow.h"

#include "app/BreakpointLine.h"
#include "app/Workbench.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"

#include <QTabWidget>

namespace {

bool outsideDebugger()
{
    return nv::workbench() && nv::workbench()->settings().debugger() == nv::DebuggerChoice::Outside;
}

void setMainEnabled(const char* name, bool on)
{
    if (!nv::workbench() || !nv::workbench()->commands())
        return;
    if (nv::Command* c = nv::workbench()->commands()->command(QString::fromLatin1(name)))
        c->setEnabled(on);
}

bool mainChecked(const char* name)
{
    if (!nv::workbench() || !nv::workbench()->commands())
        return false;
    nv::Command* c = nv::workbench()->commands()->command(QString::fromLatin1(name));
    return c && c->isChecked();
}

} // namespace

void TMF_Cod::DCMemo1Enter()
{
    if (pageIndex() != PageScript || !nv::workbench() || closed_)
        return;
    // Toggle Breakpoint, Clear All Breakpoints, undo/redo, selection, bookmark and editor commands.
    nv::workbench()->EditorFocusEntered(SlotIndex);
}

void TMF_Cod::DCMemo1Exit()
{
    if (!nv::workbench() || closed_)
        return;
    setMainEnabled(nv::mainitem::ToggleBreakpointButton, false);
    setMainEnabled(nv::mainitem::ToggleBreakpoint, false);
    setMainEnabled(nv::mainitem::ClearAllBreakpoints, false);
    nv::workbench()->DisablePasteAtCursor();
    nv::workbench()->DisableSelectionCommands();
}

void TMF_Cod::DCMemo1Change()
{
    if (!nv::workbench()) {
        ScriptModified = true;
        setStatusText(1, QStringLiteral(" Modified"));
        return;
    }
    nv::Workbench& m = *nv::workbench();
    const int k = SlotIndex;
    if (!m.suppressChange()) {
        ScriptModified = true;
        m.scriptSlots()[size_t(k)].EditedSinceDebugStart = true;
        m.scriptSlots()[size_t(k)].EditedSinceRun = true;
        m.UpdateUndoRedo(k);
        m.EnableSaveCommands();
        setStatusText(1, QStringLiteral(" Modified"));
        if (pageIndex() == PageScript && m.blankLineIndentPending() && m.blankLineIndent()) {
            m.blankLineIndentPending() = false;
            DCMemo1->moveCaret(DCMemo1->caretLine(), m.blankLineIndentColumn());
            m.blankLineIndentColumn() = 0;
        }
    }
    m.suppressChange() = false;
}

void TMF_Cod::DCMemo1SelectionChange()
{
    if (nv::workbench() && !closed_)
        nv::workbench()->UpdateSelectionCommands(SlotIndex);
}

void TMF_Cod::DCMemo1StateChange(bool caretMoved)
{
    if (closed_)
        return;
    const bool onScript = pageIndex() == PageScript;
    if (caretMoved && !outsideDebugger()) {
        const bool on = nv::mayCarryBreakpoint(*DCMemo1, DCMemo1->caretLine()) && onScript;
        setMainEnabled(nv::mainitem::ToggleBreakpointButton, on);
        setMainEnabled(nv::mainitem::ToggleBreakpoint, on);
    }
    if (!onScript)
        return;
    showCaretStatus();
}

void TMF_Cod::DCMemo1KeyDown(int key)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !nv::workbench())
        return;
    if (!mainChecked(nv::mainitem::AutoIndent))
        return;
    // Trimmed of everything up to blank (codes up to 32).
    const QString line = DCMemo1->lineText(DCMemo1->caretLine());
    bool blank = true;
    for (const QChar ch : line)
        if (ch.unicode() > 32) {
            blank = false;
            break;
        }
    if (blank && nv::workbench()->blankLineIndent()) {
        nv::workbench()->blankLineIndentPending() = true;
        nv::workbench()->blankLineIndentColumn() = DCMemo1->caretColumn();
    }
}

void TMF_Cod::Delete3Click()
{
    if (DCMemo1->hasSelection())
        DCMemo1->deleteSelection();
}
