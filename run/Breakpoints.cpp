#include "run/Breakpoints.h"

#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/ScriptEditor.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {
namespace {


void setClearItem(bool enabled)
{
    if (Command* item = MF_Start && MF_Start->Menus ? MF_Start->Menus->command(QStringLiteral("ClearallBreakpoint1")) : nullptr)
        item->setEnabled(enabled);
}

bool mayToggle(ScriptEditor* editor)
{
    return editor && editor->caretLine() != 0;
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
    ScriptEditor* editor = w ? w->DCMemo1 : nullptr;
    if (mayToggle(editor) && editor->isEnabled() && editor->focusPolicy() != Qt::NoFocus)
        editor->toggleBreakPoint(editor->caretLine());
    setClearItem(editor && editor->anyBreakPoint());
}

void GutterClick(TMF_Cod* window)
{
    if (!window || window->isClosed() || !window->DCMemo1)
        return;
    ScriptEditor* editor = window->DCMemo1;
    if (mayToggle(editor) && !(MF_Start && MF_Start->Settings.Debugger == QLatin1String("1")))
        editor->toggleBreakPoint(editor->caretLine());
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
    if (TMF_Cod* w = openWindow(slot); w && w->DCMemo1)
        w->DCMemo1->clearBreakPoints();
    setClearItem(false);
}

void ClearAllBreakpoints()
{
    if (!MF_Start)
        return;
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        if (TMF_Cod* w = openWindow(k); w && w->DCMemo1)
            w->DCMemo1->clearBreakPoints();
}

QList<int> BreakpointLines(int slot)
{
    TMF_Cod* w = openWindow(slot);
    return w && w->DCMemo1 ? w->DCMemo1->breakPointLines() : QList<int>();
}

QStringList BreakpointCommands(int slot)
{
    QStringList commands;
    for (int line : BreakpointLines(slot))
        commands.append(QStringLiteral("b %1\r\n").arg(line + 1));
    return commands;
}

} // namespace nv
