#include "run/DebugSession.h"
#include "run/RunSubsystem.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/OwnFiles.h"
#include "platform/Prompts.h"
#include "platform/TempFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/Waits.h"
#include "run/BreakpointCommands.h"
#include "run/Breakpoints.h"
#include "process/RunOutputTail.h"
#include "run/DebugConsole.h"
#include "run/Debugger.h"
#include "run/DebuggerQueue.h"
#include "run/DebugCurrentLine.h"
#include "process/DebuggerPty.h"
#include "run/RunFiles.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/RunStart.h"
#include "run/RunSlots.h"
#include "scriptwin/ScriptWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <fcntl.h>
#include <unistd.h>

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


bool outsideDebugger(RunSubsystem& run)
{
    return run.config().settings().debugger() == nv::DebuggerChoice::Outside;
}

QString notStartedMessage(int number, const char* command, const char* youBreak)
{
    return QStringLiteral("Error: %1\r\n\r\nNote:  To use the %2 command in Norvane%3must have a Perl interpreter "
                          "installed. Also, a correct\r\npath to Perl.exe must be specified (View|Options - Perl).")
        .arg(number)
        .arg(QLatin1String(command), QLatin1String(youBreak));
}

void showNotStarted(RunSubsystem& run, const QString& message)
{
    prompts().message(message, Prompts::Icon::Error, Prompts::Ok);
}

// Waits, bounded, until the fresh debugger of the slot's run entry shows its first prompt.
void waitUntilReady(const SlotRun& entry)
{
    DebuggerPty* pty = SessionTerminal(entry);
    if (!pty)
        return;
    waits().waitFor([pty = QPointer<DebuggerPty>(pty)] {
        if (!pty)
            return true;
        pty->drain();
        return pty->promptSeen();
    }, DebuggerReadyMs);
}

// The pager's first line for a command typed with its echo: "  DB> " and the command without the "|".
QByteArray echoLine(const QString& text)
{
    QString command = text.mid(1);
    while (command.endsWith(QLatin1Char('\n')) || command.endsWith(QLatin1Char('\r')))
        command.chop(1);
    return (QStringLiteral("  DB> ") + command + QLatin1Char('\n')).toUtf8();
}

QString pagerRefused(const QString& reason)
{
    return QStringLiteral("The debugger's pager file cannot be used: %1.\r\nThe command is not given to the debugger.")
        .arg(reason);
}

// The size of the run entry's error file now (-1 when it cannot be read).
qint64 errorFileSize(const SlotRun& entry)
{
    const int fd = openOwnFile(entry.files().err, O_RDONLY);
    if (fd < 0)
        return -1;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return size < 0 ? -1 : qint64(size);
}

// Empties the pager file and writes `first` into it. A pager that cannot be written so (a link or
// anything but a plain file put under its name: the debugger would follow it) is reported with its
// name and the reason, and false returned: no command then goes to the debugger. The debugger's
// refusals of breakpoints in what the pager held are noted first (the run monitor may not have read
// them yet), and what the script writes to standard error from now on belongs to the next command.
bool emptyPager(SlotRun& entry, const QByteArray& first)
{
    QByteArray held;
    if (readOwnFile(entry.files().pager, &held, nullptr, 4 * 1024 * 1024)) {
        // Each line decoded as the pager pane decodes it (a file name perl gives by bytes that are not UTF-8).
        QStringList lines;
        for (const QByteArray& line : held.split('\n'))
            lines.append(RunOutputTail::decodeLine(line));
        NoteRefusedBreakpoints(entry, lines);
    }
    QString error;
    if (writeTempFile(entry.files().pagerName, first, &error)) {
        entry.PagerErrorsFrom = errorFileSize(entry);
        entry.PagerErrorsShown = false;
        ++entry.PagerCommands;
        return true;
    }
    prompts().message(pagerRefused(error), Prompts::Icon::Error, Prompts::Ok);
    return false;
}

