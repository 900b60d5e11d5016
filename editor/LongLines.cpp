#include "editor/LongLines.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QObject>

#include <algorithm>
#include <cstring>

namespace nv {

namespace {

using SB = QsciScintillaBase;

// Gives the bytes from..to the unseen style; the highlighter's place stays where it was.
void styleRest(QsciScintilla* pane, long from, long to)
{
    const long styled = pane->SendScintilla(SB::SCI_GETENDSTYLED);
    pane->SendScintilla(SB::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0L);
    pane->SendScintilla(SB::SCI_SETSTYLING, static_cast<unsigned long>(to - from), long(LongLineRestStyle));
    pane->SendScintilla(SB::SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0L);
}

// Scintilla gives a style as a signed byte.
int styleAt(const QsciScintilla* pane, long pos)
{
    return int(pane->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))) & 0xFF;
}

const char* const GuardedProperty = "nvLongLinesGuarded";

// The note under a line whose end is unseen, so that nobody takes the shown part for the whole line.
const char* const CutLineNote = "This line is longer than 16 KB: only its start is shown. All of it is kept, "
                                "found, run and saved.";

void noteCutLine(QsciScintilla* pane, long line, bool cut)
{
    const long noted = pane->SendScintilla(SB::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), static_cast<const char*>(nullptr));
    if (cut == (noted > 0))
        return;
    pane->SendScintilla(SB::SCI_ANNOTATIONSETTEXT, static_cast<unsigned long>(line), cut ? CutLineNote : static_cast<const char*>(nullptr));
    if (cut) {
        pane->SendScintilla(SB::SCI_ANNOTATIONSETSTYLE, static_cast<unsigned long>(line), long(SB::STYLE_DEFAULT));
        pane->SendScintilla(SB::SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(SB::ANNOTATION_BOXED));
    }
}

// Follows one pane: before each paint, the long lines about to be shown get their unseen part (a
// highlighter first styles what it shows, as the paint would have it do).
class LongLineGuard final : public QObject {
public:
    explicit LongLineGuard(QsciScintilla* pane) : QObject(pane), pane_(pane)
    {
        pane->viewport()->installEventFilter(this);
        defineLongLineRestStyle(pane);
        // Inserted text comes in the plain style: where it went into an unseen part, it is marked again.
        connect(pane, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int, int type, const char*, int, int, int, int, int, int, int) {
                    if (type & (SB::SC_MOD_INSERTTEXT | SB::SC_MOD_BEFOREINSERT))
                        inserted_ = true;
                });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            markShownLines();
        return false;
    }

private:
    void markShownLines()
    {
        // Attaching or detaching a highlighter resets every style.
        if (pane_->SendScintilla(SB::SCI_STYLEGETVISIBLE, static_cast<unsigned long>(LongLineRestStyle)))
            defineLongLineRestStyle(pane_);
        const long first = pane_->SendScintilla(SB::SCI_DOCLINEFROMVISIBLE, pane_->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE));
        const long last = pane_->SendScintilla(SB::SCI_DOCLINEFROMVISIBLE,
                                               pane_->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE)
                                                   + pane_->SendScintilla(SB::SCI_LINESONSCREEN) + 1);
        for (long line = first; line <= last; ++line)
            markLine(line);
        inserted_ = false;
    }

    void markLine(long line)
    {
        const long start = pane_->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = pane_->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        if (start < 0)
            return;
        noteCutLine(pane_, line, end - start > LongLineShownBytes);
        if (end - start <= LongLineShownBytes)
            return;
        // The bytes around the bound decide where the shown part ends (a character is never cut).
        const char* head = reinterpret_cast<const char*>(
            pane_->SendScintilla(SB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), long(LongLineShownBytes + 1)));
        if (!head)
            return;
        const long restFrom = start + shownLineBytes(head, int(end - start));
        // Marked before, and nothing typed since that a highlighter does not style again.
        if (!inserted_ && styleAt(pane_, restFrom) == LongLineRestStyle && styleAt(pane_, end - 1) == LongLineRestStyle
            && (!pane_->lexer() || pane_->SendScintilla(SB::SCI_GETENDSTYLED) >= end))
            return;
        if (pane_->lexer()) {
            // The highlighter's styles up to the line's end first (what the paint would have it do),
            // then the unseen part over them.
            // The line end included: a highlighter that stops short of it starts the line again.
            const long next = pane_->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
            const long to = next > end ? next : pane_->SendScintilla(SB::SCI_GETLENGTH);
            const long styled = pane_->SendScintilla(SB::SCI_GETENDSTYLED);
            if (styled < to) {
                const long from = pane_->SendScintilla(
                    SB::SCI_POSITIONFROMLINE, pane_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled)));
                pane_->SendScintilla(SB::SCI_COLOURISE, static_cast<unsigned long>(from), long(to));
            }
        }
        styleRest(pane_, restFrom, end);
    }

    QsciScintilla* pane_;
    bool inserted_ = false;
};

} // namespace

void defineLongLineRestStyle(QsciScintilla* pane)
{
    if (!pane)
        return;
    pane->SendScintilla(SB::SCI_STYLESETVISIBLE, static_cast<unsigned long>(LongLineRestStyle), 0L);
}

int shownLineBytes(const char* text, int length)
{
    if (length <= LongLineShownBytes)
        return length;
    int cut = LongLineShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

void guardLongLines(QsciScintilla* pane)
{
    if (!pane || pane->property(GuardedProperty).toBool())
        return;
    pane->setProperty(GuardedProperty, true);
    new LongLineGuard(pane);
}

void markLongLines(QsciScintilla* pane)
{
    const long length = pane ? pane->SendScintilla(SB::SCI_GETLENGTH) : 0;
    if (length <= LongLineShownBytes)
        return;
    // The whole text at once (after a load the document's gap is at its end already: nothing moves).
    const char* text = reinterpret_cast<const char*>(pane->SendScintilla(SB::SCI_GETCHARACTERPOINTER));
    if (!text)
        return;
    long start = 0;
    while (start < length) {
        const void* nl = std::memchr(text + start, '\n', size_t(length - start));
        long end = nl ? long(static_cast<const char*>(nl) - text) : length;
        const long next = end + 1;
        if (end > start && text[end - 1] == '\r')
            --end;
        if (end - start > LongLineShownBytes) {
            styleRest(pane, start + shownLineBytes(text + start, int(end - start)), end);
            noteCutLine(pane, pane->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)), true);
        }
        start = next;
    }
}

} // namespace nv
