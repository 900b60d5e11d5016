// ScriptEditor: the matching-bracket jump and the marked line (a marker for the background and an
// indicator for the text colour, removed at the next change of the text).
#include "editor/ScriptEditorBrackets.h"
#include "editor/PerlLexer.h"

namespace nv {

namespace {

// Above the markers of line styles, current line and bookmarks (0 .. 12), so it is drawn over them.
constexpr int kMarkedLineMarker = 20;
// Above QScintilla's own indicators (allocated upward from INDIC_CONTAINER).
constexpr int kMarkedLineIndicator = 29;
const char *const kHandleProperty = "nvMarkedLineHandle";
const char *const kHookedProperty = "nvMarkedLineHooked";

long sci(const ScriptEditor &e, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return e.SendScintilla(msg, w, l);
}

long colourRef(const QColor &c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

// Byte position of a character column of a line; -1 when the column is at or beyond the line's end.
long positionOfColumn(const ScriptEditor &e, int line, int column)
{
    if (line < 0 || line >= e.lineCount() || column < 0 || column >= e.lineLength(line))
        return -1;
    const long start = sci(e, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return sci(e, QsciScintillaBase::SCI_POSITIONRELATIVE, start, column);
}

std::optional<TextPosition> startingBracket(const ScriptEditor &e)
{
    if (const auto range = e.selectionRange()) {
        // Exactly one selected character counts as the bracket; any other selection starts from the caret.
        if (!range->block && range->firstLine == range->lastLine && range->lastColumn == range->firstColumn + 1)
            return TextPosition{range->firstLine, range->firstColumn};
    }
    return e.caretPosition();
}

}  // namespace

std::optional<QChar> EditorCharAtCaret(const ScriptEditor &editor)
{
    const TextPosition caret = editor.caretPosition();
    const QString line = editor.lineText(caret.line);
    // Columns count characters; a character outside the basic plane takes two QChars.
    const long pos = positionOfColumn(editor, caret.line, caret.column);
    if (pos < 0)
        return std::nullopt;
    const long end = sci(editor, QsciScintillaBase::SCI_POSITIONAFTER, pos);
    const long lineStart = sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, caret.line);
    const QByteArray bytes = line.toUtf8();
    const QString ch = QString::fromUtf8(bytes.mid(pos - lineStart, end - pos));
    if (ch.isEmpty())
        return std::nullopt;
    return ch.at(0);
}

bool EditorJumpToMatchingBracket(ScriptEditor &editor, BracketDirection direction, const BracketStyleFilter &ignored)
{
    const auto from = startingBracket(editor);
    if (!from)
        return false;
    const long start = positionOfColumn(editor, from->line, from->column);
    if (start < 0)
        return false;
    const bool forward = direction == BracketDirection::Forward;
    const char *text = reinterpret_cast<const char *>(sci(editor, QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const long length = sci(editor, QsciScintillaBase::SCI_GETLENGTH);
    if (!text || start >= length)
        return false;

    const char c = text[start];
    char open = 0, close = 0;
    switch (c) {
    case '(': case ')': open = '('; close = ')'; break;
    case '[': case ']': open = '['; close = ']'; break;
    case '{': case '}': open = '{'; close = '}'; break;
    default: return false;
    }
    if ((forward && c != open) || (!forward && c != close))
        return false;

    // Styles are needed only when something can hide a bracket; the highlighter styles lazily, so the
    // text is brought up to date first.
    const bool filter = ignored && editor.lexer();
    if (filter) {
        PerlLexer::styleWholeText(&editor);
        text = reinterpret_cast<const char *>(sci(editor, QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    }
    WholeLineStyles styles(&editor);   // a long line's unseen part in the styles of its text
    const auto hidden = [&](long pos) { return filter && ignored(styles.at(pos)); };
    if (hidden(start))
        return false;

    // UTF-8 continuation and lead bytes are never ASCII, so a byte scan finds only real brackets.
    const char same = forward ? open : close;
    const char other = forward ? close : open;
    int level = 1;
    long partner = -1;
    if (forward) {
        for (long pos = start + 1; pos < length; ++pos) {
            const char ch = text[pos];
            if ((ch != same && ch != other) || hidden(pos))
                continue;
            level += ch == same ? 1 : -1;
            if (level == 0) {
                partner = pos;
                break;
            }
        }
    } else {
        for (long pos = start - 1; pos >= 0; --pos) {
            const char ch = text[pos];
            if ((ch != same && ch != other) || hidden(pos))
                continue;
            level += ch == same ? 1 : -1;
            if (level == 0) {
                partner = pos;
                break;
            }
        }
    }
    if (partner < 0)
        return false;
    const int line = int(sci(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, partner));
    const long lineStart = sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const int column = int(sci(editor, QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, partner));
    editor.moveCaret(line, column);
    return true;
}

void EditorClearMarkedLine(ScriptEditor &editor)
{
    const int handle = editor.property(kHandleProperty).isValid() ? editor.property(kHandleProperty).toInt() : -1;
    if (handle >= 0)
        sci(editor, QsciScintillaBase::SCI_MARKERDELETEHANDLE, handle);
    editor.setProperty(kHandleProperty, -1);
    sci(editor, QsciScintillaBase::SCI_SETINDICATORCURRENT, kMarkedLineIndicator);
    sci(editor, QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, sci(editor, QsciScintillaBase::SCI_GETLENGTH));
}

int EditorMarkedLine(const ScriptEditor &editor)
{
    const QVariant v = editor.property(kHandleProperty);
    if (!v.isValid() || v.toInt() < 0)
        return -1;
    return int(sci(editor, QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, v.toInt()));
}

void EditorMarkLine(ScriptEditor &editor, int line, const QColor &text, const QColor &background)
{
    EditorClearMarkedLine(editor);
    if (line < 0 || line >= editor.lineCount())
        return;
    if (!editor.property(kHookedProperty).toBool()) {
        editor.setProperty(kHookedProperty, true);
        QObject::connect(&editor, &ScriptEditor::textEdited, &editor, [e = &editor] {
            if (EditorMarkedLine(*e) >= 0)
                EditorClearMarkedLine(*e);
        });
        sci(editor, QsciScintillaBase::SCI_MARKERDEFINE, kMarkedLineMarker, QsciScintillaBase::SC_MARK_BACKGROUND);
        sci(editor, QsciScintillaBase::SCI_INDICSETSTYLE, kMarkedLineIndicator, QsciScintillaBase::INDIC_TEXTFORE);
    }
    sci(editor, QsciScintillaBase::SCI_MARKERSETBACK, kMarkedLineMarker, colourRef(background));
    sci(editor, QsciScintillaBase::SCI_INDICSETFORE, kMarkedLineIndicator, colourRef(text));
    editor.setProperty(kHandleProperty, int(sci(editor, QsciScintillaBase::SCI_MARKERADD, line, kMarkedLineMarker)));
    const long start = sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    sci(editor, QsciScintillaBase::SCI_SETINDICATORCURRENT, kMarkedLineIndicator);
    if (end > start)
        sci(editor, QsciScintillaBase::SCI_INDICATORFILLRANGE, start, end - start);
}

}  // namespace nv
