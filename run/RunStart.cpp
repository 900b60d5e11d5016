#include "run/RunStart.h"
#include "run/InterpreterLineSwitches.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "run/Debugger.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "run/RunWindows.h"


namespace nv {
namespace {

Command* mainItem(RunSubsystem& run, const char* name)
{
    return run.commands().command(QLatin1String(name));
}


// A start that did not run leaves its reason in the error file (process/ChildProcess.h): the window shows
// it on its Std. Error tab, so the user sees why and never an empty window.
void showNotStarted(RunSubsystem& run, ScriptSlot& slot, const QString& reason)
{
    run.windows().showStdError(slot);
    ShowErrorFile(run, slot, reason.isEmpty() ? QString() : reason + QStringLiteral(" (exit code 127)"));
}

} // namespace

QString RunNotStartedMessage()
{
    return QStringLiteral(
        "Error: 1095\r\n\r\nNote:  To use the Run/Continue command in Norvane\r\nyou must have a Perl interpreter "
        "installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).");
}

ScriptSlot* ActiveScriptSlot(RunSubsystem& run)
{
    return run.windows().activeSlot();
}

StartOutcome StartScriptInSlot(RunSubsystem& run, ScriptSlot& slot, ScriptRun& started, PerlCommand command,
                               const StartReports& reports, const std::function<void(ScriptStart&)>& adjust)
{
    Q_ASSERT(started.slot() == slot.index());
    StartOutcome outcome;
    SlotRun& r = run.runs().of(slot);

    // What the start takes of the window and the settings is read once, here, before anything of the
    // slot's last run is touched: a start the user declines changes nothing.
    ScriptStart start;
    start.command = command;
    if (!run.windows().readStart(slot, start)) {
        outcome.status = StartStatus::Declined;
        return outcome;
    }

    CloseRunHandles(r);
    r.RunHandlesOpen = true;
    if (Command* shown = mainItem(run, mainitem::ExecutionDirectory))
        start.executionDirectory = shown->caption();
    if (adjust)
        adjust(start);

    run.windows().clearOutputViews(slot);
    outcome = started.start(start, r.processHandle());
    outcome.scriptRun = &started;
    if (outcome.status != StartStatus::RunFilesNotWritten) {
        r.RunScriptName = runningScriptName(started.files(), start.scriptFile);
        r.RunScriptFile = start.scriptFile;
    }
    switch (outcome.status) {
    case StartStatus::RunFilesNotWritten:
        prompts().message(outcome.error, Prompts::Icon::Error, Prompts::Ok);
        break;
    case StartStatus::ProcessNotStarted:
        if (outcome.requestVariablesFailed)
            ShowErrorCode(start.post ? reports.postVariablesError : reports.getVariablesError);
        if (!reports.notStartedMessage.isEmpty())
            prompts().message(reports.notStartedMessage, Prompts::Icon::Error, Prompts::Ok);
        showNotStarted(run, slot, outcome.error);
        break;
    case StartStatus::QueryTooLong:
        // Not the interpreter's fault: the box and the Std. Error tab say what it is.
        prompts().message(outcome.error, Prompts::Icon::Error, Prompts::Ok);
        run.windows().showStdError(slot);
        ShowErrorFile(run, slot, outcome.error);
        break;
    case StartStatus::Started:
        if (outcome.requestVariablesFailed)
            ShowErrorCode(start.post ? reports.postVariablesError : reports.getVariablesError);
        break;
    case StartStatus::Declined:
        break;
    }
    return outcome;
}

bool StartPlainRun(RunSubsystem& run, ScriptSlot& slot)
{
    StartReports reports;
    reports.notStartedMessage = RunNotStartedMessage();
    const StartOutcome outcome = StartScriptInSlot(run, slot, run.beginRun(slot), PerlCommand::Run, reports);
    if (!outcome.started())
        return false;

    run.runs().of(slot).SlotRunState = RunState::Running;
    run.windows().plainRunStarted(slot);
    ShowStartedRun(run, slot, *outcome.scriptRun, run.windows().startedRunPage(slot));
    return true;
}

void RunContinueClick(RunSubsystem& run)
{
    ScriptSlot* active = ActiveScriptSlot(run);
    if (!active) {
        ShowErrorCode(1091);
        return;
    }
    ScriptSlot& slot = *active;
    run.windows().restore(slot);
    const SlotRun& r = run.runs().of(slot);
    Debugger* debugger = run.debugger();
    if (processAlive(r)) {
        if (r.SlotRunState == RunState::Debugging) {
            if (debugger)
                debugger->continueSession(slot);
            return;
        }
        if (!TerminateScript(run, slot)) {
            ShowErrorCode(1092);
            return;
        }
        SetOutputReadOnly(slot, false);
    }
    // perl itself would start its debugger for a "-d" on the "#!" line.
    if (debugger && interpreterLineSwitches(run.windows().firstLine(slot)).debugger) {
        debugger->startAtFirstStatement(slot);
        return;
    }
    if (debugger && run.windows().hasBreakpoints(slot)) {
        debugger->startWithBreakpoints(slot);
        return;
    }
    StartPlainRun(run, slot);
}

void RunListItemClick(RunSubsystem& run, int position)
{
    run.slotTable().ActivateRunListPosition(position);
    if (Command* runItem = mainItem(run, mainitem::RunContinue))
        runItem->click();
}

void StopClick(RunSubsystem& run)
{
    ScriptSlot* active = ActiveScriptSlot(run);
    if (!active) {
        ShowErrorCode(1125);
        return;
    }
    ScriptSlot& slot = *active;
    run.slotTable().FocusSlotByPosition(1);
    if (!processAlive(run.runs().of(slot)))
        return;
    if (TerminateScript(run, slot)) {
        // The run monitor reads the run files to their ends once the processes are gone, and then says
        // and frees a full run folder as at the end of every run.
        SetOutputReadOnly(slot, false);
    } else {
        ShowErrorCode(1126);
    }
}

void WarningsClick(RunSubsystem& run)
{
    run.config().setWarnings(!run.config().settings().Warn);
    if (Command* item = mainItem(run, mainitem::Warnings))
        item->setChecked(run.config().settings().Warn);
}

} // namespace nv
