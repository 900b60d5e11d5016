#include "scriptwin/QueryCellDelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace nv {

namespace {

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
    auto* editor = new QPlainTextEdit(parent);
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
    auto* e = qobject_cast<QPlainTextEdit*>(editor);
    if (!e)
        return;
    const QString text = toEditor(index.data(Qt::EditRole).toString());
    // A cell entered (by Tab, the arrows, a click or a typed key) has its text selected, so typing
    // replaces it; a reload of the open editor after the user's own change keeps the caret at the end.
    const bool fresh = cellShownAsEntered(e);
    if (e->toPlainText() == text && !fresh)
        return;
    e->setProperty("nvLoading", true);
    if (e->toPlainText() != text)
        e->setPlainText(text);
    if (fresh)
        e->selectAll();
    else
        e->moveCursor(QTextCursor::End);
    e->setProperty("nvLoading", false);
}

void QueryCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = qobject_cast<QPlainTextEdit*>(editor);
    if (!e)
        return;
    const QString text = toCell(e->toPlainText());
    if (model->data(index, Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void QueryCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QString QueryCellDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    QString text = QStyledItemDelegate::displayText(value, locale);
    return text.remove(QLatin1Char('\r'));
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
    auto* editor = qobject_cast<QPlainTextEdit*>(watched);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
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
    case Qt::Key_Enter:
        if (mods & Qt::ControlModifier) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        markCellEdited(editor);   // the line break is the user's change, whatever onEnter reloads
        if (onEnter) {
            auto* view = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget()
                                                                                  : nullptr);
            if (view && view->currentIndex().isValid())
                onEnter(view->currentIndex().row(), view->currentIndex().column());
        }
        editor->insertPlainText(QStringLiteral("\n"));
        return true;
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
