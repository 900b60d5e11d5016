/*
 * Builds the editor's 25 built-in text styles, maps MemoColors to and from its stored names, and
 * converts a style list to and from an ObjectText tree: one "TextStyles" object holding one
 * "Style" child per style. builtinTextStyles gives the factory list, where a style's position is
 * its meaning, and builtinOptionsTextStyles changes only the CurrentLine entry. textStylesToText
 * writes the same ten properties that readStyle accepts. loadTextStyles fails the whole file at
 * the first unknown object, property or value, and then returns an empty list marked Damaged.
 */
#include "settings/TextStyles.h"

namespace nv {

using namespace ObjectText;

namespace {

// Indexed by the MemoColors value, so the names must stay in the enum's order: None, Text,
// Selection, SearchMatch.
const char* const kMemoNames[] = {"mcNone", "mcText", "mcSelection", "mcSearchMatch"};

// By default the background is clWindow and follows the editor colour (useMemoColor true), and no
// editor colours are updated. Rows with a background of their own pass a colour and useMemoColor
// false.
TextStyle style(const char* name, const char* fontColor, FontStyle fs = {},
                const char* color = "clWindow", MemoColors mc = MemoColors::None,
                bool useMemoColor = true)
{
    TextStyle s;
    s.name = QString::fromLatin1(name);
    s.fontColor = QString::fromLatin1(fontColor);
    s.fontStyle = fs;
    s.color = QString::fromLatin1(color);
    s.updateMemoColors = mc;
    s.useMemoColor = useMemoColor;
    return s;
}

QString lineError(int line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

} // namespace

QString memoColorsName(MemoColors m)
{
    // For example, MemoColors::Selection is 2, which gives "mcSelection".
    return QString::fromLatin1(kMemoNames[int(m)]);
}

bool memoColorsFromName(const QString& name, MemoColors* m)
{
    // Exact, case-sensitive match against the four names. On no match, *m is left untouched and
    // false is returned.
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(kMemoNames[i])) {
            *m = MemoColors(i);
            return true;
        }
    }
    return false;
}

QColor TextStyle::background(const QColor& editorColor) const
{
    // For example, "Marked Block" has useMemoColor false, so it gets its own clNavy, while
    // "Whitespace" takes whatever colour the editor has.
    return useMemoColor ? editorColor : colorFromText(color);
}

TextStyleList builtinTextStyles()
{
    // Each constant sets exactly one of FontStyle's four flags.
    const FontStyle bold{true, false, false, false};
    const FontStyle italic{false, true, false, false};
    const FontStyle underline{false, false, true, false};
    // The order is the contract: the TextStyleIndex positions (CurrentLine 9, BreakPoint 13,
    // ErrorLine 14, MarkedBlock 15, SearchMatch 16) point into this list, so inserting or moving
    // an entry changes what they address.
    return {
        style("Whitespace", "clBlack"),
        style("String", "clMaroon"),
        style("Comment", "clGray", italic),
        style("Identifier", "clBlack"),
        style("Integer", "clGreen"),
        style("Float", "clGreen"),
        style("Reserved words", "clBlue", bold),
        style("Delimiters", "clBlack"),
        style("Defines", "clGreen"),
        style("Assembler", "clWindow", {}, "clGreen", MemoColors::None, false),
        style("Html tags", "clBlue"),
        style("Html params", "clBlue"),
        style("Url", "clBlue", underline),
        style("BreakPoint", "clWindow", {}, "clRed", MemoColors::None, false),
        style("Error line", "clWindow", {}, "clMaroon", MemoColors::None, false),
        style("Marked Block", "clWhite", {}, "clNavy", MemoColors::Selection, false),
        style("Search Match", "clLime", {}, "clBlack", MemoColors::SearchMatch, false),
        style("Emphasis", "clBlack", bold),
        style("System Variable", "clBlue"),
        style("Script Whitespace", "clTeal"),
        style("Script Delimiters", "clBlack"),
        style("Script Comment", "clGray", italic),
        style("Script String", "clMaroon"),
        style("Script Number", "clBlue"),
        style("Script ResWord", "clBlack", bold),
    };
}

TextStyleList builtinOptionsTextStyles()
{
    // A copy of the factory list in which only one entry changes.
    TextStyleList list = builtinTextStyles();
    // Index 9, "Assembler", gets green text on the editor background here, instead of the script
    // window's own clGreen background.
    TextStyle& s = list[TextStyleIndex::CurrentLine];
    s.fontColor = QStringLiteral("clGreen");
    s.color = QStringLiteral("clWindow");
    s.useMemoColor = true;
    return list;
}

TextStyle textStyleAt(const TextStyleList& list, int index)
{
    // An out-of-range index, negative included, gives a default-constructed style (clWindow
    // background, Courier New 10, black text) rather than failing.
    if (index >= 0 && index < list.size()) return list[index];
    return TextStyle();
}

