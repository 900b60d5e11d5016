/*
 * Rewrites a page's bytes so that QTextBrowser's HTML reader takes some start tags as empty ones.
 * withEmptyTagsForTextBrowser walks from '<' to '<', passing over comments, declarations and
 * processing instructions. It reads each tag's name and finds its closing '>' with tagEnd, which
 * steps over quoted values. For <link>, and for a <head> after the first <head> or <body>, it
 * copies the page up to that '>' and adds " /". After <script>, <style>, <title> or <textarea> it
 * jumps to that element's end tag with endTagAt. PageTextBrowser runs each HTML resource it loads
 * as bytes through this rewrite.
 */
#include "help/TextBrowserPages.h"

#include "help/HtmlComment.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace nv {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The index of the '>' that ends the tag whose attributes begin at `at` (a quoted value may hold '>');
// -1 when the tag is not closed.
qsizetype tagEnd(const QByteArray& page, qsizetype at)
{
    // A quote opens a value only right after '=' (blanks allowed between), so in <a title="x>y">
    // the inner '>' is passed over; an unquoted value is read byte by byte.
    while (at < page.size()) {
        const char c = page[at];
        if (c == '>')
            return at;
        if (c != '=') {
            ++at;
            continue;
        }
        ++at;
        while (at < page.size() && isBlank(page[at]))
            ++at;
        if (at < page.size() && (page[at] == '"' || page[at] == '\'')) {
            const qsizetype close = page.indexOf(page[at], at + 1);
            if (close < 0)
                return -1;
            at = close + 1;
        }
    }
    return -1;
}

// Where "</name" (in any case) next begins at or after `from`; -1 when nowhere.
qsizetype endTagAt(const QByteArray& page, qsizetype from, const QByteArray& name)
{
    // Only the page's bytes are lowered, so name must be given in lower case.
    for (qsizetype at = page.indexOf("</", from); at >= 0; at = page.indexOf("</", at + 2))
        if (page.mid(at + 2, name.size()).toLower() == name)
            return at;
    return -1;
}

} // namespace

QByteArray withEmptyTagsForTextBrowser(const QByteArray& page)
{
    // In UTF-16 each character takes two bytes, so the byte search for '<' below does not read its
    // tags.
    if (page.startsWith("\xFE\xFF") || page.startsWith("\xFF\xFE"))
        return page;
    QByteArray out;
    // How much of page is already in out; still zero after the loop means nothing changed, and
    // page itself is returned.
    qsizetype copied = 0;
    bool headOrBodySeen = false;
    qsizetype at = 0;
    while ((at = page.indexOf('<', at)) >= 0) {
        if (page.mid(at, 4) == "<!--") {
            at = htmlCommentEnd(page, at);
        } else if (page.mid(at, 2) == "<!" || page.mid(at, 2) == "<?") {
            at = page.indexOf('>', at);
        } else if (isLetter(at + 1 < page.size() ? page[at + 1] : '\0')
                   || (page.mid(at, 2) == "</" && isLetter(at + 2 < page.size() ? page[at + 2] : '\0'))) {
            const bool endTag = page[at + 1] == '/';
            const qsizetype nameStart = at + (endTag ? 2 : 1);
            qsizetype nameEnd = nameStart;
            while (nameEnd < page.size() && !isBlank(page[nameEnd]) && page[nameEnd] != '/' && page[nameEnd] != '>')
                ++nameEnd;
            const QByteArray name = page.mid(nameStart, nameEnd - nameStart).toLower();
            const qsizetype end = tagEnd(page, nameEnd);
            // An unclosed tag ends the walk; the rest is copied unchanged after the loop.
            if (end < 0)
                break;
            at = end + 1;
            if (endTag)
                continue;
            // A tag already ending in "/>" is left as it is; "<link rel=x>" becomes "<link rel=x
            // />", since " /" goes just before its '>'.
            const bool empty = page[end - 1] == '/';
            if (!empty && (name == "link" || (name == "head" && headOrBodySeen))) {
                out += page.mid(copied, end - copied);
                out += " /";
                copied = end;
            }
            // Set only after the check above, so the first <head> itself stays open.
            if (name == "head" || name == "body")
                headOrBodySeen = true;
            // The text of these elements is not scanned; with no end tag, endTagAt gives -1, which
            // ends the walk.
            if (name == "script" || name == "style" || name == "title" || name == "textarea")
                at = endTagAt(page, at, name);
        } else {
            // A '<' followed by neither a letter nor '/' and a letter is text, as in "a < b".
            ++at;
            continue;
        }
        if (at < 0)
            break;
    }
    if (copied == 0)
        return page;
    out += page.mid(copied);
    return out;
}

PageTextBrowser::PageTextBrowser(QWidget* parent) : QTextBrowser(parent) {}

QVariant PageTextBrowser::loadResource(int type, const QUrl& name)
{
    QVariant resource = QTextBrowser::loadResource(type, name);
    // Only HTML that arrives as bytes is rewritten; images and other resources pass through
    // unchanged.
    if (type == QTextDocument::HtmlResource && resource.userType() == QMetaType::QByteArray)
        return QVariant(withEmptyTagsForTextBrowser(resource.toByteArray()));
    return resource;
}

} // namespace nv
