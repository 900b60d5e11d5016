#include "platform/PlainTextBox.h"

#include "platform/LongTextLines.h"
#include "platform/Prompts.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace nv {

namespace {

QString noteFor(qsizetype longest)
{
    return QStringLiteral("[A line of %L1 characters: shown shortened, kept whole as it is, not editable here.]")
        .arg(longest);
}

} // namespace

QString pastedText(const QMimeData* source)
{
    return source ? source->text() : QString();
}

QString shortenedForBox(const QString& text, qsizetype bound)
{
    QString shown = noteFor(longestLine(text)) + QLatin1Char('\n');
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && !endsTextLine(text.at(i)))
            continue;
        const qsizetype length = i - start;
        if (length > bound) {
            // A cut between the halves of a surrogate pair would leave half a character.
            qsizetype cut = bound - 1;   // and the ellipsis
            if (text.at(start + cut - 1).isHighSurrogate())
                --cut;
            shown += QStringView(text).mid(start, cut);
            shown += QChar(0x2026);
        } else {
            shown += QStringView(text).mid(start, length);
        }
        if (i < size)
            shown += text.at(i);
        start = i + 1;
    }
    return shown;
}

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // Any other change of the text (the program's setPlainText() or clear()) ends a hold: a held box is
    // read-only, so the user makes none.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!settingValue_ && held_)
            dropHold();
    });
}

void PlainTextBox::dropHold()
{
    held_ = false;
    whole_.clear();
    setReadOnly(readOnlyBeforeHold_);
}

void PlainTextBox::setValue(const QString& text)
{
    const bool wasHeld = held_;
    const bool longValue = hasLineLongerThan(text);
    if (!wasHeld && longValue)
        readOnlyBeforeHold_ = isReadOnly();
    settingValue_ = true;
    held_ = longValue;
    whole_ = longValue ? text : QString();
    setPlainText(longValue ? shortenedForBox(text) : text);
    settingValue_ = false;
    if (longValue)
        setReadOnly(true);
    else if (wasHeld)
        setReadOnly(readOnlyBeforeHold_);
}

QString PlainTextBox::value() const
{
    return held_ ? whole_ : toPlainText();
}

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

QMimeData* PlainTextBox::createMimeDataFromSelection() const
{
    if (!held_)
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(whole_);
    return data;
}

qsizetype PlainTextBox::lineAfter(const QTextCursor& cursor, const QString& text) const
{
    const QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    const qsizetype head = cursor.selectionStart() - first.position();
    const qsizetype tail = last.position() + last.length() - 1 - cursor.selectionEnd();
    const LineSpan span = lineSpan(text);
    if (!span.several)
        return head + span.first + tail;
    return std::max({head + span.first, span.inner, span.last + tail});
}

bool PlainTextBox::allowLine(qsizetype length, const QTextCursor& cursor) const
{
    if (length <= BoxLineBound)
        return true;
    // An edit inside a line already past the bound (given by setPlainText) that does not lengthen it.
    const QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    if (first == last && length <= first.length() - 1)
        return true;
    prompts().message(QStringLiteral("This would make a line of %L1 characters: a line in this box holds at most "
                                     "%L2 characters.\r\nThe text is left as it was.")
                          .arg(length)
                          .arg(BoxLineBound),
                      Prompts::Icon::Warning, Prompts::Ok);
    return false;
}

namespace {

// Whether the text control puts a key's text in: it does for every key whose text starts with a
// printable character or a tab, with Alt or Ctrl+Alt (AltGr) as well as without. Ctrl alone is a
// command key (its text is a control character on X11; the edit commands it names are handled first).
bool insertsText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty() || !(text.at(0).isPrint() || text.at(0) == QLatin1Char('\t')))
        return false;
    const Qt::KeyboardModifiers commandMods = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return commandMods != Qt::ControlModifier;
}

} // namespace

void PlainTextBox::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The keys that join lines or lengthen one: erasures (across a line end) and typed text.
    QTextCursor probe = textCursor();
    bool edits = false;
    QString inserted;
    if (event->matches(QKeySequence::Cut)) {
        edits = probe.hasSelection();
    } else if (event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord)
               || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        edits = true;
        if (!probe.hasSelection()) {
            if (event->matches(QKeySequence::DeleteStartOfWord))
                probe.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            else if (event->matches(QKeySequence::DeleteEndOfWord))
                probe.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            else if (event->key() == Qt::Key_Backspace)
                probe.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            else
                probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
    } else if (insertsText(*event)) {
        // A key with Alt or Ctrl+Alt (AltGr on many layouts) that brings a character inserts it as a
        // plain key does.
        edits = true;
        inserted = event->text();
        if (overwriteMode() && !probe.hasSelection() && !probe.atBlockEnd())
            probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);   // the character it replaces
    }
    if (edits && !allowLine(lineAfter(probe, inserted), probe)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Text an input method commits goes in as typed text does: not when it would make a line too long.
    // The composition is ended either way.
    if (!isReadOnly() && !event->commitString().isEmpty()) {
        QTextCursor probe = textCursor();
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            probe.setPosition(probe.position() + event->replacementStart());
            probe.setPosition(probe.position() + event->replacementLength(), QTextCursor::KeepAnchor);
        }
        if (!allowLine(lineAfter(probe, event->commitString()), probe)) {
            QInputMethodEvent ended;
            QPlainTextEdit::inputMethodEvent(&ended);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void PlainTextBox::dropEvent(QDropEvent* event)
{
    // Text dragged within the box is taken from its place and inserted at the drop, in one step: when
    // the insertion is refused, the step is taken back, so the text stays where it was.
    const bool ownMove = event->source() == viewport() && event->dropAction() == Qt::MoveAction
        && textCursor().hasSelection();
    refusedInsertion_ = false;
    QPlainTextEdit::dropEvent(event);
    if (refusedInsertion_ && ownMove && document()->isUndoAvailable())
        document()->undo();
    refusedInsertion_ = false;
}

void PlainTextBox::insertPastedText(const QString& text)
{
    QTextCursor cursor = textCursor();
    const qsizetype line = lineAfter(cursor, text);
    if (line > BoxLineBound && longTextTaker_) {
        QString result = toPlainText();
        result.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), text);
        longTextTaker_(result);
        return;
    }
    if (!allowLine(line, cursor)) {
        refusedInsertion_ = true;
        return;
    }
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace nv
