#pragma once
// Paths handed over by later instances wait here until the program is idle: no modal box or dialog open,
// no popup menu, no nested event loop running (a box's own loop, a bounded wait) and no hand-off being
// handled. They are then handled one at a time, in the order they arrived, from the outermost event loop.
// The sender's connection plays no part: a path is a copy taken when it arrived.
#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <functional>

class QTimer;

namespace nv {

class HandoffQueue final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QByteArray& path)>;

    // outerLoopLevel: the event-loop depth at which the program is idle (1 under QApplication::exec,
    // 0 where a test drives events by hand). Deeper loops are nested ones.
    explicit HandoffQueue(Handler handler, int outerLoopLevel = 1, QObject* parent = nullptr);

    // Queues a path; it is handled later, never from inside this call.
    void enqueue(const QByteArray& path);
    int pending() const { return int(queue_.size()); }
    bool handling() const { return handling_; }
    // True when a path could be handled now.
    bool idle() const;
    // The program is ending: no path is handled any more; those that wait stay for takePending.
    void hold();
    bool held() const { return held_; }
    // The paths still waiting, in the order they arrived (the queue is empty afterwards).
    QList<QByteArray> takePending();

private:
    void pump();

    Handler handler_;
    int outerLoopLevel_;
    QQueue<QByteArray> queue_;
    bool handling_ = false;
    bool held_ = false;
    QTimer* timer_;
};

} // namespace nv
