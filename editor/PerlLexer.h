#pragma once
// The script editor's highlighter: a QScintilla container lexer that interprets a SyntaxScheme
// (keyword sets, comment, string and number rules, identifier prefixes, the font table).
//
// Perl's own constructs come on top of the scheme, where Perl's syntax decides what a character is:
// here-document and format bodies take the string styles, POD blocks and the data section after
// __END__ / __DATA__ the comment style, and the quote-like operators (m, s, tr, y, q, qq, qw, qr, qx,
// a bare /pattern/) the string styles whatever their delimiters. Quotes and quote-like operators go
// on over line ends until they close, also where the scheme calls a quote single-line. A "/" is a
// pattern or a division as perl decides it, from the token before (PerlSyntaxRules.h).
//
// Styling is lazy and incremental: Scintilla asks for the text it is about to show; the lexer
// styles those lines in one batch and keeps, per line, the state at the line's start (code after a
// term or not, or inside a string, quote-like operator, here-document, POD block, format body or
// the data section) in Scintilla's line state. After an edit it relexes
// from the changed line and stops as soon as a line's start state equals the one stored before
// and the text after it is unchanged: the styles from there on are still right.
//
// A request far past the styled text (the first jump to the end of a large file) styles only the
// lines about to be shown, from a state guessed at their start; the text before them is styled in the
// background afterwards, a slice per turn of the event loop, which puts right what the guess got wrong.
//
// Attach it before loading a large text: QsciScintilla::setLexer colours the whole document.
#include "editor/PerlSyntaxRules.h"
#include "editor/SyntaxScheme.h"

#include <Qsci/qscilexercustom.h>

class QTimer;

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace nv {

class PerlLexer final : public QsciLexerCustom {
    Q_OBJECT
public:
    // Starts with the script window's built-in scheme.
    explicit PerlLexer(QObject* parent = nullptr);
    ~PerlLexer() override;

    // Replaces the scheme; the styles follow and the text is coloured anew.
    void setScheme(const SyntaxScheme& scheme);
    const SyntaxScheme& scheme() const { return m_scheme; }

    // The default attribute: the editor font (face and size of every item marked UseDefFont)
    // and the editor background (of every item marked UseDefBack and of the empty area).
    void setDefaultAttrFont(const QFont& font);
    void setDefaultAttrBack(const QColor& background);
    QFont defaultAttrFont() const { return m_defFont; }
    QColor defaultAttrBack() const { return m_defBack; }

    // Off: every character in the plain-text style.
    void setColorSyntax(bool on);
    bool colorSyntax() const { return m_colorSyntax; }

    // The Scintilla style that paints tokens of this font item (the plain-text style when the
    // font table has no such item).
    int styleForFontId(int fontId) const;
    // The Scintilla style of the item at this position of the font table.
    static int styleForIndex(int index);

    // Styles the whole text now, the part a jump left to the background included (the exporters and
    // the bracket search read every style).
    void styleWholeText();
    // The same for any editor: through its PerlLexer when it has one, else Scintilla's own colouring.
    static void styleWholeText(QsciScintilla* editor);

    // The styles of a line of `len` bytes as the highlighter gives them with the line shown whole,
    // starting in `state` (the line state Scintilla keeps for the line).
    void styleWholeLine(const char* text, int len, int state, char* styles) const;

    // Lines lexed since construction: tests and benchmarks read how much work an edit caused.
    qint64 linesLexed() const { return m_linesLexed; }

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    bool caseSensitive() const override;
    void styleText(int start, int end) override;
    void setEditor(QsciScintilla* editor) override;

private:
    struct Tables;

    // Styles from the start of `line` to stopPos (a line start or the end of the text).
    void styleLines(int line, int stopPos);
    // One slice of the background styling; rearms itself until the styles are right to m_pendingTo.
    void styleInBackground();

    void onModified(int position, int type, const char* text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLinesAdded);
    // Takes the tables of m_scheme: those of an equal scheme compiled before (every window's highlighter
    // has the same built-in scheme, then the same scheme of the Syntax files), else compiled anew.
    void compile();
    std::shared_ptr<const Tables> compiledTables() const;
    void pushStyles();
    void restyleAll();
    int itemIndexForStyle(int style) const;
    int lexLine(const char* p, int len, int state, char* styles) const;
    int lexCode(const char* p, int len, int state, char* styles, std::vector<perlsyntax::HereDoc>& hereDocs) const;
    int quoteStyle(perlsyntax::QuoteKind kind) const;
    // Line states beyond the scheme's ranges (an open here-document, an open quote) are numbered here.
    int stateNumber(const std::string& key) const;
    const std::string& stateKey(int number) const;
    int scanRangeBody(int rangeIndex, const char* p, int len, int from, bool* closed, bool* metaAtEnd) const;

    SyntaxScheme m_scheme;
    std::shared_ptr<const Tables> m_t;
    QFont m_defFont;
    QColor m_defBack;
    bool m_colorSyntax = true;
    qint64 m_linesLexed = 0;
    // Text before m_validTo was styled once (edits shift it); text before m_dirtyEnd may have
    // changed since it was last styled.
    int m_validTo = 0;
    int m_dirtyEnd = 0;
    // Text beyond m_validTo up to here was styled from a guessed state (a jump ahead): the background
    // styling goes on until m_validTo reaches it.
    int m_pendingTo = 0;
    QTimer* m_background = nullptr;
    bool m_wholeText = false;   // no jumps: every request styled whole
    std::vector<char> m_buf;
    mutable std::vector<std::string> m_stateKeys;
    mutable std::unordered_map<std::string, int> m_stateNumbers;
};

// The style of each byte as the editor's highlighter gives it with every line shown whole: a long
// line's unseen part carries a style of its own in the editor (LongLines.h), which is no style of the
// text. For readers of styles (export, print, the bracket search); styleWholeText first. Holds the last
// long line it lexed, so the text must not change while it lives.
class WholeLineStyles {
public:
    explicit WholeLineStyles(QsciScintilla* editor) : m_editor(editor) {}
    int at(long pos);

private:
    QsciScintilla* m_editor;
    long m_lineStart = -1;
    std::vector<char> m_styles;
};

} // namespace nv
