// The New Procedure command: the dialog, the skeleton and its place in the active script.
#include "tools/NewProcedure.h"

#include "platform/TextRules.h"
#include "app/WorkbenchParts.h"
#include "platform/PlainTextBox.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "tools/NewProcedureDialog.h"
#include "tools/ToolsService.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace nv {

QStringList procedureSkeleton(const QString& name, const QStringList& argumentLines)
{
    QStringList lines;
    lines << QStringLiteral("sub ") + trimControls(name) + QStringLiteral(" {");
    QStringList args;
    for (const QString& line : argumentLines) {
        const QString arg = trimControls(line);
        if (!arg.isEmpty())
            args << arg;
    }
    if (!args.isEmpty())
        lines << QStringLiteral("my(") + args.join(QStringLiteral(", ")) + QStringLiteral(") = @_;");
    lines << QString() << QStringLiteral("}") << QString();
    return lines;
}

void placeProcedure(ScriptEditor& editor, const QStringList& lines)
{
    // One undo action around all the edits, so a single undo removes the whole skeleton and any
    // line split.
    editor.beginUndoAction();
    // The column is read before any caret move, so every skeleton line starts at the column the
    // caret had when the command ran.
    const int column = editor.caretColumn();
    // A caret line that holds text is split at its start, so that text ends up below the skeleton,
    // and the caret returns to the remembered column.
    if (!trimControls(editor.lineText(editor.caretLine())).isEmpty()) {
        EditorCaretHome(editor);
        EditorSplitLine(editor);
        EditorMoveCaret(editor, column, editor.caretLine());
    }
    // Each line is typed and then the line is split, so the caret's line holds only that skeleton
    // line; the final empty skeleton line leaves a blank line before the rest.
    for (const QString& line : lines) {
        EditorInsertText(editor, line);
        EditorSplitLine(editor);
        EditorMoveCaret(editor, column, editor.caretLine() + 1);
    }
    editor.endUndoAction();
}

void NewProcedureCommand(MainWindowHost& window, ScriptSlotTable& table)
{
    TMF_New_subrout dialog(window.mainWindow());
    dialog.Edit1->clear();
    dialog.Memo1->setValue(QStringLiteral("$arg1\n$arg2"));
    dialog.Button1->setEnabled(false);
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    // Argument lines are split on "\n" only; blank ones are dropped by procedureSkeleton.
    const QStringList lines =
        procedureSkeleton(dialog.Edit1->text(), dialog.Memo1->value().split(QLatin1Char('\n')));
    // The editor is looked up only after the dialog is accepted, and 1088 is this command's own
    // error number.
    if (ScriptEditor* editor = activeScriptEditor(table, 1088))
        placeProcedure(*editor, lines);
}

} // namespace nv
