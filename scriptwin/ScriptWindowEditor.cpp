// The "Script" page's editor events: focus in and out, text, selection and state changes, Enter on a
// blank line, the popup's Delete, and the status bar's caret, modified and insert/overwrite panels.
#include "scriptwin/ScriptWindow.h"

#include "app/BreakpointLine.h"
#include "app/MainWindow.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ScriptEditor.h"

#include <QTabWidget>

namespace {

bool outsideDebugger()
{
    return MF_Start && MF_Start->Settings.debugger() == nv::DebuggerChoice::Outside;
}

void setMainEnabled(const char* name, bool on)
{
    if (!MF_Start || !MF_Start->Menus)
        return;
    if (nv::Command* c = MF_Start->Menus->command(QString::fromLatin1(name)))
        c->setEnabled(on);
}

bool mainChecked(const char* name)
{
    if (!MF_Start || !MF_Start->Menus)
        return false;
    nv::Command* c = MF_Start->Menus->command(QString::fromLatin1(name));
    return c && c->isChecked();
}

} // namespace

void TMF_Cod::DCMemo1Enter()
{
    if (pageIndex() != PageScript || !MF_Start || closed_)
        return;
    // Toggle Breakpoint, Clear All Breakpoints, undo/redo, selection, bookmark and editor commands.
    MF_Start->EditorFocusEntered(SlotIndex);
}

void TMF_Cod::DCMemo1Exit()
{
    if (!MF_Start || closed_)
        return;
    setMainEnabled(nv::mainitem::ToggleBreakpointButton, false);
    setMainEnabled(nv::mainitem::ToggleBreakpoint, false);
    setMainEnabled(nv::mainitem::ClearAllBreakpoints, false);
    MF_Start->DisablePasteAtCursor();
    MF_Start->DisableSelectionCommands();
}

void TMF_Cod::DCMemo1Change()
{
    if (!MF_Start) {
        ScriptModified = true;
        setStatusText(1, QStringLiteral(" Modified"));
        return;
    }
    TMF_Start& m = *MF_Start;
    const int k = SlotIndex;
    if (!m.SuppressChange) {
        ScriptModified = true;
        m.Slots[size_t(k)].EditedSinceDebugStart = true;
        m.Slots[size_t(k)].EditedSinceRun = true;
        m.UpdateUndoRedo(k);
        m.EnableSaveCommands();
        setStatusText(1, QStringLiteral(" Modified"));
        if (pageIndex() == PageScript && m.BlankLineIndentPending && m.BlankLineIndent) {
            m.BlankLineIndentPending = false;
            DCMemo1->moveCaret(DCMemo1->caretLine(), m.BlankLineIndentColumn);
            m.BlankLineIndentColumn = 0;
        }
    }
    m.SuppressChange = false;
}

void TMF_Cod::DCMemo1SelectionChange()
{
    if (MF_Start && !closed_)
        MF_Start->UpdateSelectionCommands(SlotIndex);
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
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !MF_Start)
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
    if (blank && MF_Start->BlankLineIndent) {
        MF_Start->BlankLineIndentPending = true;
        MF_Start->BlankLineIndentColumn = DCMemo1->caretColumn();
    }
}

void TMF_Cod::Delete3Click()
{
    if (DCMemo1->hasSelection())
        DCMemo1->deleteSelection();
}
