/*
 * Turns a script's Content-type header line into a charset label, and writes that label into the
 * page as a leading <meta charset>. charsetOfContentType picks out the charset parameter and keeps
 * it only if isLabel accepts it. withDeclaredCharset checks the same rule, leaves pages that begin
 * with a byte order mark alone, and puts the meta at declarationPoint, past blanks, comments, the
 * doctype and processing instructions. For x-user-defined the bytes are first rewritten as UTF-8,
 * and the meta also carries FormCharsetAttribute.
 */
#include "help/PageCharset.h"

#include "help/HtmlComment.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace nv {

namespace {

// Accepts 1 to 40 characters of letters, digits and - _ . : +; anything else, such as a space, a
// quote or '<', is refused, so a label can go into the quoted meta attribute as it stands.
bool isLabel(const QByteArray& value)
{
    if (value.isEmpty() || value.size() > 40)
        return false;
    for (char c : value)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
              || c == '.' || c == ':' || c == '+'))
            return false;
    return true;
}

// Only the page's bytes are lowered, so prefix must be given in lower case.
bool startsWithNoCase(const QByteArray& bytes, qsizetype at, const char* prefix)
{
    const QByteArray p(prefix);
    return bytes.mid(at, p.size()).toLower() == p;
}

} // namespace

QByteArray charsetOfContentType(QStringView headerLine)
{
    const qsizetype colon = headerLine.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    const QList<QStringView> parts = headerLine.mid(colon + 1).split(QLatin1Char(';'));
    // Starts at 1 because parts[0] is the media type; "Content-type: text/html; charset=\"UTF-8\""
    // gives " text/html" and " charset=\"UTF-8\"", hence the label UTF-8.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView part = parts[i].trimmed();
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0 || part.left(eq).trimmed().compare(QLatin1String("charset"), Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2).trimmed();
        const QByteArray label = value.toLatin1();
        // The first charset parameter decides: if it is no label, the result is "" and later
        // parameters are not tried.
        return isLabel(label) ? label : QByteArray();
    }
    return {};
}

qsizetype declarationPoint(const QByteArray& page, qsizetype from)
{
    qsizetype at = from;
    for (;;) {
        while (at < page.size() && (page[at] == ' ' || page[at] == '\t' || page[at] == '\r' || page[at] == '\n' || page[at] == '\f'))
            ++at;
        qsizetype end = -1;
        if (page.mid(at, 4) == "<!--")
            end = htmlCommentEnd(page, at);
        else if (startsWithNoCase(page, at, "<!doctype") || page.mid(at, 2) == "<?")
            end = page.indexOf('>', at) >= 0 ? page.indexOf('>', at) + 1 : -1;
        // Stops at the first thing that is neither blank nor one of these, or at one whose end is
        // not found.
        if (end < 0)
            return at;
        at = end;
    }
}

QByteArray withDeclaredCharset(const QByteArray& page, const QByteArray& charset)
{
    // A UTF-8 or UTF-16 byte order mark fixes the decoding ahead of any declaration, so such a
    // page is returned unchanged.
    if (!isLabel(charset) || page.startsWith("\xEF\xBB\xBF") || page.startsWith("\xFE\xFF") || page.startsWith("\xFF\xFE"))
        return page;
    if (charset.trimmed().toLower() == "x-user-defined") {
        // Decoded as the header decodes it (a byte from 0x80 up is U+F700 plus the byte), in UTF-8.
        QByteArray decoded;
        decoded.reserve(page.size() + page.size() / 4);
        for (const char c : page) {
            const uchar b = uchar(c);
            if (b < 0x80) {
                decoded += c;
            } else {
                // Every code falls in U+F780..U+F7FF and so takes three UTF-8 bytes; byte 0x80
                // gives U+F780, written EF 9E 80.
                const char32_t code = 0xF700 + b;
                decoded += char(0xE0 | (code >> 12));
                decoded += char(0x80 | ((code >> 6) & 0x3F));
                decoded += char(0x80 | (code & 0x3F));
            }
        }
        // Bytes below 0x80 are copied unchanged, so blanks, comments and the doctype sit in the
        // decoded text as in the page.
        const qsizetype at = declarationPoint(decoded);
        return decoded.left(at) + "<meta charset=\"utf-8\" " + FormCharsetAttribute + "=\"x-user-defined\">"
               + decoded.mid(at);
    }
    const qsizetype at = declarationPoint(page);
    return page.left(at) + "<meta charset=\"" + charset + "\">" + page.mid(at);
}

} // namespace nv
