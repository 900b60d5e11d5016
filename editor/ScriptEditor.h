#pragma once
// The script editor: a thin layer over QsciScintilla that speaks in lines and CHARACTER columns
// (QScintilla itself counts UTF-8 bytes), with the editor services the IDE relies on: caret and top line,
// stream and block selection, insertion as typed text, the modified flag, bookmarks 1..9, line styles
// (break point, error line, current debugger line) as markers, gutter clicks, one overwrite flag shared
// by all editors, special symbols and the line-end format used for saving.
//
// Conventions: lines and columns count from 0. A column is an index into the line's characters (a tab is
// one character); a caret past the end of its line (virtual space) has a column beyond the line length.
// The document keeps "\n" line ends internally; texts given to the editor may use "\r\n", "\r" or "\n".

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QsciLexer;
class QIODevice;

namespace nv {

// Status-bar text for a caret position (0-based line and column; shown 1-based): five to zero leading
// blanks by the line's digit count, then "L: C". Returns nothing when the position fits no row of the
// rule (a five-digit line with a column over 999, a six-digit line with a column over 99, or a line over
// 999999): the status panel then keeps its previous text.
std::optional<QString> caretPositionText(int caretLine, int caretColumn);

// Line-end format used when saving; the values are the stored output-format numbers.
enum class LineEndFormat { Windows = 0, Mac = 1, Unix = 2 };
QString lineEndString(LineEndFormat format);

// Whole-line styles. A line has at most one; BreakPoint also goes with the break-point gutter image.
enum class LineStyle { None, BreakPoint, ErrorLine };

struct TextPosition {
    int line = 0;
    int column = 0;
    friend bool operator==(const TextPosition &, const TextPosition &) = default;
};

struct SelectionRange {
    bool block = false;  // column (rectangular) selection
    int firstLine = 0;   // for a stream selection: start position; for a block: top line and left column
    int firstColumn = 0;
    int lastLine = 0;    // for a stream selection: end position; for a block: bottom line and right column
    int lastColumn = 0;
    friend bool operator==(const SelectionRange &, const SelectionRange &) = default;
};

// Block Outdent of one line's leading blanks and tabs: the bytes from `from` on give way to `blanks`,
// which takes `step` columns off where the text starts (a tab counts to the next multiple of
// `tabWidth`; a tab wider than what is left of the step becomes the blanks that remain).
struct OutdentEdit {
    qsizetype from = 0;
    QByteArray blanks;
};
OutdentEdit outdentLeadingWhite(const QByteArray &white, int step, int tabWidth);

struct BookmarkPlace {
    int number = 0;  // 1..9
    int line = 0;
    int column = 0;
    friend bool operator==(const BookmarkPlace &, const BookmarkPlace &) = default;
};

class ScriptEditor final : public QsciScintilla {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget *parent = nullptr);
    ~ScriptEditor() override;

    // ---- text --------------------------------------------------------------------------------
    // Loads a text as the editor's content: not an edit (no textEdited, modified cleared), undo history
    // emptied, caret at the start, markers, bookmarks and the current-line highlight removed.
    void loadText(const QString &text);
    // The same from UTF-8 bytes with "\n" line ends, handed to the editor as they are.
    void loadUtf8(const QByteArray &utf8);
    QString wholeText() const;                  // "\n" between lines, as held
    // The same text as the editor holds it, UTF-8: a copy of its bytes and nothing else, cheap for a
    // large script (what a background job takes to encode and write on its own thread).
    QByteArray wholeTextBytes() const;
    int lineCount() const;                      // at least 1 (an empty text has one empty line)
    QString lineText(int line) const;           // without line end; "" for a line that does not exist
    int lineLength(int line) const;             // in characters, without line end; 0 when out of range

    // Saving: every line followed by the line end of the format, the last line included. The empty line
    // that follows a final line end is no line of its own, and an empty text gives "".
    void setLineEndFormat(LineEndFormat format) { m_lineEndFormat = format; }
    LineEndFormat lineEndFormat() const { return m_lineEndFormat; }
    QString textForSaving() const { return textWithLineEnds(m_lineEndFormat); }
    QString textWithLineEnds(LineEndFormat format) const;

