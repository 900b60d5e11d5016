// The editor operations other subsystems call by name, over the ScriptEditor facade.
#include "editor/ScriptEditor.h"

#include <QIODevice>

namespace nv {

void EditorMoveCaret(ScriptEditor &editor, int column, int line)
{
    // Takes column before line, the reverse of moveCaret, and swaps them when passing them on.
    editor.moveCaret(line, column);
}

void EditorCaretHome(ScriptEditor &editor)
{
    editor.caretHome();
}

void EditorSplitLine(ScriptEditor &editor)
{
    editor.splitLine();
}

void EditorInsertText(ScriptEditor &editor, const QString &text)
{
    if (text.isEmpty())
        return;
    editor.insertText(text);
}

void EditorInsertLines(ScriptEditor &editor, const QStringList &lines)
{
    // Tabs are expanded to tabWidth spaces only when the editor indents with spaces; with tab
    // indentation they go in as they are.
    editor.insertLines(lines, editor.indentationsUseTabs() ? 0 : editor.tabWidth());
}

bool EditorHasSelection(const ScriptEditor &editor)
{
    return editor.hasSelection();
}

QStringList EditorSelectionLines(const ScriptEditor &editor)
{
    return editor.selectionLines();
}

void EditorSelectionToStream(const ScriptEditor &editor, QIODevice &stream)
{
    // Writes the selection as UTF-8 with CRLF after every line; nothing is written when there is
    // no selection.
    const QString text = editor.selectionStreamText();
    if (!text.isEmpty())
        stream.write(text.toUtf8());
}

void EditorReplaceSelection(ScriptEditor &editor, const QString &text)
{
    editor.replaceSelection(text);
}

}  // namespace nv
