/*
 * Gives every caller one shared DebuggerAccess, built at the first call.
 */
#include "run/DebuggerAccess.h"

namespace nv {

DebuggerAccess& debuggerAccess()
{
    static DebuggerAccess access;
    return access;
}

} // namespace nv
