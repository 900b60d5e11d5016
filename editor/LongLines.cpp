#include "editor/LongLines.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>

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

// The unseen part of a line: from..to, empty for a line shown whole.
struct Rest {
    long from = 0;
    long to = 0;
};
Rest restOfLine(QsciScintilla* pane, long line)
{
    const long start = pane->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = pane->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (start < 0 || end - start <= LongLineShownBytes)
        return {};
    // The bytes around the bound decide where the shown part ends (a character is never cut).
    const char* head = reinterpret_cast<const char*>(
        pane->SendScintilla(SB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), long(LongLineShownBytes + 1)));
    if (!head)
        return {};
    return {start + shownLineBytes(head, int(end - start)), end};
}

// Whether a line may be long (its length with its line end: no measuring of characters).
bool mayBeLong(QsciScintilla* pane, long line)
{
    return pane->SendScintilla(SB::SCI_LINELENGTH, static_cast<unsigned long>(line)) > LongLineShownBytes;
}

// Gives the unseen bytes within from..to a shown style (what an edit then deletes is no longer taken
// for protected); adds the lines they are on to first..last. The highlighter's place stays.
void openUnseen(QsciScintilla* pane, long from, long to, long& first, long& last)
{
    const long length = pane->SendScintilla(SB::SCI_GETLENGTH);
    from = std::max(0L, from);
    to = std::min(length, to);
    if (to <= from)
        return;
    const long fromLine = pane->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    const long toLine = pane->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(to));
    for (long line = fromLine; line <= toLine; ++line) {
        if (!mayBeLong(pane, line))
            continue;
        const Rest rest = restOfLine(pane, line);
        const long a = std::max(from, rest.from);
        const long b = std::min(to, rest.to);
        if (a >= b)
            continue;
        const long styled = pane->SendScintilla(SB::SCI_GETENDSTYLED);
        pane->SendScintilla(SB::SCI_STARTSTYLING, static_cast<unsigned long>(a), 0L);
        pane->SendScintilla(SB::SCI_SETSTYLING, static_cast<unsigned long>(b - a), long(SB::STYLE_DEFAULT));
        pane->SendScintilla(SB::SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0L);
        first = first < 0 ? line : std::min(first, line);
        last = std::max(last, line);
    }
}

// The unseen bytes of every range of the selection.
void openSelection(QsciScintilla* pane, long& first, long& last)
{
    if (pane->SendScintilla(SB::SCI_GETSELECTIONEMPTY))
        return;
    const long count = pane->SendScintilla(SB::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i)
        openUnseen(pane, pane->SendScintilla(SB::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i)),
                   pane->SendScintilla(SB::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i)), first, last);
}

// Marks the unseen part of the long lines first..last (as they are numbered now) again.
void markLinesAgain(QsciScintilla* pane, long first, long last)
{
    if (first < 0)
        return;
    last = std::min(last, pane->SendScintilla(SB::SCI_GETLINECOUNT) - 1);
    for (long line = first; line <= last; ++line) {
        if (!mayBeLong(pane, line))
            continue;
        const Rest rest = restOfLine(pane, line);
        if (rest.to > rest.from)
            styleRest(pane, rest.from, rest.to);
    }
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

// Gives a line's note exactly this text (none for "").
void setNote(QsciScintilla* pane, long line, const QByteArray& text)
{
    const long length = pane->SendScintilla(SB::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), static_cast<const char*>(nullptr));
    if (length == text.size()) {
        QByteArray noted(length + 1, '\0');
        pane->SendScintilla(SB::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), noted.data());
        if (noted.left(length) == text)
            return;
    }
    noteCutLine(pane, line, false);
    if (text.isEmpty())
        return;
    pane->SendScintilla(SB::SCI_ANNOTATIONSETTEXT, static_cast<unsigned long>(line), text.constData());
    pane->SendScintilla(SB::SCI_ANNOTATIONSETSTYLE, static_cast<unsigned long>(line), long(SB::STYLE_DEFAULT));
    pane->SendScintilla(SB::SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(SB::ANNOTATION_BOXED));
}

