#pragma once
// The editor's code templates ("perl.ctm"): a name, a description and the lines of code that
// replace the name when the user expands it (Ctrl+J). In the code, "|" marks where the caret goes.
#include "settings/SchemeFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QsciScintilla;

namespace nv {

struct CodeTemplate {
    QString name;         // at most kTemplateNameMax characters
    QString description;  // at most kTemplateDescriptionMax characters
    QStringList code;     // the lines
    bool operator==(const CodeTemplate&) const = default;
};

using CodeTemplateList = QList<CodeTemplate>;

constexpr int kTemplateNameMax = 20;
constexpr int kTemplateDescriptionMax = 40;

// The templates of the script-window form: the factory content of "perl.ctm" and "perld.ctm".
CodeTemplateList builtinCodeTemplates();

// Any error (missing file, damaged text, unknown property) fails.
LoadResult<CodeTemplateList> loadCodeTemplates(const QString& path);
// Written through ObjectText::writeFile: false with *error empty when the user declined the encoding question.
bool saveCodeTemplates(const QString& path, const CodeTemplateList& list, QString* error = nullptr);
QByteArray codeTemplatesToText(const CodeTemplateList& list);

// Position of the template with exactly this name (letter case counts), -1 when none.
int findCodeTemplate(const CodeTemplateList& list, const QString& name);

// What expanding the word left of the caret does to one line.
struct TemplateExpansion {
    int wordStart = 0;    // column (characters) where the replaced word starts
    int wordEnd = 0;      // the caret column
    QString text;         // the code, lines joined with the given line end, "|" removed
    int caretLine = 0;    // caret after the insertion, relative to the word's line
    int caretColumn = 0;  // in characters
};

// Expands the word that ends at caretColumn of lineText. Lines after the first take the line's
// leading blanks; empty code lines stay empty. The caret goes where the first "|" stood, else to
// the end of the code. Nothing when there is no word there or no template of that name.
std::optional<TemplateExpansion> expandTemplate(const CodeTemplateList& list, const QString& lineText,
                                                int caretColumn, const QString& lineEnd);

// The word left of the caret (letters, digits and "_"), read from the text itself: a long line's
// part the view leaves unseen (editor/LongLines.h) counts as shown. Positions are Scintilla's bytes.
struct CaretWord {
    long lineStart = 0;
    long from = 0;
    long to = 0;      // the caret
    QString text;     // "" when there is none
};
CaretWord wordLeftOfCaret(QsciScintilla& editor);

// Ctrl+J in an editor: replaces the word left of the caret by its template's code as one undo
// step and puts the caret at "|". False (and nothing changed) when there is nothing to expand.
bool expandCodeTemplate(QsciScintilla& editor, const CodeTemplateList& list);
// A template chosen from the list: its code replaces the word left of the caret, whatever that word is.
bool expandChosenTemplate(QsciScintilla& editor, const CodeTemplate& chosen);

} // namespace nv
