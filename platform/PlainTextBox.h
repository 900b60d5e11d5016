#pragma once
// Text pasted or dropped into a text box of the program. The data on the clipboard may belong to another
// process, which answers each question about it anew, late, or differently from the last time (and on a
// busy machine the data object itself may be replaced between two questions): the text is therefore
// asked for once, and that plain text is what goes in. Nothing else of the data is looked at again.
//
// Long lines (platform/LongTextLines.h): no line longer than BoxLineBound characters is ever laid out
// by a box:
//  - a paste, a drop, a typed key or an erasure that would make such a line is refused, with a message
//    that says so; the text stays as it was;
//  - a value given to the box (a stored setting, a file, a list) with such a line is held whole beside the
//    box: the box shows it shortened, read-only, under a note, and value() gives it back unaltered, so it
//    is never cut and saved back. Copy takes the whole value.
#include "platform/LongTextLines.h"

#include <QPlainTextEdit>
#include <QString>

#include <functional>

class QMimeData;

namespace nv {

// The data's text, asked for once ("" when there is none or no data at all).
QString pastedText(const QMimeData* source);

// A plain-text box whose paste and drop insert the data's text, taken once, at the caret (over the
// selection); a read-only box takes nothing. It never lays out a line longer than BoxLineBound (above).
class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

    // The box's value: given whole (a long one held, see above) and read back whole. Every reader and
    // writer of a box's value uses these; setPlainText() and toPlainText() are the shown text.
    void setValue(const QString& text);
    QString value() const;
    // Whether the value has a line too long to show: the box shows it shortened and read-only.
    bool holdsLongValue() const { return held_; }

    // Where a box has a form of its own for a long value (the query string pane holds it whole), a paste
    // or drop that would make a long line gives this the whole resulting text instead of being refused.
    void setLongTextTaker(std::function<void(const QString&)> taker) { longTextTaker_ = std::move(taker); }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Puts the pasted text in (what a box with a value of its own form does differently).
    virtual void insertPastedText(const QString& text);

private:
    void dropHold();
    // The longest line that replacing the selection of `cursor` with `text` would leave.
    qsizetype lineAfter(const QTextCursor& cursor, const QString& text) const;
    // Whether an edit leaving a line of `length` may go in; says why not when it may not.
    bool allowLine(qsizetype length, const QTextCursor& cursor) const;

    bool held_ = false;
    bool settingValue_ = false;
    bool readOnlyBeforeHold_ = false;
    bool refusedInsertion_ = false;
    QString whole_;
    std::function<void(const QString&)> longTextTaker_;
};

// What a box shows of a value with a line longer than `bound`: a note, then the text with each long line
// cut at the bound and ended by an ellipsis.
QString shortenedForBox(const QString& text, qsizetype bound = BoxLineBound);

} // namespace nv
