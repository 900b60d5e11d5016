#include "run/DebuggerQueue.h"

#include "platform/OwnFiles.h"
#include "process/ChildProcess.h"
#include "process/DebuggerPty.h"
#include "process/RunOutputTail.h"
#include "run/DebugConsole.h"
#include "run/DebugCurrentLine.h"
#include "run/RunFiles.h"
#include "run/RunTable.h"

#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nv {
namespace {

// How often the pager file is looked at while a command waits for the prompt (the terminal tells by itself).
constexpr int PollMs = 20;
int interruptBound = 5000;

// True when the text ends with the debugger's prompt ("  DB<12> ", "  DB<<3>> " in a nested session):
// nothing after it, at the start of a line or after another prompt.
bool endsWithPrompt(const QByteArray& text)
{
    static const QRegularExpression prompt(QStringLiteral("(?:^|[\\n ])DB<+\\d+>+ \\z"));
    static const QRegularExpression sequences(QStringLiteral("\\x1b\\[[0-9;?]*[A-Za-z]"));
    if (text.isEmpty())
        return false;
    QString tail = QString::fromLatin1(text.right(256));
    tail.remove(sequences);
    return prompt.match(tail).hasMatch();
}

} // namespace

DebuggerQueue::DebuggerQueue(SlotRun& entry)
    : entry_(entry)
{
}

DebuggerQueue::~DebuggerQueue() = default;

DebuggerQueue::Kind DebuggerQueue::kindOf(const QString& typed)
{
    // The command word after the "|" or "||" that sends the reply to the pager.
    static const QRegularExpression word(QStringLiteral("^\\s*\\|{0,2}\\s*(\\S*)(\\s+\\S.*)?$"));
    QString first = typed.section(QLatin1Char('\n'), 0, 0);
    first.remove(QLatin1Char('\r'));
    const QRegularExpressionMatch m = word.match(first);
    if (!m.hasMatch())
        return Kind::Plain;
    const QString command = m.captured(1);
    if (command == QLatin1String("c"))
        return Kind::Continues;
    // An empty line repeats the last step; "R" and "rerun" start the script again, "q" ends it.
    static const QStringList steps{QStringLiteral(""), QStringLiteral("s"), QStringLiteral("n"), QStringLiteral("r"),
                                   QStringLiteral("R"), QStringLiteral("rerun"), QStringLiteral("q")};
    return steps.contains(command) ? Kind::Steps : Kind::Plain;
}

int DebuggerQueue::stopSignal()
{
    return SIGRTMIN;
}

QString DebuggerQueue::stopHandlerCommand()
{
    // Compiled in the debugger's package, so the debugger never stops inside it. It looks at no call frame
    // (caller() from the debugger's package fills @DB::args from a frame that may be half made when a
    // signal is handled: perl crashed so).
    return QStringLiteral("package DB; require POSIX; POSIX::sigaction(%1, POSIX::SigAction->new(sub { $DB::signal = 1 }, "
                          "POSIX::SigSet->new, POSIX::SA_RESTART()));\n")
        .arg(stopSignal());
}

int DebuggerQueue::interruptBoundMs()
{
    return interruptBound;
}

void DebuggerQueue::setInterruptBoundMs(int ms)
{
    interruptBound = ms;
}

void DebuggerQueue::restart()
{
    clear();
    active_ = true;
    moving_ = Kind::Steps;   // the script starts: it stands nowhere until the first prompt
    attachTerminal();
    // Before anything else, at the first prompt: the handler through which a command given while the
    // script runs stops it.
    add(Kind::Plain, Origin::Program, [this] {
        if (DebuggerPty* pty = SessionTerminal(entry_)) {
            aboutToType();
            pty->typeSetup(stopHandlerCommand());
        }
    });
}

void DebuggerQueue::clear()
{
    releaseDelivery();
    queue_.clear();
    active_ = false;
    atPrompt_ = false;
    standing_ = false;
    interrupting_ = false;
    resume_ = false;
    interruptStopSeen_ = false;
    refusedNoted_ = false;
    waitNoted_ = false;
    breakLinesAtInterrupt_.clear();
    givenWhileMoving_ = 0;
    notInEffect_ = false;
    terminalMark_ = 0;
    pagerMark_ = 0;
    userCommands_ = 0;
    updatePolling();
}

void DebuggerQueue::attachTerminal()
{
    DebuggerPty* pty = SessionTerminal(entry_);
    if (pty == pty_)
        return;
    if (pty_)
        disconnect(pty_, nullptr, this, nullptr);
    pty_ = pty;
    if (pty)
        connect(pty, &DebuggerPty::outputRead, this, &DebuggerQueue::look);
}

void DebuggerQueue::add(Kind kind, Origin origin, std::function<void()> send)
{
    if (origin == Origin::User)
        ++userCommands_;
    // Given while the script runs on after a "c" (a breakpoint changed, a step...): meant for this run.
    if (continuing())
        ++givenWhileMoving_;
    queue_.append({kind, std::move(send)});
    if (!active_)
        return;
    if (!atPrompt_)
        look();   // a stop that came and was not seen yet: the queue goes on there (this command too, maybe)
    if (atPrompt_) {
        sendNext();
        return;
    }
    // Only for a command still waiting: one that went at the stop just seen (a "c") stops nothing.
    if (!queue_.isEmpty() && runsFreely())
        interrupt();
    updatePolling();
}

