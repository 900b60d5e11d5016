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

// A character of a tag's name after its first letter.
bool isNameChar(unsigned char c)
{
    return isAlnum(c) || c == ':' || c == '_' || c == '.' || c == '-';
}

// A character of an attribute's name: anything that does not end it.
bool isAttributeChar(unsigned char c)
{
    return !isSpace(c) && c != '=' && c != '>' && c != '"' && c != '\'' && c != '/' && c != '<';
}

// The longest entity name looked for after "&".
constexpr int MaxEntity = 32;

// How many bytes from `i` make an entity ("&amp;", "&#38;", "&#x26;"); 0 when none begins there.
int entityLength(const unsigned char* p, int n, int i)
{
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
    const int len = int(std::strlen(word));
    return n - i >= len && std::memcmp(p + i, word, size_t(len)) == 0;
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

int HtmlLexer::lexLine(const char* text, int length, int state, char* styles)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const int n = std::max(0, length);
    if (state < 0 || state >= StateCount)
        state = InText;
    auto paint = [&](int from, int to, int style) {
        std::memset(styles + from, style, size_t(to - from));
    };
    int i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        switch (state) {
        case InText:
            if (c == '<' && startsWith(p, n, i, "<!--")) {
                paint(i, i + 4, Comment);
                i += 4;
                state = InComment;
            } else if (c == '<' && i + 1 < n && (isLetter(p[i + 1]) || p[i + 1] == '/' || p[i + 1] == '!' || p[i + 1] == '?')) {
                int j = i + 2;
                while (j < n && isNameChar(p[j]))
                    ++j;
                paint(i, j, Tag);
                i = j;
                state = InTag;
            } else if (c == '&') {
                const int len = entityLength(p, n, i);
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
                state = InText;
            } else if ((c == '/' || c == '?') && i + 1 < n && p[i + 1] == '>') {
                paint(i, i + 2, TagEnd);
                i += 2;
                state = InText;
            } else if (c == '"' || c == '\'') {
                paint(i, i + 1, c == '"' ? DoubleQuoted : SingleQuoted);
                ++i;
                state = c == '"' ? InDoubleQuoted : InSingleQuoted;
            } else if (c == '=') {
                paint(i, i + 1, OtherInTag);
                ++i;
                state = BeforeValue;
            } else if (isSpace(c) || !isAttributeChar(c)) {
                paint(i, i + 1, OtherInTag);
                ++i;
            } else {
                int j = i + 1;
                while (j < n && isAttributeChar(p[j]))
                    ++j;
                int style = Attribute;
                if (state == BeforeValue) {
                    style = Number;
                    for (int k = i; k < j && style == Number; ++k)
                        if (!isDigit(p[k]) && p[k] != '%' && p[k] != '#' && p[k] != '.')
                            style = Value;
                }
                paint(i, j, style);
                i = j;
                state = InTag;
            }
            break;
        case InDoubleQuoted:
        case InSingleQuoted: {
            const unsigned char quote = state == InDoubleQuoted ? '"' : '\'';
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
            while (j < n && !startsWith(p, n, j, "-->"))
                ++j;
            const bool closed = j < n;
            j = closed ? j + 3 : n;
            paint(i, j, Comment);
            i = j;
            if (closed)
                state = InText;
            break;
        }
        default:
            state = InText;
            break;
        }
    }
    return state;
}

void HtmlLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    const long docLen = ed->SendScintilla(SB::SCI_GETLENGTH);
    const long lineCount = ed->SendScintilla(SB::SCI_GETLINECOUNT);
    end = int(std::min<long>(end, docLen));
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
        if (line < lineCount && ed->SendScintilla(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line)) != state)
            ed->SendScintilla(SB::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(state));
    }
    startStyling(int(from));
    ed->SendScintilla(SB::SCI_SETSTYLINGEX, static_cast<unsigned long>(n), styles);
    if (m_buf.size() > (size_t(1) << 20))
        std::vector<char>().swap(m_buf);
}

} // namespace nv
