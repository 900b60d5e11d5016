#pragma once
// Text pasted or dropped into a text box of the program. The data on the clipboard may belong to another
// process, which answers each question about it anew, late, or differently from the last time (and on a
// busy machine the data object itself may be replaced between two questions): the text is therefore
// asked for once, and that plain text is what goes in. Nothing else of the data is looked at again.
#include <QPlainTextEdit>
#include <QString>

class QMimeData;

namespace nv {

// The data's text, asked for once ("" when there is none or no data at all).
QString pastedText(const QMimeData* source);

// A plain-text box whose paste and drop insert the data's text, taken once, at the caret (over the
// selection); a read-only box takes nothing.
class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // Puts the pasted text in (what a box with a value of its own form does differently).
    virtual void insertPastedText(const QString& text);
};

} // namespace nv
