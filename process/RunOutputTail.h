#pragma once
// The bounded tail of a run file as shown in a view (the output pane or the error grid's lines). Bytes
// arrive in chunks as the run monitor reads them; they are cut into lines at LF, CR LF and a lone CR (the
// line ends the text panes count, so the view has exactly the lines the tail counts, whatever the bytes),
// and each line is decoded on its own: UTF-8 where its bytes are valid UTF-8, else
// Windows-1252. An unfinished last line is shown and replaced once it grows. Only the last
// `maxLines` lines (an eighth more while output arrives, settle() at its end) and `maxBytes` bytes are
// kept; when earlier ones are left out, the view's first line is a note of its own saying how many bytes
// are left out and which file holds the whole output (a line begun in them shows its rest below it).
//
// The tail changes its view through the small TailView interface, so the output pane is edited in place
// (nothing is reloaded whole) and the error lines are a plain list.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <vector>

namespace nv {

class TailView {
public:
    virtual ~TailView() = default;
    // The view had `viewLines` lines; these keep the "lines joined by LF" shape of the text.
    virtual void clear() = 0;
    virtual void removeLines(int from, int count, int viewLines) = 0;
    virtual void insertFirst(const QString& line, int viewLines) = 0;
    virtual void replaceFirst(const QString& line) = 0;
    virtual void append(const QStringList& lines, int viewLines) = 0;
};

// A string list as a view.
class ListTailView final : public TailView {
public:
    explicit ListTailView(QStringList* list) : list_(list) {}
    void clear() override { list_->clear(); }
    // The list may have been emptied by its owner meanwhile: nothing outside it is touched.
    void removeLines(int from, int count, int) override
    {
        if (from < list_->size())
            list_->remove(from, std::min<qsizetype>(count, list_->size() - from));
    }
    void insertFirst(const QString& line, int) override { list_->prepend(line); }
    void replaceFirst(const QString& line) override
    {
        if (list_->isEmpty())
            list_->append(line);
        else
            (*list_)[0] = line;
    }
    void append(const QStringList& lines, int) override { list_->append(lines); }

private:
    QStringList* list_;
};

class RunOutputTail {
public:
    static constexpr int DefaultMaxLines = 100000;
    static constexpr qint64 DefaultMaxBytes = 4 * 1024 * 1024;
    // A line up to this long is shown whole. A longer one stays one line: the view shows a note and the
    // line's last LongLineShownBytes; saving writes it whole from the run file (rawLines()). A text pane
    // lays out a whole line whenever it paints it, so a shown line stays short.
    static constexpr qint64 MaxLineBytes = 8 * 1024;
    static constexpr qint64 LongLineShownBytes = 2 * 1024;
    // The kept lines may pass their line bound by this share (in eighths) before the oldest go down to
    // the bound; past the byte bound they go until they are this share below it. So the view is trimmed
    // in a few large steps, not a little at every read.
    static constexpr int TrimEighths = 1;

    explicit RunOutputTail(int maxLines = DefaultMaxLines, qint64 maxBytes = DefaultMaxBytes)
        : maxLines_(maxLines), maxBytes_(maxBytes) {}

    // The file named in the note line.
    void setSourcePath(const QString& path) { source_ = path; }
    qint64 maxBytes() const { return maxBytes_; }

    // Empties the tail and its view (the file is read again from its start).
    void reset(TailView& view);
    // Adds bytes that followed `skipped` unread bytes; `midLine`: the skipped bytes did not end with a
    // line end, so the first line that follows began in them.
    void add(const QByteArray& bytes, qint64 skipped, TailView& view, bool midLine = false);