// Queues a debugger command for the debugger's prompt (run/DebuggerQueue.h). When it goes, a command
// whose reply goes to the pager ("|...") first empties the pager file and writes the command there, so
// the pane shows each command with its reply (also a command that answers nothing) and never an
// earlier reply.
void typeCommand(SlotRun& entry, const QString& text, DebuggerQueue::Origin origin = DebuggerQueue::Origin::User)
{
    SlotRun* target = &entry;
    entry.debuggerQueue().add(DebuggerQueue::kindOf(text), origin, [target, text] {
        if (text.startsWith(QLatin1Char('|')) && !emptyPager(*target, echoLine(text)))
            return;
        TypeToConsole(*target, text);
    });
}

// The script line of the debugger's first stop, as the terminal shows it up to the first prompt; 0 when
// there is none (the script ended, or did not compile, before its first statement) or it is in another
// file.
int firstLocation(const SlotRun& entry, const QByteArray& shown)
{
    // Each line decoded as the pager pane decodes it: the location names the script by perl's bytes.
    QStringList lines;
    for (const QByteArray& line : shown.split('\n'))
        lines.append(RunOutputTail::decodeLine(line));
    const int n = DebuggerStopLine(lines, DebuggerLocationNames(entry));
    return n > 0 ? n : 0;
}

// True when the error file of the slot's run entry holds more than blanks (perl wrote messages).
bool errorsWritten(const SlotRun& entry)
{
    const int fd = openOwnFile(entry.files().err, O_RDONLY);
    if (fd < 0)
        return false;
    QByteArray head(64 * 1024, Qt::Uninitialized);
    const ssize_t n = ::read(fd, head.data(), size_t(head.size()));
    ::close(fd);
    return n > 0 && !head.left(n).trimmed().isEmpty();
}

// What the first prompt of a session decides: a script that stopped at no statement (it did not
// compile) shows its errors; Run/Continue's session (`runToBreakpoint`) stays at the first stop when a
// breakpoint is in effect there (it shows and marks it) and continues otherwise. Nothing is decided
// when a command was typed meanwhile (the user went on already).
void whenSessionStops(RunSubsystem& run, ScriptSlot& slot, bool runToBreakpoint)
{
    const SlotRun& entry = run.runs().of(slot);
    DebuggerPty* pty = SessionTerminal(entry);
    if (!pty)
        return;
    const int userBefore = entry.debuggerQueue().userCommands();
    pty->whenFirstPrompt([&run, &slot, &entry, runToBreakpoint, userBefore, pty = QPointer<DebuggerPty>(pty)](const QByteArray& shown) {
        if (!pty)
            return;
        const int first = firstLocation(entry, shown);
        if (first == 0 && errorsWritten(entry))
            if (TMF_Cod* w = openWindow(slot); w && w->errorTabs())
                w->errorTabs()->setCurrentIndex(TMF_Cod::ErrorStdError);
        DebuggerQueue& queue = entry.debuggerQueue();
        if (!runToBreakpoint || queue.userCommands() != userBefore)
            return;
        const SlotRun* target = &entry;
        if (first != 0 && RunningBreakpointLines(run, slot).contains(first))   // shown in the pager and marked
            queue.add(DebuggerQueue::Kind::Plain, DebuggerQueue::Origin::Program, [target] { TypeToConsole(*target, QStringLiteral("|.\n")); });
        else
            queue.add(DebuggerQueue::Kind::Continues, DebuggerQueue::Origin::Program,
                      [target] { TypeAppendedCommand(*target, QStringLiteral("c")); });
    });
}

// The commands every session of the IDE's debugger starts with: one fresh pager (with the first
// command's echo), the breakpoints (their replies in the pager), then `command` when one is given.
void startCommands(RunSubsystem& run, ScriptSlot& slot, const QString& command, bool echo, bool runToBreakpoint)
{
    SlotRun& entry = run.runs().of(slot);
    if (!emptyPager(entry, echo && !command.isEmpty() ? echoLine(command) : QByteArray()))
        return;
    entry.PagerErrorsFrom = 0;   // the session's error file is its own (perl empties it as it starts)
    SendBreakpoints(run, slot);
    if (!command.isEmpty()) {
        const SlotRun* target = &entry;
        entry.debuggerQueue().add(DebuggerQueue::kindOf(command), DebuggerQueue::Origin::Program,
                                  [target, command] { TypeToConsole(*target, command); });
    }
    whenSessionStops(run, slot, runToBreakpoint);
}

