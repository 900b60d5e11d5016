#include "run/RunStart.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "app/Workbench.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "platform/TextRules.h"
#include "run/DebuggerAccess.h"
#include "run/RunFiles.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace nv {
namespace {

bool checked(TMF_Cod* w, const char* name)
{
    Command* c = w ? w->item(QLatin1String(name)) : nullptr;
    return c && c->isChecked();
}

Command* mainItem(RunSubsystem& run, const char* name)
{
    return run.commands().command(QLatin1String(name));
}


QString cellText(QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setPaneText(QsciScintilla* pane, const QString& text)
{
    if (!pane)
        return;
    const bool readOnly = pane->isReadOnly();
    pane->setReadOnly(false);
    pane->setText(text);
    pane->setReadOnly(readOnly);
}

// The Std. Error grid's rows emptied and scrolled to the top; the output pane " ".
void clearOutputViews(TMF_Cod* w)
{
    if (!w)
        return;
    if (QTableWidget* grid = w->errorGrid()) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (QTableWidgetItem* cell = grid->item(r, 0))
                cell->setText(QString());
        grid->scrollToTop();
    }
    setPaneText(w->outputPane(), QStringLiteral(" "));
}


// A start that did not run leaves its reason in the error file (process/ChildProcess.h): the window shows
// it on its Std. Error tab, so the user sees why and never an empty window.
void showNotStarted(RunSubsystem& run, int slot, const QString& reason)
{
    if (TMF_Cod* w = openWindow(run, slot)) {
        w->setPage(TMF_Cod::PageStdOutput);
        run.window().RefreshScriptState(TMF_Cod::PageStdOutput, slot);
        if (w->errorTabs())
            w->errorTabs()->setCurrentIndex(TMF_Cod::ErrorStdError);
    }
    ShowErrorFile(run, slot, reason.isEmpty() ? QString() : reason + QStringLiteral(" (exit code 127)"));
}

} // namespace

RequestSource ReadRequestSource(TMF_Cod* w)
{
    RequestSource source;
    if (!w)
        return source;
    if (w->inputMode() == InteractiveIO) {
        // Interactive I/O: an empty GET request.
    } else if (w->inputMode() == BrowserForm) {
        source.post = w->CapturedPost;
        source.query = w->CapturedQuery;
    } else {
        source.post = checked(w, scriptitem::RequestMethodToggle);
        // The query string is made from the query grid: while the grid was never made, it is empty (and
        // the start does not make the Std. Input page only to read that).
        QPlainTextEdit* query = w->MemoEx1.ifBuilt();
        source.query = query ? trimControls(query->toPlainText()) : QString();
    }
    if (w->inputMode() == InputFiles && w->inputFilesGrid()) {
        QTableWidget* grid = w->inputFilesGrid();
        QList<InputFileRow> rows;
        // The number column is the grid's row header; the columns are " File" and " Path".
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* number = grid->verticalHeaderItem(r);
            rows.append({number ? number->text() : QString(), cellText(grid, r, 0), cellText(grid, r, 1)});
        }
        source.inputFiles = inputFileArguments(rows);
    }
    return source;
}

QString RunNotStartedMessage()
{
    return QStringLiteral(
        "Error: 1095\r\n\r\nNote:  To use the Run/Continue command in Norvane\r\nyou must have a Perl interpreter "
        "installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).");
}

int ActiveScriptSlot(RunSubsystem& run)
{
    for (int k = 0; k < nv::Workbench::SlotCount; ++k)
        if (run.window().scriptSlots()[size_t(k)].RunListPosition == RunList::ActivePosition)
            return k;
    return -1;
}

