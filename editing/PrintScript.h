#pragma once
// Printing a script: the "Print Selection" dialog with the editor's print options, the printer kept
// with each editor (its settings stay until the window closes) and the page rendering of the
// editor's styled text through Qt's printing.
#include <QString>

class QPrinter;

namespace nv {

class ScriptEditor;
struct StyledDocument;

struct PrintOptions {
    bool selectedBlock = false;      // only the selection (offered only when there is one)
    bool headerAndPageNumbers = false;
    bool lineNumbers = false;
    bool syntaxPrint = false;        // the highlighter's fonts
    bool lineWrap = false;
    bool colour = false;             // the highlighter's colours (with syntax print)
    int leftMargin = 0;              // millimetres added to the printer's own margin
    bool showProgress = true;
};

// The options and the printer kept with an editor (created with the defaults on first use).
PrintOptions& editorPrintOptions(ScriptEditor* editor);
QPrinter& editorPrinter(ScriptEditor* editor);

// Renders the document onto the printer: pages with an optional header (title left, page number right),
// line numbers starting at firstLineNumber, wrapped or clipped lines. Returns false when the printer
// could not be started or the print was cancelled.
bool printDocument(QPrinter& printer, const StyledDocument& document, const PrintOptions& options,
                   int firstLineNumber = 1);

// The same into a PDF file the user named (the printer's output file): the pages are made in memory
// with the printer's page layout and resolution, and the file is written by the one writer of the
// user's files (its link rule, written whole or not at all), never by name by the printing library.
// "" when printed, else the reason; *cancelled when the user stopped it (nothing written).
QString printDocumentToFile(const QPrinter& printer, const QString& path, const StyledDocument& document,
                            const PrintOptions& options, int firstLineNumber, bool* cancelled);

// The print command's dialog for an editor: shows "Print Selection" (through the Prompts seam); OK
// prints with the chosen options, which the editor keeps for its next print; Cancel prints nothing.
// fileName is shown as the file to print. Returns true when something was printed.
bool printFromDialog(ScriptEditor* editor, const QString& fileName);

} // namespace nv
