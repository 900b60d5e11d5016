#pragma once
// Editable drop-down boxes that remember what was typed before (the search texts, the line numbers of
// Go to Line, the input line): the history is offered, never forced. Typing shows the entries that begin
// with the typed text in a list under the box; the text changes only when the user picks one (a click,
// or the arrow keys and Enter). Tab and Enter keep what was typed (Enter with the list open and nothing
// picked acts on the typed text at once, as with the list shut), a click beside the open list reaches
// what it hit, and leaving the box never swaps the text for an entry that differs from it in case. The
// list never opens over a button of the box's window (above the box, or shorter, instead).
class QComboBox;

namespace nv {

// Gives the box that completion (case-sensitive: an entry is proposed only when it begins with exactly
// the typed text). The box must be editable.
void keepTypedText(QComboBox* box);

} // namespace nv