void DebuggerQueue::aboutToType()
{
    typedNow_ = true;
    DebuggerPty* pty = SessionTerminal(entry_);
    if (pty)
        pty->drain();   // what came before the command is no reply to it
    atPrompt_ = false;
    if (pty)
        terminalMark_ = pty->outputTotal();
    pagerMark_ = pagerSize();
    updatePolling();
}

void DebuggerQueue::lookNow()
{
    if (active_ && !atPrompt_)
        look();
}

qint64 DebuggerQueue::pagerSize() const
{
    const int fd = openOwnFile(entry_.files().pager, O_RDONLY);
    if (fd < 0)
        return 0;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return size < 0 ? 0 : qint64(size);
}

QByteArray DebuggerQueue::pagerSince(qint64 from) const
{
    const int fd = openOwnFile(entry_.files().pager, O_RDONLY);
    if (fd < 0)
        return QByteArray();
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // A pager emptied and written anew since (shorter than the mark) is read whole.
    const qint64 start = size < from ? 0 : from;
    constexpr qint64 MaxRead = 256 * 1024;   // the prompt is at its end: more is not needed
    const qint64 begin = qMax(start, qint64(size) - MaxRead);
    QByteArray bytes(size > begin ? qsizetype(size - begin) : 0, Qt::Uninitialized);
    const ssize_t n = bytes.isEmpty() ? 0 : ::pread(fd, bytes.data(), size_t(bytes.size()), off_t(begin));
    ::close(fd);
    bytes.truncate(n > 0 ? n : 0);
    return bytes;
}

void DebuggerQueue::look()
{
    if (!active_ || atPrompt_ || looking_)
        return;
    looking_ = true;
    attachTerminal();
    QByteArray terminal;
    if (pty_) {
        pty_->drain();   // its outputRead finds this look going on
        terminal = pty_->outputSince(terminalMark_);
    }
    const QByteArray pager = pagerSince(pagerMark_);
    looking_ = false;
    if (endsWithPrompt(terminal) || endsWithPrompt(pager))
        promptSeen(terminal + '\n' + pager);
}

void DebuggerQueue::promptSeen(const QByteArray& shown)
{
    atPrompt_ = true;
    moving_ = Kind::Plain;
    updatePolling();
    // Where the script stopped (or the stop it met that came first), and whether it ended.
    QStringList lines;
    for (const QByteArray& line : shown.split('\n'))
        lines.append(RunOutputTail::decodeLine(line));
    const int stop = DebuggerStopLine(lines, DebuggerLocationNames(entry_));
    if (interrupting_ && !interruptStopSeen_) {
        // A delivery still waiting (the debugger waits at this prompt in a read) is not needed any more.
        releaseDelivery();
        interruptStopSeen_ = true;
        interruptEnded_ = stop == DebuggerEnded;
        interruptLine_ = stop > 0 ? stop : 0;
    } else if (!interrupting_) {
        setStanding(true);
    }
    // Commands the user gave while the script moved, that go only now that it has ended, were not in effect
    // during the run.
    if (stop == DebuggerEnded && givenWhileMoving_ > 0 && !queue_.isEmpty())
        notInEffect_ = true;
    givenWhileMoving_ = 0;
    sendNext();
}

void DebuggerQueue::sendNext()
{
    if (sending_)
        return;
    sending_ = true;
    while (active_ && atPrompt_) {
        if (!queue_.isEmpty()) {
            const Entry next = queue_.takeFirst();
            if (next.kind != Kind::Plain) {
                // The queue itself moves the script: the interruption ends here, without its "c".
                interrupting_ = false;
                if (bound_)
                    bound_->stop();
                setStanding(false);
            }
            moving_ = next.kind;
            typedNow_ = false;
            next.send();
            if (typedNow_)
                break;
            // Nothing went (a pager that cannot be used, a terminal gone): the script stays; the next one.
            moving_ = Kind::Plain;
            if (!interrupting_)
                setStanding(true);
        }
        if (!interrupting_)
            break;
        // The interruption's commands went: the script goes on as before, or stands where it is.
        interrupting_ = false;
        if (bound_)
            bound_->stop();
        const bool onBreakpoint = interruptLine_ > 0
            && (entry_.SessionBreakLines.contains(interruptLine_) || breakLinesAtInterrupt_.contains(interruptLine_));
        if (resume_ && !interruptEnded_ && !onBreakpoint) {
            moving_ = Kind::Continues;
            typedNow_ = false;
            TypeAppendedCommand(entry_, QStringLiteral("c"));
            if (typedNow_)
                break;
        }
        setStanding(true);
        break;
    }
    if (active_ && atPrompt_ && queue_.isEmpty() && notInEffect_) {
        notInEffect_ = false;
        notePager(QStringLiteral("The script ended before the debugger could take the command: it was not in effect "
                                 "during the run."));
    }
    sending_ = false;
    updatePolling();
}

