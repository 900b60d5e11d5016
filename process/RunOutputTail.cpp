#include "process/RunOutputTail.h"

#include "platform/OwnFiles.h"

#include "platform/TextCodec.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <QLocale>
#include <cstring>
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

} // namespace

QString RunOutputTail::decodeLine(const QByteArray& bytes)
{
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes);
    if (TextCodec::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return TextCodec::fromWindows1252(bytes);
}

void RunOutputTail::clearShown(TailView& view)
{
    lines_.clear();
    keptBytes_ = 0;
    keptShownBytes_ = 0;
    partial_.clear();
    partialSize_ = 0;
    partialStart_ = fileOffset_;
    partialCut_ = false;
    partialShown_ = false;
    noteShown_ = false;
    endNoteShown_ = false;
    viewLines_ = 0;
    view.clear();
}

void RunOutputTail::reset(TailView& view)
{
    fileOffset_ = 0;
    clearShown(view);
    leftOutBytes_ = 0;
}

QString RunOutputTail::note() const
{
    if (leftOutBytes_ <= 0)
        return {};
    if (sourceEmptied_)
        return QStringLiteral("[The first %1 bytes of this output are not shown; %2 was removed to free its full folder]")
            .arg(QLocale::c().toString(leftOutBytes_), source_);
    return QStringLiteral("[The first %1 bytes of this output are not shown; the whole output is in %2]")
        .arg(QLocale::c().toString(leftOutBytes_), source_);
}

void RunOutputTail::hideEndNote(TailView& view)
{
    if (!endNoteShown_)
        return;
    view.removeLines(viewLines_ - 1, 1, viewLines_);
    --viewLines_;
    endNoteShown_ = false;
    if (viewLines_ == 0)
        noteShown_ = false;
}

void RunOutputTail::showEndNote(TailView& view)
{
    if (endNote_.isEmpty() || endNoteShown_)
        return;
    view.append({endNote_}, viewLines_);
    ++viewLines_;
    endNoteShown_ = true;
}

void RunOutputTail::setEndNote(const QString& text, TailView& view)
{
    hideEndNote(view);
    endNote_ = text;
    showEndNote(view);
}

void RunOutputTail::sourceEmptied(TailView& view)
{
    sourceEmptied_ = true;
    if (!noteShown_)
        return;
    view.replaceFirst(note());
    shownNote_ = note();
}

QString RunOutputTail::lineNote(const Line& line) const
{
    return QStringLiteral("[The first %1 bytes of this line are not shown; the whole line is in %2]")
        .arg(QLocale::c().toString(line.bodyEnd - line.start - line.shownBytes), source_);
}

QString RunOutputTail::shownText(const Line& line) const
{
    // A line begun in left-out bytes shows what is left of it, under the note (on a line of its own).
    if (line.cut && line.start >= 0)
        return lineNote(line) + QLatin1Char(' ') + line.tail;
    return line.tail;
}

namespace {

// The last `size` bytes of `bytes`, begun on a character boundary (no UTF-8 continuation byte first).
QByteArray lastBytes(const QByteArray& bytes, qint64 size)
{
    if (bytes.size() <= size)
        return bytes;
    qsizetype from = bytes.size() - qsizetype(size);
    for (int i = 0; i < 3 && from < bytes.size() && (static_cast<unsigned char>(bytes.at(from)) & 0xC0) == 0x80; ++i)
        ++from;
    return bytes.mid(from);
}

} // namespace

void RunOutputTail::appendToPartial(const char* data, qsizetype size)
{
    partial_.append(data, size);
    partialSize_ += size;
    fileOffset_ += size;
    if (partial_.size() <= MaxLineBytes)
        return;
    // Too long to be shown whole: only its last part is kept, and it is dropped from the front at most
    // once per MaxLineBytes added, so the work stays in proportion to what arrives.
    const qsizetype drop = partial_.size() - lastBytes(partial_, LongLineShownBytes).size();
    partial_.remove(0, drop);
    partialCut_ = true;
    if (partialStart_ < 0) {
        // A line begun in left-out bytes: what goes of it is left out too.
        leftOutBytes_ += drop;
        partialSize_ -= drop;
    }
}

