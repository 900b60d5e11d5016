#include "help/PageBase.h"

#include "help/PageCharset.h"

#include <QString>

namespace nv {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool startsWithNoCase(const QByteArray& bytes, qsizetype at, const char* prefix)
{
    const QByteArray p(prefix);
    return bytes.mid(at, p.size()).toLower() == p;
}

// Whether the tag `name` starts at `at` (just after its '<'): the name followed by a blank, '/' or '>'.
bool tagAt(const QByteArray& page, qsizetype at, const char* name)
{
    const qsizetype n = qsizetype(qstrlen(name));
    if (!startsWithNoCase(page, at, name))
        return false;
    return at + n >= page.size() || isSpace(page[at + n]) || page[at + n] == '/' || page[at + n] == '>';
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

// Reads the attributes of the tag whose name ends before `at`; the value of `wanted` when it has one.
bool attributeOf(const QByteArray& page, qsizetype at, const char* wanted, QByteArray* value)
{
    for (;;) {
        while (at < page.size() && (isSpace(page[at]) || page[at] == '/'))
            ++at;
        if (at >= page.size() || page[at] == '>')
            return false;
        const qsizetype nameStart = at;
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
                const qsizetype end = close < 0 ? page.size() : close;
                text = page.mid(at + 1, end - at - 1);
                at = end + 1;
            } else {
                const qsizetype start = at;
                while (at < page.size() && !isSpace(page[at]) && page[at] != '>')
                    ++at;
                text = page.mid(start, at - start);
            }
        }
        if (name == wanted) {
            *value = decodedReferences(text);
            return true;
        }
    }
}

QByteArray attributeText(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

QByteArray pageOwnBase(const QByteArray& page, bool* found)
{
    if (found)
        *found = false;
    for (qsizetype at = page.indexOf('<'); at >= 0 && at < page.size(); at = page.indexOf('<', at + 1)) {
        if (page.mid(at, 4) == "<!--") {
            const qsizetype end = page.indexOf("-->", at + 4);
            if (end < 0)
                return {};
            at = end + 2;
            continue;
        }
        // The text of a script or a style is no markup.
        bool skipped = false;
        for (const char* raw : {"script", "style"}) {
            if (tagAt(page, at + 1, raw)) {
                qsizetype end = page.indexOf("</", at + 1);
                while (end >= 0 && !startsWithNoCase(page, end + 2, raw))
                    end = page.indexOf("</", end + 2);
                if (end < 0)
                    return {};
                at = end;
                skipped = true;
                break;
            }
        }
        if (skipped || !tagAt(page, at + 1, "base"))
            continue;
        QByteArray href;
        if (attributeOf(page, at + 5, "href", &href)) {
            if (found)
                *found = true;
            return href;
        }
    }
    return {};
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