    // The output is complete: the lines the view may hold beyond maxLines while output arrives go, so
    // the view ends with exactly the last maxLines lines (fewer where the byte bound holds fewer).
    void settle(TailView& view);
    // The note line ("" while nothing is left out).
    QString note() const;
    // A last line after the output (why it stops there), kept last as more output arrives; "" for none.
    void setEndNote(const QString& text, TailView& view);
    // The file no longer holds the output (it was removed): the note says the left-out bytes are gone,
    // and no line is read back from it.
    void sourceEmptied(TailView& view);
    qint64 leftOutBytes() const { return leftOutBytes_; }
    int viewLines() const { return viewLines_; }
    // The last line shown had no line end yet (the output does not end with one; an end note is a
    // line of its own).
    bool unfinishedLastLine() const { return !partial_.isEmpty() && !endNoteShown_; }
    // The unfinished last line is already longer than MaxLineBytes: what follows of it costs the view
    // nothing until its end (only its last LongLineShownBytes are kept).
    bool inLongLine() const { return partialCut_; }
    // Shown text -> bytes, for every kept line whose bytes are not UTF-8 and for every line the view
    // shows cut (read whole from the run file): saving writes these bytes.
    QHash<QString, QByteArray> rawLines() const;

    // One line's text: UTF-8 when valid, else Windows-1252.
    static QString decodeLine(const QByteArray& bytes);

private:
    struct Line {
        qint64 size = 0;        // bytes in the file, line end included (after the note's part: see add)
        QByteArray raw;         // the bytes, kept only when they are not UTF-8 (lines shown whole)
        // Lines shown cut: the file offsets of the line (start -1: it began in left-out bytes) and
        // the shown text of its last bytes, without the note.
        bool cut = false;
        qint64 start = -1;
        qint64 bodyEnd = 0;
        QString tail;
        qint64 shownBytes = 0;  // what the line holds of the view's byte bound
    };
    struct Segment;
    // The steps of add(): forget what came before skipped bytes; take the unfinished last line off the
    // view; cut the bytes into ended lines (the rest joins the unfinished line) and shorten a long one;
    // drop what passes the bounds (returns how many of the new lines went); show the new lines.
    void skipLeftOut(qint64 skipped, bool midLine, TailView& view);
    void hidePartial(TailView& view);
    std::vector<Segment> cutLines(const QByteArray& bytes);
    // The unfinished line ends with a CR: the next byte decides whether it is a line end of its own.
    bool endsWithPendingCr() const;
    // The unfinished line as an ended one; the next line begins at the current offset.
    Segment takePartial();
    void endLine(Segment& seg);
    size_t trimToBounds(const std::vector<Segment>& complete, TailView& view);
    void dropOldest(int count, TailView& view);
    void showLines(std::vector<Segment>& complete, size_t from, TailView& view);
    QString lineNote(const Line& line) const;
    QString shownText(const Line& line) const;
    QByteArray wholeLine(const Line& line) const;
    // The partial line as a line (not yet ended).
    Line partialLine() const;
    void appendToPartial(const char* data, qsizetype size);
    void setNote(TailView& view);
    void hideEndNote(TailView& view);
    void showEndNote(TailView& view);
    // Forgets every kept line and empties the view (what was left out stays counted).
    void clearShown(TailView& view);

    int maxLines_;
    qint64 maxBytes_;
    QString source_;
    std::deque<Line> lines_;
    qint64 keptBytes_ = 0;        // file bytes of the kept lines
    qint64 keptShownBytes_ = 0;   // view bytes of the kept lines
    qint64 fileOffset_ = 0;       // file offset of the next byte added
    // The unfinished last line, shown as the view's last line when not empty: its kept bytes (the last
    // ones only once it is longer than MaxLineBytes), its size and start in the file.
    QByteArray partial_;
    qint64 partialSize_ = 0;
    qint64 partialStart_ = 0;     // -1: it began in left-out bytes
    bool partialCut_ = false;
    bool partialShown_ = false;
    bool noteShown_ = false;
    QString shownNote_;           // the note as the view shows it on a line of its own
    int viewLines_ = 0;
    qint64 leftOutBytes_ = 0;
    QString endNote_;
    bool endNoteShown_ = false;
    bool sourceEmptied_ = false;
};

} // namespace nv