    // ---- caret and view ----------------------------------------------------------------------
    TextPosition caretPosition() const;
    int caretLine() const { return caretPosition().line; }
    int caretColumn() const { return caretPosition().column; }
    // Moves the caret (and drops the selection). The line is clamped to the text; the column stops at
    // the line end unless the caret may stand beyond it (setCaretBeyondLineEnd).
    void moveCaret(int line, int column);
    void caretHome() { moveCaret(caretLine(), 0); }
    int topLine() const;                        // first visible document line
    void setTopLine(int line);
    void setCaretBeyondLineEnd(bool allowed);   // default on
    bool caretBeyondLineEnd() const { return m_caretBeyondEol; }
    void setSelectionBeyondLineEnd(bool allowed);  // block selections into virtual space; default on

    // ---- selection ---------------------------------------------------------------------------
    bool hasSelection() const;
    bool isBlockSelection() const;
    std::optional<SelectionRange> selectionRange() const;
    void select(int fromLine, int fromColumn, int toLine, int toColumn);       // stream; caret at "to"
    void selectBlock(int fromLine, int fromColumn, int toLine, int toColumn);  // column block; caret at "to"
    void convertSelectionToBlock();   // a stream selection becomes a block over the same corners
    // The selected text as lines without line ends: a stream gives its first line from the start column,
    // its last line up to the end column (empty when that is column 0), the lines between whole; a block
    // gives each line's covered part. Always lastLine - firstLine + 1 entries; none without a selection.
    QStringList selectionLines() const;
    // The selection's lines, each followed by "\r\n", the last one too; "" without a selection.
    QString selectionStreamText() const;
    void deleteSelection();           // stream or block; nothing without a selection

    // ---- editing (each call is one undo step and marks the text edited) -------------------------
    // Inserts at the caret as typed text: a caret beyond the line end first fills the line with blanks;
    // "\r\n", "\r" or "\n" start new lines; the caret ends after the text; a selection is kept, not replaced.
    void insertText(const QString &text);
    // Inserts the lines at the caret as lines of text (joined by line ends, not as a block); tabs become
    // tabExpansion blanks unless tabExpansion is 0. The selection is kept.
    void insertLines(const QStringList &lines, int tabExpansion = 0);
    // Deletes the selection, puts the caret at its start and inserts the text there as insertText does.
    void replaceSelection(const QString &text);
    // The caret line's text from the caret on moves to a new line below; the caret stays.
    void splitLine();
    void deleteCharAtCaret();         // the character right of the caret (a line end joins the next line)
    void deleteToLineEnd();
    enum class CaseChange { Upper, Lower, Invert };
    void changeSelectionCase(CaseChange change);   // keeps the selection
    void setBlockIndent(int width) { m_blockIndent = width > 0 ? width : 1; }
    int blockIndent() const { return m_blockIndent; }
    void indentSelectedLines();       // blockIndent blanks after each selected line's leading white space
    void outdentSelectedLines();      // blockIndent columns of leading white space removed (see outdentLeadingWhite)

    // ---- undo and the modified flag ----------------------------------------------------------
    // isUndoAvailable() and isRedoAvailable() come from QsciScintilla.
    void undo() override;
    void redo() override;
    void cut() override;
    void paste() override;
    // Set by every change of the text except loadText; cleared by loadText and setTextModified(false).
    bool isTextModified() const { return m_textModified; }
    void setTextModified(bool modified);

    // ---- bookmarks 1..9 (marker in the gutter plus the stored column) ---------------------------
    void toggleBookmark(int number);  // removed when set on the caret line; else set at the caret
    void setBookmark(int number, int line, int column);
    void clearBookmark(int number);
    void clearAllBookmarks();
    bool gotoBookmark(int number);    // false (and nothing moves) when it is not set
    std::optional<BookmarkPlace> bookmark(int number) const;
    QList<BookmarkPlace> bookmarks() const;   // the set ones, by number

