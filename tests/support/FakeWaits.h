#pragma once
// The test Waits: never sleeps. waitFor checks the condition and, while it is false, processes pending
// events a bounded number of rounds; every requested time is recorded.
#include "platform/Waits.h"
#include <QList>

namespace nv::test {

class FakeWaits final : public nv::Waits {
public:
    bool waitFor(const std::function<bool()>& cond, int timeoutMs) override;
    void pause(int ms) override;

    // Rounds of event processing waitFor does while the condition is false (default 20; 0: none).
    void setEventRounds(int rounds) { rounds_ = rounds; }
    const QList<int>& waitTimes() const { return waitTimes_; }   // every waitFor's timeout
    const QList<int>& pauseTimes() const { return pauseTimes_; } // every pause's time
    int timedOut() const { return timedOut_; }                    // waitFor calls that ended with false
    void clear() { waitTimes_.clear(); pauseTimes_.clear(); timedOut_ = 0; }

private:
    int rounds_ = 20;
    int timedOut_ = 0;
    QList<int> waitTimes_;
    QList<int> pauseTimes_;
};

} // namespace nv::test