void DebuggerQueue::interrupt()
{
    if (interrupting_)
        return;
    ChildProcess* process = entry_.process();
    if (!process || !process->isAlive())
        return;
    // A script that stopped or ended meanwhile is not signalled: the prompt that follows takes the
    // commands. What the terminal and the pager hold is measured before that look: a stop written while
    // it looks comes after the marks, so it is met as the interruption's stop instead of being passed over.
    attachTerminal();
    const qint64 terminalBefore = pty_ ? pty_->outputTotal() : terminalMark_;
    const qint64 pagerBefore = pagerSize();
    look();
    if (atPrompt_)
        return;
    const QByteArray ended = ScriptEndedText().toUtf8();
    if (pagerSince(pagerMark_).contains(ended) || (pty_ && pty_->outputSince(terminalMark_).contains(ended)))
        return;
    interrupting_ = true;
    interruptStopSeen_ = false;
    interruptLine_ = 0;
    interruptEnded_ = false;
    resume_ = true;
    waitNoted_ = false;
    breakLinesAtInterrupt_ = entry_.SessionBreakLines;
    setStanding(false);
    // Its stop comes after what the terminal and the pager held before the look.
    if (pty_)
        terminalMark_ = terminalBefore;
    pagerMark_ = pagerBefore;
    connect(&process->betweenCalls(), &SignalBetweenCalls::finished, this, &DebuggerQueue::deliveryFinished,
            Qt::UniqueConnection);
    deliveryOutcome(process->signalBetweenCalls(stopSignal()));
}

void DebuggerQueue::deliveryFinished(SignalBetweenCalls::Outcome outcome)
{
    if (active_ && interrupting_ && !interruptStopSeen_)
        deliveryOutcome(outcome);
}

void DebuggerQueue::deliveryOutcome(SignalBetweenCalls::Outcome outcome)
{
    using Outcome = SignalBetweenCalls::Outcome;
    switch (outcome) {
    case Outcome::Sent:
        // It stops at its next statement.
        if (!bound_) {
            bound_ = new QTimer(this);
            bound_->setSingleShot(true);
            connect(bound_, &QTimer::timeout, this, &DebuggerQueue::boundReached);
        }
        bound_->start(interruptBound);
        break;
    case Outcome::Waiting:
        // It waits inside a call: the signal goes as that call returns, and the commands wait for it.
        look();
        if (atPrompt_ || waitNoted_)
            break;
        waitNoted_ = true;
        notePager(QStringLiteral("The script waits in a call (a sleep, a read, select or system()): the command goes "
                                 "to the debugger as soon as that call returns."));
        break;
    case Outcome::Ended:
        // The prompt after its end (or the end of the session) takes the commands.
        interrupting_ = false;
        resume_ = false;
        break;
    case Outcome::NotCaught:
    case Outcome::Refused:
        // It would not stop without harm: the commands wait for its next stop.
        interrupting_ = false;
        resume_ = false;
        if (!refusedNoted_)
            notePager(outcome == Outcome::NotCaught
                          ? QStringLiteral("The script replaced the debugger's signal handler, so the debugger cannot stop it "
                                           "while it runs: the command goes to the debugger when the script next stops.")
                          : QStringLiteral("The debugger cannot stop the script while it runs (another program traces it, or "
                                           "it is stopped): the command goes to the debugger when the script next stops."));
        refusedNoted_ = true;
        break;
    }
    updatePolling();
}

void DebuggerQueue::releaseDelivery()
{
    if (ChildProcess* process = entry_.process())
        process->releaseTraced();
}

void DebuggerQueue::boundReached()
{
    if (!active_ || !interrupting_ || atPrompt_)
        return;
    look();
    if (atPrompt_)
        return;
    // It may still stop (a long call of a module): the commands go at its next stop.
    notePager(QStringLiteral("The script did not stop within %1 seconds (it may be inside a long call): the command "
                             "goes to the debugger when the script next stops.")
                  .arg(interruptBound / 1000.0));
}

void DebuggerQueue::notePager(const QString& text)
{
    // The note is the IDE's: a prompt already written is looked for first (the note comes after it).
    AppendPagerLine(entry_, text);
}

void DebuggerQueue::setStanding(bool stands)
{
    if (standing_ == stands)
        return;
    standing_ = stands;
    if (!stands)
        emit moves();
    else
        QTimer::singleShot(0, this, [this] {
            if (standing())
                emit stopped();
        });
}

void DebuggerQueue::updatePolling()
{
    const bool wanted = active_ && !atPrompt_ && (!queue_.isEmpty() || interrupting_);
    if (!wanted) {
        if (poll_)
            poll_->stop();
        return;
    }
    if (!poll_) {
        poll_ = new QTimer(this);
        poll_->setInterval(PollMs);
        connect(poll_, &QTimer::timeout, this, [this] {
            if (!entry_.process() || !entry_.process()->isAlive() || !SessionTerminal(entry_)) {
                clear();   // the session is gone
                return;
            }
            look();
        });
    }
    if (!poll_->isActive())
        poll_->start();
}

} // namespace nv
