#pragma once
// The highlighting scheme that the Perl lexer interprets: syntax blocks (delimiters, keyword sets,
// token rules) and the font table of token attributes. Colours are kept as the text the settings
// use ("clGreen", "$00BBGGRR"), so a scheme written back keeps system colours by name.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace nv {

// Font style bits of an attribute item or a text style.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyle&) const = default;
    // "bold italic" and the like; "" for none.
    QString toText() const;
    // Reads the words of toText(); false for an unknown word.
    static bool fromText(const QString& text, FontStyle* style);
    void applyTo(QFont& font) const;
};

// Colour text to colour. A text that names no colour is the window colour.
QColor colorFromText(const QString& text);

// A pair of delimiters and the font item of what they enclose. An empty close text means
// "to the end of the line" (single-line comments).
struct Delimiter {
    QString open;
    QString close;
    int fontId = 0;
    bool operator==(const Delimiter&) const = default;
};

struct KeywordSet {
    QString name;
    int fontId = 0;
    QStringList keywords;  // in stored order
    bool operator==(const KeywordSet&) const = default;
};

struct SyntaxBlock {
    QString name = QStringLiteral("Default");
    int id = 0;
    bool caseSensitive = true;
    bool useMetaSymbol = true;
    QString metaSymbol = QStringLiteral("\\");
    bool useMetaToWrapLines = true;  // the meta symbol at a line end continues a single-line string
    int fiText = 0;
    int fiIntNum = 1;
    int fiFloatNum = 2;
    int fiHexNum = 3;
    int fiSymbol = 9;
    int fiIdentifier = 11;
    bool useSymbols = true;
    bool useComments = true;
    bool useSingleLineComments = true;
    bool useStrings = true;
    bool useSingleLineStrings = true;
    bool useNumbers = true;
    bool usePrefixedNumbers = true;
    bool usePrefixedIdentifiers = true;
    bool useKeywords = true;
    QList<Delimiter> blockDelimiters;              // kept and written; one block is interpreted
    QList<Delimiter> commentDelimiters;            // comments that may span lines
    QList<Delimiter> singleLineCommentDelimiters;  // close empty: to the line end
    QList<Delimiter> stringDelimiters;             // strings that may span lines
    QList<Delimiter> singleLineStringDelimiters;   // strings that end on their line
    QStringList numPrefixes;
    QStringList identPrefixes;
    QString firstIdentChars;  // single characters and ranges "a-z"
    QList<KeywordSet> keywordSets;
    bool operator==(const SyntaxBlock&) const = default;

    // Expands firstIdentChars into a 256-entry membership table.
    void firstIdentTable(bool table[256]) const;
};

// One attribute item of the font table: how one kind of token is painted.
struct AttrItem {
    int fontId = 0;
    QString globalAttrId;
    int blockId = 0;
    QString fontName = QStringLiteral("Courier New");
    int fontHeight = -13;  // negative: pixel height at 96 dots per inch (-13 is 10 points)
    QString fontColor = QStringLiteral("clWindowText");
    FontStyle fontStyle;
    QString backColor = QStringLiteral("clWindow");
    bool useDefFont = true;  // face and size from the default attribute (the editor font)
    bool useDefBack = true;  // background from the default attribute (the editor colour)
    bool operator==(const AttrItem&) const = default;

    int pointSize() const;
};

struct SyntaxScheme {
    QString name;
    int syntaxVersion = 3;
    QList<SyntaxBlock> syntaxBlocks;
    QList<AttrItem> fontTable;
    bool operator==(const SyntaxScheme&) const = default;

    // Position of the item with this font ID, -1 when none.
    int indexOfFontId(int fontId) const;
};

// The scheme "Perl" as the Options dialog carries it: the factory content of "perl.sch" and
// "perld.sch".
SyntaxScheme builtinPerlScheme();
// The scheme a script window carries before its "perl.sch" is read (differs in a few words and
// colours).
SyntaxScheme builtinScriptWindowScheme();

} // namespace nv