// The input line sends to the debugger from now on, and "Enter" may be used.
void inputLineToDebugger(const ScriptSlot& slot)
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

void followSession(RunSubsystem& run, ScriptSlot& slot, const ScriptRun& started)
{
    slot.EditedSinceDebugStart = false;
    slot.EditedSinceRun = false;
    SetOutputReadOnly(slot, true);
    FollowRun(run, started, RunState::Debugging);   // PolledExitCode 0, OutputPolled and PollGuard set, Timer2 on
}

// The error numbers a debug start reports when the console owners cannot be parked, when there is no
// terminal for the debugger and when the debugger does not start; with `command` named, the last one is
// the longer message that names the command.
struct StartErrors {
    int notParked, noTerminal, notStarted;
    const char* command;
};

// The start that Debug, the steps and a breakpoint's run share: fresh run handles, the console owners
// parked, the slot's run made, its pager prepared and the debugger started in `slot`. The started run;
// null after the failure was reported (or, for any other outcome of the start, silently).
ScriptRun* openSession(RunSubsystem& run, ScriptSlot& slot, const StartErrors& e)
{
    SlotRun& r = run.runs().of(slot);
    CloseRunHandles(r);
    r.RunHandlesOpen = true;
    if (!ParkConsoleOwners()) {
        ShowErrorCode(e.notParked);
        return nullptr;
    }
    ScriptRun& session = run.beginRun(slot);
    PreparePager(session.files());
    switch (StartDebugSession(run, slot, session)) {
    case DebugStarted:
        return &session;
    case DebugNoTerminal:
        ShowErrorCode(e.noTerminal);
        return nullptr;
    case DebugNotStarted:
        if (e.command)
            showNotStarted(run, notStartedMessage(e.notStarted, e.command, " you\r\n"));
        else
            ShowErrorCode(e.notStarted);
        return nullptr;
    default:
        return nullptr;
    }
}

struct StepErrors {
    int noScript, notTerminated, notAcquired, busyIdle, notParked, noTerminal, notStartedNumber;
    const char* name;
    const char* command;
};

void stepClick(RunSubsystem& run, const StepErrors& e)
{
    ScriptSlot* active = ActiveScriptSlot(run);
    if (!active) {
        ShowErrorCode(e.noScript);
        return;
    }
    ScriptSlot& script = *active;
    run.windows().restore(script);
    SlotRun& r = run.runs().of(script);
    if (processAlive(r)) {
        if (r.SlotRunState == RunState::Debugging) {
            if (AcquireConsole(r))
                typeCommand(r, QLatin1String(e.command));
            else
                ShowErrorCode(e.notAcquired);
            return;
        }
        if (r.SlotRunState != RunState::Running) {
            ShowErrorCode(e.busyIdle);
            return;
        }
        if (!TerminateScript(run, script)) {
            ShowErrorCode(e.notTerminated);
            return;
        }
        SetOutputReadOnly(script, false);
    }
    const ScriptRun* session = openSession(run, script, {e.notParked, e.noTerminal, e.notStartedNumber, e.name});
    if (!session)
        return;
    r.ConsoleOwner = true;
    waitUntilReady(r);
    startCommands(run, script, QLatin1String(e.command), true, false);
    inputLineToDebugger(script);
    followSession(run, script, *session);
}

} // namespace

