/*
 * Measures and cuts lines as a Qt text document divides text into blocks. lineSpan and
 * hasLineLongerThan scan a string for line ends, and shortenLongLines rewrites over-long blocks of
 * a document in place. cutLongLinesOfPages runs that again after each page a browser loads, and
 * setWholeText widens a one-line box's limit before filling it.
 */
#include "platform/LongTextLines.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace nv {

bool endsTextLine(QChar c)
{
    // What starts a new block when a text box is given text (QTextCursor::insertText).
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
        || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

LineSpan lineSpan(const QString& text)
{
    LineSpan span;
    qsizetype start = 0;
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (!endsTextLine(data[i]))
            continue;
        const qsizetype length = i - start;
        // The first line end sets first and each later one updates inner; the last line is only
        // known after the loop. e.g. "ab\ncde\nf" gives first 2, inner 3, last 1.
        if (!span.several)
            span.first = length;
        else
            span.inner = std::max(span.inner, length);
        span.several = true;
        if (data[i] == QLatin1Char('\r') && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
            ++i;   // CR LF ends one line
        start = i + 1;
    }
    span.last = span.several ? size - start : size;
    if (!span.several)
        span.first = size;
    return span;
}

qsizetype longestLine(const QString& text)
{
    const LineSpan span = lineSpan(text);
    return std::max({span.first, span.last, span.inner});
}

bool hasLineLongerThan(const QString& text, qsizetype bound)
{
    // A text no longer than the bound holds no longer line. Here CR LF is not joined, but the
    // empty line between them never exceeds the bound.
    if (text.size() <= bound)
        return false;
    qsizetype start = 0;
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!endsTextLine(data[i]))
            continue;
        if (i - start > bound)
            return true;
        start = i + 1;
    }
    return text.size() - start > bound;
}

int shortenLongLines(QTextDocument& document, qsizetype bound)
{
    // Without undo steps: the cut text is not kept a second time.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    int cut = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // block.length() counts the block's closing separator.
        const qsizetype length = block.length() - 1;
        if (length <= bound)
            continue;
        // Room for the note within the bound: a line cut once is not cut again.
        constexpr qsizetype NoteRoom = 64;
        // e.g. bound 16384 keeps 16320 characters; a bound of 128 or less keeps half of it.
        qsizetype keep = bound > 2 * NoteRoom ? bound - NoteRoom : bound / 2;
        // A cut between a surrogate pair would leave half a character, so the cut moves back one.
        if (document.characterAt(int(block.position() + keep - 1)).isHighSurrogate())
            --keep;
        QTextCursor cursor(&document);
        cursor.setPosition(int(block.position() + keep));
        cursor.setPosition(int(block.position() + length), QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("\u2026 [%L1 characters not shown]").arg(length - keep));
        ++cut;
    }
    document.setUndoRedoEnabled(undo);
    return cut;
}

void cutLongLinesOfPages(QTextBrowser& view)
{
    QObject::connect(&view, &QTextBrowser::sourceChanged, &view, [&view] { shortenLongLines(*view.document()); });
}

void setWholeText(QLineEdit* box, const QString& text)
{
    if (text.size() > box->maxLength())
        box->setMaxLength(int(std::min<qsizetype>(text.size(), std::numeric_limits<int>::max())));
    box->setText(text);
}

} // namespace nv
