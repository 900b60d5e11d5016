/*
 * Keeps one process-wide Waits: waits() creates a polling default on first use, and installWaits
 * replaces it, destroying the previous one, so a reference taken from waits() earlier no longer
 * holds.
 */
#include "platform/Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace nv {

namespace {

class RealWaits final : public Waits {
public:
    bool waitFor(const std::function<bool()>& cond, int timeoutMs) override
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (cond())
                return true;
            // Checked once more after the time is up, so a condition that came true during the
            // last sleep still counts.
            if (t.elapsed() >= timeoutMs)
                return cond();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(5);
        }
    }

    void pause(int ms) override
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            const int left = int(ms - t.elapsed());
            QCoreApplication::processEvents(QEventLoop::AllEvents, left);
            // Sleeps at most 5 ms between event rounds; left can reach zero or below once time has
            // passed.
            if (left > 0)
                QThread::msleep(std::min(left, 5));
        }
    }
};

std::unique_ptr<Waits>& installed()
{
    static std::unique_ptr<Waits> w;
    return w;
}

} // namespace

Waits& waits()
{
    auto& w = installed();
    if (!w)
        w = std::make_unique<RealWaits>();
    return *w;
}

void installWaits(std::unique_ptr<Waits> w)
{
    installed() = std::move(w);
}

} // namespace nv
