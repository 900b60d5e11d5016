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

} // namespace nv
