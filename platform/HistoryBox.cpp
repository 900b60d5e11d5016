#include "platform/HistoryBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QStringListModel>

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
    if (box->window()->isVisible())
        completer->setModel(box->model());
    box->setCompleter(completer);
}

} // namespace nv