RunOutputTail::Line RunOutputTail::partialLine() const
{
    Line line;
    QByteArray body = partial_;
    if (body.endsWith('\r'))
        body.chop(1);
    line.size = partialSize_;
    line.start = partialStart_;
    line.cut = partialCut_;
    line.bodyEnd = fileOffset_ - (partial_.size() - body.size());
    if (partialCut_)
        body = lastBytes(body, LongLineShownBytes);
    line.shownBytes = body.size();
    line.tail = decodeLine(body);
    return line;
}

void RunOutputTail::setNote(TailView& view)
{
    if (leftOutBytes_ <= 0)
        return;
    const QString text = note();
    if (!noteShown_) {
        view.insertFirst(text, viewLines_);
        ++viewLines_;
        noteShown_ = true;
    } else if (text != shownNote_) {
        view.replaceFirst(text);   // only when it changed: an edit at the view's start costs it most
    }
    shownNote_ = text;
}

struct RunOutputTail::Segment {
    Line line;
    QByteArray body;   // the bytes to show (the last part of a cut line)
};

void RunOutputTail::add(const QByteArray& bytes, qint64 skipped, TailView& view, bool midLine)
{
    hideEndNote(view);
    if (skipped > 0)
        skipLeftOut(skipped, midLine, view);
    hidePartial(view);
    std::vector<Segment> complete = cutLines(bytes);
    const size_t newDrop = trimToBounds(complete, view);
    setNote(view);
    showLines(complete, newDrop, view);
    showEndNote(view);
}

void RunOutputTail::skipLeftOut(qint64 skipped, bool midLine, TailView& view)
{
    // Everything kept so far came before the skipped bytes.
    leftOutBytes_ += keptBytes_ + partialSize_ + skipped;
    fileOffset_ += skipped;
    clearShown(view);
    partialStart_ = midLine ? -1 : fileOffset_;
}

void RunOutputTail::hidePartial(TailView& view)
{
    if (!partialShown_)
        return;
    view.removeLines(viewLines_ - 1, 1, viewLines_);
    --viewLines_;
    partialShown_ = false;
    if (viewLines_ == 0)
        noteShown_ = false;
}

namespace {

// The end of the line that begins at `pos` (the index after its line end), or -1 when no line end is
// known yet: LF, CR LF, or a CR followed by any other byte. A CR that is the last byte may still be the
// first half of a CR LF, so it ends nothing yet. `lf` and `cr` cache the next LF and CR at or after
// `pos` (n: none), so a chunk is scanned for each only once.
qsizetype lineEndAfter(const char* d, qsizetype n, qsizetype pos, qsizetype* lf, qsizetype* cr)
{
    auto next = [d, n, pos](qsizetype* cached, char c) {
        if (*cached < pos) {
            const auto* hit = static_cast<const char*>(std::memchr(d + pos, c, size_t(n - pos)));
            *cached = hit ? hit - d : n;
        }
        return *cached;
    };
    const qsizetype atLf = next(lf, '\n');
    const qsizetype atCr = next(cr, '\r');
    if (atLf < atCr)
        return atLf + 1;
    if (atCr == n)
        return -1;
    if (atCr + 1 == n)
        return -1;
    return d[atCr + 1] == '\n' ? atCr + 2 : atCr + 1;
}

} // namespace

bool RunOutputTail::endsWithPendingCr() const
{
    return partial_.endsWith('\r');
}

