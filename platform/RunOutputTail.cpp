/*
 * Keeps the last part of a run's output within a line count and a byte count, and feeds a TailView
 * only the changes: lines removed from the top, lines appended at the bottom, and a first line
 * noting how many bytes were left out. add takes raw bytes as they arrive and splits them at '\n'.
 * It keeps an unfinished last line in partial_ and shows it as the last view line until the line
 * is completed, then drops the oldest lines until the bounds hold. Lines that are neither ASCII
 * nor valid UTF-8 are shown as Windows-1252 with their bytes kept, so rawLines can map a shown
 * text back to its bytes. viewLines_ counts the view's lines, note included, and is passed to each
 * view call.
 */
#include "platform/RunOutputTail.h"

#include "platform/TextCodec.h"

#include <QLocale>
#include <vector>

namespace nv {
namespace {

bool isAscii(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

// A line's bytes without its line end.
QByteArray lineBody(const QByteArray& data, qsizetype begin, qsizetype end)
{
    // Drops a '\n' and then one '\r' before it, so "ab\r\n" gives "ab"; a piece cut at
    // MaxLineBytes has no '\n' and loses only a final '\r'.
    qsizetype stop = end;
    if (stop > begin && data.at(stop - 1) == '\n')
        --stop;
    if (stop > begin && data.at(stop - 1) == '\r')
        --stop;
    return data.mid(begin, stop - begin);
}

} // namespace

QString RunOutputTail::decodeLine(const QByteArray& bytes)
{
    // ASCII is tried first because it is the cheapest check.
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes);
    if (TextCodec::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return TextCodec::fromWindows1252(bytes);
}

// leftOutBytes_ is kept, because the skipped-bytes path in add clears the view after adding to
// that total and still needs it for the note.
void RunOutputTail::clearShown(TailView& view)
{
    lines_.clear();
    keptBytes_ = 0;
    partial_.clear();
    partialShown_ = false;
    noteShown_ = false;
    viewLines_ = 0;
    view.clear();
}

void RunOutputTail::reset(TailView& view)
{
    clearShown(view);
    leftOutBytes_ = 0;
}

// The number is formatted in the C locale, so the note reads the same whatever the user's locale.
QString RunOutputTail::note() const
{
    if (leftOutBytes_ <= 0)
        return {};
    return QStringLiteral("[The first %1 bytes of this output are not shown; the whole output is in %2]")
        .arg(QLocale::c().toString(leftOutBytes_), source_);
}

void RunOutputTail::setNote(TailView& view)
{
    if (leftOutBytes_ <= 0)
        return;
    if (!noteShown_) {
        // The note goes in as row 0 the first time; after that, only its text is replaced as the
        // left-out count grows.
        view.insertFirst(note(), viewLines_);
        ++viewLines_;
        noteShown_ = true;
    } else {
        view.replaceFirst(note());
    }
}

void RunOutputTail::add(const QByteArray& bytes, qint64 skipped, TailView& view)
{
    if (skipped > 0) {
        // Everything kept so far came before the skipped bytes.
        leftOutBytes_ += keptBytes_ + partial_.size() + skipped;
        clearShown(view);
    }
    if (bytes.isEmpty()) {
        setNote(view);
        return;
    }

    const QByteArray data = partial_.isEmpty() ? bytes : partial_ + bytes;
    // The complete lines of `data` as [begin, end) ranges, line end included.
    struct Range {
        qsizetype begin, end;
    };
    std::vector<Range> complete;
    qsizetype begin = 0;
    const qsizetype n = data.size();
    while (begin < n) {
        const qsizetype nl = data.indexOf('\n', begin);
        if (nl < 0)
            break;
        complete.push_back({begin, nl + 1});
        begin = nl + 1;
    }
    // An unfinished line that grew too long is cut.
    while (n - begin > MaxLineBytes) {
        complete.push_back({begin, begin + qsizetype(MaxLineBytes)});
        begin += qsizetype(MaxLineBytes);
    }

    // The unfinished line shown last is taken out here and is shown again, longer or completed,
    // from the new data.
    if (partialShown_) {
        view.removeLines(viewLines_ - 1, 1, viewLines_);
        --viewLines_;
        partialShown_ = false;
    }
    partial_ = data.mid(begin);

    // What has to go so that the kept lines, the new ones and the unfinished one fit the bounds.
    const qint64 lineBudget = maxLines_ - (partial_.isEmpty() ? 0 : 1);
    const qint64 byteBudget = maxBytes_ - partial_.size();
    qint64 count = qint64(lines_.size()) + qint64(complete.size());
    qint64 total = keptBytes_;
    for (const Range& r : complete)
        total += r.end - r.begin;
    int oldDrop = 0;
    // Oldest first: with maxLines_ 3, three kept lines and new data "x\ny\nz", the line budget is
    // 2 and the count is 5, so all three old lines go.
    while (oldDrop < int(lines_.size()) && (count > lineBudget || total > byteBudget)) {
        total -= lines_[size_t(oldDrop)].size;
        --count;
        ++oldDrop;
    }
    size_t newDrop = 0;
    while (newDrop < complete.size() && (count > lineBudget || total > byteBudget)) {
        total -= complete[newDrop].end - complete[newDrop].begin;
        --count;
        ++newDrop;
    }
    if (oldDrop > 0) {
        // Row 0 is the note when it is shown, so removal starts below it.
        view.removeLines(noteShown_ ? 1 : 0, oldDrop, viewLines_);
        viewLines_ -= oldDrop;
        for (int i = 0; i < oldDrop; ++i) {
            leftOutBytes_ += lines_.front().size;
            keptBytes_ -= lines_.front().size;
            lines_.pop_front();
        }
    }
    for (size_t i = 0; i < newDrop; ++i)
        leftOutBytes_ += complete[i].end - complete[i].begin;
    setNote(view);

    QStringList shown;
    shown.reserve(qsizetype(complete.size() - newDrop) + 1);
    // One scan of the whole data lets pure ASCII skip the UTF-8 check on each line.
    const bool ascii = isAscii(data.constData(), data.size());
    for (size_t i = newDrop; i < complete.size(); ++i) {
        const Range& r = complete[i];
        const QByteArray body = lineBody(data, r.begin, r.end);
        Line line{r.end - r.begin, {}};
        if (ascii) {
            shown.append(QString::fromLatin1(body));
        } else if (TextCodec::isValidUtf8(body)) {
            shown.append(QString::fromUtf8(body));
        } else {
            shown.append(TextCodec::fromWindows1252(body));
            line.raw = body;
        }
        keptBytes_ += line.size;
        lines_.push_back(std::move(line));
    }
    if (!partial_.isEmpty()) {
        QByteArray body = partial_;
        // A '\r' at the end may be the first half of a "\r\n" still to come, so it is not shown
        // yet.
        if (body.endsWith('\r'))
            body.chop(1);
        shown.append(decodeLine(body));
        partialShown_ = true;
    }
    if (!shown.isEmpty()) {
        view.append(shown, viewLines_);
        viewLines_ += int(shown.size());
    }
}

QHash<QString, QByteArray> RunOutputTail::rawLines() const
{
    QHash<QString, QByteArray> raw;
    for (const Line& line : lines_)
        if (!line.raw.isEmpty())
            raw.insert(TextCodec::fromWindows1252(line.raw), line.raw);
    // The unfinished line stores no raw bytes, so it is checked here on its own.
    if (!partial_.isEmpty() && !TextCodec::isValidUtf8(partial_))
        raw.insert(TextCodec::fromWindows1252(partial_), partial_);
    return raw;
}

} // namespace nv
