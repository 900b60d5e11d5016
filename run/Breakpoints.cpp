#include "run/Breakpoints.h"

#include "platform/ErrorBox.h"
#include "app/BreakpointLine.h"
#include "app/MainWindow.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ScriptEditor.h"
#include "run/DebugConsole.h"
#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {
namespace {


void setClearItem(bool enabled)
{
    if (!MF_Start || !MF_Start->Menus)
        return;
    if (Command* item = MF_Start->Menus->command(QLatin1String(nv::mainitem::ClearAllBreakpoints)))
        item->setEnabled(enabled);
}

bool mayToggle(ScriptEditor* editor)
{
    return editor && mayCarryBreakpoint(*editor, editor->caretLine());
}

// The slot's debug session runs and reads its terminal: changes to the breakpoints go to it at once.
bool sessionRuns(int slot)
{
    return MF_Start && slot >= 0 && slot < TMF_Start::SlotCount && MF_Start->Slots[size_t(slot)].SlotRunState == RunState::Debugging
        && processAlive(slot) && SessionTerminal(slot);
}

// Toggles the caret line and tells a running session of the slot about it.
void toggleCaretLine(ScriptEditor* editor, int slot)
{
    const int line = editor->caretLine();
    editor->toggleBreakPoint(line);
    if (!sessionRuns(slot))
        return;
    const bool set = editor->breakPointLines().contains(line);
    TypeToConsole(slot, QStringLiteral("%1 %2\r\n").arg(set ? QLatin1Char('b') : QLatin1Char('B')).arg(line + 1));
}

} // namespace

void ToggleBreakpointClick()
{
    const int slot = ActiveScriptSlot();
    if (slot < 0) {
        ShowErrorCode(1136);
        return;
    }
    MF_Start->FocusSlotByPosition(1);
    TMF_Cod* w = openWindow(slot);
    ScriptEditor* editor = w ? w->editor() : nullptr;
    if (mayToggle(editor) && editor->isEnabled() && editor->focusPolicy() != Qt::NoFocus)
        toggleCaretLine(editor, slot);
    setClearItem(editor && editor->anyBreakPoint());
}

void GutterClick(TMF_Cod* window)
{
    if (!window || window->isClosed() || !window->editor())
        return;
    ScriptEditor* editor = window->editor();
    if (mayToggle(editor) && !(MF_Start && MF_Start->Settings.debugger() == DebuggerChoice::Outside))
        toggleCaretLine(editor, window->SlotIndex);
    setClearItem(editor->anyBreakPoint());
}

void ClearallBreakpointClick()
{
    const int slot = ActiveScriptSlot();
    if (slot < 0) {
        ShowErrorCode(1183);
        return;
    }
    MF_Start->FocusSlotByPosition(1);
    if (TMF_Cod* w = openWindow(slot); w && w->editor()) {
        const bool had = w->editor()->anyBreakPoint();
        w->editor()->clearBreakPoints();
        if (had && sessionRuns(slot))
            TypeToConsole(slot, QStringLiteral("B *\r\n"));
    }
    setClearItem(false);
}

void ClearAllBreakpoints()
{
    if (!MF_Start)
        return;
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        if (TMF_Cod* w = openWindow(k); w && w->editor()) {
            const bool had = w->editor()->anyBreakPoint();
            w->editor()->clearBreakPoints();
            if (had && sessionRuns(k))
                TypeToConsole(k, QStringLiteral("B *\r\n"));
        }
}

QList<int> BreakpointLines(int slot)
{
    TMF_Cod* w = openWindow(slot);
    return w && w->editor() ? w->editor()->breakPointLines() : QList<int>();
}

QStringList BreakpointCommands(int slot)
{
    QStringList commands;
    for (int line : BreakpointLines(slot))
        commands.append(QStringLiteral("b %1\r\n").arg(line + 1));
    return commands;
}

void SendBreakpoints(int slot)
{
    // The terminal keeps the lines in order until the debugger reads them: no pause between them.
    for (const QString& command : BreakpointCommands(slot))
        TypeToConsole(slot, command);
}

} // namespace nv
