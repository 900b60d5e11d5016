#pragma once
// The editor's named text styles ("perl.rgb"): line marks, selection and search-match colours and
// the rest of the 25 styles. The program addresses styles by their position in the list only.
#include "settings/SchemeFile.h"
#include "editor/SyntaxScheme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

namespace nv {

// Which colours of the editor a style gives when it is loaded.
enum class MemoColors { None, Text, Selection, SearchMatch };  // mcNone, mcText, mcSelection, mcSearchMatch

QString memoColorsName(MemoColors m);                 // "mcNone" ...
bool memoColorsFromName(const QString& name, MemoColors* m);

struct TextStyle {
    QString name;
    QString color = QStringLiteral("clWindow");  // the style's background
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 10;
    QString fontColor = QStringLiteral("clBlack");
    FontStyle fontStyle;
    MemoColors updateMemoColors = MemoColors::None;
    bool useMemoColor = true;   // background follows the editor colour
    bool useMemoFont = false;   // font follows the editor font
    bool upperCase = false;
    bool operator==(const TextStyle&) const = default;

    QColor foreground() const { return colorFromText(fontColor); }
    // The background: the editor colour when useMemoColor, else the style's own colour.
    QColor background(const QColor& editorColor) const;
};

using TextStyleList = QList<TextStyle>;

// Positions in the list that the program uses.
namespace TextStyleIndex {
constexpr int CurrentLine = 9;   // "Assembler"
constexpr int BreakPoint = 13;   // "BreakPoint"
constexpr int ErrorLine = 14;    // "Error line"
constexpr int MarkedBlock = 15;  // "Marked Block": the editor's selection colours
constexpr int SearchMatch = 16;  // "Search Match": the editor's search-match colours
constexpr int Count = 25;
} // namespace TextStyleIndex

// The list of the script-window form: the factory content of "perl.rgb" and "perld.rgb".
TextStyleList builtinTextStyles();
// The Options dialog's list: style 9 differs (green text, editor background).
TextStyleList builtinOptionsTextStyles();

// The style at a position, or a plain default style when the list is shorter.
TextStyle textStyleAt(const TextStyleList& list, int index);

// Any error (missing file, damaged text, unknown property) fails.
LoadResult<TextStyleList> loadTextStyles(const QString& path);
// Written through ObjectText::writeFile: false with *error empty when the user declined the encoding question.
bool saveTextStyles(const QString& path, const TextStyleList& list, QString* error = nullptr);
QByteArray textStylesToText(const TextStyleList& list);

} // namespace nv