    // ---- line styles and the break-point state -----------------------------------------------
    // A break point belongs to its line's text: it moves with the line when lines are inserted or
    // deleted above it or when text is inserted at the line's start; a line that is deleted whole takes
    // its break point with it (no neighbour inherits it), and undo or redo that brings the line back
    // brings its break point back. Two lines joined into one keep a break point when either had one.
    void setLineStyle(int line, LineStyle style);   // replaces the line's style; the gutter image stays
    LineStyle lineStyle(int line) const;
    QList<int> linesWithStyle(LineStyle style) const;
    bool hasBreakPoint(int line) const;             // the break-point gutter image is on the line
    void setBreakPoint(int line, bool on);          // image and style BreakPoint on; off: style None too
    bool toggleBreakPoint(int line);                // returns the new state
    bool anyBreakPoint() const;
    QList<int> breakPointLines() const;
    void clearBreakPoints();
    // The one temporary highlight (the debugger's current line); removed at the next change of the text.
    // With LineStyle::ErrorLine it is drawn in the error line's colour (the jump to an error line).
    void setCurrentLineHighlight(int line, LineStyle style = LineStyle::None);
    LineStyle currentLineHighlightStyle() const;    // ErrorLine or None (also when there is no highlight)
    void clearCurrentLineHighlight();
    int currentLineHighlight() const;               // -1 when none
    void setLineStyleColors(LineStyle style, const QColor &background);
    void setCurrentLineColor(const QColor &background);

    // ---- the overwrite flag, one for all editors ---------------------------------------------
    static bool overwrite();
    static void setOverwrite(bool on);   // every editor follows and emits overwriteChanged

    // ---- look (simple setters for the settings appliers) ---------------------------------------
    void setTextFont(const QFont &font);          // default "Courier New" 10
    void setTextColor(const QColor &color);       // default blue; ignored while a highlighter is attached
    void setBackgroundColor(const QColor &color); // default white; ignored while a highlighter is attached
    void setLineNumbersVisible(bool visible);
    bool lineNumbersVisible() const { return m_lineNumbers; }
    void setGutterWidth(int pixels);              // the symbol gutter (break points, bookmarks)
    void setTabStop(int width);                   // default 8
    void setKeepTabs(bool keep);                  // Tab inserts a tab character (default) or blanks
    // Auto indent: QsciScintilla::setAutoIndent (default on).
    void setWordWrap(bool on);
    void setShowSpecialSymbols(bool on);          // blanks and tabs shown, a pilcrow at each line end, "_" at the end
    bool showSpecialSymbols() const { return m_specialSymbols; }
    // The place for the highlighter: attaches (or with nullptr detaches) a lexer and restores what the
    // lexer's styles reset (margin font, text font when detached).
    void setHighlighter(QsciLexer *lexer);

    // ---- keys ----------------------------------------------------------------------------------
    // The keys the window's commands claim (the menus' shortcuts, the popup menu's): the editor drops
    // every built-in binding to one of them, so a key the command does not take now (disabled) does
    // nothing here rather than an edit of the editor's own. Insert is never bound: it switches the
    // overwrite state of all editors.
    void reserveKeys(const QList<QKeySequence> &keys);

