#pragma once
// Waits that really wait, for the tests whose other side is a real program (a perl that makes pages):
// the condition is checked while events are processed, up to the given time.
#include "platform/Waits.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace nv::test {

class RealWaits final : public nv::Waits {
public:
    bool waitFor(const std::function<bool()>& cond, int timeoutMs) override
    {
        QElapsedTimer timer;
        timer.start();
        while (!cond()) {
            if (timer.elapsed() >= timeoutMs)
                return cond();
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return true;
    }
    void pause(int ms) override { QThread::msleep(ulong(ms)); }
};

} // namespace nv::test
