// Next Bracket and Previous Bracket of the active script: the editor's bracket jump, with brackets
// that the highlighter shows as "String" or "Comment" (text styles 1 and 2) left out, the line reached
// from a brace marked in "Marked Block" (text style 15), and the messages when the caret stays.
#include "editing/BracketMatch.h"

#include "editing/EditCommands.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditorBrackets.h"
#include "settings/EditorAppliers.h"
#include "settings/TextStyles.h"

#include <Qsci/qscilexer.h>

namespace nv {

namespace {

constexpr int kStringStyle = 1;
constexpr int kCommentStyle = 2;

// The highlighter names each of its styles after the text style its tokens are painted in.
BracketStyleFilter stringsAndComments(const ScriptEditor& editor)
{
    QsciLexer* lexer = editor.lexer();
    if (!lexer)
        return {};
    const TextStyleList& styles = editorTextStyles(&editor);
    const QString string = textStyleAt(styles, kStringStyle).name;
    const QString comment = textStyleAt(styles, kCommentStyle).name;
    return [lexer, string, comment](int style) {
        const QString name = lexer->description(style);
        return !name.isEmpty() && (name == string || name == comment);
    };
}

void bracketCommand(ScriptSlotTable& slotTable, bool forward)
{
    ScriptEditor* editor = ActiveScriptEditor(slotTable, forward ? 1310 : 1311);
    if (!editor)
        return;
    const TextPosition before = editor->caretPosition();
    const std::optional<QChar> atCaret = EditorCharAtCaret(*editor);
    const bool fromBrace = atCaret && *atCaret == QLatin1Char(forward ? '{' : '}');
    EditorJumpToMatchingBracket(*editor, forward ? BracketDirection::Forward : BracketDirection::Backward,
                                stringsAndComments(*editor));
    const TextPosition after = editor->caretPosition();
    if (after != before) {
        if (fromBrace) {
            const TextStyle marked = textStyleAt(editorTextStyles(editor), TextStyleIndex::MarkedBlock);
            EditorMarkLine(*editor, after.line, marked.foreground(), marked.background(editorColor(editor)));
        }
        return;
    }
    prompts().message(bracketNotFoundText(forward, fromBrace), Prompts::Icon::Error, Prompts::Ok);
}

}  // namespace

QString bracketNotFoundText(bool forward, bool fromBrace)
{
    if (forward)
        return fromBrace ? QStringLiteral("Cannot find the closed brace '}'.")
                         : QStringLiteral("Cannot find the closed brace '}'. The current position\r\n"
                                          "of the cursor must be set before the opening brace '{'.");
    return fromBrace ? QStringLiteral("Cannot find the opening brace '{'.")
                     : QStringLiteral("Cannot find the opening brace '{'. The current position\r\n"
                                      "of the cursor must be set before the closed brace '}'.");
}

void NextBracketCommand(ScriptSlotTable& slotTable)
{
    bracketCommand(slotTable, true);
}

void PreviousBracketCommand(ScriptSlotTable& slotTable)
{
    bracketCommand(slotTable, false);
}

void installBracketCommands(ScriptSlotTable& slotTable, CommandTable& menus)
{
    ScriptSlotTable* s = &slotTable;
    menus.bindItem(mainitem::NextBracket, [s](Command*) { NextBracketCommand(*s); });
    menus.bindItem(mainitem::PreviousBracket, [s](Command*) { PreviousBracketCommand(*s); });
}

}  // namespace nv
