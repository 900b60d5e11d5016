#include "platform/PlainTextBox.h"

#include <QMimeData>
#include <QTextCursor>

namespace nv {

QString pastedText(const QMimeData* source)
{
    return source ? source->text() : QString();
}

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return source && !isReadOnly() && source->hasText();
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    const QString text = pastedText(source);   // the one question asked of the data
    if (!text.isEmpty())
        insertPastedText(text);
}

void PlainTextBox::insertPastedText(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace nv
