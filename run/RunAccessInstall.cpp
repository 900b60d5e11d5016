// The run engine's side of app/RunAccess.h and of the script window's services.
#include "app/RunAccess.h"
#include "run/RunFileRemoval.h"
#include "run/RunFiles.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "scriptwin/ScriptWindowServices.h"

namespace nv {

void installRunAccess()
{
    RunAccess& a = runAccess();
    a.startMonitor = [] { StartTimer1(); };
    a.killIfRunning = [](int slot) { return KillIfRunning(slot); };
    a.closeRunHandles = [](int slot) { CloseRunHandles(slot); };
    a.removeAllRunFiles = [] { removeAllRunFiles(); };
    a.outputPageLines = [](QStringList lines) { return OutputPageLines(std::move(lines)); };
    a.outputPageBytes = [](const QStringList& lines, const QHash<QString, QByteArray>* raw) {
        return OutputPageBytes(lines, raw);
    };
    a.outputRawLines = [](int slot) { return OutputRawLines(slot); };
    a.outputSource = [](int slot) { return OutputSaveSource(slot); };
    a.pageFileName = [](int slot) { return pageFileName(slot); };
    a.pageFilePath = [](int slot) { return pageFilePath(slot); };

    ScriptWindowServices& w = scriptWindowServices();
    w.runScript = [](TMF_Cod* window, int slot) { RunScriptInSlot(window, slot); };
    w.canSendInput = [](TMF_Cod* window, int slot) { return CanSendInput(window, slot); };
}

} // namespace nv
