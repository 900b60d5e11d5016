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

bool outsideDebugger(nv::SettingsAndFolders* host)
{
    return host && host->settings().debugger() == nv::DebuggerChoice::Outside;
}

void setMainEnabled(nv::CommandEnabling* host, const char* name, bool on)
{
    if (!host || !host->commands())
        return;
    if (nv::Command* c = host->commands()->command(QString::fromLatin1(name)))
        c->setEnabled(on);
}

bool mainChecked(nv::CommandEnabling* host, const char* name)
{
    if (!host || !host->commands())
        return false;
    nv::Command* c = host->commands()->command(QString::fromLatin1(name));
    return c && c->isChecked();
}

} // namespace

void TMF_Cod::DCMemo1Enter()
{
    if (pageIndex() != PageScript || !host() || closed_)
        return;
    // Toggle Breakpoint, Clear All Breakpoints, undo/redo, selection, bookmark and editor commands.
    host()->EditorFocusEntered(SlotIndex);
}

void TMF_Cod::DCMemo1Exit()
{
    nv::Workbench* m = host();
    if (!m || closed_)
        return;
    setMainEnabled(m, nv::mainitem::ToggleBreakpointButton, false);
    setMainEnabled(m, nv::mainitem::ToggleBreakpoint, false);
    setMainEnabled(m, nv::mainitem::ClearAllBreakpoints, false);
    m->DisablePasteAtCursor();
    m->DisableSelectionCommands();
}

void TMF_Cod::DCMemo1Change()
{
    if (!host()) {
        ScriptModified = true;
        setStatusText(1, QStringLiteral(" Modified"));
        return;
    }
    nv::Workbench& m = *host();
    const int k = SlotIndex;
    if (!m.suppressChange()) {
        ScriptModified = true;
        if (ScriptSlot* own = m.slotAt(k)) {
            own->EditedSinceDebugStart = true;
            own->EditedSinceRun = true;
        }
        m.UpdateUndoRedo(k);
        m.EnableSaveCommands();
        setStatusText(1, QStringLiteral(" Modified"));
        if (pageIndex() == PageScript && m.blankLineIndentPending() && m.blankLineIndent()) {
            m.setBlankLineIndentPending(false);
            DCMemo1->moveCaret(DCMemo1->caretLine(), m.blankLineIndentColumn());
            m.setBlankLineIndentColumn(0);
        }
    }
    m.setSuppressChange(false);
}

void TMF_Cod::DCMemo1SelectionChange()
{
    if (host() && !closed_)
        host()->UpdateSelectionCommands(SlotIndex);
}

void TMF_Cod::DCMemo1StateChange(bool caretMoved)
{
    if (closed_)
        return;
    const bool onScript = pageIndex() == PageScript;
    if (caretMoved && !outsideDebugger(host())) {
        const bool on = nv::mayCarryBreakpoint(*DCMemo1, DCMemo1->caretLine()) && onScript;
        setMainEnabled(host(), nv::mainitem::ToggleBreakpointButton, on);
        setMainEnabled(host(), nv::mainitem::ToggleBreakpoint, on);
    }
    if (!onScript)
        return;
    showCaretStatus();
}

void TMF_Cod::DCMemo1KeyDown(int key)
{
    nv::Workbench* m = host();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m)
        return;
    if (!mainChecked(m, nv::mainitem::AutoIndent))
        return;
    // Trimmed of everything up to blank (codes up to 32).
    const QString line = DCMemo1->lineText(DCMemo1->caretLine());
    bool blank = true;
    for (const QChar ch : line)
        if (ch.unicode() > 32) {
            blank = false;
            break;
        }
    if (blank && m->blankLineIndent()) {
        m->setBlankLineIndentPending(true);
        m->setBlankLineIndentColumn(DCMemo1->caretColumn());
    }
}

void TMF_Cod::Delete3Click()
{
    if (DCMemo1->hasSelection())
        DCMemo1->deleteSelection();
}
