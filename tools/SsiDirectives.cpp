// The SSI submenu of the Perl menu: each item types its directive at the caret of the active script.
#include "tools/SsiDirectives.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"
#include "forms/MainItems.h"

namespace nv {

namespace {

struct Directive {
    const char* item;
    const char* text;
    int back;        // columns the caret moves back after the text
    int errorCode;   // no active script
};

const Directive Directives[] = {
    {mainitem::SsiExec, "<!--#exec cgi=\"\"-->", 4, 1184},
    {mainitem::SsiCmd, "<!--#exec cmd=\"\"-->", 4, 1185},
    {mainitem::SsiDateLocal, "<!--#echo var=\"DATE_LOCAL\" -->", 0, 1186},
    {mainitem::SsiDateGmt, "<!--#echo var=\"DATE_GMT\" -->", 0, 1187},
    {mainitem::SsiLastModified, "<!--#flastmod file=\"\"-->", 4, 1188},
    {mainitem::SsiFileSize, "<!--#fsize file=\"\"-->", 4, 1189},
    {mainitem::SsiIncludeFile, "<!--#include file=\"\"-->", 4, 1190},
};

void runDirective(ScriptSlotTable& table, const Directive& d)
{
    const ScriptSlot* active = table.activeSlot();
    if (!active) {
        ShowErrorCode(d.errorCode);
        return;
    }
    table.FocusSlotByPosition(1);
    InsertAtCaret(TMF_Cod::editorOf(active), QString::fromLatin1(d.text), d.back);
}

} // namespace

void InsertAtCaret(ScriptEditor* editor, const QString& text, int back)
{
    if (!editor)
        return;
    EditorInsertText(*editor, text);
    if (back <= 0)
        return;
    const TextPosition caret = editor->caretPosition();
    const int column = qMax(0, caret.column - back);
    // A stream selection keeps its far end: only the caret end moves back.
    const std::optional<SelectionRange> range = editor->selectionRange();
    if (range && !range->block) {
        const TextPosition first{range->firstLine, range->firstColumn};
        const TextPosition last{range->lastLine, range->lastColumn};
        const TextPosition anchor = caret == last ? first : last;
        editor->select(anchor.line, anchor.column, caret.line, column);
        return;
    }
    EditorMoveCaret(*editor, column, caret.line);
}

void bindSsiCommands(CommandTable& menus, ScriptSlotTable& table)
{
    for (const Directive& d : Directives)
        menus.bindItem(QLatin1String(d.item), [&table, &d](Command*) { runDirective(table, d); });
}

} // namespace nv
