#include "run/DebugSession.h"

#include "platform/ErrorBox.h"
#include "app/MainWindow.h"
#include "forms/ScriptItems.h"
#include "platform/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/Prompts.h"
#include "platform/TempFolder.h"
#include "platform/ScriptEditor.h"
#include "platform/Waits.h"
#include "run/Breakpoints.h"
#include "run/DebugConsole.h"
#include "run/DebuggerPty.h"
#include "run/RunFiles.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

namespace nv {
namespace {

// How long a fresh debugger may take to show its first prompt before the first command is typed. The
// terminal keeps what is typed until the debugger reads it, so this only paces the start.
constexpr int DebuggerReadyMs = 600;


bool checked(TMF_Cod* w, const char* name)
{
    Command* c = w ? w->item(QLatin1String(name)) : nullptr;
    return c && c->isChecked();
}


bool outsideDebugger()
{
    return MF_Start && MF_Start->Settings.debugger() == nv::DebuggerChoice::Outside;
}

QString notStartedMessage(int number, const char* command, const char* youBreak)
{
    return QStringLiteral("Error: %1\r\n\r\nNote:  To use the %2 command in Norvane%3must have a Perl interpreter "
                          "installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).")
        .arg(number)
        .arg(QLatin1String(command), QLatin1String(youBreak));
}

void showNotStarted(const QString& message)
{
    prompts().message(message, Prompts::Icon::Error, Prompts::Ok);
}

// Waits, bounded, until the fresh debugger of the slot shows its first prompt.
void waitUntilReady(int slot)
{
    DebuggerPty* pty = SessionTerminal(slot);
    if (!pty)
        return;
    waits().waitFor([pty = QPointer<DebuggerPty>(pty)] {
        if (!pty)
            return true;
        pty->drain();
        return pty->promptSeen();
    }, DebuggerReadyMs);
}

// Types a debugger command. A command whose reply goes to the pager ("|...") first empties the pager
// file and, with `echo`, writes the command there, so the pane shows each command with its reply (also a
// command that answers nothing) and never an earlier reply.
void typeCommand(int slot, const QString& text, bool echo = true)
{
    if (text.startsWith(QLatin1Char('|'))) {
        QByteArray head;
        if (echo) {
            QString command = text.mid(1);
            while (command.endsWith(QLatin1Char('\n')) || command.endsWith(QLatin1Char('\r')))
                command.chop(1);
            head = (QStringLiteral("  DB> ") + command + QLatin1Char('\n')).toUtf8();
        }
        writeTempFile(pagerFileName(slot), head);
    }
    TypeToConsole(slot, text);
}

// The input line sends to the debugger from now on, and "Enter" may be used.
void inputLineToDebugger(int slot)
{
    if (TMF_Cod* w = openWindow(slot)) {
        if (w->inputTargetBox() && w->inputTargetBox()->isChecked()) {
            w->inputTargetBox()->setChecked(false);
            w->CheckBox1Click();   // the caption and the line follow the box, as after a click
        }
        if (w->enterButton())
            w->enterButton()->setEnabled(true);
    }
}

void followSession(int slot)
{
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    s.EditedSinceDebugStart = false;
    s.EditedSinceRun = false;
    SetOutputReadOnly(slot, true);
    FollowRun(slot, RunState::Debugging);   // PolledExitCode 0, OutputPolled and PollGuard set, Timer2 on
}

struct StepErrors {
    int noScript, notTerminated, notAcquired, busyIdle, notParked, noTerminal, notStartedNumber;
    const char* name;
    const char* command;
};

void stepClick(const StepErrors& e)
{
    const int slot = ActiveScriptSlot();
    if (slot < 0) {
        ShowErrorCode(e.noScript);
        return;
    }
    MF_Start->RestoreSlotWindow(slot);
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    if (processAlive(slot)) {
        if (s.SlotRunState == RunState::Debugging) {
            if (AcquireConsole(slot))
                typeCommand(slot, QLatin1String(e.command));
            else
                ShowErrorCode(e.notAcquired);
            return;
        }
        if (s.SlotRunState != RunState::Running) {
            ShowErrorCode(e.busyIdle);
            return;
        }
        if (!TerminateScript(slot)) {
            ShowErrorCode(e.notTerminated);
            return;
        }
        SetOutputReadOnly(slot, false);
    }
    CloseRunHandles(slot);
    s.RunHandlesOpen = true;
    if (!ParkConsoleOwners()) {
        ShowErrorCode(e.notParked);
        return;
    }
    PreparePager(slot);
    switch (StartDebugSession(slot)) {
    case DebugStarted:
        break;
    case DebugNoTerminal:
        ShowErrorCode(e.noTerminal);
        return;
    case DebugNotStarted:
        showNotStarted(notStartedMessage(e.notStartedNumber, e.name, " you\r\n"));
        return;
    default:
        return;
    }
    s.ConsoleOwner = true;
    waitUntilReady(slot);
    SendBreakpoints(slot);
    typeCommand(slot, QLatin1String(e.command));
    inputLineToDebugger(slot);
    followSession(slot);
}

} // namespace

QString PagerOption(int slot)
{
    // Appending: a handle the debugger keeps open after a command that ran the script (its prompts go
    // to the pager from then on) never writes over, or leaves holes in, what a later command wrote.
    const QString target = QStringLiteral(">>") + pagerFilePath(slot);
    bool plain = true;
    for (const QChar ch : target)
        if (ch.isSpace() || ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QLatin1Char('\\'))
            plain = false;
    if (plain)
        return QStringLiteral("pager=") + target;
    // The debugger reads an option value up to the first blank unless it is quoted.
    QString quoted = target;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("pager=\"") + quoted + QLatin1Char('"');
}

void PreparePager(int slot)
{
    prewritePagerFile(slot);
    EnvModel::instance().set(QStringLiteral("PERLDB_OPTS"), PagerOption(slot));
}

int StartDebugSession(int slot)
{
    if (!MF_Start || slot < 0 || slot >= TMF_Start::SlotCount)
        return DebugNotStarted;
    DebuggerPty* pty = OpenSessionTerminal(slot);
    if (!pty)
        return DebugNoTerminal;
    const int slaveFd = pty->slaveFd();

    StartReports reports;
    reports.postVariablesError = 1212;
    reports.getVariablesError = 1213;
    // The callers report an interpreter that did not start, each in its own words.
    const StartOutcome outcome = StartScriptInSlot(slot, PerlCommand::Debug, reports, [slaveFd](ScriptStart& start) {
        start.controllingTerminalFd = slaveFd;
        // The terminal is no real screen: the debugger's prompts and the pager file stay plain text.
        start.extraEnvironment.append(QStringLiteral("TERM=dumb"));
    });
    if (outcome.status == StartStatus::RunFilesNotWritten) {
        CloseSessionTerminal(slot);
        return DebugFilesNotWritten;
    }
    if (!outcome.started()) {
        CloseSessionTerminal(slot);
        return DebugNotStarted;
    }

    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    s.LastDebugLine = 0;
    if (TMF_Cod* w = openWindow(slot)) {
        w->setPage(TMF_Cod::PageStdOutput);
        MF_Start->RefreshScriptState(TMF_Cod::PageStdOutput, slot);
        if (Command* asText = w->item(QLatin1String(scriptitem::OutputAsText))) {
            asText->setChecked(true);
            asText->click();
        }
        if (w->errorTabs())
            w->errorTabs()->setCurrentIndex(outsideDebugger() ? TMF_Cod::ErrorStdError : TMF_Cod::ErrorPager);
        if (w->enterButton()) {
            const bool box = w->inputTargetBox() && w->inputTargetBox()->isChecked();
            w->enterButton()->setEnabled((checked(w, scriptitem::InteractiveIO) && box) || (!box && !outsideDebugger()));
        }
    }
    MF_Start->ActivateSlot(slot);
    return DebugStarted;
}

void DebugClick()
{
    const int slot = ActiveScriptSlot();
    if (slot < 0) {
        ShowErrorCode(1107);
        return;
    }
    MF_Start->RestoreSlotWindow(slot);
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    if (processAlive(slot)) {
        if (s.SlotRunState == RunState::Debugging)
            return;   // the session runs already
        if (s.SlotRunState != RunState::Running) {
            ShowErrorCode(1109);
            return;
        }
        if (!TerminateScript(slot)) {
            ShowErrorCode(1108);
            return;
        }
        SetOutputReadOnly(slot, false);
    }
    const bool outside = outsideDebugger();
    if (outside)
        for (int k = 0; k < TMF_Start::SlotCount; ++k)
            if (k != slot && MF_Start->Slots[size_t(k)].SlotInUse)
                StopDebugSession(k);
    CloseRunHandles(slot);
    s.RunHandlesOpen = true;
    if (!ParkConsoleOwners()) {
        ShowErrorCode(1110);
        return;
    }
    PreparePager(slot);
    switch (StartDebugSession(slot)) {
    case DebugStarted:
        break;
    case DebugNoTerminal:
        ShowErrorCode(1111);
        return;
    case DebugNotStarted:
        showNotStarted(notStartedMessage(1112, "Debug", " you\r\n"));
        return;
    default:
        return;
    }
    if (!outside)
        s.ConsoleOwner = true;
    waitUntilReady(slot);
    s.SlotRunState = RunState::Debugging;
    if (!outside) {
        SendBreakpoints(slot);
        // The debugger said where it stopped on its terminal only: "." says it again into the pager, so
        // the first stop shows (pane and current-line mark) before any step.
        typeCommand(slot, QStringLiteral("|.\r\n"), false);
        inputLineToDebugger(slot);
    }
    followSession(slot);
}

void StepIntoClick()
{
    stepClick({1114, 1115, 1116, 1117, 1118, 1119, 1120, "Step Into", "|s\r\n"});
}

void StepOverClick()
{
    stepClick({1127, 1128, 1129, 1130, 1131, 1132, 1133, "Step Over", "|n\r\n"});
}

void DebugContinue(int slot)
{
    if (AcquireConsole(slot))
        typeCommand(slot, QStringLiteral("|c\r\n"));
    else
        ShowErrorCode(1093);
}

void BreakpointRun(int slot)
{
    if (!MF_Start || slot < 0 || slot >= TMF_Start::SlotCount)
        return;
    ScriptSlot& s = MF_Start->Slots[size_t(slot)];
    CloseRunHandles(slot);
    s.RunHandlesOpen = true;
    if (!ParkConsoleOwners()) {
        ShowErrorCode(1097);
        return;
    }
    PreparePager(slot);
    switch (StartDebugSession(slot)) {
    case DebugStarted:
        break;
    case DebugNoTerminal:
        ShowErrorCode(1098);
        return;
    case DebugNotStarted:
        ShowErrorCode(1099);
        return;
    default:
        return;
    }
    s.ConsoleOwner = true;
    waitUntilReady(slot);
    inputLineToDebugger(slot);
    SendBreakpoints(slot);
    typeCommand(slot, QStringLiteral("|c\r\n"));
    followSession(slot);
}

bool SendToDebugger(int slot, const QString& text)
{
    if (!AcquireConsole(slot))
        return false;
    typeCommand(slot, text);
    return true;
}

void InstallDebugger(TMF_Start* window)
{
    if (!window)
        return;
    if (CommandTable* menus = window->Menus) {
        menus->bindHandler(QStringLiteral("TBXItem13Click"), [](Command*) { DebugClick(); });
        menus->bindHandler(QStringLiteral("TBXItem14Click"), [](Command*) { StepIntoClick(); });
        menus->bindHandler(QStringLiteral("TBXItem15Click"), [](Command*) { StepOverClick(); });
        menus->bindHandler(QStringLiteral("TBXItem17Click"), [](Command*) { ToggleBreakpointClick(); });
        menus->bindHandler(QStringLiteral("ClearallBreakpoint1Click"), [](Command*) { ClearallBreakpointClick(); });
    }
    DebugContinueHook() = [](int slot) { DebugContinue(slot); };
    BreakpointRunHook() = [](int slot) { BreakpointRun(slot); };
    DebuggerInputHook() = [](int slot, const QString& text) { return SendToDebugger(slot, text); };
}

void AttachDebugger(TMF_Cod* window)
{
    if (!window || !window->editor() || window->property("nvDebuggerAttached").toBool())
        return;
    window->setProperty("nvDebuggerAttached", true);
    QObject::connect(window->editor(), &ScriptEditor::gutterClicked, window, [window](int) { GutterClick(window); });
}

} // namespace nv
