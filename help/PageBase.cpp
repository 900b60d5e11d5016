#include "help/PageBase.h"

#include "help/PageCharset.h"

#include <QString>

#include <algorithm>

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

// Reads the attributes of a tag from `at` (just after its name) to its end, as a browser's tokenizer
// does: a quoted value may hold '>' and '<'. The value of the first attribute named `wanted` (when
// given) goes to *value and *found is set. Returns the index after the tag's '>', or -1 when the tag
// is not closed (the rest of the page belongs to it).
qsizetype readAttributes(const QByteArray& page, qsizetype at, const char* wanted = nullptr,
                         QByteArray* value = nullptr, bool* found = nullptr)
{
    for (;;) {
        while (at < page.size() && (isSpace(page[at]) || page[at] == '/'))
            ++at;
        if (at >= page.size())
            return -1;
        if (page[at] == '>')
            return at + 1;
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
        // The first of attributes of the same name counts.
        if (wanted && found && !*found && name == wanted) {
            *value = decodedReferences(text);
            *found = true;
        }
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

// Where the end tag of the text element `name` begins at or after `from` ("</name" followed by a blank,
// '/' or '>', in any case); -1 when it has none.
qsizetype textEnd(const QByteArray& page, qsizetype from, const QByteArray& name)
{
    for (qsizetype at = page.indexOf("</", from); at >= 0; at = page.indexOf("</", at + 2)) {
        const qsizetype after = at + 2 + name.size();
        if (page.mid(at + 2, name.size()).toLower() == name
            && (after >= page.size() || isSpace(page[after]) || page[after] == '/' || page[after] == '>'))
            return at;
    }
    return -1;
}

QByteArray attributeText(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

QByteArray pageOwnBase(const QByteArray& page, bool* found)
{
    bool own = false;
    QByteArray href;
    int templates = 0;   // inside a <template>: its content is no part of the document
    qsizetype at = 0;
    while ((at = page.indexOf('<', at)) >= 0) {
        const char next = byteAt(page, at + 1);
        if (page.mid(at, 4) == "<!--") {
            // A comment; "<!-->" and "<!--->" end at once.
            if (page.mid(at + 4, 1) == ">" || page.mid(at + 4, 2) == "->") {
                at = page.indexOf('>', at + 4) + 1;
                continue;
            }
            const qsizetype end = page.indexOf("-->", at + 4);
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
            const bool endTag = next == '/';
            qsizetype nameEnd = at + (endTag ? 2 : 1);
            while (nameEnd < page.size() && !isSpace(page[nameEnd]) && page[nameEnd] != '/' && page[nameEnd] != '>')
                ++nameEnd;
            const qsizetype nameStart = at + (endTag ? 2 : 1);
            const QByteArray name = page.mid(nameStart, nameEnd - nameStart).toLower();
            const bool base = !endTag && name == "base" && templates == 0;
            bool hasHref = false;
            QByteArray value;
            const qsizetype end = readAttributes(page, nameEnd, base ? "href" : nullptr, &value, &hasHref);
            if (end < 0)
                break;   // an unclosed tag is no element
            at = end;
            if (base && hasHref) {
                own = true;
                href = value;
                break;
            }
            if (name == "template")
                templates = std::max(0, templates + (endTag ? -1 : 1));
            if (!endTag && name == "plaintext")
                break;   // all that follows is text
            if (!endTag && holdsOnlyText(name)) {
                at = textEnd(page, at, name);
                if (at < 0)
                    break;
            }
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
        const QUrl given(QString::fromUtf8(href).trimmed());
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
