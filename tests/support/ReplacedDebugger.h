#pragma once
// A debugger in the place of the debugger driver of the program's run subsystem, for a test: what a
// test's subclass answers itself it overrides; the rest goes on to the driver it replaced.
#include "app/ScriptSlot.h"
#include "run/Debugger.h"
#include "run/RunSubsystem.h"

#include <QString>
#include <memory>
#include <utility>

namespace nv::test {

class ReplacedDebugger : public Debugger {
public:
    void continueSession(ScriptSlot& slot) override
    {
        if (driver_)
            driver_->continueSession(slot);
    }
    void startWithBreakpoints(ScriptSlot& slot) override
    {
        if (driver_)
            driver_->startWithBreakpoints(slot);
    }
    void startAtFirstStatement(ScriptSlot& slot) override
    {
        if (driver_)
            driver_->startAtFirstStatement(slot);
    }
    bool sendInput(ScriptSlot& slot, const QString& text) override { return driver_ && driver_->sendInput(slot, text); }

    // Puts `debugger` in the place of `run`'s; the run subsystem owns it from then on.
    template <class D>
    static D& install(RunSubsystem& run, std::unique_ptr<D> debugger)
    {
        D& installed = *debugger;
        installed.driver_ = run.replaceDebugger(std::move(debugger));
        return installed;
    }

private:
    std::unique_ptr<Debugger> driver_;
};

} // namespace nv::test
