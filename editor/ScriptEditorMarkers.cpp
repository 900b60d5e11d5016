// ScriptEditor: bookmarks 1..9, whole-line styles, the break-point gutter image and the temporary
// current-line highlight, all kept as Scintilla markers so they move with their lines.
#include "editor/ScriptEditor.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace nv {

namespace {

// Scintilla marker numbers; a line's marker mask holds each marker as bit 1 << number. The
// bookmarks take numbers 4 to 12, so CurrentErrorLine comes next at 13.
enum Marker : int {
    BreakPointImage = 0,   // the gutter picture of a break point
    BreakPointStyle = 1,   // line backgrounds; a higher number is drawn over a lower one
    ErrorLineStyle = 2,
    CurrentLine = 3,
    FirstBookmark = 4,     // bookmark k uses FirstBookmark + k - 1
    CurrentErrorLine = 13, // the temporary highlight in the error line's colour
};

// Margin 1 shows only the break-point picture and the nine bookmark pictures, bits 0 and 4 to 12.
// The background markers are left out of the mask.
int gutterMask()
{
    int mask = 1 << BreakPointImage;
    for (int k = 0; k < 9; ++k)
        mask |= 1 << (FirstBookmark + k);
    return mask;
}

// Draws the 14x14 picture for a bookmark the first time it is asked for and keeps it in a
// function-level static array, so each picture is built once. number must be 1 to 9, since it
// indexes the array at number - 1.
const QImage &bookmarkImage(int number)
{
    static std::array<QImage, 9> images;
    QImage &image = images[number - 1];
    if (image.isNull()) {
        image = QImage(14, 14, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0, 64, 0));
        painter.setBrush(QColor(0, 128, 0));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(number));
    }
    return image;
}

}  // namespace

// Defines every marker: a red circle for the break-point picture, a coloured background for each
// line style and highlight, and a numbered picture for each bookmark. It then limits margin 1 to
// the gutter markers. The colours here can later be replaced by setLineStyleColors and
// setCurrentLineColor.
void ScriptEditor::setupMarkers()
{
    markerDefine(Circle, BreakPointImage);
    setMarkerBackgroundColor(Qt::red, BreakPointImage);
    setMarkerForegroundColor(QColor(128, 0, 0), BreakPointImage);
    markerDefine(Background, BreakPointStyle);
    setMarkerBackgroundColor(Qt::red, BreakPointStyle);
    markerDefine(Background, ErrorLineStyle);
    setMarkerBackgroundColor(QColor(128, 0, 0), ErrorLineStyle);
    markerDefine(Background, CurrentLine);
    setMarkerBackgroundColor(QColor(255, 255, 128), CurrentLine);
    markerDefine(Background, CurrentErrorLine);
    setMarkerBackgroundColor(QColor(128, 0, 0), CurrentErrorLine);
    for (int k = 1; k <= 9; ++k)
        markerDefine(bookmarkImage(k), FirstBookmark + k - 1);
    setMarginMarkerMask(1, gutterMask());
}

// ErrorLine colours both the lasting error style and the temporary error highlight, so the two
// always match. LineStyle::None changes nothing.
void ScriptEditor::setLineStyleColors(LineStyle style, const QColor &background)
{
    if (style == LineStyle::BreakPoint)
        setMarkerBackgroundColor(background, BreakPointStyle);
    else if (style == LineStyle::ErrorLine) {
        setMarkerBackgroundColor(background, ErrorLineStyle);
        setMarkerBackgroundColor(background, CurrentErrorLine);
    }
}

void ScriptEditor::setCurrentLineColor(const QColor &background)
{
    setMarkerBackgroundColor(background, CurrentLine);
}

// ---- bookmarks ----------------------------------------------------------------------------------

