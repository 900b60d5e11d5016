#pragma once
// Editor operations over the ScriptEditor facade for bracket matching and the marked line: the jump
// from a bracket to its partner and one temporary whole-line highlight (text and background colours)
// that the editor removes itself at its next change.
#include "editor/ScriptEditor.h"

#include <QColor>

#include <functional>

namespace nv {

enum class BracketDirection { Forward, Backward };

// Whether a highlighter style hides a bracket from matching (strings and comments); receives the
// Scintilla style number at the bracket.
using BracketStyleFilter = std::function<bool(int style)>;

// The matching-bracket jump. The bracket to start from is the character right of the caret (when
// exactly one character is selected, that character): "(", "[" or "{" going forward, ")", "]" or "}"
// going backward, and not in an ignored style. From the character after it (before it, going backward)
// the text is searched for brackets of the same pair that are not in an ignored style: one of the
// starting kind adds a level, the other removes one; the partner is the bracket that leaves no level.
// The caret is put right before the partner and the function returns true. Without a starting bracket
// or a partner nothing moves and it returns false.
bool EditorJumpToMatchingBracket(ScriptEditor &editor, BracketDirection direction,
                                 const BracketStyleFilter &ignored = {});

// The character right of the caret, or nothing when the caret stands at or beyond its line's end.
std::optional<QChar> EditorCharAtCaret(const ScriptEditor &editor);

// Marks one line with a text and a background colour (any earlier marked line is unmarked). The mark
// goes away at the next change of the text.
void EditorMarkLine(ScriptEditor &editor, int line, const QColor &text, const QColor &background);
void EditorClearMarkedLine(ScriptEditor &editor);
int EditorMarkedLine(const ScriptEditor &editor);   // -1 when no line is marked

}  // namespace nv
