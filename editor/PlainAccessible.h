#pragma once
// QScintilla's accessible for a text widget counts the characters from the start of the text up to the
// caret whenever the view is updated, so every paint costs in proportion to the text before the caret
// (a long script, a full output pane). While no assistive technology listens, such a widget gets a
// plain accessible instead (its role, without the text interface).
class QWidget;

namespace nv {

// Gives `widget` (a QsciScintilla) the plain accessible while no assistive technology is active.
void usePlainAccessible(QWidget* widget);

} // namespace nv
