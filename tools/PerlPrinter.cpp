// The Perl Printer command and its conversion of lines into print statements.
#include "tools/PerlPrinter.h"

#include "platform/TextRules.h"
#include "app/WorkbenchParts.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "tools/PerlPrinterDialog.h"
#include "tools/ToolsService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>

namespace nv {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The letters that make a Perl escape sequence after a backslash in double-quoted text.
bool isEscapeLetter(QChar c)
{
    static const QString letters = QStringLiteral("abefnrtvluLQUE0xc");
    return letters.contains(c);
}

QString backslashBefore(QString text, QChar c)
{
    return text.replace(c, QString(QLatin1Char('\\')) + c);
}

// Steps shared by the interpolating modes: backslashes that start no escape sequence are doubled, then
// "$", "@" and (on request) the escape sequences themselves get a backslash.
QString escapeInterpolated(const QString& line, const PrintStatementOptions& options)
{
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        out += c;
        if (c == QLatin1Char('\\') && (i + 1 == line.size() || !isEscapeLetter(line.at(i + 1))))
            out += c;
    }
    if (options.escapeScalars)
        out = backslashBefore(out, QLatin1Char('$'));
    if (options.escapeArrays)
        out = backslashBefore(out, QLatin1Char('@'));
    if (options.escapeSequences) {
        QString marked;
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out.at(i) == QLatin1Char('\\') && i + 1 < out.size() && isEscapeLetter(out.at(i + 1)))
                marked += QLatin1Char('\\');
            marked += out.at(i);
        }
        out = marked;
    }
    return out;
}

} // namespace

QString MakePrintStatements(const QStringList& lines, const PrintStatementOptions& options)
{
    QString result;
    const qsizetype n = lines.size();
    switch (options.mode) {
    case PrintQuoting::Single:
        for (qsizetype i = 0; i < n; ++i) {
            QString line = lines.at(i);
            line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            line.replace(QLatin1Char('\''), QStringLiteral("\\'"));
            if (i == 0 || !options.multipleLines)
                line.prepend(QStringLiteral("print '"));
            if (i == n - 1)
                line += QStringLiteral("';");
            else
                line += options.multipleLines ? CrLf : QStringLiteral("';") + CrLf;
            result += line;
        }
        break;
    case PrintQuoting::Double:
        for (qsizetype i = 0; i < n; ++i) {
            QString line = backslashBefore(escapeInterpolated(lines.at(i), options), QLatin1Char('"'));
            result += QStringLiteral("print \"") + line + QStringLiteral("\\n\";");
            if (i < n - 1)
                result += CrLf;
        }
        break;
    case PrintQuoting::HereDoc:
        result = QStringLiteral("print <<") + options.terminator + QLatin1Char(';') + CrLf;
        for (const QString& line : lines)
            result += escapeInterpolated(line, options) + CrLf;
        result += options.terminator;
        break;
    case PrintQuoting::HereDocLiteral:
        result = QStringLiteral("print <<'") + options.terminator + QStringLiteral("';") + CrLf;
        for (const QString& line : lines)
            result += line + CrLf;
        result += options.terminator;
        break;
    }
    return result;
}

void PerlPrinterCommand(MainWindowHost& window, ScriptSlotTable& table)
{
    TMF_print dialog(window.mainWindow());
    dialog.ComboBox1->setCurrentIndex(0);
    dialog.ComboBox1Change();
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    ScriptEditor* editor = activeScriptEditor(table, 1089);
    if (!editor || !EditorHasSelection(*editor))
        return;
    PrintStatementOptions options;
    options.mode = PrintQuoting(qBound(0, dialog.ComboBox1->currentIndex(), 3));
    options.terminator = trimControls(dialog.Edit1->text());
    options.multipleLines = dialog.CheckBox4->isChecked();
    options.escapeSequences = dialog.CheckBox3->isChecked();
    options.escapeArrays = dialog.CheckBox2->isChecked();
    options.escapeScalars = dialog.CheckBox1->isChecked();
    const SelectionRange range = *editor->selectionRange();
    QStringList lines = EditorSelectionLines(*editor);
    QString statements;
    const bool hereDoc = options.mode == PrintQuoting::HereDoc || options.mode == PrintQuoting::HereDocLiteral;
    if (hereDoc) {
        // A here-document's terminator must stand on a line of its own. Whole lines selected the usual
        // way end at column 0 of the next line: the empty last piece is the line break the terminator
        // ends with. Text that follows the selection on its line moves to the next line.
        const bool endsAtLineStart = !range.block && range.lastLine > range.firstLine && range.lastColumn == 0;
        if (endsAtLineStart)
            lines.removeLast();
        statements = MakePrintStatements(lines, options);
        const int followingLine = range.block ? range.firstLine : range.lastLine;
        if (endsAtLineStart || editor->lineLength(followingLine) > range.lastColumn)
            statements += CrLf;
    } else {
        statements = MakePrintStatements(lines, options);
    }
    EditorReplaceSelection(*editor, statements);
}

} // namespace nv
