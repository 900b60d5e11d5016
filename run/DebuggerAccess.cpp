#include "run/DebuggerAccess.h"

#include "run/RunSubsystem.h"

namespace nv {

DebuggerAccess& debuggerAccess()
{
    if (RunSubsystem* run = RunSubsystem::current())
        return run->debugger();
    static DebuggerAccess none;   // no main window: no debugger
    none = {};
    return none;
}

} // namespace nv
