#include "run/OutputPaneView.h"

#include <Qsci/qsciscintilla.h>

namespace nv {

namespace {

// An edit of the pane's text before `end` that leaves what follows it as it was: what the highlighter
// had styled after the edit stays styled. (The pane otherwise styles again from the edit on, to the end
// of what it shows: a trim at the start of a full pane cost a pass of the highlighter over all of it.)
class KeepStyled {
public:
    KeepStyled(QsciScintilla* pane, long end)
        : pane_(pane), end_(end)
    {
        styled_ = pane_->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
        length_ = pane_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    }
    ~KeepStyled()
    {
        if (styled_ <= end_)
            return;   // the edit reached into what was not styled yet: nothing to keep
        const long shift = pane_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) - length_;
        pane_->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(styled_ + shift), 0xffL);
    }
    KeepStyled(const KeepStyled&) = delete;
    KeepStyled& operator=(const KeepStyled&) = delete;

private:
    QsciScintilla* pane_;
    long end_, styled_ = 0, length_ = 0;
};

} // namespace

void PaneTailView::clear()
{
    pane_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
}

void PaneTailView::removeLines(int from, int count, int viewLines)
{
    if (count <= 0)
        return;
    long begin, end;
    if (from + count < viewLines) {
        begin = position(from);
        end = position(from + count);
    } else if (from > 0) {
        begin = pane_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, from - 1);
        end = length();
    } else {
        clear();
        return;
    }
    KeepStyled keep(pane_, end);
    pane_->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, begin, end - begin);
}

void PaneTailView::insertFirst(const QString& line, int viewLines)
{
    KeepStyled keep(pane_, 0);
    replaceRange(0, 0, encode(viewLines > 0 ? line + QLatin1Char('\n') : line));
}

void PaneTailView::replaceFirst(const QString& line)
{
    const long end = pane_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0L);
    KeepStyled keep(pane_, end);
    replaceRange(0, end, encode(line));
}

void PaneTailView::append(const QStringList& lines, int viewLines)
{
    QString text = lines.join(QLatin1Char('\n'));
    if (viewLines > 0)
        text.prepend(QLatin1Char('\n'));
    const QByteArray bytes = encode(text);
    pane_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

long PaneTailView::position(int line)
{
    return pane_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
}

void PaneTailView::replaceRange(long begin, long end, const QByteArray& bytes)
{
    pane_->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(begin), end);
    pane_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

long PaneTailView::length()
{
    return pane_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

QByteArray PaneTailView::encode(const QString& text)
{
    return pane_->isUtf8() ? text.toUtf8() : text.toLatin1();
}

} // namespace nv
