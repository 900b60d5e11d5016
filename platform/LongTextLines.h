#pragma once
// Long lines in the program's Qt text views. A text box or a page lays out a whole line (a paragraph of
// its document) at every change and every redraw of it: a line of a few hundred kilobytes costs seconds
// per key, one of megabytes minutes. No view lays out a line longer than BoxLineBound characters: the
// plain text boxes refuse or hold such a line (platform/PlainTextBox.h), a page shows it cut.
#include <QString>

class QLineEdit;
class QTextBrowser;
class QTextDocument;

namespace nv {

// The longest line a view lays out: what the script editor shows of a line, in characters.
inline constexpr qsizetype BoxLineBound = 16 * 1024;

// Whether the character ends a line of a view's document ("\n", "\r", the paragraph separator; a line
// separator, U+2028, does not).
bool endsTextLine(QChar c);

// The lengths of the first and the last line of a text and of the longest line between them.
struct LineSpan {
    qsizetype first = 0;
    qsizetype last = 0;
    qsizetype inner = 0;
    bool several = false;   // more than one line
};
LineSpan lineSpan(const QString& text);

// The length of the longest line of `text`, as a view divides it ("\r\n" ends one line).
qsizetype longestLine(const QString& text);
// Whether `text` has a line longer than `bound` (stops at the first).
bool hasLineLongerThan(const QString& text, qsizetype bound = BoxLineBound);

// Gives a one-line box a stored value whole. A one-line box cuts what is longer than its most (Qt's own
// bound is 32,767 characters, a dialog may set less), and a value cut so would be stored back cut: the
// box takes as much as the value holds.
void setWholeText(QLineEdit* box, const QString& text);

// For a read-only view (a page): cuts every line of the document longer than `bound` to its start, ended
// by "\u2026 [N characters not shown]" and no longer than `bound` then. Returns how many lines were cut.
int shortenLongLines(QTextDocument& document, qsizetype bound = BoxLineBound);
// The page view cuts its long lines so at every page it loads (setSource, a link, the history keys);
// a page given with setHtml() is cut by its giver (shortenLongLines).
void cutLongLinesOfPages(QTextBrowser& view);

} // namespace nv
