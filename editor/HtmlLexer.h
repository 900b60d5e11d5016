#pragma once
// The HTML highlighter of the text panes that show a page or a page's source (a script's output, the
// form page's source): tags, attributes, their values, comments and entities, in the colours of the
// panes (entities olive, comments gray, attributes and symbols navy, tags teal, values blue).
//
// A container lexer of our own, in place of the HTML lexer that comes with QScintilla: a script prints
// any bytes, and that lexer, built with its checks on (as distributions build it), ends the program on
// some short runs of them ("<%<%?><!" is one) when its state machine styles backwards over text it
// has styled. This one reads every byte as text or markup, styles each byte once, in order, and
// keeps per line only the state at the line's start (inside a tag, a value, a quoted value, a
// comment, a script), so styling can start at any line. What is a tag, a value or a comment is what a
// browser's tokenizer takes for one: a quote is a value's only after "=", a '<' starts a tag only
// before a letter, and the text of a script, a style sheet, a textarea or a title is text up to its
// own end tag.
//
// The style numbers are QsciLexerHTML's, so what sets a style of the one sets the same style here.
#include <Qsci/qscilexercustom.h>

#include <vector>

namespace nv {

class HtmlLexer final : public QsciLexerCustom {
    Q_OBJECT
public:
    // QsciLexerHTML's numbers of the styles used.
    enum Style {
        Default = 0,
        Tag = 1,
        Attribute = 3,
        Number = 5,
        DoubleQuoted = 6,
        SingleQuoted = 7,
        OtherInTag = 8,
        Comment = 9,
        Entity = 10,
        TagEnd = 11,
        Value = 19,
    };
    // The state at a line's start (kept as the line's state): what is being read (the low four bits)
    // and, in a start tag and after it, the element whose content is text to a browser up to its own
    // end tag (the bits above them, a TextElement).
    enum State {
        InText = 0,
        InTag,             // between attributes, or in an attribute's name
        BeforeValue,       // after "="
        InDoubleQuoted,
        InSingleQuoted,
        InComment,         // "<!--" to "-->" or "--!>"
        InBogusComment,    // "<?", "<!x" or "</ " to the next ">"
        InDoctype,
        InDoctypeDoubleQuoted,
        InDoctypeSingleQuoted,
        InRawText,         // the content of a TextElement
        InScriptEscaped,   // a script's "<!--" part
        InScriptDoubleEscaped,   // a "<script>" inside that part
        StateCount
    };
    enum TextElement { NoTextElement = 0, Script, StyleSheet, TextArea, Title, Xmp, IFrame, NoEmbed, NoFrames, NoScript,
                       PlainText, TextElementCount };
    static constexpr int TextElementShift = 4;

    explicit HtmlLexer(QObject* parent = nullptr);

    // Styles one line's bytes (its line end included) from `state`, writing one style per byte;
    // returns the state at the next line's start. Any bytes; `length` may be 0.
    static int lexLine(const char* text, int length, int state, char* styles);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;

private:
    std::vector<char> m_buf;
};

} // namespace nv
