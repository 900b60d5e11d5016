#include "run/RunEngine.h"

#include "run/DebugSession.h"
#include "run/ErrorLineJump.h"
#include "run/InputLine.h"
#include "run/RunMonitor.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/StdInputModes.h"
#include "scriptwin/StdOutputPage.h"

namespace nv {

void AttachRunPages(TMF_Cod* window)
{
    AttachStdOutputPage(window);
    AttachStdInputModes(window);
    AttachInputLine(window);
    AttachErrorLineJump(window);
    AttachDebugger(window);
    // Timer1 runs from the first script window on (the Stop enabling).
    StartTimer1();
}

} // namespace nv
