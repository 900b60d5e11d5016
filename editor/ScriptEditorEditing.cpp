// ScriptEditor: selections (stream and block) and the editing operations the IDE's commands call.
#include "editor/ScriptEditor.h"
#include "editor/LineEnds.h"
#include "editor/LongLines.h"

#include <algorithm>

namespace nv {

namespace {

// Groups Scintilla calls into one undo step.
class UndoStep {
public:
    // Begins a Scintilla undo action on construction and ends it on destruction, so every edit
    // made while an UndoStep is in scope undoes as one step, even if the scope is left early.
    // Copying is deleted, so each begin is matched by one end.
    explicit UndoStep(QsciScintillaBase *editor) : m_editor(editor) { m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION); }
    ~UndoStep() { m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;
private:
    QsciScintillaBase *m_editor;
};

}  // namespace

// ---- selection ----------------------------------------------------------------------------------

bool ScriptEditor::hasSelection() const
{
    // Scintilla answers 1 only when every selection range is empty, so any non-empty range, stream
    // or block, counts as a selection.
    return sci(SCI_GETSELECTIONEMPTY) == 0;
}

bool ScriptEditor::isBlockSelection() const
{
    return sci(SCI_SELECTIONISRECTANGLE) != 0;
}

// Gathers every Scintilla selection range as a Piece of start, end and the line of the start, then
// sorts the pieces by start so callers get them in document order whatever order Scintilla numbers
// them in. A block selection gives one piece per line, top to bottom.
QList<ScriptEditor::Piece> ScriptEditor::selectionPieces() const
{
    QList<Piece> pieces;
    const int count = int(sci(SCI_GETSELECTIONS));
    for (int i = 0; i < count; ++i) {
        const long start = sci(SCI_GETSELECTIONNSTART, i);
        const long end = sci(SCI_GETSELECTIONNEND, i);
        pieces.append({start, end, int(sci(SCI_LINEFROMPOSITION, start))});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.start < b.start; });
    return pieces;
}