// The text of from..to as a note shows it: on one line, a control character as a middle dot, never a
// character cut at either end.
QString noteExcerpt(QsciScintilla* pane, long from, long to, long lineStart, long lineEnd)
{
    const auto inside = [pane](long at) { return (pane->SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(at)) & 0xC0) == 0x80; };
    while (from > lineStart && inside(from))
        --from;
    while (to < lineEnd && inside(to))
        ++to;
    if (to <= from)
        return {};
    QByteArray bytes(int(to - from) + 1, '\0');
    pane->SendScintilla(SB::SCI_GETTEXTRANGE, static_cast<unsigned long>(from), static_cast<long>(to), bytes.data());
    bytes.chop(1);
    QString text = QString::fromUtf8(bytes);
    for (QChar& ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = QChar(0xb7);
    return text;
}

// The second line of a cut line's note while the caret stands in its unseen part: the text around the
// caret, the caret as "|", a selection in brackets (a long one shortened in its middle).
QByteArray caretNote(QsciScintilla* pane, long lineStart, long lineEnd, long selFrom, long selTo)
{
    constexpr long Around = 40;
    const QString ellipsis(QChar(0x2026));
    const QString before = noteExcerpt(pane, std::max(lineStart, selFrom - Around), selFrom, lineStart, lineEnd);
    const QString after = noteExcerpt(pane, selTo, std::min(lineEnd, selTo + Around), lineStart, lineEnd);
    QString here;
    if (selTo > selFrom) {
        QString selected = selTo - selFrom <= 2 * Around
            ? noteExcerpt(pane, selFrom, selTo, lineStart, lineEnd)
            : noteExcerpt(pane, selFrom, selFrom + Around, lineStart, lineEnd) + ellipsis
                + noteExcerpt(pane, selTo - Around, selTo, lineStart, lineEnd);
        here = QStringLiteral("The selection ends in the part not shown: ") + ellipsis + before + QLatin1Char('[')
            + selected + QLatin1Char(']') + after + ellipsis;
    } else {
        here = QStringLiteral("The caret is in the part not shown, at the \"|\": ") + ellipsis + before
            + QLatin1Char('|') + after + ellipsis;
    }
    return here.toUtf8();
}

