#pragma once
// The base of a page made from a script's output. A browser that asks a server for a script resolves
// the relative names of the page it gets (stylesheets, images, scripts, links, form actions) against the
// script's URL; the page is shown here from a file elsewhere (the private run folder), so the script's
// own location travels with the page as a <base href> put before the page's content. The page's own
// <base href> keeps its meaning: it is resolved against the script's location, as a server's client
// resolves it against the script's URL, and that is the base given.
#include <QByteArray>
#include <QUrl>

namespace nv {

// The page with the document base `scriptUrl` (a file: URL of the script itself, so that "?a=1" and
// "#part" resolve as they would against the script's URL) declared ahead of its content. Unchanged when
// `scriptUrl` is empty or not valid.
QByteArray withDocumentBase(const QByteArray& page, const QUrl& scriptUrl);

// The href of the page's own first <base> element that has one (its character references decoded),
// found as a browser's tokenizer finds elements: not in comments, not in the text of elements that hold
// only text (<script>, <style>, <textarea>, <title> and the like), not in attribute values, not in a
// <template>'s content, not after <plaintext>. "" when there is none; `found` tells whether there is one
// (an empty href counts).
QByteArray pageOwnBase(const QByteArray& page, bool* found = nullptr);

} // namespace nv
