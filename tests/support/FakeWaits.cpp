/*
 * Records each requested time and never sleeps: waitFor checks the condition once, then again
 * after each of a bounded number of event-processing rounds.
 */
#include "FakeWaits.h"

#include <QCoreApplication>

namespace nv::test {

bool FakeWaits::waitFor(const std::function<bool()>& cond, int timeoutMs)
{
    waitTimes_.append(timeoutMs);
    if (cond())
        return true;
    for (int i = 0; i < rounds_; ++i) {
        QCoreApplication::processEvents();
        if (cond())
            return true;
    }
    // Reached only when every check was false; with zero rounds, a single false check counts as a
    // timeout.
    ++timedOut_;
    return false;
}

void FakeWaits::pause(int ms)
{
    pauseTimes_.append(ms);
}

} // namespace nv::test