    // Input methods get the caret's line as the surrounding text (QScintilla gives the whole
    // paragraph, in code without blank lines everything from the top of the file).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textEdited();                          // every change of the text except loadText
    // Just before any change of the text, loads included: the byte position from which on it changes.
    void textAboutToChange(long position);
    void textModifiedChanged(bool modified);
    void undoAvailableChanged(bool available);
    void redoAvailableChanged(bool available);
    void caretMoved(int line, int column);      // characters, virtual space included
    void overwriteChanged(bool overwrite);
    void gutterClicked(int line);               // after the caret was moved to the clicked line

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) const { return SendScintilla(msg, w, l); }
    long lineStartPos(int line) const;
    long lineEndPos(int line) const;
    int charsBetween(long from, long to) const;
    // Byte position of a character column on a line, and the virtual space left beyond the line end.
    std::pair<long, int> positionOf(int line, int column) const;
    TextPosition textPositionOf(long pos, int virtualSpace) const;
    // The part of a line an input method is given around `pos`: the whole line, or for a long line a
    // stretch around the position (never cutting a character).
    std::pair<long, long> inputMethodStretch(int line, long pos) const;
    QString textRange(long from, long to) const;
    void setSelectionPositions(long anchor, int anchorVirtual, long caret, int caretVirtual);
    void setCaret(const TextPosition &at, bool allowVirtual);
    TextPosition selectionStart() const;
    struct Piece { long start; long end; int line; };
    QList<Piece> selectionPieces() const;   // one per selected range, top to bottom
    void insertPlain(const QString &text);  // the body of insertText, inside an undo step
    void setupMargins();
    void setupMarkers();
    void applyPlainStyles();
    void applyMarginLook();
    void updateLineNumberWidth(bool force = false);
    void updateVirtualSpace();
    void applyOverwrite(bool on);
    void onModified(int type, long position, const char *text, long length);
    // The break points of the lines a deletion removes whole go with them; what the lines had is kept
    // aside so that undo or redo restoring the same text at the same place restores it too.
    void breakPointsBeforeDelete(long position, long length);
    void breakPointsAfterRestore(long position, const char *text, long length);
    // Whether an insertion of `length` bytes at `position` may be one that breakPointsAfterRestore
    // takes back (decided before the insertion, from where and how long it is).
    bool mayRestoreBreakPoints(long position, long length) const;
    void flushEdit();
    void checkCaret();
    void refreshUndoRedo();

    LineEndFormat m_lineEndFormat = LineEndFormat::Windows;
    std::array<int, 9> m_bookmarkHandle{};   // marker handle, -1 when not set
    std::array<int, 9> m_bookmarkColumn{};
    int m_currentLineHandle = -1;
    // The break points of the lines a deletion joined or removed, as they were before it: where the
    // text was, the text, how many lines it touched and which of them (counted from the line holding
    // `position`) had one. Newest last; bounded.
    struct RemovedBreakPoints {
        long position = 0;
        QByteArray text;
        int span = 0;
        QList<int> lines;
    };
    QList<RemovedBreakPoints> m_removedBreakPoints;
    int m_blockIndent = 2;
    int m_lineNumberDigits = 0;
    int m_gutterWidth = 16;
    bool m_lineNumbers = true;
    bool m_caretBeyondEol = true;
    bool m_selectionBeyondEol = true;
    bool m_specialSymbols = false;
    bool m_loading = false;
    bool m_editPending = false;
    bool m_textModified = false;
    bool m_canUndo = false;
    bool m_canRedo = false;
    TextPosition m_lastCaret{-1, -1};
    // The last column counted (textPositionOf): the characters from lineStart to pos. Counting in a long
    // line goes on from there, so moving the caret there costs what it moved, not the line up to it. Any
    // change before pos forgets it (onModified).
    struct CountedColumn {
        long lineStart = -1;
        long pos = -1;
        int chars = 0;
    };
    mutable CountedColumn m_counted;
    QColor m_textColor{Qt::blue};
    QColor m_backgroundColor{Qt::white};
    QFont m_textFont;
};

// ---- the editor operations other subsystems call by name (ScriptEditorOperations.cpp) -----------
// Caret: moves to (column, line); the column stops at the line end unless the caret may stand beyond it.
void EditorMoveCaret(ScriptEditor &editor, int column, int line);
void EditorCaretHome(ScriptEditor &editor);
// The text from the caret on moves to a new line below; the caret stays (an empty text gets a line first).
void EditorSplitLine(ScriptEditor &editor);
// Inserts as typed text at the caret, one edit; "" changes nothing; a selection stays.
void EditorInsertText(ScriptEditor &editor, const QString &text);
// Inserts the lines at the caret as lines of text; tabs become tab-width blanks unless the editor keeps tabs.
void EditorInsertLines(ScriptEditor &editor, const QStringList &lines);
bool EditorHasSelection(const ScriptEditor &editor);
QStringList EditorSelectionLines(const ScriptEditor &editor);
// Writes the selected lines, each followed by CR LF, into the device (UTF-8). Nothing without a selection.
void EditorSelectionToStream(const ScriptEditor &editor, QIODevice &stream);
// Deletes the selection, puts the caret at its start and inserts the text there as typed.
void EditorReplaceSelection(ScriptEditor &editor, const QString &text);

}  // namespace nv