void ScriptEditor::toggleBookmark(int number)
{
    // A bookmark that is already on the caret's line is removed. Anywhere else, or when unset, the
    // bookmark moves to the caret and keeps the caret's column.
    if (number < 1 || number > 9)
        return;
    const TextPosition caret = caretPosition();
    const auto place = bookmark(number);
    if (place && place->line == caret.line)
        clearBookmark(number);
    else
        setBookmark(number, caret.line, caret.column);
}

void ScriptEditor::setBookmark(int number, int line, int column)
{
    if (number < 1 || number > 9 || line < 0 || line >= lineCount())
        return;
    // The old marker goes first, so each number has a single marker. The marker handle follows its
    // line through edits, while the column is stored as given, with a negative one stored as 0.
    clearBookmark(number);
    m_bookmarkHandle[number - 1] = int(sci(SCI_MARKERADD, line, FirstBookmark + number - 1));
    m_bookmarkColumn[number - 1] = qMax(0, column);
}

void ScriptEditor::clearBookmark(int number)
{
    if (number < 1 || number > 9)
        return;
    // A handle of -1 marks an unset bookmark; a set handle is deleted before it is reset.
    int &handle = m_bookmarkHandle[number - 1];
    if (handle >= 0)
        sci(SCI_MARKERDELETEHANDLE, handle);
    handle = -1;
    m_bookmarkColumn[number - 1] = 0;
}

void ScriptEditor::clearAllBookmarks()
{
    for (int k = 1; k <= 9; ++k)
        clearBookmark(k);
}

// Returns false when the bookmark is unset or its marker is gone; otherwise the caret moves to the
// line the marker is on now, at the saved column.
bool ScriptEditor::gotoBookmark(int number)
{
    const auto place = bookmark(number);
    if (!place)
        return false;
    moveCaret(place->line, place->column);
    return true;
}

// The line is read from the marker handle, so it reflects edits made since the bookmark was set.
// Scintilla answers -1 when it no longer finds the marker, and that counts as unset.
std::optional<BookmarkPlace> ScriptEditor::bookmark(int number) const
{
    if (number < 1 || number > 9 || m_bookmarkHandle[number - 1] < 0)
        return std::nullopt;
    const int line = int(sci(SCI_MARKERLINEFROMHANDLE, m_bookmarkHandle[number - 1]));
    if (line < 0)
        return std::nullopt;
    return BookmarkPlace{number, line, m_bookmarkColumn[number - 1]};
}

// The list is in bookmark number order, not line order.
QList<BookmarkPlace> ScriptEditor::bookmarks() const
{
    QList<BookmarkPlace> places;
    for (int k = 1; k <= 9; ++k)
        if (const auto place = bookmark(k))
            places.append(*place);
    return places;
}

// ---- line styles and break points ---------------------------------------------------------------

void ScriptEditor::setLineStyle(int line, LineStyle style)
{
    // Deletes a copy of each style marker present, then adds the one asked for, if any.
    // Break-point pictures and highlights are left alone.
    if (line < 0 || line >= lineCount())
        return;
    const int marks = int(sci(SCI_MARKERGET, line));
    if (marks & (1 << BreakPointStyle))
        sci(SCI_MARKERDELETE, line, BreakPointStyle);
    if (marks & (1 << ErrorLineStyle))
        sci(SCI_MARKERDELETE, line, ErrorLineStyle);
    if (style == LineStyle::BreakPoint)
        sci(SCI_MARKERADD, line, BreakPointStyle);
    else if (style == LineStyle::ErrorLine)
        sci(SCI_MARKERADD, line, ErrorLineStyle);
}

LineStyle ScriptEditor::lineStyle(int line) const
{
    if (line < 0 || line >= lineCount())
        return LineStyle::None;
    const int marks = int(sci(SCI_MARKERGET, line));
    // When a line carries both style markers, ErrorLine wins.
    if (marks & (1 << ErrorLineStyle))
        return LineStyle::ErrorLine;
    if (marks & (1 << BreakPointStyle))
        return LineStyle::BreakPoint;
    return LineStyle::None;
}

