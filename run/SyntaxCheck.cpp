#include "run/SyntaxCheck.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/ScriptItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/TextRules.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace nv {
namespace {

bool checked(TMF_Cod* w, const char* name)
{
    Command* c = w ? w->item(QLatin1String(name)) : nullptr;
    return c && c->isChecked();
}



} // namespace

const char* SyntaxCheckNotStartedMessage()
{
    return "Error: 1304\r\n\r\nNote:  To use the Syntax Check in Norvane you\r\nmust have a Perl interpreter "
           "installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).";
}

bool StartSyntaxCheck(RunSubsystem& run, ScriptSlot& slot)
{
    TMF_Cod* window = openWindow(slot);
    StartReports reports;
    reports.postVariablesError = 1302;
    reports.getVariablesError = 1303;
    reports.notStartedMessage = QString::fromLatin1(SyntaxCheckNotStartedMessage());
    // In "Interactive I/O" mode the check takes the query editor's method and text, as every mode but
    // "Query from Browser" does.
    const auto adjust = [window](ScriptStart& start) {
        if (!window || !checked(window, nv::scriptitem::InteractiveIO))
            return;
        start.post = checked(window, nv::scriptitem::RequestMethodToggle);
        start.query = trimControls(window->queryString());
    };
    const StartOutcome outcome = StartScriptInSlot(run, slot, run.beginRun(slot), PerlCommand::SyntaxCheck, reports, adjust);
    if (!outcome.started())
        return false;

    run.runs().of(slot).SlotRunState = RunState::Running;   // a check counts as a plain run for every other command and the monitor
    ShowStartedRun(run, slot, *outcome.scriptRun, TMF_Cod::PageStdOutput);
    return true;
}

void SyntaxCheckClick(RunSubsystem& run)
{
    ScriptSlot* active = ActiveScriptSlot(run);
    if (!active) {
        ShowErrorCode(1300);
        return;
    }
    ScriptSlot& slot = *active;
    run.windows().restore(slot);
    // Whatever runs in the slot ends first, a debug session too. The termination waits for the reap.
    if (processAlive(run.runs().of(slot))) {
        if (!TerminateScript(run, slot)) {
            ShowErrorCode(1301);
            return;
        }
        SetOutputReadOnly(slot, false);
    }
    StartSyntaxCheck(run, slot);
}

} // namespace nv