// Gives the selection as line and column corners, or nothing when it is empty. A block's anchor
// and caret are normalised to min and max lines and columns, virtual space included, so a column
// may lie past a short line's end. A stream selection uses only the main selection, ordered so
// that first comes before last: anchor (5,4) with caret (2,0) gives first (2,0) and last (5,4).
std::optional<SelectionRange> ScriptEditor::selectionRange() const
{
    if (!hasSelection())
        return std::nullopt;
    SelectionRange range;
    if (isBlockSelection()) {
        const TextPosition anchor = textPositionOf(sci(SCI_GETRECTANGULARSELECTIONANCHOR),
                                                   int(sci(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)));
        const TextPosition caret = textPositionOf(sci(SCI_GETRECTANGULARSELECTIONCARET),
                                                  int(sci(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)));
        range.block = true;
        range.firstLine = qMin(anchor.line, caret.line);
        range.lastLine = qMax(anchor.line, caret.line);
        range.firstColumn = qMin(anchor.column, caret.column);
        range.lastColumn = qMax(anchor.column, caret.column);
        return range;
    }
    const int main = int(sci(SCI_GETMAINSELECTION));
    const long anchorPos = sci(SCI_GETSELECTIONNANCHOR, main);
    const int anchorVirtual = int(sci(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main));
    const long caretPos = sci(SCI_GETSELECTIONNCARET, main);
    const int caretVirtual = int(sci(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
    TextPosition from = textPositionOf(anchorPos, anchorVirtual);
    TextPosition to = textPositionOf(caretPos, caretVirtual);
    // Two ends beyond the same line end share one position and differ only in virtual space, so
    // the tie is broken there.
    if (caretPos < anchorPos || (caretPos == anchorPos && caretVirtual < anchorVirtual))
        std::swap(from, to);
    range.firstLine = from.line;
    range.firstColumn = from.column;
    range.lastLine = to.line;
    range.lastColumn = to.column;
    return range;
}

// Gives the top-left corner of the selection, or the caret when nothing is selected. For a block
// it looks for the piece on the top line and returns its start with that end's virtual space. If
// no piece starts on the top line, it falls back to the normalised range corner.
TextPosition ScriptEditor::selectionStart() const
{
    if (isBlockSelection()) {
        const auto range = selectionRange();
        if (!range)
            return caretPosition();
        // The top line's piece, virtual space included.
        const int count = int(sci(SCI_GETSELECTIONS));
        for (int i = 0; i < count; ++i) {
            const long start = sci(SCI_GETSELECTIONNSTART, i);
            if (sci(SCI_LINEFROMPOSITION, start) != range->firstLine)
                continue;
            const long anchor = sci(SCI_GETSELECTIONNANCHOR, i);
            // The start is whichever end of the piece is lower, so the virtual space is read from
            // that same end, anchor or caret.
            const int virtualSpace = int(anchor == start ? sci(SCI_GETSELECTIONNANCHORVIRTUALSPACE, i)
                                                         : sci(SCI_GETSELECTIONNCARETVIRTUALSPACE, i));
            return textPositionOf(start, virtualSpace);
        }
        return {range->firstLine, range->firstColumn};
    }
    const auto range = selectionRange();
    if (!range)
        return caretPosition();
    return {range->firstLine, range->firstColumn};
}

// Makes a stream selection with (fromLine, fromColumn) as anchor and (toLine, toColumn) as caret.
// Virtual space past a line end is kept only when m_caretBeyondEol allows it; otherwise both ends
// are left at their plain positions.
void ScriptEditor::select(int fromLine, int fromColumn, int toLine, int toColumn)
{
    auto [anchor, anchorVirtual] = positionOf(fromLine, fromColumn);
    auto [caret, caretVirtual] = positionOf(toLine, toColumn);
    if (!m_caretBeyondEol)
        anchorVirtual = caretVirtual = 0;
    setSelectionPositions(anchor, anchorVirtual, caret, caretVirtual);
    sci(SCI_SCROLLCARET);
    checkCaret();
}

// Makes a block selection from the two corners. Its virtual space is governed by
// m_selectionBeyondEol, not by m_caretBeyondEol as in select.
void ScriptEditor::selectBlock(int fromLine, int fromColumn, int toLine, int toColumn)
{
    auto [anchor, anchorVirtual] = positionOf(fromLine, fromColumn);
    auto [caret, caretVirtual] = positionOf(toLine, toColumn);
    if (!m_selectionBeyondEol)
        anchorVirtual = caretVirtual = 0;
    sci(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    sci(SCI_SETRECTANGULARSELECTIONCARET, caret);
    sci(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorVirtual);
    sci(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caretVirtual);
    sci(SCI_SCROLLCARET);
    checkCaret();
}

void ScriptEditor::convertSelectionToBlock()
{
    if (!hasSelection() || isBlockSelection())
        return;
    const int main = int(sci(SCI_GETMAINSELECTION));
    const TextPosition anchor = textPositionOf(sci(SCI_GETSELECTIONNANCHOR, main),
                                               int(sci(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main)));
    const TextPosition caret = caretPosition();
    selectBlock(anchor.line, anchor.column, caret.line, caret.column);
}

// A stream selection is the text of its first piece, cut at each '\n'; a selection ending just
// after a line end yields a trailing empty string. A block gives one string per piece, each
// holding that line's range.
QStringList ScriptEditor::selectionLines() const
{
    if (!hasSelection())
        return {};
    if (!isBlockSelection()) {
        const QList<Piece> pieces = selectionPieces();
        return textRange(pieces.first().start, pieces.first().end).split(QLatin1Char('\n'));
    }
    QStringList lines;
    for (const Piece &piece : selectionPieces())
        lines.append(textRange(piece.start, piece.end));
    return lines;
}

// Puts CRLF after every line, the last one included. An empty selection gives an empty string,
// which EditorSelectionToStream takes as nothing to write.
QString ScriptEditor::selectionStreamText() const
{
    QString text;
    for (const QString &line : selectionLines())
        text += line + QLatin1String("\r\n");
    return text;
}

// Replacing the selection with nothing deletes every selected range, in both modes. The inner
// scope ends the OpenedUnseen guard before flushEdit and checkCaret run.
void ScriptEditor::deleteSelection()
{
    if (!hasSelection())
        return;
    {
        OpenedUnseen open(this);   // the unseen part of a long line goes too
        SendScintilla(SCI_REPLACESEL, "");
    }
    flushEdit();
    checkCaret();
}

// ---- editing ------------------------------------------------------------------------------------

void ScriptEditor::insertPlain(const QString &text)
{
    // Inserts at the caret with no undo step or flush of its own, so callers wrap it. A block
    // selection is first collapsed to a caret. A stream selection is kept: afterwards it runs from
    // its anchor to the end of the new text, which becomes the caret.
    const TextPosition caret = caretPosition();
    const bool keepSelection = hasSelection() && !isBlockSelection();
    if (isBlockSelection())
        setCaret(caret, true);
    auto [pos, virtualSpace] = positionOf(caret.line, caret.column);
    if (virtualSpace > 0) {   // the caret stands beyond the line end: fill the line up to it
        // One blank per virtual space, and pos moves on by the same count: with 4 virtual spaces,
        // 4 blanks go in and the text starts where the caret stood.
        const QByteArray blanks(virtualSpace, ' ');
        SendScintilla(SCI_INSERTTEXT, uintptr_t(pos), blanks.constData());
        pos += virtualSpace;
    }
    // Line ends are normalised before the conversion, and the length is counted in UTF-8 bytes,
    // because Scintilla positions are byte offsets.
    const QByteArray bytes = normalisedLineEnds(text).toUtf8();
    // By length (a NUL byte in the text is inserted too).
    sci(SCI_SETTARGETRANGE, pos, pos);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    // The caret goes after the inserted bytes. SCI_CHOOSECARETX then makes its column the one that
    // vertical moves return to.
    const long newCaret = pos + bytes.size();
    if (keepSelection)
        sci(SCI_SETSELECTION, newCaret, sci(SCI_GETANCHOR));
    else
        sci(SCI_SETEMPTYSELECTION, newCaret);
    sci(SCI_SCROLLCARET);
    sci(SCI_CHOOSECARETX);
}

// Empty text does nothing and adds no undo step. The UndoStep closes before flushEdit, so the fill
// blanks and the text undo together.
void ScriptEditor::insertText(const QString &text)
{
    if (text.isEmpty())
        return;
    {
        UndoStep step(this);
        insertPlain(text);
    }
    flushEdit();
    checkCaret();
}

// Every line gets a '\n', the last one too, so the caret ends at the start of the line after the
// block. With tabExpansion n > 0, every tab becomes n spaces whatever its column: with 4, "\tx"
// becomes "    x". A value of 0 keeps the tabs.
void ScriptEditor::insertLines(const QStringList &lines, int tabExpansion)
{
    if (lines.isEmpty())
        return;
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    if (tabExpansion > 0)
        text.replace(QLatin1Char('\t'), QString(tabExpansion, QLatin1Char(' ')));
    insertText(text);
}

// Deletes the selection and inserts the text at its top-left corner, all as one undo step. With no
// selection the text goes in at the caret; with empty text the selection is only deleted. The
// start is read before the delete, since afterwards there is no selection to read it from. The
// OpenedUnseen guard ends with the if block, before the insert.
void ScriptEditor::replaceSelection(const QString &text)
{
    {
        UndoStep step(this);
        if (hasSelection()) {
            const TextPosition start = selectionStart();
            OpenedUnseen open(this);   // the unseen part of a long line goes too
            SendScintilla(SCI_REPLACESEL, "");
            setCaret(start, true);
        }
        if (!text.isEmpty())
            insertPlain(text);
    }
    flushEdit();
    checkCaret();
}

// Inserts a line end at the caret, then puts the caret back at its old line and column, so it
// stays before the break. Only the position part of positionOf is used, so a caret beyond the line
// end gets no fill blanks.
void ScriptEditor::splitLine()
{
    const TextPosition caret = caretPosition();
    const long pos = positionOf(caret.line, caret.column).first;
    {
        UndoStep step(this);
        SendScintilla(SCI_INSERTTEXT, uintptr_t(pos), "\n");
    }
    setCaret(caret, true);
    flushEdit();
    checkCaret();
}

// SCI_POSITIONAFTER steps over a whole multi-byte character or a CRLF pair, so the deleted range
// may be longer than one byte. Nothing happens at the end of the text or when the caret stands
// beyond the line end.
void ScriptEditor::deleteCharAtCaret()
{
    const TextPosition caret = caretPosition();
    const auto [pos, virtualSpace] = positionOf(caret.line, caret.column);
    if (virtualSpace > 0 || pos >= sci(SCI_GETLENGTH))
        return;
    const long next = sci(SCI_POSITIONAFTER, pos);
    sci(SCI_DELETERANGE, pos, next - pos);
    flushEdit();
    checkCaret();
}

// Deletes the bytes from the caret up to lineEndPos of its line. Nothing happens when the caret is
// at or beyond that point.
void ScriptEditor::deleteToLineEnd()
{
    const TextPosition caret = caretPosition();
    const auto [pos, virtualSpace] = positionOf(caret.line, caret.column);
    const long end = lineEndPos(caret.line);
    if (virtualSpace > 0 || pos >= end)
        return;
    sci(SCI_DELETERANGE, pos, end - pos);
    flushEdit();
    checkCaret();
}

// Toggle swaps the case of each character: one that has an upper form takes it, and any other is
// lowered, so "aB" becomes "Ab".
void ScriptEditor::changeSelectionCase(CaseChange change)
{
    if (!hasSelection())
        return;
    // Case mapping keeps the number of characters, so the corners can be put back by line and column.
    const bool block = isBlockSelection();
    const int main = int(sci(SCI_GETMAINSELECTION));
    const TextPosition anchor = block
        ? textPositionOf(sci(SCI_GETRECTANGULARSELECTIONANCHOR), int(sci(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)))
        : textPositionOf(sci(SCI_GETSELECTIONNANCHOR, main), int(sci(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main)));
    const TextPosition caret = block
        ? textPositionOf(sci(SCI_GETRECTANGULARSELECTIONCARET), int(sci(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)))
        : caretPosition();
    QList<Piece> pieces = selectionPieces();
    {
        UndoStep step(this);
        // Pieces are replaced from the last one back, because case mapping can change the UTF-8
        // byte length; this way a change in one piece never shifts the starts of the pieces still
        // to do.
        for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
            const QString before = textRange(it->start, it->end);
            QString after = before;
            for (QChar &ch : after) {
                if (change == CaseChange::Upper) {
                    ch = ch.toUpper();
                } else if (change == CaseChange::Lower) {
                    ch = ch.toLower();
                } else {
                    const QChar upper = ch.toUpper();
                    ch = upper != ch ? upper : ch.toLower();
                }
            }
            // Unchanged pieces are skipped, so text with nothing to map adds no edit to the undo
            // step.
            if (after == before)
                continue;
            const QByteArray bytes = after.toUtf8();
            sci(SCI_SETTARGETRANGE, it->start, it->end);
            SendScintilla(SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
        }
    }
    // The corners were saved as line and column before the edits; they are turned into positions
    // only now, because byte offsets may have moved.
    if (block) {
        selectBlock(anchor.line, anchor.column, caret.line, caret.column);
    } else {
        auto [a, av] = positionOf(anchor.line, anchor.column);
        auto [c, cv] = positionOf(caret.line, caret.column);
        setSelectionPositions(a, av, c, cv);
    }
    flushEdit();
    checkCaret();
}

void ScriptEditor::indentSelectedLines()
{
    const auto range = selectionRange();
    if (!range)
        return;
    const bool endsAtLineStart = !range->block && range->lastLine > range->firstLine && range->lastColumn == 0;
    const int last = endsAtLineStart ? range->lastLine - 1 : range->lastLine;
    const QByteArray blanks(m_blockIndent, ' ');
    {
        UndoStep step(this);
        // The blanks go after the line's leading white space: before a tab they would change the bytes
        // but not what the line looks like. A line of nothing but white space gets none: they would only
        // be trailing blanks.
        for (int line = range->firstLine; line <= last; ++line) {
            const long start = lineStartPos(line);
            const long end = lineEndPos(line);
            long pos = start;
            while (pos < end) {
                const char ch = char(sci(SCI_GETCHARAT, pos));
                if (ch != ' ' && ch != '\t')
                    break;
                ++pos;
            }
            if (pos == end)
                continue;
            SendScintilla(SCI_INSERTTEXT, uintptr_t(pos), blanks.constData());
        }
    }
    // The new selection starts at column 0 of the first line. It ends at column 0 of the line that
    // was left out, or else at the end of the last line.
    if (endsAtLineStart)
        select(range->firstLine, 0, range->lastLine, 0);
    else
        select(range->firstLine, 0, last, lineLength(last));
    flushEdit();
    checkCaret();
    // The edits reported an empty selection on the way; the lines are selected again, so the next
    // indent or outdent is at hand at once.
    emit selectionChanged();
}

// Works out how to take step columns off a line's leading white space. column[i] is the screen
// column before byte i, and a tab jumps to the next multiple of tabWidth; a tabWidth that is not
// positive counts as 8. Returns the byte offset from which the white space is replaced and the
// blanks that replace it.
OutdentEdit outdentLeadingWhite(const QByteArray &white, int step, int tabWidth)
{
    if (tabWidth <= 0)
        tabWidth = 8;
    // The column before each byte, and where the text starts.
    QList<int> column(white.size() + 1, 0);
    for (qsizetype i = 0; i < white.size(); ++i)
        column[i + 1] = white.at(i) == '\t' ? (column[i] / tabWidth + 1) * tabWidth : column[i] + 1;
    // One step of columns comes off right before the text, where Block Indent puts its blanks: the
    // white space before stays where it is on screen. A tab that spans more than what is left of the
    // step gives way to the blanks that keep the text on its new column.
    int left = step;
    qsizetype from = white.size();
    QByteArray blanks;
    // With "\t  ", tab width 4 and step 4, the columns are 0, 4, 5 and 6. The two spaces use up 2
    // of the step, and the tab (width 4) is more than the 2 left, so everything from byte 0
    // becomes 2 blanks and the text lands at column 2. A step wider than all the white space
    // removes all of it.
    while (left > 0 && from > 0) {
        const int width = column[from] - column[from - 1];
        if (width > left) {
            blanks = QByteArray(width - left, ' ');
            --from;
            break;
        }
        left -= width;
        --from;
    }
    return {from, blanks};
}

// Uses the same line range, undo step and reselection as indentSelectedLines. On each line, the
// white space from edit.from up to the first text byte is replaced by edit.blanks, which, when
// empty, only deletes.
void ScriptEditor::outdentSelectedLines()
{
    const auto range = selectionRange();
    if (!range)
        return;
    const bool endsAtLineStart = !range->block && range->lastLine > range->firstLine && range->lastColumn == 0;
    const int last = endsAtLineStart ? range->lastLine - 1 : range->lastLine;
    // Scintilla's tab width decides how much a tab counts toward the step.
    const int tabs = int(sci(SCI_GETTABWIDTH));
    {
        UndoStep step(this);
        for (int line = range->firstLine; line <= last; ++line) {
            const long start = lineStartPos(line);
            const long end = lineEndPos(line);
            QByteArray white;
            long pos = start;
            while (pos < end) {
                const char ch = char(sci(SCI_GETCHARAT, pos));
                if (ch != ' ' && ch != '\t')
                    break;
                white.append(ch);
                ++pos;
            }
            // A line of nothing but white space is left as it is, as Block Indent leaves it.
            if (pos == end || white.isEmpty())
                continue;
            const OutdentEdit edit = outdentLeadingWhite(white, m_blockIndent, tabs);
            // With 8 spaces and a step of 4, edit.from is 4 and there are no blanks, so the last 4
            // spaces are deleted.
            sci(SCI_SETTARGETRANGE, start + edit.from, pos);
            SendScintilla(SCI_REPLACETARGET, uintptr_t(edit.blanks.size()), edit.blanks.constData());
        }
    }
    if (endsAtLineStart)
        select(range->firstLine, 0, range->lastLine, 0);
    else
        select(range->firstLine, 0, last, lineLength(last));
    flushEdit();
    checkCaret();
    // The edits reported an empty selection on the way; the lines are selected again, so the next
    // indent or outdent is at hand at once.
    emit selectionChanged();
}

}  // namespace nv