QList<int> ScriptEditor::linesWithStyle(LineStyle style) const
{
    QList<int> lines;
    if (style == LineStyle::None)
        return lines;
    const int mask = 1 << (style == LineStyle::BreakPoint ? BreakPointStyle : ErrorLineStyle);
    // Each SCI_MARKERNEXT search starts after the last hit. Only lines whose lineStyle equals the
    // style asked for are kept, so a line that also carries the error style is not listed as a
    // break point.
    for (int line = int(sci(SCI_MARKERNEXT, 0, mask)); line >= 0; line = int(sci(SCI_MARKERNEXT, line + 1, mask)))
        if (lineStyle(line) == style)
            lines.append(line);
    return lines;
}

bool ScriptEditor::hasBreakPoint(int line) const
{
    if (line < 0 || line >= lineCount())
        return false;
    return (sci(SCI_MARKERGET, line) & (1 << BreakPointImage)) != 0;
}

void ScriptEditor::setBreakPoint(int line, bool on)
{
    if (line < 0 || line >= lineCount())
        return;
    // Turning a break point on adds the picture if it is missing and gives the line the
    // break-point style. Turning it off clears the line style, the error style included, then
    // deletes picture markers until none is left, because each SCI_MARKERDELETE removes one copy.
    if (on) {
        if (!hasBreakPoint(line))
            sci(SCI_MARKERADD, line, BreakPointImage);
        setLineStyle(line, LineStyle::BreakPoint);
    } else {
        setLineStyle(line, LineStyle::None);
        while (hasBreakPoint(line))
            sci(SCI_MARKERDELETE, line, BreakPointImage);
    }
}

bool ScriptEditor::toggleBreakPoint(int line)
{
    if (line < 0 || line >= lineCount())
        return false;
    // Returns the new state: true when a break point was added.
    const bool on = !hasBreakPoint(line);
    setBreakPoint(line, on);
    return on;
}

bool ScriptEditor::anyBreakPoint() const
{
    return sci(SCI_MARKERNEXT, 0, 1 << BreakPointImage) >= 0;
}

QList<int> ScriptEditor::breakPointLines() const
{
    QList<int> lines;
    const int mask = 1 << BreakPointImage;
    for (int line = int(sci(SCI_MARKERNEXT, 0, mask)); line >= 0; line = int(sci(SCI_MARKERNEXT, line + 1, mask)))
        lines.append(line);
    return lines;
}

void ScriptEditor::clearBreakPoints()
{
    for (int line : breakPointLines())
        setBreakPoint(line, false);
}

// Runs before length bytes at position are deleted. When the deletion removes at least one line
// end, the break points on the lines it touches are recorded as offsets from the first line,
// together with the deleted bytes, so breakPointsAfterRestore can bring them back if the same
// bytes return at the same place.
void ScriptEditor::breakPointsBeforeDelete(long position, long length)
{
    if (length <= 0)
        return;
    const long end = position + length;
    const int first = int(sci(SCI_LINEFROMPOSITION, position));
    const int last = int(sci(SCI_LINEFROMPOSITION, end));
    if (first == last)
        return;   // no line end goes: every line stays
    const int mask = 1 << BreakPointImage;
    int line = int(sci(SCI_MARKERNEXT, first, mask));
    if (line < 0 || line > last)
        return;
    const int count = lineCount();
    const long textLength = sci(SCI_GETLENGTH);
    RemovedBreakPoints removed;
    removed.span = last - first + 1;
    for (; line >= 0 && line <= last; line = int(sci(SCI_MARKERNEXT, line + 1, mask))) {
        removed.lines.append(line - first);
        // A line goes when its text and its line end are deleted; the last line, which has no line end,
        // goes when the line end before it is deleted with its text. What is left of the others is one
        // line, which keeps a break point that either of them had.
        const long start = lineStartPos(line);
        const bool hasEnd = line + 1 < count;
        const long next = hasEnd ? lineStartPos(line + 1) : textLength;
        if ((hasEnd ? start >= position : start > position) && next <= end) {
            sci(SCI_MARKERDELETE, line, BreakPointImage);
            sci(SCI_MARKERDELETE, line, BreakPointStyle);
        }
    }
    removed.position = position;
    // One extra byte holds the NUL that SCI_GETTEXTRANGE writes; it is chopped off afterwards, so
    // text holds exactly length bytes.
    removed.text = QByteArray(qsizetype(length) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, position, end, removed.text.data());
    removed.text.chop(1);
    m_removedBreakPoints.append(std::move(removed));
    // Only the newest 200 records are kept; older ones are dropped from the front.
    constexpr qsizetype Kept = 200;
    if (m_removedBreakPoints.size() > Kept)
        m_removedBreakPoints.remove(0, m_removedBreakPoints.size() - Kept);
}

