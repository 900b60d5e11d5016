#pragma once
// All waits go through this seam: a wait stands for an event and is bounded by a time.
// Tests install a fake that never sleeps.
#include <functional>
#include <memory>

namespace nv {

class Waits {
public:
    virtual ~Waits() = default;
    // Waits until cond() is true or timeoutMs passed; events are processed meanwhile.
    // Returns cond()'s last value.
    virtual bool waitFor(const std::function<bool()>& cond, int timeoutMs) = 0;
    // A plain pause that stands for no event (kept short; events are processed meanwhile).
    virtual void pause(int ms) = 0;
};

Waits& waits();
void installWaits(std::unique_ptr<Waits> w);

} // namespace nv