QByteArray textStylesToText(const TextStyleList& list)
{
    // The root type "TextStyles" and the child type "Style" are exactly what loadTextStyles checks
    // for.
    Object root;
    root.type = QStringLiteral("TextStyles");
    // One Style per entry, in list order. Position is the only identity the program uses; Name is
    // only descriptive.
    for (const TextStyle& s : list) {
        Object o;
        o.type = QStringLiteral("Style");
        addText(o, QStringLiteral("Name"), s.name);
        addText(o, QStringLiteral("Color"), s.color);
        addText(o, QStringLiteral("FontName"), s.fontName);
        addInt(o, QStringLiteral("FontSize"), s.fontSize);
        addText(o, QStringLiteral("FontColor"), s.fontColor);
        addText(o, QStringLiteral("FontStyle"), s.fontStyle.toText());
        addText(o, QStringLiteral("UpdateMemoColors"), memoColorsName(s.updateMemoColors));
        addBool(o, QStringLiteral("UseMemoColor"), s.useMemoColor);
        addBool(o, QStringLiteral("UseMemoFont"), s.useMemoFont);
        addBool(o, QStringLiteral("UpperCase"), s.upperCase);
        root.children.append(o);
    }
    return write(root, QStringLiteral("Norvane text styles: the program uses them by position"));
}

static bool readStyle(const Object& o, TextStyle& s, QString* error)
{
    // A style may hold only properties. A nested object fails, reported at that object's line.
    if (!o.children.isEmpty()) {
        *error = lineError(o.children.first().line, QStringLiteral("unexpected object inside a style"));
        return false;
    }
    for (const Property& p : o.properties) {
        QString text;
        // ok starts true, so each branch only has to clear it. A property that appears twice
        // simply overwrites the earlier value.
        bool ok = true;
        if (p.name == QLatin1String("Name")) ok = toText(p, &s.name, error);
        else if (p.name == QLatin1String("Color")) ok = toText(p, &s.color, error);
        else if (p.name == QLatin1String("FontName")) ok = toText(p, &s.fontName, error);
        else if (p.name == QLatin1String("FontSize")) ok = toInt(p, &s.fontSize, error);
        else if (p.name == QLatin1String("FontColor")) ok = toText(p, &s.fontColor, error);
        else if (p.name == QLatin1String("UseMemoColor")) ok = toBool(p, &s.useMemoColor, error);
        else if (p.name == QLatin1String("UseMemoFont")) ok = toBool(p, &s.useMemoFont, error);
        else if (p.name == QLatin1String("UpperCase")) ok = toBool(p, &s.upperCase, error);
        else if (p.name == QLatin1String("FontStyle")) {
            // FontStyle and UpdateMemoColors are stored as text, so after toText they need a
            // second check that the text is a known value.
            ok = toText(p, &text, error);
            if (ok && !FontStyle::fromText(text, &s.fontStyle)) {
                *error = lineError(p.line, QStringLiteral("unknown font style %1").arg(ObjectText::quoted(text)));
                ok = false;
            }
        } else if (p.name == QLatin1String("UpdateMemoColors")) {
            ok = toText(p, &text, error);
            if (ok && !memoColorsFromName(text, &s.updateMemoColors)) {
                *error = lineError(p.line, QStringLiteral("unknown UpdateMemoColors %1").arg(ObjectText::quoted(text)));
                ok = false;
            }
        } else {
            *error = lineError(p.line, QStringLiteral("unknown property %1").arg(ObjectText::quoted(p.name)));
            ok = false;
        }
        // Stops at the first bad property. The error is already set, either by the converter or by
        // the branch above, and s may be partly filled; the caller drops it.
        if (!ok) return false;
    }
    return true;
}

LoadResult<TextStyleList> loadTextStyles(const QString& path)
{
    LoadResult<TextStyleList> r;
    // readFile's status and error are copied first, so a missing or unreadable file passes through
    // with its own status and an empty list.
    const LoadResult<Object> file = readFile(path);
    r.status = file.status;
    r.error = file.error;
    if (!file.ok()) return r;
    QString what;
    bool ok = true;
    // The root must be a TextStyles object with no properties of its own. Only the first stray
    // property is reported.
    if (file.value.type != QLatin1String("TextStyles")) {
        what = lineError(file.value.line, QStringLiteral("expected \"object TextStyles\""));
        ok = false;
    } else if (!file.value.properties.isEmpty()) {
        what = lineError(file.value.properties.first().line, QStringLiteral("unknown property %1")
                                                                  .arg(ObjectText::quoted(file.value.properties.first().name)));
        ok = false;
    }
    // Because ok is part of the loop condition, a failed root check skips the children entirely.
    for (int i = 0; ok && i < file.value.children.size(); ++i) {
        const Object& o = file.value.children[i];
        if (o.type != QLatin1String("Style")) {
            what = lineError(o.line, QStringLiteral("unknown object %1").arg(ObjectText::quoted(o.type)));
            ok = false;
            break;
        }
        // Each Style starts from TextStyle's defaults, so a property left out keeps its default.
        // For example, a Style holding only Name is Courier New 10, black.
        TextStyle s;
        ok = readStyle(o, s, &what);
        // Styles are appended in file order, and their count is not checked against 25;
        // textStyleAt covers a list that is too short.
        if (ok) r.value.append(s);
    }
    if (!ok) {
        r.status = LoadStatus::Damaged;
        r.error = QStringLiteral("\"%1\", %2").arg(path, what);
        r.value.clear();
    }
    return r;
}

bool saveTextStyles(const QString& path, const TextStyleList& list, QString* error)
{
    // Serialises the list, then leaves the writing and its error reporting to writeFile.
    return writeFile(path, textStylesToText(list), error);
}

} // namespace nv
