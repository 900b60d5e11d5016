#include "run/RunEngine.h"
#include "run/RunSubsystem.h"

#include "run/DebugSession.h"
#include "run/ErrorLineJump.h"
#include "run/InputLine.h"
#include "run/RunMonitor.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/StdInputModes.h"
#include "scriptwin/StdOutputPage.h"

namespace nv {

void AttachRunPages(RunSubsystem& run, TMF_Cod* window)
{
    AttachStdOutputPage(window);
    AttachStdInputModes(window);
    AttachInputLine(run, window);
    AttachErrorLineJump(run, window);
    AttachDebugger(run, window);
    // Timer1 runs from the first script window on (the Stop enabling).
    run.monitor().startTimer1();
}

} // namespace nv