StartOutcome StartScriptInSlot(RunSubsystem& run, int slot, PerlCommand command, const StartReports& reports,
                               const std::function<void(ScriptStart&)>& adjust)
{
    StartOutcome outcome;
    if (slot < 0 || slot >= nv::Workbench::SlotCount)
        return outcome;
    TMF_Cod* w = openWindow(run, slot);
    ScriptSlot& s = run.window().scriptSlots()[size_t(slot)];

    CloseRunHandles(run, slot);
    s.RunHandlesOpen = true;

    ScriptStart start;
    start.command = command;
    start.warnings = run.window().settings().Warn;
    if (!run.window().settings().Exe.isEmpty())
        start.interpreter = run.window().settings().Exe;
    if (w && w->editor()) {
        const int count = w->editor()->lineCount();
        start.editorLines.reserve(count);
        for (int i = 0; i < count; ++i)
            start.editorLines.append(w->editor()->lineText(i));
    }
    // A saved script is named by its file ($0); an untitled one has no folder and keeps the copy's name.
    if (!s.folder.isEmpty()) {
        const QString path = run.window().PathOfSlot(slot);
        if (path.startsWith(QLatin1Char('/')))
            start.scriptFile = path;
    }
    const RequestSource source = ReadRequestSource(w);
    start.post = source.post;
    start.query = source.query;
    start.inputFiles = source.inputFiles;
    if (Command* shown = mainItem(run, mainitem::ExecutionDirectory))
        start.executionDirectory = shown->caption();
    if (adjust)
        adjust(start);

    clearOutputViews(w);
    ScriptRun& started = run.beginRun(slot, start);
    outcome = started.start(run.window().scriptSlots()[size_t(slot)].processHandle());
    outcome.scriptRun = &started;
    if (outcome.status != StartStatus::RunFilesNotWritten)
        s.RunScriptName = runningScriptName(slot, start.scriptFile);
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
    case StartStatus::Started:
        if (outcome.requestVariablesFailed)
            ShowErrorCode(start.post ? reports.postVariablesError : reports.getVariablesError);
        break;
    }
    return outcome;
}

bool StartPlainRun(RunSubsystem& run, int slot)
{
    StartReports reports;
    reports.notStartedMessage = RunNotStartedMessage();
    const StartOutcome outcome = StartScriptInSlot(run, slot, PerlCommand::Run, reports);
    if (!outcome.started())
        return false;

    ScriptSlot& s = run.window().scriptSlots()[size_t(slot)];
    s.SlotRunState = RunState::Running;
    TMF_Cod* w = openWindow(run, slot);
    const bool stayOnForm = checked(w, scriptitem::MultipleSteps) && checked(w, scriptitem::QueryFromBrowser)
                            && !checked(w, scriptitem::EditForm);
    s.EditedSinceDebugStart = false;
    ShowStartedRun(run, *outcome.scriptRun, stayOnForm ? TMF_Cod::PageStdInput : TMF_Cod::PageStdOutput);
    return true;
}

void RunContinueClick(RunSubsystem& run)
{
    const int slot = ActiveScriptSlot(run);
    if (slot < 0) {
        ShowErrorCode(1091);
        return;
    }
    run.window().RestoreSlotWindow(slot);
    ScriptSlot& s = run.window().scriptSlots()[size_t(slot)];
    if (processAlive(run, slot)) {
        if (s.SlotRunState == RunState::Debugging) {
            if (const auto& continueSession = run.debugger().continueSession)
                continueSession(slot);
            return;
        }
        if (!TerminateScript(run, slot)) {
            ShowErrorCode(1092);
            return;
        }
        SetOutputReadOnly(run, slot, false);
    }
    TMF_Cod* w = openWindow(run, slot);
    const auto& startWithBreakpoints = run.debugger().startWithBreakpoints;
    if (w && w->editor() && startWithBreakpoints && w->editor()->anyBreakPoint()) {
        startWithBreakpoints(slot);
        return;
    }
    StartPlainRun(run, slot);
}

void RunListItemClick(RunSubsystem& run, int position)
{
    run.window().ActivateRunListPosition(position);
    if (Command* runItem = mainItem(run, mainitem::RunContinue))
        runItem->click();
}

void StopClick(RunSubsystem& run)
{
    const int slot = ActiveScriptSlot(run);
    if (slot < 0) {
        ShowErrorCode(1125);
        return;
    }
    run.window().FocusSlotByPosition(1);
    if (!processAlive(run, slot))
        return;
    if (TerminateScript(run, slot))
        SetOutputReadOnly(run, slot, false);
    else
        ShowErrorCode(1126);
}

void WarningsClick(RunSubsystem& run)
{
    run.window().settings().Warn = !run.window().settings().Warn;
    if (Command* item = mainItem(run, mainitem::Warnings))
        item->setChecked(run.window().settings().Warn);
}

} // namespace nv
