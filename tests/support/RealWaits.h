#pragma once
// Waits that really wait, for the tests whose other side is a real program (a perl that makes pages):
// the condition is checked while events are processed. The program's own bound is meant for a user's
// machine; a real perl on a busy test machine may need longer, so each wait lasts up to that bound or
// ProcessBound, whichever is longer. (A test of what happens at the bound fakes the waits instead.)
#include "platform/Waits.h"
#include "support/WaitBounds.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace nv::test {

class RealWaits final : public nv::Waits {
public:
    bool waitFor(const std::function<bool()>& cond, int timeoutMs) override
    {
        QElapsedTimer timer;
        timer.start();
        const qint64 bound = std::max(timeoutMs, ProcessBound);
        while (!cond()) {
            if (timer.elapsed() >= bound)
                return cond();
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return true;
    }
    void pause(int ms) override { QThread::msleep(ulong(ms)); }
};

} // namespace nv::test