QString PagerOption(const RunFileSet& files)
{
    // Appending: a handle the debugger keeps open after a command that ran the script (its prompts go
    // to the pager from then on) never writes over, or leaves holes in, what a later command wrote.
    const QString target = QStringLiteral(">>") + files.pager;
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

void PreparePager(const RunFileSet& files)
{
    // The file itself is written with the session's other run files, where a refusal stops the start.
    EnvModel::instance().set(QStringLiteral("PERLDB_OPTS"), PagerOption(files));
}

int StartDebugSession(RunSubsystem& run, ScriptSlot& script, ScriptRun& session)
{
    SlotRun& r = run.runs().of(script);
    DebuggerPty* pty = OpenSessionTerminal(r);
    if (!pty)
        return DebugNoTerminal;
    // The debugger opens the terminal by its name (perl5db's TTY option, after the model's options) rather
    // than as the controlling terminal: that would take a session of its own, which some kernels schedule
    // as a group of its own, and such a group beside other sessions' busy processes got no processor.
    const QString opts = EnvModel::instance().value(QStringLiteral("PERLDB_OPTS"));
    const QString withTerminal = (opts.isEmpty() ? QString() : opts + QLatin1Char(' '))
        + QStringLiteral("TTY=") + pty->slavePath();

    StartReports reports;
    reports.postVariablesError = 1212;
    reports.getVariablesError = 1213;
    // The callers report an interpreter that did not start, each in its own words.
    const StartOutcome outcome = StartScriptInSlot(run, script, session, PerlCommand::Debug, reports, [&r, &withTerminal](ScriptStart& start) {
        start.extraEnvironment.append(QStringLiteral("PERLDB_OPTS=") + withTerminal);
        // What the session runs, so that later breakpoints find their lines after edits.
        r.DebugCopyLines = start.editorLines;
        // The terminal is no real screen: the debugger's prompts and the pager file stay plain text.
        start.extraEnvironment.append(QStringLiteral("TERM=dumb"));
    });
    if (outcome.status == StartStatus::RunFilesNotWritten) {
        CloseSessionTerminal(r);
        return DebugFilesNotWritten;
    }
    if (outcome.status == StartStatus::QueryTooLong) {
        CloseSessionTerminal(r);
        return DebugQueryTooLong;
    }
    if (outcome.status == StartStatus::Declined) {
        CloseSessionTerminal(r);
        return DebugDeclined;
    }
    if (!outcome.started()) {
        CloseSessionTerminal(r);
        return DebugNotStarted;
    }
    // Every command of the session waits for the debugger's prompt, the first ones for its first.
    r.debuggerQueue().restart();

    r.LastDebugLine = 0;
    if (TMF_Cod* w = openWindow(script)) {
        w->setPage(TMF_Cod::PageStdOutput);
        run.enabling().RefreshScriptState(TMF_Cod::PageStdOutput, script.index());
        if (Command* asText = w->item(QLatin1String(scriptitem::OutputAsText))) {
            asText->setChecked(true);
            asText->click();
        }
        if (w->errorTabs())
            w->errorTabs()->setCurrentIndex(outsideDebugger(run) ? TMF_Cod::ErrorStdError : TMF_Cod::ErrorPager);
        if (w->enterButton()) {
            const bool box = w->inputTargetBox() && w->inputTargetBox()->isChecked();
            w->enterButton()->setEnabled((checked(w, scriptitem::InteractiveIO) && box) || (!box && !outsideDebugger(run)));
        }
    }
    run.slotTable().ActivateSlot(script.index());
    return DebugStarted;
}

void DebugClick(RunSubsystem& run)
{
    ScriptSlot* active = ActiveScriptSlot(run);
    if (!active) {
        ShowErrorCode(1107);
        return;
    }
    ScriptSlot& script = *active;
    run.windows().restore(script);
    SlotRun& r = run.runs().of(script);
    if (processAlive(r)) {
        if (r.SlotRunState == RunState::Debugging)
            return;   // the session runs already
        if (r.SlotRunState != RunState::Running) {
            ShowErrorCode(1109);
            return;
        }
        if (!TerminateScript(run, script)) {
            ShowErrorCode(1108);
            return;
        }
        SetOutputReadOnly(script, false);
    }
    const bool outside = outsideDebugger(run);
    if (outside)
        for (int k = 0; k < ScriptSlotTable::SlotCount; ++k)
            if (ScriptSlot* other = run.slotTable().slotAt(k); other && other != &script && other->SlotInUse)
                StopDebugSession(run, *other);
    const ScriptRun* session = openSession(run, script, {1110, 1111, 1112, "Debug"});
    if (!session)
        return;
    if (!outside)
        r.ConsoleOwner = true;
    waitUntilReady(r);
    r.SlotRunState = RunState::Debugging;
    if (!outside) {
        // The debugger said where it stopped on its terminal only: "." says it again into the pager, so
        // the first stop shows (pane and current-line mark) before any step.
        startCommands(run, script, QStringLiteral("|.\r\n"), false, false);
        inputLineToDebugger(script);
    }
    followSession(run, script, *session);
}

void StepIntoClick(RunSubsystem& run)
{
    stepClick(run, {1114, 1115, 1116, 1117, 1118, 1119, 1120, "Step Into", "|s\r\n"});
}

void StepOverClick(RunSubsystem& run)
{
    stepClick(run, {1127, 1128, 1129, 1130, 1131, 1132, 1133, "Step Over", "|n\r\n"});
}

void DebugContinue(RunSubsystem& run, ScriptSlot& script)
{
    SlotRun& r = run.runs().of(script);
    if (!AcquireConsole(r)) {
        ShowErrorCode(1093);
        return;
    }
    // A script that goes on after a "c" (also while it is stopped for commands given meanwhile, or they
    // wait for its next stop) goes on already: a further "c" would carry it past a stop the user has not seen.
    if (r.debuggerQueue().continuing())
        return;
    typeCommand(r, QStringLiteral("|c\r\n"));
}

void BreakpointRun(RunSubsystem& run, ScriptSlot& script)
{
    SlotRun& r = run.runs().of(script);
    const ScriptRun* session = openSession(run, script, {1097, 1098, 1099, nullptr});
    if (!session)
        return;
    r.ConsoleOwner = true;
    waitUntilReady(r);
    inputLineToDebugger(script);
    // Continue or stay: the first prompt says where the debugger stands, which may be a breakpoint.
    startCommands(run, script, QString(), false, true);
    followSession(run, script, *session);
}

bool SendToDebugger(RunSubsystem& run, ScriptSlot& script, const QString& text)
{
    SlotRun& r = run.runs().of(script);
    if (!AcquireConsole(r))
        return false;
    typeCommand(r, text);
    // The red lines follow what perl holds after a command of the user's that may set or clear breakpoints.
    if (MayChangeBreakpoints(text))
        AskSessionBreakpoints(run, script);
    return true;
}

namespace {

// The driver as Run/Continue and the input line reach it.
class SessionDebugger final : public Debugger {
public:
    explicit SessionDebugger(RunSubsystem& run) : run_(run) {}
    void continueSession(ScriptSlot& slot) override { DebugContinue(run_, slot); }
    void startWithBreakpoints(ScriptSlot& slot) override { BreakpointRun(run_, slot); }
    // Run/Continue acts on the active script, as Debug does.
    void startAtFirstStatement(ScriptSlot&) override { DebugClick(run_); }
    bool sendInput(ScriptSlot& slot, const QString& text) override { return SendToDebugger(run_, slot, text); }

private:
    RunSubsystem& run_;
};

} // namespace

void InstallDebugger(RunSubsystem& run)
{
    CommandTable& commands = run.commands();
    commands.bindItem(QLatin1String(mainitem::DebugButton), [&run](Command*) { DebugClick(run); });
    commands.bindItem(QLatin1String(mainitem::StepIntoButton), [&run](Command*) { StepIntoClick(run); });
    commands.bindItem(QLatin1String(mainitem::StepOverButton), [&run](Command*) { StepOverClick(run); });
    commands.bindItem(QLatin1String(mainitem::ToggleBreakpointButton), [&run](Command*) { ToggleBreakpointClick(run); });
    commands.bindItem(QLatin1String(mainitem::ClearAllBreakpoints), [&run](Command*) { ClearallBreakpointClick(run); });
    run.replaceDebugger(std::make_unique<SessionDebugger>(run));
    // The current-line mark goes while the script moves, and comes back at its stop.
    for (SlotRun& entry : run.runs()) {
        DebuggerQueue* queue = &entry.debuggerQueue();
        const int index = entry.index();
        QObject::connect(queue, &DebuggerQueue::moves, queue, [&run, index] {
            if (ScriptSlot* slot = run.slotTable().slotAt(index)) {
                ClearDebuggerLine(*slot);
                run.runs().of(*slot).LastDebugLine = 0;
            }
        });
        QObject::connect(queue, &DebuggerQueue::stopped, queue, [&run, index] {
            ScriptSlot* slot = run.slotTable().slotAt(index);
            if (slot && run.runs().of(*slot).SlotRunState == RunState::Debugging)
                TrackDebuggerLine(run, *slot, 0);
        });
    }
}

void ShowErrorsOfSilentSession(RunSubsystem& run, const ScriptSlot& slot)
{
    const SlotRun& entry = run.runs().of(slot);
    DebuggerPty* pty = SessionTerminal(entry);
    if (pty && !pty->promptSeen() && errorsWritten(entry))
        if (TMF_Cod* w = openWindow(slot); w && w->errorTabs())
            w->errorTabs()->setCurrentIndex(TMF_Cod::ErrorStdError);
}

void ShowErrorsBeforeEnd(SlotRun& entry, const QStringList& pagerLines)
{
    if (entry.PagerErrorsShown || entry.PagerErrorsFrom < 0)
        return;
    qsizetype endLine = -1;
    for (qsizetype i = 0; i < pagerLines.size() && endLine < 0; ++i)
        if (pagerLines.at(i).contains(ScriptEndedText()))
            endLine = i;
    if (endLine < 0)
        return;
    entry.PagerErrorsShown = true;
    // On a terminal the script's standard error is the debugger's screen: what it wrote while the last
    // command ran (a die message, warnings) stands before the debugger's word that the script ended.
    constexpr qint64 MaxShown = 64 * 1024;
    const int fd = openOwnFile(entry.files().err, O_RDONLY);
    if (fd < 0)
        return;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const qint64 from = size < entry.PagerErrorsFrom ? 0 : qMax(entry.PagerErrorsFrom, qint64(size) - MaxShown);
    QByteArray written(size > from ? qsizetype(size - from) : 0, Qt::Uninitialized);
    const ssize_t n = written.isEmpty() ? 0 : ::pread(fd, written.data(), size_t(written.size()), off_t(from));
    ::close(fd);
    if (n <= 0)
        return;
    written.truncate(n);
    if (written.trimmed().isEmpty())
        return;
    QByteArray held;
    if (!readOwnFile(entry.files().pager, &held, nullptr, 4 * 1024 * 1024))
        return;
    const qsizetype at = held.indexOf(ScriptEndedText().toUtf8());
    if (at < 0)
        return;
    QByteArray shown = written;
    if (!shown.endsWith('\n'))
        shown += '\n';
    if (at > 0 && held.at(at - 1) != '\n')
        shown.prepend('\n');
    writeTempFile(entry.files().pagerName, held.left(at) + shown + held.mid(at));
}

void FollowEditInSession(RunSubsystem& run, const ScriptSlot& slot)
{
    if (run.runs().of(slot).SlotRunState != RunState::Debugging)
        return;
    SyncSessionBreakpoints(run, slot);
    RemarkDebuggerLine(run, slot);
}

void AttachDebugger(RunSubsystem& run, TMF_Cod* window)
{
    if (!window || !window->editor() || window->property("nvDebuggerAttached").toBool())
        return;
    window->setProperty("nvDebuggerAttached", true);
    QObject::connect(window->editor(), &ScriptEditor::gutterClicked, window, [&run, window](int) { GutterClick(run, window); });
    // During a session every edit (undo and redo too) may move, take or bring back marked lines and the
    // debugger's current line.
    QObject::connect(window->editor(), &ScriptEditor::textEdited, window, [&run, window] {
        if (window->isClosed())
            return;
        if (const ScriptSlot* slot = run.slotTable().slotAt(window->SlotIndex))
            FollowEditInSession(run, *slot);
    });
}

} // namespace nv
