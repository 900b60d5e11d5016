// The Edit menu's text commands on the active script's editor, the comment toggle and the URL coding.
#include "editing/TextCommands.h"

#include "editing/EditCommands.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "platform/TextCodec.h"

namespace nv {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Blanks and control characters only (or nothing).
bool isBlank(const QString& line)
{
    for (const QChar ch : line)
        if (ch.unicode() > 32)
            return false;
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The selection commands: with a selection the operation runs, without one nothing happens.
template <typename Op>
void onSelection(ScriptSlotTable& slotTable, int errorNumber, Op op)
{
    ScriptEditor* editor = ActiveScriptEditor(slotTable, errorNumber);
    if (editor && editor->hasSelection())
        op(*editor);
}

// Replaces the selection by a text of lines joined by CR LF. A CR LF at the very end only keeps an
// emptied last line as a line of its own; as typed text it would add a line, so it is not inserted.
void replaceSelectionByLines(ScriptEditor& editor, QString text)
{
    if (text.endsWith(CrLf))
        text.chop(2);
    editor.replaceSelection(text);
}

void urlCommand(ScriptSlotTable& slotTable, int errorNumber, bool encode)
{
    onSelection(slotTable, errorNumber, [encode](ScriptEditor& e) {
        // The selection's own text comes back unchanged when decoding fails.
        e.replaceSelection(UrlEncodeDecode(encode, e.selectionLines()));
    });
}

}  // namespace

QString ToggleCommentLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return QString();
    const QChar hash = QLatin1Char('#');
    const bool uncomment = lines.first().startsWith(hash);
    QString out;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (uncomment) {
            if (line.startsWith(hash))
                line.remove(0, 1);
        } else if (!line.startsWith(hash)) {
            line.prepend(hash);
        }
        out += line;
        if (i + 1 < lines.size() || isBlank(line))
            out += CrLf;
    }
    return out;
}

QByteArray urlEncodeBytes(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out += c;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out;
}

std::optional<QByteArray> urlDecodeBytes(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c == '+') {
            out += ' ';
            continue;
        }
        if (c != '%') {
            out += c;
            continue;
        }
        const int high = i + 1 < n ? hexValue(bytes.at(i + 1)) : -1;
        if (high < 0)
            return std::nullopt;   // "%" at the end, or not followed by a hexadecimal digit
        if (i + 2 == n) {
            out += char(high);     // "%" and one final digit
            break;
        }
        const int low = hexValue(bytes.at(i + 2));
        if (low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

QString UrlEncodeDecode(bool encode, const QStringList& lines)
{
    const QString joined = lines.join(CrLf);
    const QByteArray bytes = joined.toUtf8();
    if (encode)
        return QString::fromLatin1(urlEncodeBytes(bytes));
    const std::optional<QByteArray> decoded = urlDecodeBytes(bytes);
    if (!decoded)
        return joined;
    // The editor holds no NUL characters: a decoded NUL byte is left out.
    QByteArray result = *decoded;
    result.replace('\0', QByteArray());
    return TextCodec::decode(result).text;
}

void SelectAllCommand(ScriptSlotTable& slotTable)
{
    if (ScriptEditor* editor = ActiveScriptEditor(slotTable, 1049))
        editor->selectAll(true);
}

void ColumnSelectCommand(ScriptSlotTable& slotTable)
{
    onSelection(slotTable, 1050, [](ScriptEditor& e) { e.convertSelectionToBlock(); });
}

void BlockOutdentCommand(ScriptSlotTable& slotTable)
{
    onSelection(slotTable, 1155, [](ScriptEditor& e) { e.outdentSelectedLines(); });
}

void BlockIndentCommand(ScriptSlotTable& slotTable)
{
    onSelection(slotTable, 1156, [](ScriptEditor& e) { e.indentSelectedLines(); });
}

void UpperCaseCommand(ScriptSlotTable& slotTable)
{
    onSelection(slotTable, 1051, [](ScriptEditor& e) { e.changeSelectionCase(ScriptEditor::CaseChange::Upper); });
}

void LowerCaseCommand(ScriptSlotTable& slotTable)
{
    onSelection(slotTable, 1052, [](ScriptEditor& e) { e.changeSelectionCase(ScriptEditor::CaseChange::Lower); });
}

void InvertCaseCommand(ScriptSlotTable& slotTable)
{
    onSelection(slotTable, 1053, [](ScriptEditor& e) { e.changeSelectionCase(ScriptEditor::CaseChange::Invert); });
}

void UrlEncodeCommand(ScriptSlotTable& slotTable)
{
    urlCommand(slotTable, 1054, true);
}

void UrlDecodeCommand(ScriptSlotTable& slotTable)
{
    urlCommand(slotTable, 1055, false);
}

void ToggleCommentCommand(ScriptSlotTable& slotTable)
{
    ScriptEditor* editor = ActiveScriptEditor(slotTable, 1157);
    if (!editor)
        return;
    const TextPosition caret = editor->caretPosition();
    // Without a selection the part of the caret line before the caret is the text to toggle.
    if (!editor->hasSelection() && caret.column > 0)
        editor->select(caret.line, 0, caret.line, caret.column);
    if (editor->hasSelection()) {
        replaceSelectionByLines(*editor, ToggleCommentLines(editor->selectionLines()));
        return;
    }
    // The caret at the start of its line: the line's "#" goes, or one comes.
    if (editor->lineText(caret.line).startsWith(QLatin1Char('#')))
        editor->deleteCharAtCaret();
    else
        editor->insertText(QStringLiteral("#"));
}

void installTextCommands(ScriptSlotTable& slotTable, CommandTable& menus)
{
    ScriptSlotTable* w = &slotTable;
    menus.bindItem(mainitem::SelectAll, [w](Command*) { SelectAllCommand(*w); });
    menus.bindItem(mainitem::ColumnSelect, [w](Command*) { ColumnSelectCommand(*w); });
    menus.bindItem(mainitem::BlockOutdentButton, [w](Command*) { BlockOutdentCommand(*w); });
    menus.bindItem(mainitem::BlockIndentButton, [w](Command*) { BlockIndentCommand(*w); });
    menus.bindItem(mainitem::ToggleCommentButton, [w](Command*) { ToggleCommentCommand(*w); });
    menus.bindItem(mainitem::UpperCase, [w](Command*) { UpperCaseCommand(*w); });
    menus.bindItem(mainitem::LowerCase, [w](Command*) { LowerCaseCommand(*w); });
    menus.bindItem(mainitem::InvertCase, [w](Command*) { InvertCaseCommand(*w); });
    menus.bindItem(mainitem::UrlEncode, [w](Command*) { UrlEncodeCommand(*w); });
    menus.bindItem(mainitem::UrlDecode, [w](Command*) { UrlDecodeCommand(*w); });
}

}  // namespace nv
