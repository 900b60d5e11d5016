#pragma once
// Where an HTML comment ends, as a browser's tokenizer ends it: at its first "-->" or "--!>"; "<!-->"
// and "<!--->" are whole (empty) comments.
#include <QByteArray>

namespace nv {

// The index just after the end of the comment whose "<!--" stands at `at`; -1 when the comment is not
// closed (it runs to the end of the page).
inline qsizetype htmlCommentEnd(const QByteArray& page, qsizetype at)
{
    const qsizetype body = at + 4;
    if (page.mid(body, 1) == ">")
        return body + 1;
    if (page.mid(body, 2) == "->")
        return body + 2;
    for (qsizetype dash = page.indexOf("--", body); dash >= 0; dash = page.indexOf("--", dash + 1)) {
        const QByteArray after = page.mid(dash + 2, 2);
        if (after.startsWith('>'))
            return dash + 3;
        if (after == "!>")
            return dash + 4;
    }
    return -1;
}

} // namespace nv
