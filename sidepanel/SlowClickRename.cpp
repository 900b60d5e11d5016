/*
 * Opens an item's label editor after a slow second click by filtering the events of a view and its
 * viewport. A plain left press records the item under the mouse and whether it was already
 * current, selected and in the active window. A left release over that same item then starts a
 * single-shot timer of the double-click interval. When the timer fires, startEditor opens the
 * editor only if the item is still current, editable and visible, with no modal dialog up. A
 * double-click, key press, focus loss, hide, model reset or layout change stops the timer, so no
 * editor follows.
 */
#include "sidepanel/SlowClickRename.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace nv {

SlowClickRename::SlowClickRename(QAbstractItemView* view)
    : QObject(view)
    , view_(view)
{
    setObjectName(QStringLiteral("SlowClickRename"));
    // Left on, the view would open its own editor on the same click, with no delay.
    view_->setEditTriggers(view_->editTriggers() & ~QAbstractItemView::SelectedClicked);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SlowClickRename::startEditor);
    view_->installEventFilter(this);
    // Clicks arrive at the viewport, while keys, focus and hide arrive at the view itself, so both
    // are filtered.
    view_->viewport()->installEventFilter(this);
    // Only the model set at construction is connected; a model set later does not stop the timer.
    if (QAbstractItemModel* model = view_->model()) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, &timer_, &QTimer::stop);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, &timer_, &QTimer::stop);
    }
}

bool SlowClickRename::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == view_->viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            timer_.stop();
            doubleClicked_ = false;
            const QModelIndex at = view_->indexAt(mouse->position().toPoint());
            const bool plainLeft = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier;
            // Any other button or a held modifier clears pressed_, so the following release cannot
            // start the timer.
            pressed_ = plainLeft ? QPersistentModelIndex(at) : QPersistentModelIndex();
            // A click that brings the window up is no second click on its item.
            pressedWasSelected_ = plainLeft && at.isValid() && at == view_->currentIndex()
                && view_->selectionModel() && view_->selectionModel()->isSelected(at)
                && view_->window()->isActiveWindow();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == view_->viewport()) {
            timer_.stop();
            doubleClicked_ = true;
            pressed_ = QPersistentModelIndex();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == view_->viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must fall on the very item pressed: a press on one row dragged to
            // another starts nothing.
            if (mouse->button() == Qt::LeftButton && !doubleClicked_ && pressedWasSelected_ && pressed_.isValid()
                && view_->indexAt(mouse->position().toPoint()) == pressed_)
                timer_.start(QApplication::doubleClickInterval());
            pressedWasSelected_ = false;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::FocusOut:
    case QEvent::Hide:
        timer_.stop();
        break;
    default:
        break;
    }
    // The base result is returned, so every event still reaches the view.
    return QObject::eventFilter(watched, event);
}

void SlowClickRename::startEditor()
{
    // pressed_ is copied and cleared first, so each press opens at most one editor.
    const QModelIndex index = pressed_;
    pressed_ = QPersistentModelIndex();
    if (!index.isValid() || index != view_->currentIndex() || !view_->isVisible()
        || !(index.flags() & Qt::ItemIsEditable) || QApplication::activeModalWidget())
        return;
    view_->edit(index);
}

} // namespace nv
