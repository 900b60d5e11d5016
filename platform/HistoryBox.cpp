#include "platform/HistoryBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStringListModel>

#include <algorithm>
#include <vector>

namespace nv {

namespace {

// Proposes only while the box's window is on screen: a list never opens for a box nobody sees, and none
// stays open after its window closed.
class OnScreenOnly final : public QObject {
public:
    OnScreenOnly(QComboBox* box, QCompleter* completer)
        : QObject(completer), box_(box), completer_(completer), none_(new QStringListModel(this))
    {
        completer_->setModel(none_);
        box_->window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_->window() && event->type() == QEvent::Show) {
            completer_->setModel(box_->model());
            completer_->setCompletionColumn(box_->modelColumn());
        } else if (watched == box_->window() && event->type() == QEvent::Hide) {
            if (completer_->popup())
                completer_->popup()->hide();
            completer_->setModel(none_);
        }
        return false;
    }

private:
    QComboBox* box_;
    QCompleter* completer_;
    QStringListModel* none_;   // its own (a completer deletes a model it owns when it gets another)
};

// Enter and clicks while the list of proposals is open. Qt's completer only closes the list on both:
// Enter with no entry chosen did nothing else (a second Enter was needed), and a click on a button of
// the dialog only closed the list. Enter with no entry chosen acts on the typed text at once, as it
// does with the list shut (the box and its window take it: the dialog's OK or default button); a click
// outside the list reaches what it hit. Enter on a chosen entry still takes that entry into the box.
class ProposalList final : public QObject {
public:
    ProposalList(QComboBox* box, QAbstractItemView* popup) : QObject(popup), box_(box), popup_(popup)
    {
        popup_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != popup_)
            return false;
        if (event->type() == QEvent::Show) {
            // The completer installs its own filter again whenever it is given a model: this one goes
            // back in front of it.
            popup_->removeEventFilter(this);
            popup_->installEventFilter(this);
            keepButtonsFree();
            return false;
        }
        // The completer places the list again as the proposals change.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && popup_->isVisible()) {
            keepButtonsFree();
            return false;
        }
        if (!popup_->isVisible())
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || popup_->currentIndex().isValid())
                return false;
            popup_->hide();
            QWidget* field = box_->lineEdit() ? static_cast<QWidget*>(box_->lineEdit()) : box_;
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                            key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(field, &again);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint global = mouse->globalPosition().toPoint();
            if (popup_->rect().contains(popup_->mapFromGlobal(global)))
                return false;
            // The press that closes a list is the list's own: Qt replays it on some platforms only and
            // drops the release that follows it. The click is given here, whole, on every platform.
            popup_->setAttribute(Qt::WA_NoMouseReplay);
            popup_->hide();
            QWidget* window = box_->window();
            QWidget* target = window->childAt(window->mapFromGlobal(global));
            if (target && target->isEnabled()) {
                const QPointF at = target->mapFromGlobal(mouse->globalPosition());
                const QPointer<QWidget> alive = target;
                QMouseEvent press(QEvent::MouseButtonPress, at, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                                  mouse->modifiers(), mouse->pointingDevice());
                QCoreApplication::sendEvent(target, &press);
                if (alive) {
                    QMouseEvent release(QEvent::MouseButtonRelease, at, mouse->globalPosition(), mouse->button(),
                                        mouse->buttons() & ~mouse->button(), mouse->modifiers(), mouse->pointingDevice());
                    QCoreApplication::sendEvent(alive, &release);
                }
            }
            return true;
        }
        return false;
    }

private:
    // The buttons of the box's window, on screen (global coordinates).
    std::vector<QRect> buttonRects() const
    {
        std::vector<QRect> rects;
        QWidget* window = box_->window();
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->window() == window)
                rects.emplace_back(b->mapToGlobal(QPoint(0, 0)), b->size());
        }
        return rects;
    }

    static bool covers(const QRect& list, const std::vector<QRect>& buttons)
    {
        for (const QRect& b : buttons)
            if (list.intersects(b))
                return true;
        return false;
    }

    // The completer opens the list under the box, as tall as its rows allow; in a small dialog it then
    // lies over the buttons (Go to Line's OK and Cancel), and a click meant for a button hits the
    // list. A list that would cover a button opens above the box instead where the screen has room
    // for it there without covering one; else it ends above the first button it would cover, keeping
    // at least one row.
    void keepButtonsFree()
    {
        if (placing_)
            return;
        const std::vector<QRect> buttons = buttonRects();
        const QRect list = popup_->geometry();
        if (!covers(list, buttons))
            return;
        const QRect field(box_->mapToGlobal(QPoint(0, 0)), box_->size());
        const QScreen* screen = box_->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect();
        QRect above = list;
        above.moveBottom(field.top() - 1);
        QRect target;
        if ((room.isNull() || above.top() >= room.top()) && !covers(above, buttons)) {
            target = above;
        } else {
            int bottom = list.bottom();
            for (const QRect& b : buttons)
                if (list.intersects(b))
                    bottom = std::min(bottom, b.top() - 1);
            const int row = popup_->sizeHintForRow(0) > 0 ? popup_->sizeHintForRow(0) : 1;
            target = list;
            target.setBottom(std::max(bottom, list.top() + row + 2 * popup_->frameWidth()));
        }
        placing_ = true;
        popup_->setGeometry(target);
        placing_ = false;
    }

    QComboBox* box_;
    QAbstractItemView* popup_;
    bool placing_ = false;
};

} // namespace

void keepTypedText(QComboBox* box)
{
    if (!box || !box->isEditable())
        return;
    // The box's own completer completes in place (typing "5" shows "5000", and Enter takes it) and is
    // case-insensitive, which the box also applies when its edit ends: a typed "SELF" became the entry
    // "self". A case-sensitive completer in a list of its own proposes only; the box then matches an
    // entry only when it is exactly the typed text.
    auto* completer = new QCompleter(box);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    new OnScreenOnly(box, completer);
    new ProposalList(box, completer->popup());
    if (box->window()->isVisible())
        completer->setModel(box->model());
    box->setCompleter(completer);
}

} // namespace nv
