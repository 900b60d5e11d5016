/*
 * Checks names typed into the code tools and finds the active script's editor, bringing its slot
 * forward before handing the editor back.
 */
#include "tools/ToolsService.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {

bool isPerlIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit passes only after the first character: "a1" is accepted, "1a" fails at index 0.
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

ScriptEditor* activeScriptEditor(ScriptSlotTable& table, int errorCode)
{
    const ScriptSlot* active = table.activeSlot();
    if (!active) {
        ShowErrorCode(errorCode);
        return nullptr;
    }
    // Focusing happens only once an active slot exists, so a failed lookup shows just the error
    // box.
    table.FocusSlotByPosition(1);
    return TMF_Cod::editorOf(active);
}

} // namespace nv
