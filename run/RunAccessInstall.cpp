// The run engine's side of app/RunAccess.h and of the script window's services.
#include "app/RunAccess.h"
#include "run/ExecutionDirectory.h"
#include "run/RunEngine.h"
#include "run/RunFileRemoval.h"
#include "run/RunFiles.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunSubsystem.h"
#include "scriptwin/ScriptWindowServices.h"

namespace nv {
namespace {

// The files of the slot's latest run; for a number that names no slot, the files named by the number.
RunFileSet filesOf(const RunSubsystem& run, int number)
{
    const SlotRun* entry = run.runs().at(number);
    return entry ? entry->files() : RunFileSet(number);
}

} // namespace

void installRunAccess(RunSubsystem& run, ScriptWindowServices& w, RunAccess& a)
{
    a.owner = &run;
    a.killIfRunning = [&run](int slot) {
        ScriptSlot* s = run.slotTable().slotAt(slot);
        return !s || KillIfRunning(run, *s);
    };
    a.outputPageLines = [](QStringList lines, QString* header) { return OutputPageLines(std::move(lines), header); };
    a.outputPageBytes = [](const QStringList& lines, const QHash<QString, QByteArray>* raw, const QString& header,
                           const QUrl& scriptUrl) { return OutputPageBytes(lines, raw, header, scriptUrl); };
    a.pageScriptUrl = [&run](int slot) {
        const SlotRun* r = run.runs().at(slot);
        return r ? PageScriptUrl(*r) : QUrl();
    };
    // The hooks are handed a slot's number: it is looked up once here, and the slot goes on.
    a.outputRawLines = [&run](int slot) {
        const SlotRun* r = run.runs().at(slot);
        return r ? OutputRawLines(*r) : QHash<QString, QByteArray>();
    };
    a.outputSource = [&run](int slot) {
        const ScriptSlot* s = run.slotTable().slotAt(slot);
        return s ? OutputSaveSource(run, *s) : OutputSource();
    };
    a.pageFileName = [&run](int slot) { return filesOf(run, slot).pageName; };
    a.pageFilePath = [&run](int slot) { return filesOf(run, slot).page; };

    w.runScript = [&run](TMF_Cod* window, int slot) { RunScriptInSlot(run, window, slot); };
    w.canSendInput = [&run](TMF_Cod* window, int slot) { return CanSendInput(run, window, slot); };
}

void uninstallRunAccess(RunSubsystem& run, RunAccess& a)
{
    if (a.owner == &run)
        a = RunAccess{};
}

} // namespace nv