std::vector<RunOutputTail::Segment> RunOutputTail::cutLines(const QByteArray& bytes)
{
    // The lines ended in `bytes` (a chunk holds hundreds: the list is made at its size once).
    std::vector<Segment> complete;
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    complete.reserve(size_t(std::count(d, d + n, '\n')) + 1);
    qsizetype pos = 0;
    if (n > 0 && endsWithPendingCr() && d[0] != '\n') {
        // The unfinished line's last CR is followed by another byte: it was a line end of its own.
        Segment seg = takePartial();
        endLine(seg);
        complete.push_back(std::move(seg));
    }
    qsizetype lf = -1, cr = -1;
    while (pos < n) {
        qsizetype end;
        if (pos == 0 && endsWithPendingCr())
            end = 1;   // the LF of a CR LF whose CR ended the last chunk
        else
            end = lineEndAfter(d, n, pos, &lf, &cr);
        if (end < 0) {
            appendToPartial(d + pos, n - pos);
            break;
        }
        Segment seg;
        if (partial_.isEmpty()) {
            seg.line.size = end - pos;
            seg.line.start = partialStart_;
            seg.body = bytes.mid(pos, end - pos);
            fileOffset_ += end - pos;
            partialStart_ = fileOffset_;
        } else {
            appendToPartial(d + pos, end - pos);
            seg = takePartial();
        }
        endLine(seg);
        complete.push_back(std::move(seg));
        pos = end;
    }
    return complete;
}

RunOutputTail::Segment RunOutputTail::takePartial()
{
    Segment seg;
    seg.line.size = partialSize_;
    seg.line.start = partialStart_;
    seg.line.cut = partialCut_;
    seg.body = partial_;
    partial_.clear();
    partialSize_ = 0;
    partialCut_ = false;
    partialStart_ = fileOffset_;
    return seg;
}

void RunOutputTail::endLine(Segment& seg)
{
    const qsizetype full = seg.body.size();
    // The line end: LF, CR LF or CR.
    if (seg.body.endsWith('\n'))
        seg.body.chop(1);
    if (seg.body.endsWith('\r'))
        seg.body.chop(1);
    seg.line.bodyEnd = fileOffset_ - (full - seg.body.size());
    if (!seg.line.cut && seg.body.size() <= MaxLineBytes) {
        seg.line.shownBytes = seg.line.size;
        return;
    }
    seg.line.cut = true;
    const qsizetype before = seg.body.size();
    seg.body = lastBytes(seg.body, LongLineShownBytes);
    seg.line.shownBytes = seg.body.size();
    if (seg.line.start < 0) {
        // Begun in left-out bytes: what is not shown of it is left out too (as for the partial line).
        leftOutBytes_ += before - seg.body.size();
        seg.line.size -= before - seg.body.size();
    }
}

size_t RunOutputTail::trimToBounds(const std::vector<Segment>& complete, TailView& view)
{
    // What has to go so that the kept lines, the new ones and the unfinished one fit the bounds.
    const qint64 partialShownBytes = partialCut_ ? std::min<qint64>(partial_.size(), LongLineShownBytes) : partial_.size();
    const qint64 lineBudget = maxLines_ - (partial_.isEmpty() ? 0 : 1);
    const qint64 byteBudget = maxBytes_ - partialShownBytes;
    qint64 count = qint64(lines_.size()) + qint64(complete.size());
    qint64 total = keptShownBytes_;
    for (const Segment& seg : complete)
        total += seg.line.shownBytes;
    // The lines may pass their bound by an eighth before the oldest go, and then go down to the bound
    // itself: the view always holds the last maxLines lines (within the byte bound), and the next trim is
    // many reads away. Past the byte bound, down to an eighth below it, so the bytes stay within it.
    const bool overLines = count > lineBudget + qint64(maxLines_) * TrimEighths / 8;
    const bool overBytes = total > byteBudget;
    const qint64 lineTarget = lineBudget;
    const qint64 byteTarget = overBytes ? byteBudget - maxBytes_ * TrimEighths / 8 : byteBudget;
    if (!overLines && !overBytes)
        return 0;
    int oldDrop = 0;
    while (oldDrop < int(lines_.size()) && (count > lineTarget || total > byteTarget)) {
        total -= lines_[size_t(oldDrop)].shownBytes;
        --count;
        ++oldDrop;
    }
    size_t newDrop = 0;
    while (newDrop < complete.size() && (count > lineTarget || total > byteTarget)) {
        total -= complete[newDrop].line.shownBytes;
        --count;
        ++newDrop;
    }
    if (oldDrop > 0)
        dropOldest(oldDrop, view);
    for (size_t i = 0; i < newDrop; ++i)
        leftOutBytes_ += complete[i].line.size;
    return newDrop;
}

