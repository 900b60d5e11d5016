// Search > "&Go to Line Number...": the dialog preset with the caret's line, checked against the
// active script's line count; an accepted number moves the caret to the start of that line.
#include "editing/GoToLine.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "scriptwin/ScriptWindow.h"
#include "editing/GoToLineDialog.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"

namespace nv {

void GotoLineCommand(ScriptSlotTable& slotTable)
{
    const ScriptSlot* active = slotTable.activeSlot();
    if (!active) {
        ShowErrorCode(1080);
        return;
    }
    TMF_GotoLineNumber dialog(TMF_Cod::of(*active));
    slotTable.FocusSlotByPosition(1);
    ScriptEditor* editor = TMF_Cod::editorOf(active);
    if (!editor)
        return;
    if (dialog.LineText.isEmpty())
        dialog.LineText = QString::number(editor->caretLine() + 1);
    // Every line the caret can reach, the empty one after a final line break too (Ctrl+End goes there).
    dialog.LineCount = editor->lineCount();
    prompts().execDialog(&dialog);
    if (!dialog.Accepted)
        return;
    // The window may have gone while the dialog was up: the slot says which it holds now.
    editor = TMF_Cod::editorOf(active);
    const std::optional<int> n = TMF_GotoLineNumber::parseInteger(dialog.LineText);
    if (editor && n && *n >= 1)
        editor->moveCaret(*n - 1, 0);
}

void installGoToLineCommand(ScriptSlotTable& slotTable, CommandTable& menus)
{
    ScriptSlotTable* s = &slotTable;
    menus.bindItem(mainitem::GoToLine, [s](Command*) { GotoLineCommand(*s); });
}

}  // namespace nv
