#pragma once
// Perl > "&Perl Printer...": turns the selected text of the active script (a piece of HTML, say) into
// Perl statements that print it, in place of the selection.
#include <QString>
#include <QStringList>

namespace nv {

class MainWindowHost;
class ScriptSlotTable;


// Quoting modes: the item index of the dialog's quote list.
enum class PrintQuoting { Single = 0, Double = 1, HereDoc = 2, HereDocLiteral = 3 };

struct PrintStatementOptions {
    PrintQuoting mode = PrintQuoting::Single;
    QString terminator;            // here-document terminator (modes 2 and 3), trimmed
    bool multipleLines = true;     // mode 0: one statement for all lines
    bool escapeSequences = false;  // backslash sequences printed literally
    bool escapeArrays = false;     // "@" escaped
    bool escapeScalars = false;    // "$" escaped
};

// The print statements for the lines; lines are separated by "\r\n", and the text never ends with a
// line break.
QString MakePrintStatements(const QStringList& lines, const PrintStatementOptions& options);

// The whole command (TextHTMLCGI1Click).
void PerlPrinterCommand(MainWindowHost& window, ScriptSlotTable& table);

} // namespace nv
