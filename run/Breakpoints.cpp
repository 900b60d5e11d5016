#include "run/Breakpoints.h"

#include "platform/ErrorBox.h"
#include "app/BreakpointLine.h"
#include "app/Workbench.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/LineDiff.h"
#include "editor/ScriptEditor.h"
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
    if (!nv::workbench() || !nv::workbench()->commands())
        return;
    if (Command* item = nv::workbench()->commands()->command(QLatin1String(nv::mainitem::ClearAllBreakpoints)))
        item->setEnabled(enabled);
}

bool mayToggle(ScriptEditor* editor)
{
    return editor && mayCarryBreakpoint(*editor, editor->caretLine());
}

// The slot's debug session runs and reads its terminal: changes to the breakpoints go to it at once.
bool sessionRuns(int slot)
{
    return nv::workbench() && slot >= 0 && slot < nv::Workbench::SlotCount && nv::workbench()->scriptSlots()[size_t(slot)].SlotRunState == RunState::Debugging
        && processAlive(slot) && SessionTerminal(slot);
}

// Toggles the caret line and tells a running session of the slot about it: at the line the running copy
// has for it, or, when the editor's line is not in the copy, a note in the pager saying so.
void toggleCaretLine(ScriptEditor* editor, int slot)
{
    const int line = editor->caretLine();
    editor->toggleBreakPoint(line);
    if (!sessionRuns(slot))
        return;
    const bool set = editor->breakPointLines().contains(line);
    const int copyLine = RunningCopyLine(slot, line);
    if (copyLine == 0) {
        AppendPagerLine(slot, QStringLiteral("Line %1 is not in the running script (it was edited after the debug session "
                                             "started): the breakpoint %2 from the next session on.")
                                  .arg(line + 1)
                                  .arg(set ? QStringLiteral("takes effect") : QStringLiteral("is removed")));
        return;
    }
    const QString note = copyLine == line + 1 ? QString()
                                              : QStringLiteral("   (line %1 in the editor)").arg(line + 1);
    TypeAppendedCommand(slot, QStringLiteral("%1 %2").arg(set ? QLatin1Char('b') : QLatin1Char('B')).arg(copyLine), note);
}

} // namespace

void ToggleBreakpointClick()
{
    const int slot = ActiveScriptSlot();
    if (slot < 0) {
        ShowErrorCode(1136);
        return;
    }
    nv::workbench()->FocusSlotByPosition(1);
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
    if (mayToggle(editor) && !(nv::workbench() && nv::workbench()->settings().debugger() == DebuggerChoice::Outside))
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
    nv::workbench()->FocusSlotByPosition(1);
    if (TMF_Cod* w = openWindow(slot); w && w->editor()) {
        const bool had = w->editor()->anyBreakPoint();
        w->editor()->clearBreakPoints();
        if (had && sessionRuns(slot))
            TypeAppendedCommand(slot, QStringLiteral("B *"));
    }
    setClearItem(false);
}

void ClearAllBreakpoints()
{
    if (!nv::workbench())
        return;
    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        if (TMF_Cod* w = openWindow(k); w && w->editor()) {
            const bool had = w->editor()->anyBreakPoint();
            w->editor()->clearBreakPoints();
            if (had && sessionRuns(k))
                TypeAppendedCommand(k, QStringLiteral("B *"));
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
    // The terminal keeps the lines in order until the debugger reads them: no pause between them. Each
    // reply ("Line 6 not breakable.") goes to the pager.
    for (const QString& command : BreakpointCommands(slot))
        TypeToConsole(slot, QLatin1Char('|') + command);
}

namespace {

// For every editor line of the slot, its 0-based line in the running session's copy (-1: not there).
QList<int> editorToCopy(int slot)
{
    QList<int> map;
    if (!nv::workbench() || slot < 0 || slot >= nv::Workbench::SlotCount)
        return map;
    TMF_Cod* w = openWindow(slot);
    ScriptEditor* editor = w ? w->editor() : nullptr;
    if (!editor)
        return map;
    QStringList lines;
    lines.reserve(editor->lineCount());
    for (int i = 0; i < editor->lineCount(); ++i)
        lines.append(editor->lineText(i));
    const QStringList& copy = nv::workbench()->scriptSlots()[size_t(slot)].DebugCopyLines;
    if (copy.isEmpty() || copy == lines) {
        map.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i)
            map.append(i);
        return map;
    }
    return matchLines(copy, lines);
}

} // namespace

int RunningCopyLine(int slot, int editorLine)
{
    return editorToCopy(slot).value(editorLine, -1) + 1;
}

QList<int> RunningBreakpointLines(int slot)
{
    const QList<int> map = editorToCopy(slot);
    QList<int> lines;
    for (int line : BreakpointLines(slot))
        if (const int at = map.value(line, -1); at >= 0)
            lines.append(at + 1);
    return lines;
}

} // namespace nv
