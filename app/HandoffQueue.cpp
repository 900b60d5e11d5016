/*
 * Hands queued paths to the handler one at a time from a single-shot timer: enqueue arms it, pump
 * hands out one path when idle and rearms it for the next, and hold stops it for good so
 * takePending can collect the rest.
 */
#include "app/HandoffQueue.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace nv {

namespace {
// While the program is busy, how often to look again.
constexpr int RetryMs = 50;
}

HandoffQueue::HandoffQueue(Handler handler, int outerLoopLevel, QObject* parent)
    : QObject(parent)
    , handler_(std::move(handler))
    , outerLoopLevel_(outerLoopLevel)
    , timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &HandoffQueue::pump);
}

void HandoffQueue::enqueue(const QByteArray& path)
{
    queue_.enqueue(path);
    // An armed timer is left alone, so a path arriving during a 50 ms retry waits for that retry.
    if (!held_ && !timer_->isActive())
        timer_->start(0);
}

bool HandoffQueue::idle() const
{
    if (handling_)
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // With outerLoopLevel 1, QApplication::exec runs at level 1 and counts as idle; a modal box's
    // own loop gives level 2, so pump retries.
    return QThread::currentThread()->loopLevel() <= outerLoopLevel_;
}

void HandoffQueue::hold()
{
    held_ = true;
    timer_->stop();
}

QList<QByteArray> HandoffQueue::takePending()
{
    QList<QByteArray> paths(queue_.begin(), queue_.end());
    queue_.clear();
    return paths;
}

void HandoffQueue::pump()
{
    if (queue_.isEmpty() || held_)
        return;
    if (!idle()) {
        timer_->start(RetryMs);
        return;
    }
    const QByteArray path = queue_.dequeue();
    handling_ = true;
    // Also when the handler throws (the top-level catch reports it): the paths behind it still come.
    struct Done {
        HandoffQueue& q;
        ~Done()
        {
            q.handling_ = false;
            if (!q.queue_.isEmpty())
                q.timer_->start(0);
        }
    } done{*this};
    if (handler_)
        handler_(path);
}

} // namespace nv
