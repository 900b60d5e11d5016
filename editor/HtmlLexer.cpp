/*
 * Colours HTML for a QScintilla editor, one line at a time. styleText widens the requested range
 * to whole lines, reads their bytes and hands each line to lexLine together with the state the
 * line before it ended in. After each line it stores that state as the editor's line state of the
 * next line, so a later restyle can begin in the middle of the document. lexLine is a byte-level
 * state machine. Its state packs the lexer state in the low TextElementShift bits and the open
 * text element (script, style, textarea, …) above them, so a tag's '>' knows whether raw text
 * follows. The character classes here are ASCII only.
 */
#include "editor/HtmlLexer.h"

#include "editor/LongLines.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>

#include <algorithm>
#include <cstring>

namespace nv {

namespace {

using SB = QsciScintillaBase;

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isAlnum(unsigned char c)
{
    return isLetter(c) || isDigit(c);
}

// A character of a tag's name after its first letter: anything that does not end it.
bool isNameChar(unsigned char c)
{
    return !isSpace(c) && c != '/' && c != '>';
}

// A character of an attribute's name after its first: anything that does not end it (quotes and '<'
// are part of it).
bool isAttributeChar(unsigned char c)
{
    return !isSpace(c) && c != '=' && c != '>' && c != '/';
}

// The longest entity name looked for after "&".
constexpr int MaxEntity = 32;

// How many bytes from `i` make an entity ("&amp;", "&#38;", "&#x26;"); 0 when none begins there.
int entityLength(const unsigned char* p, int n, int i)
{
    // Skips an optional '#', then up to MaxEntity letters or digits, then an optional ';'. "&#38;"
    // gives 5 and "&amp x" gives 4. "&;" and "& " give 0 because no name follows.
    int j = i + 1;
    if (j < n && p[j] == '#')
        ++j;
    const int nameStart = j;
    while (j < n && j - nameStart < MaxEntity && isAlnum(p[j]))
        ++j;
    if (j == nameStart)
        return 0;
    if (j < n && p[j] == ';')
        ++j;
    return j - i;
}

bool startsWith(const unsigned char* p, int n, int i, const char* word)
{
    // False when fewer than the word's bytes remain, so reading past the line never happens.
    const int len = int(std::strlen(word));
    return n - i >= len && std::memcmp(p + i, word, size_t(len)) == 0;
}

bool startsWithNoCase(const unsigned char* p, int n, int i, const char* word)
{
    // Only the text's letters are lowered, so `word` must be lower case; "<!doctype" and
    // TextElementNames are.
    const int len = int(std::strlen(word));
    if (n - i < len)
        return false;
    for (int k = 0; k < len; ++k) {
        unsigned char c = p[i + k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(word[k]))
            return false;
    }
    return true;
}

// The names of the elements whose content is text to a browser, by HtmlLexer::TextElement.
const char* const TextElementNames[] = {"", "script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                                        "noframes", "noscript", "plaintext"};

const char* textElementName(int element)
{
    // Entry 0 and any out-of-range value give the empty name, which isTagOf rejects through its
    // `*name` test.
    return element > 0 && element < HtmlLexer::TextElementCount ? TextElementNames[element] : "";
}

// The text element a start tag of the name `name` opens; NoTextElement for any other name.
int textElement(const unsigned char* name, int length)
{
    // Starts at 1 to skip the empty entry. The lengths must match, so "scripts" is not "script",
    // while "STYLE" matches "style".
    for (int e = 1; e < HtmlLexer::TextElementCount; ++e)
        if (int(std::strlen(TextElementNames[e])) == length && startsWithNoCase(name, length, 0, TextElementNames[e]))
            return e;
    return HtmlLexer::NoTextElement;
}

// Whether "<" + (`slash` ? "/" : "") + the element's name, followed by a blank, '/' or '>', stands at `i`.
bool isTagOf(const unsigned char* p, int n, int i, int element, bool slash)
{
    const char* name = textElementName(element);
    // For Script with `slash` set, the name starts at i + 2 and `after` is i + 8. A byte must
    // follow the name, so "</script" at the very end of a line is not taken as a tag.
    const int at = i + (slash ? 2 : 1);
    const int after = at + int(std::strlen(name));
    return *name && startsWith(p, n, i, slash ? "</" : "<") && startsWithNoCase(p, n, at, name) && after < n
           && (isSpace(p[after]) || p[after] == '/' || p[after] == '>');
}

bool isEndTagOf(const unsigned char* p, int n, int i, int element)
{
    return isTagOf(p, n, i, element, true);
}

bool isStartTagOf(const unsigned char* p, int n, int i, int element)
{
    return isTagOf(p, n, i, element, false);
}

} // namespace

HtmlLexer::HtmlLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* HtmlLexer::language() const
{
    return "HTML";
}

QString HtmlLexer::description(int style) const
{
    switch (style) {
    case Default: return QStringLiteral("Default");
    case Tag: return QStringLiteral("Tag");
    case Attribute: return QStringLiteral("Attribute");
    case Number: return QStringLiteral("HTML number");
    case DoubleQuoted: return QStringLiteral("HTML double-quoted string");
    case SingleQuoted: return QStringLiteral("HTML single-quoted string");
    case OtherInTag: return QStringLiteral("Other text in a tag");
    case Comment: return QStringLiteral("HTML comment");
    case Entity: return QStringLiteral("Entity");
    case TagEnd: return QStringLiteral("XML tag end");
    case Value: return QStringLiteral("HTML value");
    default: return QString();
    }
}

QColor HtmlLexer::defaultColor(int style) const
{
    const QColor olive(0x80, 0x80, 0x00), gray(0x80, 0x80, 0x80), navy(0x00, 0x00, 0x80), teal(0x00, 0x80, 0x80),
        blue(0x00, 0x00, 0xFF);
    switch (style) {
    case Tag:
    case TagEnd: return teal;
    case Attribute:
    case OtherInTag: return navy;
    case Number:
    case DoubleQuoted:
    case SingleQuoted:
    case Value: return blue;
    case Comment: return gray;
    case Entity: return olive;
    default: return QColor(Qt::black);
    }
}

int HtmlLexer::lexLine(const char* text, int length, int lineState, char* styles)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const int n = std::max(0, length);
    // An unset (negative) or out-of-range line state falls back to plain text with no open
    // element.
    int state = lineState & ((1 << TextElementShift) - 1);
    int element = lineState >> TextElementShift;
    if (lineState < 0 || state >= StateCount || element >= TextElementCount)
        state = InText, element = NoTextElement;
    // Writes one style byte for each text byte in [from, to); every branch paints what it
    // consumes, so every byte of the line gets a style.
    auto paint = [&](int from, int to, int style) {
        std::memset(styles + from, style, size_t(to - from));
    };
    // After a tag's '>': text, or the content of the text element it opened.
    auto afterTag = [&]() {
        // Relies on `element`, which a start tag's name sets and an end tag clears, so "<style
        // ...>" leads to InRawText and "</style>" back to InText.
        state = element == NoTextElement ? InText : InRawText;
    };
    int i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        switch (state) {
        case InText:
            // "<!-->" paints 5 bytes, "<!--->" paints 6, and both stay in text. Anything else
            // paints "<!--" and goes on in InComment, possibly across lines.
            if (c == '<' && startsWith(p, n, i, "<!--")) {
                // "<!-->" and "<!--->" are whole comments.
                const int whole = startsWith(p, n, i + 4, ">") ? 5 : startsWith(p, n, i + 4, "->") ? 6 : 0;
                paint(i, i + std::max(whole, 4), Comment);
                i += std::max(whole, 4);
                state = whole ? InText : InComment;
            } else if (c == '<' && startsWithNoCase(p, n, i, "<!doctype")) {
                paint(i, i + 9, Tag);
                i += 9;
                state = InDoctype;
            } else if (c == '<' && (startsWith(p, n, i, "<!") || startsWith(p, n, i, "<?")
                                    || (startsWith(p, n, i, "</") && i + 2 < n && !isLetter(p[i + 2]) && p[i + 2] != '>'))) {
                paint(i, i + 2, Comment);
                i += 2;
                state = InBogusComment;
            } else if (c == '<' && startsWith(p, n, i, "</>")) {
                paint(i, i + 3, Tag);
                i += 3;
            } else if (c == '<' && i + 1 < n && (isLetter(p[i + 1]) || (p[i + 1] == '/' && i + 2 < n && isLetter(p[i + 2])))) {
                const bool endTag = p[i + 1] == '/';
                const int nameStart = i + (endTag ? 2 : 1);
                int j = nameStart;
                while (j < n && isNameChar(p[j]))
                    ++j;
                paint(i, j, Tag);
                // Only a start tag can open a text element; "<TextArea" gives TextArea, and an
                // unknown name gives NoTextElement.
                element = endTag ? NoTextElement : textElement(p + nameStart, j - nameStart);
                i = j;
                state = InTag;
            } else if (c == '&') {
                const int len = entityLength(p, n, i);
                // A '&' that starts no entity is painted as one Default byte.
                paint(i, i + std::max(len, 1), len > 0 ? Entity : Default);
                i += std::max(len, 1);
            } else {
                int j = i + 1;
                while (j < n && p[j] != '<' && p[j] != '&')
                    ++j;
                paint(i, j, Default);
                i = j;
            }
            break;
        case InTag:
        case BeforeValue:
            if (c == '>') {
                paint(i, i + 1, Tag);
                ++i;
                afterTag();
            } else if (state == InTag && c == '/' && i + 1 < n && p[i + 1] == '>') {
                paint(i, i + 2, TagEnd);
                i += 2;
                afterTag();
            } else if (isSpace(c)) {
                paint(i, i + 1, OtherInTag);
                ++i;
            } else if (state == BeforeValue && (c == '"' || c == '\'')) {
                paint(i, i + 1, c == '"' ? DoubleQuoted : SingleQuoted);
                ++i;
                state = c == '"' ? InDoubleQuoted : InSingleQuoted;
            } else if (state == InTag && (c == '=' || c == '/')) {
                paint(i, i + 1, OtherInTag);
                ++i;
                if (c == '=')
                    state = BeforeValue;
            } else if (state == BeforeValue) {
                // An unquoted value: to a blank or the tag's end.
                int j = i + 1;
                while (j < n && !isSpace(p[j]) && p[j] != '>')
                    ++j;
                // Number only when every byte is a digit, '%', '#' or '.': "100%" and "#123" are
                // numbers, but "#fff" and "auto" are values.
                int style = Number;
                for (int k = i; k < j && style == Number; ++k)
                    if (!isDigit(p[k]) && p[k] != '%' && p[k] != '#' && p[k] != '.')
                        style = Value;
                paint(i, j, style);
                i = j;
                state = InTag;
            } else {
                // An attribute's name: quotes and '<' are part of it.
                int j = i + 1;
                while (j < n && isAttributeChar(p[j]))
                    ++j;
                paint(i, j, Attribute);
                i = j;
            }
            break;
        case InDoubleQuoted:
        case InSingleQuoted: {
            const unsigned char quote = state == InDoubleQuoted ? '"' : '\'';
            // Without the closing quote the rest of the line is painted as the string and the
            // state carries the open string to the next line.
            const void* close = std::memchr(p + i, quote, size_t(n - i));
            const int j = close ? int(static_cast<const unsigned char*>(close) - p) + 1 : n;
            paint(i, j, state == InDoubleQuoted ? DoubleQuoted : SingleQuoted);
            i = j;
            if (close)
                state = InTag;
            break;
        }
        case InComment: {
            int j = i;
            int closeLength = 0;
            for (; j < n; ++j) {
                // Either "-->" or "--!>" ends a comment. Without one the whole rest of the line is
                // comment and the next line continues it.
                closeLength = startsWith(p, n, j, "-->") ? 3 : startsWith(p, n, j, "--!>") ? 4 : 0;
                if (closeLength)
                    break;
            }
            j = closeLength ? j + closeLength : n;
            paint(i, j, Comment);
            i = j;
            if (closeLength)
                state = InText;
            break;
        }
        case InBogusComment: {
            const void* close = std::memchr(p + i, '>', size_t(n - i));
            const int j = close ? int(static_cast<const unsigned char*>(close) - p) + 1 : n;
            paint(i, j, Comment);
            i = j;
            if (close)
                state = InText;
            break;
        }
        case InDoctype:
            if (c == '>') {
                paint(i, i + 1, Tag);
                ++i;
                state = InText;
            } else if (c == '"' || c == '\'') {
                paint(i, i + 1, c == '"' ? DoubleQuoted : SingleQuoted);
                ++i;
                state = c == '"' ? InDoctypeDoubleQuoted : InDoctypeSingleQuoted;
            } else if (isSpace(c)) {
                paint(i, i + 1, OtherInTag);
                ++i;
            } else {
                int j = i + 1;
                while (j < n && !isSpace(p[j]) && p[j] != '>' && p[j] != '"' && p[j] != '\'')
                    ++j;
                paint(i, j, Attribute);
                i = j;
            }
            break;
        case InDoctypeDoubleQuoted:
        case InDoctypeSingleQuoted: {
            // A doctype's quoted part ends at its quote, or with the doctype at a '>'.
            const unsigned char quote = state == InDoctypeDoubleQuoted ? '"' : '\'';
            int j = i;
            // A '>' ends the doctype even inside its quotes. Example: `"abc>` paints `"abc` as a
            // string and '>' as Tag, then returns to text.
            while (j < n && p[j] != quote && p[j] != '>')
                ++j;
            if (j < n && p[j] == quote) {
                paint(i, j + 1, quote == '"' ? DoubleQuoted : SingleQuoted);
                state = InDoctype;
                i = j + 1;
            } else {
                paint(i, j, quote == '"' ? DoubleQuoted : SingleQuoted);
                i = j;
                if (j < n) {
                    paint(j, j + 1, Tag);
                    ++i;
                    state = InText;
                }
            }
            break;
        }
        case InRawText:
        case InScriptEscaped:
        case InScriptDoubleEscaped: {
            // Text up to the element's own end tag; in a script, "<!--" ... "-->" may hold a
            // "<script>" ... "</script>" that does not end it.
            const bool script = element == Script;
            const bool replaceable = element == TextArea || element == Title;
            int j = i;
            int endTag = -1;
            while (j < n) {
                // PlainText has no end tag, and a double-escaped script ignores "</script" here,
                // because the nested "<script>" ... "</script>" is handled below.
                if (p[j] == '<' && state != InScriptDoubleEscaped && element != PlainText && isEndTagOf(p, n, j, element)) {
                    endTag = j;
                    break;
                }
                if (replaceable && p[j] == '&') {
                    const int len = entityLength(p, n, j);
                    if (len > 0) {
                        // The text before the entity is painted first, then `i` jumps past the
                        // entity, so the final paint covers only the text after it.
                        paint(i, j, Default);
                        paint(j, j + len, Entity);
                        i = j = j + len;
                        continue;
                    }
                }
                if (script && state == InRawText && startsWith(p, n, j, "<!--")) {
                    state = InScriptEscaped;
                    j += 2;   // its dashes may be those of a "-->" as well
                    continue;
                }
                if (script && state != InRawText && startsWith(p, n, j, "-->")) {
                    state = InRawText;
                    j += 3;
                    continue;
                }
                if (script && state == InScriptEscaped && p[j] == '<' && isStartTagOf(p, n, j, Script)) {
                    state = InScriptDoubleEscaped;
                    // Skips "<script" (7 bytes); the 8 below skip "</script".
                    j += 7;
                    continue;
                }
                if (script && state == InScriptDoubleEscaped && p[j] == '<' && isEndTagOf(p, n, j, Script)) {
                    state = InScriptEscaped;
                    j += 8;
                    continue;
                }
                ++j;
            }
            paint(i, j, Default);
            i = j;
            if (endTag >= 0) {
                // Only "</" and the name are painted here; for "</style>" that is 7 bytes. The '>'
                // or any attributes are lexed in InTag, and the cleared element makes that '>'
                // return to text.
                const int nameEnd = endTag + 2 + int(std::strlen(textElementName(element)));
                paint(endTag, nameEnd, Tag);
                i = nameEnd;
                state = InTag;
                element = NoTextElement;
            }
            break;
        }
        default:
            // Not reached for valid states; resets to text so the loop keeps moving.
            state = InText;
            element = NoTextElement;
            break;
        }
    }
    // Packed the same way it was unpacked above, so the result can be stored as the next line's
    // state.
    return state | (element << TextElementShift);
}

void HtmlLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    const long docLen = ed->SendScintilla(SB::SCI_GETLENGTH);
    const long lineCount = ed->SendScintilla(SB::SCI_GETLINECOUNT);
    end = int(std::min<long>(end, docLen));
    // Styling always restarts at a line start, because the only state known is the one kept at the
    // start of each line.
    long line = ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(0, start)));
    const long from = ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // Whole lines: to the start of the line after the one that holds the last byte asked for.
    const long lastLine = ed->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max<long>(from, end - 1)));
    const long stop = lastLine + 1 >= lineCount
        ? docLen : ed->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1));
    if (from < 0 || stop <= from)
        return;
    const long n = stop - from;
    const char* text = reinterpret_cast<const char*>(
        ed->SendScintilla(SB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), n));
    if (!text)
        return;
    if (long(m_buf.size()) < n)
        m_buf.resize(size_t(n));
    char* styles = m_buf.data();

    int state = line > 0 ? int(ed->SendScintilla(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line))) : InText;
    long i = 0;
    while (i < n) {
        long j = i;
        // A line's content ends at CR or LF. Its ending (CR, LF or CR LF) is still passed to
        // lexLine so those bytes get a style, but it is kept out of the long-line tail.
        while (j < n && text[j] != '\n' && text[j] != '\r')
            ++j;
        const long contentEnd = j;
        if (j < n && text[j] == '\r')
            ++j;
        if (j < n && text[j] == '\n')
            ++j;
        state = lexLine(text + i, int(j - i), state, styles + i);
        // A long line's unseen part takes the style of its own (the state goes on as if it were shown).
        const int shown = shownLineBytes(text + i, int(contentEnd - i));
        std::memset(styles + i + shown, LongLineRestStyle, size_t(contentEnd - i - shown));
        i = j;
        ++line;
        // Written only when it differs, so an unchanged state costs no editor call.
        if (line < lineCount && ed->SendScintilla(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line)) != state)
            ed->SendScintilla(SB::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(state));
    }
    startStyling(int(from));
    ed->SendScintilla(SB::SCI_SETSTYLINGEX, static_cast<unsigned long>(n), styles);
    // The buffer is reused between calls and given back once it has grown past 1 MiB.
    if (m_buf.size() > (size_t(1) << 20))
        std::vector<char>().swap(m_buf);
}

} // namespace nv