void RunOutputTail::settle(TailView& view)
{
    const qint64 lineBudget = maxLines_ - (partial_.isEmpty() ? 0 : 1);
    const qint64 excess = qint64(lines_.size()) - std::max<qint64>(0, lineBudget);
    if (excess <= 0)
        return;
    hideEndNote(view);
    dropOldest(int(excess), view);
    setNote(view);
    showEndNote(view);
}

void RunOutputTail::dropOldest(int count, TailView& view)
{
    view.removeLines(noteShown_ ? 1 : 0, count, viewLines_);
    viewLines_ -= count;
    for (int i = 0; i < count; ++i) {
        leftOutBytes_ += lines_.front().size;
        keptBytes_ -= lines_.front().size;
        keptShownBytes_ -= lines_.front().shownBytes;
        lines_.pop_front();
    }
}

void RunOutputTail::showLines(std::vector<Segment>& complete, size_t from, TailView& view)
{
    QStringList shown;
    shown.reserve(qsizetype(complete.size() - from) + 1);
    for (size_t i = from; i < complete.size(); ++i) {
        Segment& seg = complete[i];
        Line& line = seg.line;
        if (line.cut || line.start < 0) {
            line.tail = decodeLine(seg.body);
            shown.append(shownText(line));
        } else if (isAscii(seg.body.constData(), seg.body.size())) {
            shown.append(QString::fromLatin1(seg.body));
        } else if (TextCodec::isValidUtf8(seg.body)) {
            shown.append(QString::fromUtf8(seg.body));
        } else {
            shown.append(TextCodec::fromWindows1252(seg.body));
            line.raw = seg.body;
        }
        keptBytes_ += line.size;
        keptShownBytes_ += line.shownBytes;
        lines_.push_back(std::move(line));
    }
    if (!partial_.isEmpty()) {
        shown.append(shownText(partialLine()));
        partialShown_ = true;
    }
    if (!shown.isEmpty()) {
        view.append(shown, viewLines_);
        viewLines_ += int(shown.size());
    }
}

QByteArray RunOutputTail::wholeLine(const Line& line) const
{
    if (source_.isEmpty() || sourceEmptied_)
        return {};
    // The run file itself, never what a link put under its name names.
    const int fd = openOwnFile(source_, O_RDONLY);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    qint64 start = line.start;
    if (start < 0) {
        // It began in left-out bytes: after the last line end before its kept part.
        start = 0;
        constexpr qint64 Block = 64 * 1024;
        for (qint64 at = line.bodyEnd; at > 0 && start == 0;) {
            const qint64 from = std::max<qint64>(0, at - Block);
            if (!file.seek(from))
                return {};
            const QByteArray block = file.read(at - from);
            if (block.size() != at - from)
                return {};
            // The last line end before it (a CR there is one of its own: an LF after it would be later).
            const qsizetype nl = std::max(block.lastIndexOf('\n'), block.lastIndexOf('\r'));
            if (nl >= 0)
                start = from + nl + 1;
            at = from;
        }
    }
    if (!file.seek(start))
        return {};
    const QByteArray bytes = file.read(line.bodyEnd - start);
    return bytes.size() == line.bodyEnd - start && !bytes.contains('\n') && !bytes.contains('\r') ? bytes : QByteArray();
}

QHash<QString, QByteArray> RunOutputTail::rawLines() const
{
    QHash<QString, QByteArray> raw;
    auto addWhole = [&](const Line& line) {
        const QByteArray whole = wholeLine(line);
        if (!whole.isEmpty())
            raw.insert(shownText(line), whole);
    };
    for (const Line& line : lines_) {
        if (line.cut || line.start < 0)
            addWhole(line);
        else if (!line.raw.isEmpty())
            raw.insert(TextCodec::fromWindows1252(line.raw), line.raw);
    }
    if (!partial_.isEmpty()) {
        if (partialCut_ || partialStart_ < 0)
            addWhole(partialLine());
        else if (!TextCodec::isValidUtf8(partial_))
            raw.insert(TextCodec::fromWindows1252(partial_), partial_);
    }
    return raw;
}

} // namespace nv