// A quick test by position and length only. breakPointsAfterRestore compares the bytes themselves.
bool ScriptEditor::mayRestoreBreakPoints(long position, long length) const
{
    return std::any_of(m_removedBreakPoints.cbegin(), m_removedBreakPoints.cend(), [&](const RemovedBreakPoints &r) {
        return r.position == position && r.text.size() == length;
    });
}

// Searches the records from newest to oldest for one with the same position and the same bytes. It
// sets the break points of that record's span back, line by line, and then drops the record; at
// most one record is used for each insertion.
void ScriptEditor::breakPointsAfterRestore(long position, const char *text, long length)
{
    if (m_removedBreakPoints.isEmpty() || !text || length <= 0)
        return;
    const QByteArray inserted = QByteArray::fromRawData(text, qsizetype(length));
    for (qsizetype i = m_removedBreakPoints.size() - 1; i >= 0; --i) {
        const RemovedBreakPoints &removed = m_removedBreakPoints.at(i);
        if (removed.position != position || removed.text != inserted)
            continue;
        // The lines are back as they were before the deletion, and so are their break points.
        const int first = int(sci(SCI_LINEFROMPOSITION, position));
        for (int offset = 0; offset < removed.span; ++offset) {
            const bool on = removed.lines.contains(offset);
            // A line is changed only where it differs from the record, so lines that kept their
            // break point are not touched, and lines recorded without one are switched off.
            if (hasBreakPoint(first + offset) != on)
                setBreakPoint(first + offset, on);
        }
        m_removedBreakPoints.removeAt(i);
        return;
    }
}

void ScriptEditor::setCurrentLineHighlight(int line, LineStyle style)
{
    // Only one highlight exists at a time: the old one is removed first, and an out-of-range line
    // leaves no highlight. ErrorLine picks the error-coloured marker; every other style picks the
    // plain one.
    clearCurrentLineHighlight();
    if (line < 0 || line >= lineCount())
        return;
    m_currentLineHandle = int(sci(SCI_MARKERADD, line, style == LineStyle::ErrorLine ? CurrentErrorLine : CurrentLine));
}

LineStyle ScriptEditor::currentLineHighlightStyle() const
{
    const int line = currentLineHighlight();
    if (line < 0)
        return LineStyle::None;
    // Only tells the error-coloured highlight from the plain one, so it returns ErrorLine or None,
    // never BreakPoint.
    return (sci(SCI_MARKERGET, line) & (1 << CurrentErrorLine)) ? LineStyle::ErrorLine : LineStyle::None;
}

void ScriptEditor::clearCurrentLineHighlight()
{
    if (m_currentLineHandle >= 0)
        sci(SCI_MARKERDELETEHANDLE, m_currentLineHandle);
    m_currentLineHandle = -1;
}

int ScriptEditor::currentLineHighlight() const
{
    if (m_currentLineHandle < 0)
        return -1;
    // The line follows the marker through edits; -1 when no highlight is set or Scintilla no
    // longer finds the marker.
    return int(sci(SCI_MARKERLINEFROMHANDLE, m_currentLineHandle));
}

}  // namespace nv
