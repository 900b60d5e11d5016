#pragma once
// Lines too long for a text pane to lay out at typing speed.
//
// QScintilla lays out a whole line whenever it paints it and after every change in it, measuring each
// run of characters through the text engine: a line of megabytes costs seconds each time (and wrapping
// it, or tracking the widest line for the scroll bar, the same again). A pane therefore shows a long
// line's first LongLineShownBytes and leaves the rest unseen, in a style of its own that takes no room
// and no measuring, with a note under the line that says so. The text itself is untouched: it holds,
// finds, copies, runs and saves every byte.
//
// Scintilla takes text in an unseen style for protected: a deletion through the selection or by a key
// (Delete, Backspace, typing or pasting over a selection, Cut, a drop that moves text) that would take
// some of it silently does nothing, so the text would depend on what the view shows. Such an edit
// therefore first opens the unseen bytes it may delete and marks the lines again right after: the
// guard does so for every key, input-method text and drop, and OpenedUnseen for an edit made by code.
// Where the caret stands in the unseen part of a line, the note under the line shows the text around
// it, so that what a key changes there is seen; so does a tip beside the caret, a window of its own
// over the others, shown only while the pane has the keyboard focus in its active window, and one that
// takes no click and no focus.
//
// guardLongLines() gives a pane this for good: the pane follows its text (loads, edits, pastes) and
// marks the unseen part of every line that grows past the bound, and takes it back when it is short
// again. A pane with a highlighter of its own styles the shown part as usual; the Perl highlighter
// knows the bound itself.
class QsciScintilla;

namespace nv {

// The bytes of a line that a pane shows; what is longer is cut at a character's start at or before it.
inline constexpr int LongLineShownBytes = 16 * 1024;
// The style of a long line's unseen part (a style number no highlighter here uses).
inline constexpr int LongLineRestStyle = 254;

// Gives the pane the unseen style (again after a highlighter was attached: that resets every style).
void defineLongLineRestStyle(QsciScintilla* pane);
// Where a line of `length` bytes at `text` stops being shown: the length itself when it is short.
int shownLineBytes(const char* text, int length);
// Follows the pane's text as described above; once per pane.
void guardLongLines(QsciScintilla* pane);
// Marks the unseen part of every long line of the pane's text now: what a load calls before the caret
// is placed (placing it lays out the caret's line).
void markLongLines(QsciScintilla* pane);

// While it lives, the unseen bytes of the pane's selection (or of from..to) take a shown style, so that
// an edit through the selection can delete them; the lines it touched are marked again at its end.
class OpenedUnseen {
public:
    explicit OpenedUnseen(QsciScintilla* pane);
    OpenedUnseen(QsciScintilla* pane, long from, long to);
    ~OpenedUnseen();
    OpenedUnseen(const OpenedUnseen&) = delete;
    OpenedUnseen& operator=(const OpenedUnseen&) = delete;

private:
    QsciScintilla* pane_;
    long firstLine_ = -1;
    long lastLine_ = -1;
};

} // namespace nv