// Follows one pane: before each paint, the long lines about to be shown get their unseen part (a
// highlighter first styles what it shows, as the paint would have it do).
class LongLineGuard final : public QObject {
public:
    explicit LongLineGuard(QsciScintilla* pane) : QObject(pane), pane_(pane)
    {
        pane->viewport()->installEventFilter(this);
        pane->installEventFilter(this);
        defineLongLineRestStyle(pane);
        // Inserted text comes in the plain style: where it went into an unseen part, it is marked again.
        connect(pane, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int, int type, const char*, int, int, int, int, int, int, int) {
                    if (type & (SB::SC_MOD_INSERTTEXT | SB::SC_MOD_BEFOREINSERT))
                        inserted_ = true;
                });
        connect(pane, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { noteCaret(); });
    }
    ~LongLineGuard() override
    {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A pane being destroyed is a plain widget by now (it still loses the focus then).
        if (!qobject_cast<QsciScintillaBase*>(static_cast<QObject*>(pane_)))
            return false;
        if (watched == watchedWindow_) {
            // The pane's window was minimised, hidden or left: the tip, a window of its own over all
            // others, goes with it; when the window moved, it follows.
            const QEvent::Type t = event->type();
            if (t == QEvent::Hide || t == QEvent::WindowDeactivate
                || (t == QEvent::WindowStateChange && (watchedWindow_->windowState() & Qt::WindowMinimized)))
                hideTip();
            else if (t == QEvent::Move && pane_->SendScintilla(SB::SCI_CALLTIPACTIVE))
                showTip(tip_, true);
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            if (watched == pane_)
                hideTip();
            break;
        case QEvent::ChildPolished:   // (before it is shown)
            if (watched == pane_)
                letClicksThrough(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::FocusIn:   // back with the caret where it was
            if (watched == pane_)
                showTip(tip_, true);
            break;
        case QEvent::Paint:   // (a move of the caret alone need not report itself before)
            markOpenedAgain();
            markShownLines();
            noteCaret();
            break;
        case QEvent::KeyPress:
            if (watched == pane_ && stepInUnseen(static_cast<QKeyEvent*>(event)))
                return true;
            if (watched == pane_)
                openForKey(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::InputMethod: {
            const auto* input = static_cast<QInputMethodEvent*>(event);
            if (watched == pane_ && (!input->commitString().isEmpty() || !input->preeditString().isEmpty()))
                openForEdit([this] { openSelection(pane_, openedFirst_, openedLast_); });
            break;
        }
        case QEvent::Drop:   // a move deletes the selection it drags
            openForEdit([this] { openSelection(pane_, openedFirst_, openedLast_); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Opens what the key may delete (see the header); the lines are marked again right after the
    // key, at the latest before the next paint.
    void openForKey(const QKeyEvent* key)
    {
        if (pane_->isReadOnly() || key->matches(QKeySequence::Copy))
            return;
        const int code = key->key();
        const bool control = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const bool deleting = code == Qt::Key_Backspace || code == Qt::Key_Delete;
        const bool typing = !key->text().isEmpty() && key->text().at(0) != QChar(0x1b)
            && (!control || (key->modifiers() & Qt::AltModifier));   // AltGr comes as Control+Alt
        if (!deleting && !typing && !key->matches(QKeySequence::Cut) && !key->matches(QKeySequence::Paste))
            return;
        openForEdit([&] {
            if (!pane_->SendScintilla(SB::SCI_GETSELECTIONEMPTY)) {
                openSelection(pane_, openedFirst_, openedLast_);
                return;
            }
            const long caret = pane_->SendScintilla(SB::SCI_GETCURRENTPOS);
            const long line = pane_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            // A character (Backspace) or the one the caret stands on (Delete, typing over it), within
            // the caret's line: at a line's edge these keys take the line end, never the unseen end of
            // the line before (opening it, and marking it again, would cost that whole line at every key).
            const long lineStart = pane_->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            const long lineEnd = pane_->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
            long from = code == Qt::Key_Backspace ? std::max(lineStart, caret - 4) : caret;
            long to = std::min(lineEnd, caret + 4);
            if (code == Qt::Key_Backspace && control)
                from = shift ? lineStart : wordStartBefore(caret) - 4;
            if (code == Qt::Key_Delete && control)
                to = shift ? lineEnd : wordEndAfter(caret) + 4;
            openUnseen(pane_, from, to, openedFirst_, openedLast_);
        });
    }

    // Left and Right (with Shift too) step by one character into, inside and out of the unseen part of
    // a line, as in a line shown whole; Scintilla's own caret keys would jump over all of it.
    bool stepInUnseen(const QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool left = key->key() == Qt::Key_Left;
        if ((!left && key->key() != Qt::Key_Right) || (mods & ~Qt::ShiftModifier))
            return false;
        if (pane_->SendScintilla(SB::SCI_SELECTIONISRECTANGLE) || pane_->SendScintilla(SB::SCI_GETSELECTIONS) > 1)
            return false;
        const long caret = pane_->SendScintilla(SB::SCI_GETCURRENTPOS);
        const long line = pane_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
        if (!mayBeLong(pane_, line))
            return false;
        const Rest rest = restOfLine(pane_, line);
        // A caret beyond the line's end (virtual space) comes back as Scintilla moves it.
        if (rest.to <= rest.from || caret < rest.from || caret > rest.to
            || pane_->SendScintilla(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL) > 0)
            return false;
        const bool shift = mods & Qt::ShiftModifier;
        if (!shift && !pane_->SendScintilla(SB::SCI_GETSELECTIONEMPTY))
            return false;   // the selection collapses to its side, as Scintilla does it
        const long to = left ? pane_->SendScintilla(SB::SCI_POSITIONBEFORE, static_cast<unsigned long>(caret))
                             : pane_->SendScintilla(SB::SCI_POSITIONAFTER, static_cast<unsigned long>(caret));
        // Only steps that end inside the unseen part or leave it from inside; the rest is Scintilla's.
        if (!(to > rest.from && to < rest.to) && !(caret > rest.from && caret < rest.to))
            return false;
        const long anchor = shift ? pane_->SendScintilla(SB::SCI_GETANCHOR) : to;
        pane_->SendScintilla(SB::SCI_SETSELECTION, static_cast<unsigned long>(to), anchor);
        pane_->SendScintilla(SB::SCI_CHOOSECARETX);
        pane_->SendScintilla(SB::SCI_SCROLLCARET);
        return true;
    }

    // Where Ctrl+Backspace deletes back to: over blanks, then over characters of one kind.
    long wordStartBefore(long pos) const
    {
        while (pos > 0) {
            const char ch = char(pane_->SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(pos - 1)));
            if (ch != ' ' && ch != '\t')
                break;
            --pos;
        }
        return pane_->SendScintilla(SB::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 0L);
    }
    // Where Ctrl+Delete deletes up to: over characters of one kind, then over blanks.
    long wordEndAfter(long pos) const
    {
        pos = pane_->SendScintilla(SB::SCI_WORDENDPOSITION, static_cast<unsigned long>(pos), 0L);
        const long length = pane_->SendScintilla(SB::SCI_GETLENGTH);
        while (pos < length) {
            const char ch = char(pane_->SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
            if (ch != ' ' && ch != '\t')
                break;
            ++pos;
        }
        return pos;
    }

    template <typename Open>
    void openForEdit(Open open)
    {
        const bool pending = openedFirst_ >= 0;
        open();
        if (!pending && openedFirst_ >= 0)
            QMetaObject::invokeMethod(this, [this] { markOpenedAgain(); }, Qt::QueuedConnection);
    }

    void markOpenedAgain()
    {
        markLinesAgain(pane_, openedFirst_, openedLast_);
        openedFirst_ = openedLast_ = -1;
    }

    // The note of a cut line tells where in its unseen part the caret stands, with the text around it.
    void noteCaret()
    {
        const long caret = pane_->SendScintilla(SB::SCI_GETCURRENTPOS);
        const long anchor = pane_->SendScintilla(SB::SCI_GETANCHOR);
        const long line = pane_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
        const Rest rest = mayBeLong(pane_, line) ? restOfLine(pane_, line) : Rest{};
        const bool inside = rest.to > rest.from && caret > rest.from;
        if (notedLine_ >= 0 && (notedLine_ != line || !inside)) {
            if (notedLine_ < pane_->SendScintilla(SB::SCI_GETLINECOUNT) && mayBeLong(pane_, notedLine_)
                && restOfLine(pane_, notedLine_).to > 0)
                setNote(pane_, notedLine_, CutLineNote);
            notedLine_ = -1;
        }
        if (!inside) {
            showTip({});
            return;
        }
        const long lineStart = pane_->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long selFrom = std::max(lineStart, std::min(caret, anchor));
        const long selTo = std::min(rest.to, std::max(caret, anchor));
        const QByteArray here = caretNote(pane_, lineStart, rest.to, selFrom, selTo);
        setNote(pane_, line, QByteArray(CutLineNote) + '\n' + here);
        notedLine_ = line;
        showTip(here);
    }

    // The same text beside the caret (the note under the line is out of sight while the view is
    // scrolled to the end of the shown part, where the caret of the unseen part stands); "" hides it.
    // Shown from the event loop: this runs inside a paint too. Only while the pane has the keyboard
    // focus in its active, shown window: the tip is a window of its own, over every other.
    void showTip(const QByteArray& text, bool again = false)
    {
        if (!again && text == tip_ && (text.isEmpty() || pane_->SendScintilla(SB::SCI_CALLTIPACTIVE) || !tipAllowed()))
            return;
        const bool queued = tipPending_;
        tip_ = text;
        tipPending_ = true;
        if (queued)
            return;
        QMetaObject::invokeMethod(this, [this] {
            tipPending_ = false;
            if (tip_.isEmpty() || !tipAllowed()) {
                pane_->SendScintilla(SB::SCI_CALLTIPCANCEL);
                return;
            }
            // Under the caret's line near the left of the view: the caret itself stands at the view's
            // right edge, where a tip would be cut off.
            const long caret = pane_->SendScintilla(SB::SCI_GETCURRENTPOS);
            const long y = pane_->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, caret);
            long at = pane_->SendScintilla(SB::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(pane_->viewport()->width() / 8), y);
            if (at < 0 || pane_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at))
                              != pane_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)))
                at = caret;
            // Shown anew: a tip of the same size shown over itself would keep its old picture.
            pane_->SendScintilla(SB::SCI_CALLTIPCANCEL);
            pane_->SendScintilla(SB::SCI_CALLTIPSHOW, static_cast<unsigned long>(at), tip_.constData());
            passClicksOn();
            watchWindow();
        }, Qt::QueuedConnection);
    }

    // Takes the tip off the screen; it comes back when the pane has the focus again.
    void hideTip()
    {
        if (pane_->SendScintilla(SB::SCI_CALLTIPACTIVE))
            pane_->SendScintilla(SB::SCI_CALLTIPCANCEL);
    }

    bool tipAllowed() const
    {
        const QWidget* window = pane_->window();
        return pane_->isVisible() && pane_->hasFocus() && window->isActiveWindow()
            && !(window->windowState() & Qt::WindowMinimized);
    }

    // The tip only tells: a click on it goes to what is under it (the pane), never to the tip, and it
    // never takes the focus. Given to the tip's window before it is shown: Scintilla makes one for each
    // tip it shows.
    static void letClicksThrough(QObject* child)
    {
        auto* tip = qobject_cast<QWidget*>(child);
        if (!tip || !tip->isWindow() || !tip->inherits("QsciSciCallTip"))
            return;
        tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        tip->setAttribute(Qt::WA_ShowWithoutActivating);
        // (Made already, not yet shown: the window system is told directly, as making it anew would
        // hide it.)
        const Qt::WindowFlags flags = tip->windowFlags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
        tip->overrideWindowFlags(flags);
        if (QWindow* window = tip->windowHandle())
            window->setFlags(flags);
    }

    // The X window of a tip shown: the window system takes clicks through it only once told so after
    // the window is made (the flag it was made with is not passed on).
    void passClicksOn()
    {
        for (QWidget* child : pane_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QWindow* window = child->isWindow() && child->inherits("QsciSciCallTip") ? child->windowHandle() : nullptr;
            if (!window || !(window->flags() & Qt::WindowTransparentForInput))
                continue;
            window->setFlags(window->flags() & ~Qt::WindowTransparentForInput);
            window->setFlags(window->flags() | Qt::WindowTransparentForInput);
        }
    }

    // Follows the window the pane is in (it may be put into another one).
    void watchWindow()
    {
        QWidget* window = pane_->window();
        if (window == watchedWindow_)
            return;
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window;
        if (window != pane_)
            window->installEventFilter(this);
        else
            watchedWindow_ = nullptr;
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
    long openedFirst_ = -1;   // the lines whose unseen bytes an edit opened, until marked again
    long openedLast_ = -1;
    long notedLine_ = -1;     // the line whose note tells where the caret is
    QByteArray tip_;          // the text beside the caret, "" for none
    bool tipPending_ = false;
    QPointer<QWidget> watchedWindow_;   // the pane's window, while a tip was shown in it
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

OpenedUnseen::OpenedUnseen(QsciScintilla* pane) : pane_(pane)
{
    if (pane_)
        openSelection(pane_, firstLine_, lastLine_);
}

OpenedUnseen::OpenedUnseen(QsciScintilla* pane, long from, long to) : pane_(pane)
{
    if (pane_)
        openUnseen(pane_, from, to, firstLine_, lastLine_);
}

OpenedUnseen::~OpenedUnseen()
{
    if (pane_)
        markLinesAgain(pane_, firstLine_, lastLine_);
}

} // namespace nv
