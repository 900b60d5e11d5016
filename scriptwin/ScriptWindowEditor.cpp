// The "Script" page's editor events: focus in and out, text, selection and state changes, Enter on a
// blank line, the popup's Delete, and the status bar's caret, modified and insert/overwrite panels.
#include "scriptwin/ScriptWindow.h"

#include "app/BreakpointLine.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"

#include <QTabWidget>

namespace {

// True only when the settings are reachable and name the outside debugger; a null host counts as
// not outside, so the caret still governs the breakpoint commands.
bool outsideDebugger(const nv::SettingsAndFolders* host)
{
    return host && host->settings().debugger() == nv::DebuggerChoice::Outside;
}

// Does nothing when the enabling host, its command table or the named command is missing.
void setMainEnabled(nv::CommandEnabling* host, const char* name, bool on)
{
    if (!host || !host->commands())
        return;
    if (nv::Command* c = host->commands()->command(QString::fromLatin1(name)))
        c->setEnabled(on);
}

// False when the host, its table or the named command is missing.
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
    // Editor commands are handed on only while the Script page shows and the window is not
    // closing.
    if (pageIndex() != PageScript || !commandEnabling() || closed_)
        return;
    // Toggle Breakpoint, Clear All Breakpoints, undo/redo, selection, bookmark and editor commands.
    commandEnabling()->EditorFocusEntered(SlotIndex);
}

void TMF_Cod::DCMemo1Exit()
{
    nv::CommandEnabling* m = commandEnabling();
    if (!m || closed_)
        return;
    // Leaving the editor turns off the breakpoint, paste-at-cursor and selection commands, while
    // undo/redo and save keep their state.
    setMainEnabled(m, nv::mainitem::ToggleBreakpointButton, false);
    setMainEnabled(m, nv::mainitem::ToggleBreakpoint, false);
    setMainEnabled(m, nv::mainitem::ClearAllBreakpoints, false);
    m->DisablePasteAtCursor();
    m->DisableSelectionCommands();
}

void TMF_Cod::DCMemo1Change()
{
    // With the main window's parts gone, the change still marks the script modified, but no slot
    // flags or commands are touched.
    if (!typingState() || !commandEnabling()) {
        ScriptModified = true;
        setStatusText(1, QStringLiteral(" Modified"));
        return;
    }
    nv::EditorTypingState& typing = *typingState();
    nv::CommandEnabling& enabling = *commandEnabling();
    // A suppressed change leaves the script unmodified, and the flag is cleared either way, so it
    // covers just one change.
    if (!typing.suppressChange()) {
        ScriptModified = true;
        if (ScriptSlot* own = ownSlot()) {
            own->EditedSinceDebugStart = true;
            own->EditedSinceRun = true;
        }
        enabling.UpdateUndoRedo(SlotIndex);
        enabling.EnableSaveCommands();
        setStatusText(1, QStringLiteral(" Modified"));
        // This completes what DCMemo1KeyDown set up for Enter on a blank line. Once the new line
        // exists, the caret moves to the column the blank line's caret had (say 4), and the stored
        // column resets to 0.
        if (pageIndex() == PageScript && typing.blankLineIndentPending() && typing.blankLineIndent()) {
            typing.setBlankLineIndentPending(false);
            DCMemo1->moveCaret(DCMemo1->caretLine(), typing.blankLineIndentColumn());
            typing.setBlankLineIndentColumn(0);
        }
    }
    typing.setSuppressChange(false);
}

void TMF_Cod::DCMemo1SelectionChange()
{
    if (commandEnabling() && !closed_)
        commandEnabling()->UpdateSelectionCommands(SlotIndex);
}

void TMF_Cod::DCMemo1StateChange(bool caretMoved)
{
    if (closed_)
        return;
    const bool onScript = pageIndex() == PageScript;
    // Toggle Breakpoint follows the caret only when the debugger is not the outside one. Off the
    // Script page it is turned off.
    if (caretMoved && !outsideDebugger(settingsAndFolders())) {
        const bool on = nv::mayCarryBreakpoint(*DCMemo1, DCMemo1->caretLine()) && onScript;
        setMainEnabled(commandEnabling(), nv::mainitem::ToggleBreakpointButton, on);
        setMainEnabled(commandEnabling(), nv::mainitem::ToggleBreakpoint, on);
    }
    // The status panels follow the caret only while the Script page shows.
    if (!onScript)
        return;
    showCaretStatus();
}

void TMF_Cod::DCMemo1KeyDown(int key)
{
    nv::EditorTypingState* m = typingState();
    // This acts only on Return or Enter, with the typing state reachable and Auto Indent checked.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m)
        return;
    if (!mainChecked(commandEnabling(), nv::mainitem::AutoIndent))
        return;
    // Trimmed of everything up to blank (codes up to 32).
    const QString line = DCMemo1->lineText(DCMemo1->caretLine());
    // A line counts as blank when every character has code 32 or less, so an empty line or one of
    // spaces and tabs qualifies.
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
    // Without a selection, the popup's Delete does nothing.
    if (DCMemo1->hasSelection())
        DCMemo1->deleteSelection();
}
