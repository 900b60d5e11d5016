#include "scriptwin/QueryCellDelegate.h"

#include "scriptwin/QueryRows.h"
#include "platform/PlainTextBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

namespace nv {

namespace {

// The cell editor. A long value (query::isLongText: a pasted page of data, a file's content) is held
// whole beside the box, which shows it shortened and read-only: a text box lays out and redraws a line
// of a megabyte for seconds at every change. Such a value is one piece: typing, Backspace, Delete and
// Paste replace it whole, Copy and Cut take it whole. Such a replacement is one step that Ctrl+Z takes
// back, as the box's own steps are: a box reloaded with a new text forgets its own steps, so the
// replaced values are kept here, the latest last (the box's own steps are always the newer ones).
class QueryCellEditor final : public PlainTextBox {
public:
    using PlainTextBox::PlainTextBox;

    // The value with "\n" line ends.
    QString value() const { return long_ ? whole_ : toPlainText(); }
    bool holdsLongValue() const { return long_; }
    void setValue(const QString& text)
    {
        long_ = query::isLongText(text);
        whole_ = long_ ? text : QString();
        setReadOnly(long_);
        // The shortened text on the cell's one line, as the cell shows it.
        setLineWrapMode(long_ ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        setPlainText(long_ ? query::shownText(text) : text);
    }
    // The user's replacement of the whole value (a paste, a key over a long value): undoable.
    void replaceValue(const QString& text)
    {
        if (replaced_.size() == MaxReplacedKept)
            replaced_.removeFirst();
        replaced_.append(value());
        setValue(text);
        moveCursor(QTextCursor::End);
    }
    bool canUndo() const { return (!long_ && document()->isUndoAvailable()) || !replaced_.isEmpty(); }
    // Ctrl+Z: the box's own last step, else the last value replaced whole comes back.
    bool undoStep()
    {
        if (!long_ && document()->isUndoAvailable()) {
            undo();
            return true;
        }
        if (replaced_.isEmpty())
            return false;
        setValue(replaced_.takeLast());
        moveCursor(QTextCursor::End);
        return true;
    }

protected:
    // A paste (its text taken once by the box) that makes the value long goes beside the box at once,
    // never into it. (The box of a long value is read-only: the keys that replace it are the grid's.)
    void insertPastedText(const QString& text) override
    {
        const QString pasted = toEditor(text);
        const QTextCursor cur = textCursor();
        const qsizetype from = cur.selectionStart(), to = cur.selectionEnd();
        if (!query::isLongText(pasted) && toPlainText().size() - (to - from) + pasted.size() <= query::LongLine) {
            PlainTextBox::insertPastedText(pasted);
            return;
        }
        QString result = toPlainText();
        result.replace(from, to - from, pasted);
        if (!query::isLongText(result)) {
            PlainTextBox::insertPastedText(pasted);
            return;
        }
        replaceValue(result);
    }

private:
    // Values replaced whole that Ctrl+Z can bring back (each may be megabytes).
    static constexpr qsizetype MaxReplacedKept = 16;
    QStringList replaced_;

    static QString toEditor(QString text)
    {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }

    bool long_ = false;
    QString whole_;
};

// The keys a long value takes as a whole (see QueryCellEditor); anything else is left to the box.
bool replacesLongValue(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy))
        return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return mods == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
}

QString toEditor(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString toCell(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

void markCellEntered(QWidget* editor)
{
    editor->setProperty("nvFresh", true);
}

void markCellEdited(QWidget* editor)
{
    editor->setProperty("nvFresh", false);
}

bool cellShownAsEntered(const QWidget* editor)
{
    return editor->property("nvFresh").toBool();
}

QueryCellDelegate::QueryCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* QueryCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QueryCellEditor(parent);
    editor->setObjectName(QStringLiteral("QueryCellEditor"));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setTabChangesFocus(false);
    editor->document()->setDocumentMargin(1);
    editor->installEventFilter(const_cast<QueryCellDelegate*>(this));
    editor->viewport()->installEventFilter(const_cast<QueryCellDelegate*>(this));
    markCellEntered(editor);
    // Every keystroke reaches the grid at once.
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] {
        if (editor->property("nvLoading").toBool())
            return;
        markCellEdited(editor);
        emit const_cast<QueryCellDelegate*>(this)->commitData(editor);
    });
    Q_UNUSED(index);
    return editor;
}

void QueryCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* e = dynamic_cast<QueryCellEditor*>(editor);
    if (!e)
        return;
    const QString text = toEditor(index.data(Qt::EditRole).toString());
    // A cell entered (by Tab, the arrows, a click or a typed key) has its text selected, so typing
    // replaces it; a reload of the open editor after the user's own change keeps the caret at the end.
    const bool fresh = cellShownAsEntered(e);
    if (e->value() == text && !fresh)
        return;
    e->setProperty("nvLoading", true);
    if (fresh)
        e->setProperty("nvEntered", text);   // what Esc brings back
    if (e->value() != text)
        e->setValue(text);
    if (fresh)
        e->selectAll();
    else
        e->moveCursor(QTextCursor::End);
    e->setProperty("nvLoading", false);
}

void QueryCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = dynamic_cast<QueryCellEditor*>(editor);
    if (!e)
        return;
    const QString text = toCell(e->value());
    if (model->data(index, Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void QueryCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QString QueryCellDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // A long value is drawn shortened: laying out its megabyte at every paint would stop the program.
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString();
        if (query::isLongText(text))
            return query::shownText(text);
    }
    QString text = QStyledItemDelegate::displayText(value, locale);
    text.remove(QLatin1Char('\r'));
    // A line break at the end ends no line the cell shows, yet it is sent (%0D%0A): each one is shown
    // as the mark the editor shows at a line's end, on the line it ends. (The cell draws a line break
    // as a line separator.)
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QChar::LineSeparator; };
    qsizetype breaks = 0;
    while (breaks < text.size() && isBreak(text.at(text.size() - 1 - breaks)))
        ++breaks;
    if (breaks == 0)
        return text;
    text.chop(breaks);
    for (qsizetype i = 0; i < breaks; ++i) {
        text += QChar(0x00B6);
        if (i + 1 < breaks)
            text += QChar::LineSeparator;
    }
    return text;
}

bool QueryCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click edits at the end of the text.
    if (event->type() == QEvent::MouseButtonPress) {
        // A click that places the caret in the open editor is the user's own choice of where to edit.
        if (auto* owner = qobject_cast<QPlainTextEdit*>(watched->parent());
            owner && owner->viewport() == watched && owner->objectName() == QLatin1String("QueryCellEditor"))
            markCellEdited(owner);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* owner = qobject_cast<QPlainTextEdit*>(watched->parent());
            owner && owner->viewport() == watched && owner->objectName() == QLatin1String("QueryCellEditor")) {
            markCellEdited(owner);
            owner->moveCursor(QTextCursor::End);
            return true;
        }
    }
    auto* editor = dynamic_cast<QueryCellEditor*>(watched);
    if (editor && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((editor->holdsLongValue() && replacesLongValue(key))
            || (key->matches(QKeySequence::Undo) && editor->canUndo())) {
            event->accept();   // the box's own, read-only as it may be
            return true;
        }
    }
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo))
        return editor->undoStep() || editor->isReadOnly();   // its change reaches the grid
    if (editor->holdsLongValue() && replacesLongValue(key)) {
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut))
            QGuiApplication::clipboard()->setText(editor->value());
        if (key->matches(QKeySequence::Copy))
            return true;
        QString replacement;
        if (key->matches(QKeySequence::Paste)) {
            // Data without text (an image alone, nothing) replaces nothing.
            replacement = pastedText(QGuiApplication::clipboard()->mimeData());
            if (replacement.isEmpty())
                return true;
        } else if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete && !key->matches(QKeySequence::Cut)) {
            replacement = key->text();
        }
        editor->replaceValue(toEditor(replacement));   // its change reaches the grid
        return true;
    }
    if (key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier)) {
        // Every key reached the grid at once: Esc gives the cell back the value it had when it was
        // entered (one a key or a paste replaced whole too), then leaves the editor as usual.
        const QVariant entered = editor->property("nvEntered");
        if (entered.isValid() && editor->value() != entered.toString()) {
            editor->setProperty("nvLoading", true);
            editor->setValue(entered.toString());
            editor->setProperty("nvLoading", false);
            emit commitData(editor);
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    if (editor->holdsLongValue() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & Qt::ControlModifier))
        return true;   // no line break goes into the shortened text
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const QTextCursor cur = editor->textCursor();
    // The cell as it was entered, its whole text selected: the arrows move in the grid at once.
    const bool entered = cur.hasSelection() && cur.selectionStart() == 0
                         && cur.selectionEnd() == editor->document()->characterCount() - 1;
    const auto leave = [&](QKeyEvent* forwarded) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (onForwardKey)
            onForwardKey(forwarded);
        return true;
    };
    switch (key->key()) {
    case Qt::Key_F2:
        // F2 edits at the end of the text.
        markCellEdited(editor);
        editor->moveCursor(QTextCursor::End);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Return starts a new line only where the cell takes several lines; elsewhere (a Key cell, a
        // one-line row) it ends the edit, as Ctrl+Return does everywhere: a line break there would go
        // into the query string as %0D%0A. Shift+Return starts a new line in any Value or Comment cell.
        auto* view = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget()
                                                                              : nullptr);
        const QModelIndex at = view ? view->currentIndex() : QModelIndex();
        const bool several = at.isValid() && takesLineBreak
                             && takesLineBreak(at.row(), at.column(), (mods & Qt::ShiftModifier) != 0);
        if ((mods & Qt::ControlModifier) || !several) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        markCellEdited(editor);   // the line break is the user's change, whatever onEnter reloads
        if (onEnter)
            onEnter(at.row(), at.column());
        editor->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return leave(key);
    case Qt::Key_Up:
        if (!(mods & Qt::ShiftModifier)
            && (entered || (!cur.hasSelection() && cur.block() == editor->document()->firstBlock())))
            return leave(key);
        break;
    case Qt::Key_Down:
        if (!(mods & Qt::ShiftModifier)
            && (entered || (!cur.hasSelection() && cur.block() == editor->document()->lastBlock())))
            return leave(key);
        break;
    case Qt::Key_Left:
        if ((mods & Qt::ControlModifier)
            || (!(mods & Qt::ShiftModifier) && (entered || (!cur.hasSelection() && cur.position() == 0))))
            return leave(key);
        break;
    case Qt::Key_Right:
        if ((mods & Qt::ControlModifier)
            || (!(mods & Qt::ShiftModifier) && (entered || (!cur.hasSelection() && cur.atEnd()))))
            return leave(key);
        break;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace nv
