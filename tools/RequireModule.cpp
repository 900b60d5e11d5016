// The Require Module command: the dialog, the statement and its place in the active script.
#include "tools/RequireModule.h"

#include "platform/TextRules.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "tools/RequireModuleDialog.h"
#include "tools/ToolsService.h"
#include "app/WorkbenchParts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace nv {

namespace {

// The number of lines of the script text: a last empty line (after a final line end) is no line.
int scriptLineCount(const ScriptEditor& editor)
{
    // Example: the text "a\nb\n" gives three editor lines, the last empty, so 2; an editor holding
    // only one empty line gives 0.
    int n = editor.lineCount();
    if (n > 0 && editor.lineText(n - 1).isEmpty())
        --n;
    return n;
}

bool blankLine(const ScriptEditor& editor, int line)
{
    return trimControls(editor.lineText(line)).isEmpty();
}

// Lines here count from 0.
void splitAt(ScriptEditor& editor, int line)
{
    // The caret goes to column 0 of `line`, so the split is made at that line's start.
    EditorMoveCaret(editor, 0, line);
    EditorSplitLine(editor);
}

} // namespace

std::optional<QString> requireModuleName(const QString& text, bool removePath, QString& error)
{
    // Without removePath the trimmed text is the name as typed: no folder or file check is made
    // and `error` is left untouched.
    QString name = trimControls(text);
    if (!removePath)
        return name;
    // One pair of surrounding brackets is removed: "[lib/Foo.pm]" becomes "lib/Foo.pm".
    if (name.size() >= 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    // Split at the last slash: "lib/Foo.pm" gives folder "lib/" and file "Foo.pm"; a relative
    // folder resolves against the process's current directory, and a name without a slash checks
    // that directory itself.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString filePart = slash < 0 ? name : name.mid(slash + 1);
    QString folderPart = slash < 0 ? QString() : name.left(slash + 1);
    const QDir folder = folderPart.isEmpty() ? QDir::current() : QDir(QDir::current().absoluteFilePath(folderPart));
    if (!folder.exists()) {
        error = QStringLiteral("Path not found");
        return std::nullopt;
    }
    if (filePart.isEmpty() || filePart.contains(QLatin1Char('*')) || filePart.contains(QLatin1Char('?')))
        return filePart;
    const QFileInfo info(folder.absoluteFilePath(filePart));
    if (info.exists() && !info.isDir())
        return filePart;
    if (info.isDir())
        return QString();   // a folder's name leaves no file name
    error = QStringLiteral("File not found");
    return std::nullopt;
}

QString requireStatement(const QString& name)
{
    // Example: "Foo.pm" gives require 'Foo.pm'; with the name inserted as given.
    return QStringLiteral("require '") + name + QStringLiteral("';");
}

void placeRequireStatement(ScriptEditor& editor, const QString& statement, bool startOfCode)
{
    // Every split and the insertion together form one undo step.
    editor.beginUndoAction();
    if (startOfCode) {
        if (scriptLineCount(editor) < 3) {
            for (int line = 0; line < 4; ++line)
                splitAt(editor, line);
        } else if (blankLine(editor, 1)) {
            splitAt(editor, 2);
        } else {
            splitAt(editor, 1);
            splitAt(editor, 2);
        }
        EditorMoveCaret(editor, 0, 2);
    } else if (blankLine(editor, editor.caretLine())) {
        EditorCaretHome(editor);
    } else {
        EditorCaretHome(editor);
        EditorSplitLine(editor);
    }
    EditorInsertText(editor, statement);
    editor.endUndoAction();
}

void RequireModuleCommand(MainWindowHost& window, ScriptSlotTable& table)
{
    TMF_Req_mod dialog(window.mainWindow());
    dialog.DCFileNameEdit1->clear();
    // clear() on an already empty edit emits no textChanged, so OK is disabled here rather than
    // left to DCFileNameEdit1Change.
    dialog.Button1->setEnabled(false);
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    QString error;
    const std::optional<QString> name =
        requireModuleName(dialog.DCFileNameEdit1->text(), dialog.CheckBox1->isChecked(), error);
    // A failed check shows its message and leaves the script untouched.
    if (!name) {
        prompts().message(error, Prompts::Icon::Error, Prompts::Ok, QStringLiteral("Error"));
        return;
    }
    const QString statement = requireStatement(*name);
    const bool startOfCode = dialog.CheckBox2->isChecked();
    // When no editor is returned, nothing is placed.
    if (ScriptEditor* editor = activeScriptEditor(table, 1087))
        placeRequireStatement(*editor, statement, startOfCode);
}

} // namespace nv
