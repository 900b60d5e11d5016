#pragma once
// The charset of a page made from a script's output. A browser decodes a response, and encodes the forms
// it holds, in the charset that the response's Content-Type header names; a page loaded from a local file
// has no header, so the charset the script declared travels with the page as a <meta charset> put
// before the page's own content, which the engine takes as it would the header.
#include <QByteArray>
#include <QStringView>

namespace nv {

// The charset a "Content-type:" header line names (its "charset" parameter, quotes removed); "" when
// it names none or the value is no charset label.
QByteArray charsetOfContentType(QStringView headerLine);

// The page with `charset` declared ahead of its content: `<meta charset="...">` after what may come
// before a document's first element without changing how it is read (blank text, comments, the
// doctype), so the page keeps its mode. Unchanged when `charset` is empty, or when the page begins with
// a byte order mark, which a browser follows before the header.
// x-user-defined, which a declaration in the page cannot name (it is read as windows-1252 there, while a
// header keeps it), is carried as the page decoded as the header decodes it, in UTF-8, declared with
// the charset its forms are sent in named in FormCharsetAttribute; the form watcher of the browser
// module sends them so.
QByteArray withDeclaredCharset(const QByteArray& page, const QByteArray& charset);
// The attribute of the declaration that names the charset a page's forms are sent in.
inline constexpr char FormCharsetAttribute[] = "data-nv-form-charset";

// Where a declaration put ahead of a page's content goes: after what may come before a document's first
// element without changing how it is read (blank text, comments, the doctype, processing instructions).
qsizetype declarationPoint(const QByteArray& page, qsizetype from = 0);

} // namespace nv
