#include "help/PageBase.h"

#include "help/HtmlComment.h"
#include "help/PageCharset.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace nv {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The byte at `at`, or NUL past the end.
char byteAt(const QByteArray& bytes, qsizetype at)
{
    return at >= 0 && at < bytes.size() ? bytes[at] : '\0';
}

// The text of an attribute value with its character references decoded (as UTF-8).
QByteArray decodedReferences(const QByteArray& value)
{
    static const struct { const char* name; const char* text; } named[] = {
        {"amp;", "&"}, {"quot;", "\""}, {"lt;", "<"}, {"gt;", ">"}, {"apos;", "'"}, {"amp", "&"}};
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '&') {
            out += value[i];
            continue;
        }
        if (value.mid(i + 1, 1) == "#") {
            const bool hex = value.mid(i + 2, 1).toLower() == "x";
            qsizetype j = i + (hex ? 3 : 2);
            const qsizetype digits = j;
            while (j < value.size() && (hex ? isxdigit(uchar(value[j])) : isdigit(uchar(value[j]))) && j - digits < 8)
                ++j;
            bool ok = false;
            const uint code = value.mid(digits, j - digits).toUInt(&ok, hex ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c32 = code;
                out += QString::fromUcs4(&c32, 1).toUtf8();
                i = (j < value.size() && value[j] == ';') ? j : j - 1;
                continue;
            }
        }
        bool replaced = false;
        for (const auto& entity : named) {
            if (value.mid(i + 1, qsizetype(qstrlen(entity.name))) == entity.name) {
                out += entity.text;
                i += qsizetype(qstrlen(entity.name));
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += '&';
    }
    return out;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A start or end tag as the tokenizer reads it: its name in lower case, its attributes (the first of
// several of one name counts; values as written) and whether it ends with "/>".
struct Tag {
    QByteArray name;
    bool end = false;
    bool selfClosing = false;
    std::vector<std::pair<QByteArray, QByteArray>> attributes;

    const QByteArray* attribute(const char* wanted) const
    {
        for (const auto& [name, value] : attributes)
            if (name == wanted)
                return &value;
        return nullptr;
    }
};

// Reads the attributes of a tag from `at` (just after its name) to its end, as a browser's tokenizer
// does: a quoted value may hold '>' and '<', an unquoted one '/'. Returns the index after the tag's '>',
// or -1 when the tag is not closed (the rest of the page belongs to it).
qsizetype readAttributes(const QByteArray& page, qsizetype at, Tag& tag)
{
    for (;;) {
        bool slash = false;
        while (at < page.size() && (isSpace(page[at]) || page[at] == '/')) {
            slash = page[at] == '/';
            ++at;
        }
        if (at >= page.size())
            return -1;
        if (page[at] == '>') {
            tag.selfClosing = slash;
            return at + 1;
        }
        const qsizetype nameStart = at;
        ++at;   // a name may begin with '=' (a browser reads it so)
        while (at < page.size() && !isSpace(page[at]) && page[at] != '=' && page[at] != '>' && page[at] != '/')
            ++at;
        const QByteArray name = page.mid(nameStart, at - nameStart).toLower();
        while (at < page.size() && isSpace(page[at]))
            ++at;
        QByteArray text;
        if (at < page.size() && page[at] == '=') {
            ++at;
            while (at < page.size() && isSpace(page[at]))
                ++at;
            if (at < page.size() && (page[at] == '"' || page[at] == '\'')) {
                const qsizetype close = page.indexOf(page[at], at + 1);
                if (close < 0)
                    return -1;
                text = page.mid(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const qsizetype start = at;
                while (at < page.size() && !isSpace(page[at]) && page[at] != '>')
                    ++at;
                text = page.mid(start, at - start);
            }
        }
        if (!tag.attribute(name.constData()))
            tag.attributes.emplace_back(name, text);
    }
}

// The elements whose content is text to the browser's tokenizer up to their own end tag (raw text and
// escapable raw text; scripting is on, so <noscript> too).
bool holdsOnlyText(const QByteArray& name)
{
    static const char* const names[] = {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes",
                                        "noscript"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

bool isOneOf(const QByteArray& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Whether "</name" or "<name" (with `slash`) followed by a blank, '/' or '>' stands at `at`, in any case.
bool tagNamed(const QByteArray& page, qsizetype at, const QByteArray& name, bool slash)
{
    const qsizetype nameAt = at + (slash ? 2 : 1);
    const qsizetype after = nameAt + name.size();
    return page.mid(at, slash ? 2 : 1) == (slash ? "</" : "<") && page.mid(nameAt, name.size()).toLower() == name
           && after < page.size() && (isSpace(page[after]) || page[after] == '/' || page[after] == '>');
}

// Where the end tag of the text element `name` begins at or after `from` ("</name" followed by a blank,
// '/' or '>', in any case); -1 when it has none.
qsizetype textEnd(const QByteArray& page, qsizetype from, const QByteArray& name)
{
    for (qsizetype at = page.indexOf("</", from); at >= 0; at = page.indexOf("</", at + 2))
        if (tagNamed(page, at, name, true))
            return at;
    return -1;
}

// Where a script's end tag begins at or after `from`; -1 when it has none. A script's text may hold a
// comment-like "<!--" ... "-->" part (escaped), and in it a "<script>" ... "</script>" that does not end
// the script (double-escaped), as a browser's tokenizer reads it.
qsizetype scriptEnd(const QByteArray& page, qsizetype from)
{
    enum { Data, Escaped, DoubleEscaped } state = Data;
    const QByteArray script("script");
    qsizetype at = from;
    while (at < page.size()) {
        const char c = page[at];
        if (state != Data && c == '-' && page.mid(at, 3) == "-->") {
            state = Data;
            at += 3;
        } else if (c != '<') {
            ++at;
        } else if (state == Data && page.mid(at, 4) == "<!--") {
            state = Escaped;
            at += 2;   // the dashes may be those of "-->" as well ("<!-->" escapes nothing)
        } else if (state != DoubleEscaped && tagNamed(page, at, script, true)) {
            return at;
        } else if (state == Escaped && tagNamed(page, at, script, false)) {
            state = DoubleEscaped;
            at += 1 + script.size();
        } else if (state == DoubleEscaped && tagNamed(page, at, script, true)) {
            state = Escaped;
            at += 2 + script.size();
        } else {
            ++at;
        }
    }
    return -1;
}

// The tree builder's view of where a tag stands, as far as it decides whether a <base> is the page's:
// inside <svg> or <math> (foreign content, where a <base> is no HTML element), inside a <select> (which
// drops the tags it cannot hold), inside a <template>'s content.
class TreeState {
public:
    enum Namespace { Html, Svg, MathMl };

    // Whether the tag starting here is read as foreign content (for the tokenizer too: no raw text,
    // CDATA sections).
    bool foreign(const Tag& tag) const
    {
        if (open_.empty() || open_.back().ns == Html)
            return false;
        const Open& node = open_.back();
        if (tag.end)
            return true;
        if (node.ns == MathMl && isOneOf(node.name, {"mi", "mo", "mn", "ms", "mtext"}))
            return isOneOf(tag.name, {"mglyph", "malignmark"});
        if (node.ns == MathMl && node.name == "annotation-xml")
            return tag.name == "svg" || !node.htmlIntegration;
        return !(node.ns == Svg && isOneOf(node.name, {"foreignobject", "desc", "title"}));
    }
    bool cdataAllowed() const { return !open_.empty() && open_.back().ns != Html; }

    // Takes a tag in foreign content; returns false when the tag breaks out of it and is to be read as
    // HTML (after what it closes was closed).
    bool takeForeign(const Tag& tag)
    {
        if (tag.end) {
            for (qsizetype i = qsizetype(open_.size()) - 1; i >= 0; --i) {
                if (open_[size_t(i)].name == tag.name) {
                    open_.resize(size_t(i));
                    return true;
                }
                if (open_[size_t(i)].ns == Html)
                    return false;
            }
            return true;   // closes nothing it holds
        }
        if (breaksOut(tag)) {
            while (!open_.empty() && open_.back().ns != Html && foreign(tag))
                open_.pop_back();
            return false;
        }
        const Namespace ns = tag.name == "svg" ? Svg : open_.back().ns;
        push(tag, ns);
        return true;
    }

    // Takes an HTML tag; returns whether it is an element of the document that may be the page's base.
    bool takeHtml(const Tag& tag)
    {
        if (tag.name == "template")
            templates_ = std::max(0, templates_ + (tag.end ? -1 : 1));
        if (select_ > 0) {
            if (tag.end) {
                if (tag.name == "select")
                    select_ = 0;
                return false;
            }
            if (!isOneOf(tag.name, {"select", "input", "keygen", "textarea"}))
                return false;   // dropped (script and template are taken, but are no base either)
            select_ = 0;
            if (tag.name == "select")
                return false;
        }
        if (tag.end) {
            for (qsizetype i = qsizetype(open_.size()) - 1; i >= 0; --i)
                if (open_[size_t(i)].name == tag.name && open_[size_t(i)].ns == Html) {
                    open_.resize(size_t(i));
                    break;
                }
            return false;
        }
        if (tag.name == "select")
            select_ = 1;
        else if (tag.name == "svg" || tag.name == "math")
            push(tag, tag.name == "svg" ? Svg : MathMl);
        else if (!open_.empty() && !isVoid(tag.name) && !holdsOnlyText(tag.name))
            push(tag, Html);   // inside an integration point of foreign content
        return tag.name == "base" && templates_ == 0;
    }

    // Whether a <select> drops `tag`, so that what follows it is not text to the tokenizer (a script is
    // taken; a textarea closes the select).
    bool dropsTextState(const Tag& tag) const { return select_ > 0 && !isOneOf(tag.name, {"script", "textarea"}); }

private:
    struct Open {
        QByteArray name;
        Namespace ns;
        bool htmlIntegration;
    };

    static bool isVoid(const QByteArray& name)
    {
        return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track",
                              "wbr", "keygen", "param", "basefont", "bgsound", "frame"});
    }

    // The HTML start tags that end foreign content.
    static bool breaksOut(const Tag& tag)
    {
        if (tag.name == "font")
            return tag.attribute("color") || tag.attribute("face") || tag.attribute("size");
        return isOneOf(tag.name, {"b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em",
                                  "embed", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "i", "img", "li", "listing",
                                  "menu", "meta", "nobr", "ol", "p", "pre", "ruby", "s", "small", "span", "strong",
                                  "strike", "sub", "sup", "table", "tt", "u", "ul", "var"});
    }

    void push(const Tag& tag, Namespace ns)
    {
        if (tag.selfClosing && ns != Html)
            return;
        bool integration = false;
        if (ns == MathMl && tag.name == "annotation-xml") {
            const QByteArray* encoding = tag.attribute("encoding");
            const QByteArray value = encoding ? encoding->toLower() : QByteArray();
            integration = value == "text/html" || value == "application/xhtml+xml";
        }
        open_.push_back({tag.name, ns, integration});
    }

    std::vector<Open> open_;   // foreign content and what its integration points hold; empty outside it
    int templates_ = 0;        // inside a <template>: its content is no part of the document
    int select_ = 0;           // inside a <select>
};

QByteArray attributeText(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The text of a URL as a browser's URL parser takes it: without the ASCII tabs and line breaks it holds
// and without the control characters and blanks at its ends.
QByteArray urlText(const QByteArray& href)
{
    QByteArray text;
    text.reserve(href.size());
    for (const char c : href)
        if (c != '\t' && c != '\n' && c != '\r')
            text += c;
    qsizetype from = 0, to = text.size();
    while (from < to && uchar(text[from]) <= 0x20)
        ++from;
    while (to > from && uchar(text[to - 1]) <= 0x20)
        --to;
    return text.mid(from, to - from);
}

} // namespace

QByteArray pageOwnBase(const QByteArray& page, bool* found)
{
    bool own = false;
    QByteArray href;
    TreeState tree;
    qsizetype at = 0;
    while ((at = page.indexOf('<', at)) >= 0) {
        const char next = byteAt(page, at + 1);
        if (page.mid(at, 4) == "<!--") {
            at = htmlCommentEnd(page, at);
            if (at < 0)
                break;
        } else if (page.mid(at, 9) == "<![CDATA[" && tree.cdataAllowed()) {
            // Text in foreign content, to its "]]>".
            const qsizetype end = page.indexOf("]]>", at + 9);
            if (end < 0)
                break;
            at = end + 3;
        } else if (next == '!' || next == '?' || (next == '/' && !isAsciiLetter(byteAt(page, at + 2)))) {
            // A doctype or a bogus comment: to the next '>'.
            const qsizetype end = page.indexOf('>', at + 2);
            if (end < 0)
                break;
            at = end + 1;
        } else if (next == '/' || isAsciiLetter(next)) {
            Tag tag;
            tag.end = next == '/';
            const qsizetype nameStart = at + (tag.end ? 2 : 1);
            qsizetype nameEnd = nameStart;
            while (nameEnd < page.size() && !isSpace(page[nameEnd]) && page[nameEnd] != '/' && page[nameEnd] != '>')
                ++nameEnd;
            tag.name = page.mid(nameStart, nameEnd - nameStart).toLower();
            const qsizetype end = readAttributes(page, nameEnd, tag);
            if (end < 0)
                break;   // an unclosed tag is no element
            at = end;
            if (tree.foreign(tag) && tree.takeForeign(tag))
                continue;   // no raw text in foreign content either
            const bool select = tree.dropsTextState(tag);
            if (tree.takeHtml(tag) && !tag.end) {
                if (const QByteArray* value = tag.attribute("href")) {
                    own = true;
                    href = decodedReferences(*value);
                    break;
                }
            }
            if (tag.end || select)
                continue;
            if (tag.name == "plaintext")
                break;   // all that follows is text
            if (tag.name == "script")
                at = scriptEnd(page, at);
            else if (holdsOnlyText(tag.name))
                at = textEnd(page, at, tag.name);
            if (at < 0)
                break;
        } else {
            ++at;   // a '<' of the text
        }
    }
    if (found)
        *found = own;
    return own ? href : QByteArray();
}

QByteArray withDocumentBase(const QByteArray& page, const QUrl& scriptUrl)
{
    if (scriptUrl.isEmpty() || !scriptUrl.isValid())
        return page;
    const bool utf16be = page.startsWith("\xFE\xFF");
    const bool utf16le = page.startsWith("\xFF\xFE");
    QUrl base = scriptUrl;
    bool own = false;
    const QByteArray href = utf16be || utf16le ? QByteArray() : pageOwnBase(page, &own);
    if (own) {
        // A browser takes the page's own base resolved against the document's URL: the script's.
        const QUrl given(QString::fromUtf8(urlText(href)));
        if (given.isValid())
            base = scriptUrl.resolved(given);
    }
    const QString tag = QStringLiteral("<base href=\"") + QString::fromUtf8(attributeText(base.toString(QUrl::FullyEncoded)))
                        + QStringLiteral("\">");
    if (utf16be || utf16le) {
        // A page in UTF-16 takes the declaration in its own encoding, after its byte order mark.
        QByteArray units;
        for (const QChar c : tag) {
            const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
            units.append(utf16le ? low : high);
            units.append(utf16le ? high : low);
        }
        return page.left(2) + units + page.mid(2);
    }
    const qsizetype at = declarationPoint(page, page.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    return page.left(at) + tag.toUtf8() + page.mid(at);
}

} // namespace nv
