#pragma once
// The commands of one slot's debug session, each given to perl's debugger at its prompt. perl5db reads a
// command only at its prompt: text typed while the script runs waits in the terminal until the script
// next stops (or ends), and a breakpoint typed so never takes effect in that run. So every command waits
// in this queue until the debugger shows a prompt - on its terminal, or in the pager file, where its
// prompts go once a "|" command let the script run - and goes alone: the next one waits for the next prompt.
//
// A command given while the script runs freely (after "c") stops it without changing what the script does:
// at the first prompt the debugger gets a handler of a signal no script uses (stopSignal()), which only
// asks it to stop at the next statement, with SA_RESTART; the signal reaches perl between two of its
// calls (process/SignalBetweenCalls.h), so no handler of the script runs, no sleep, select or read is cut
// short and nothing ends the script. perl5db stops at the next statement with a prompt; the queued commands
// go there, and then "c" lets the script go on as before - unless a command of the queue itself moves the
// script (a step, "c"), the script ended meanwhile, or it stands on a line that held a breakpoint (a stop
// perl would have made anyway). While the script waits inside a call (a sleep, a read, system()) the
// commands wait, and the pager says so, until the call returns. A script that cannot be stopped so (it
// took the signal over, another program traces it) keeps the commands queued until it next stops; so
// does one that does not stop within a bound; the pager says so. Commands that could go only after the
// script's end were not in effect during the run: the pager says that too.
//
// While the script moves (a step or "c" sent, an interruption going on) it stands at no line the user
// may look at: `standing()` is false then, and `moves()` tells the current-line mark to go; `stopped()`
// comes (queued) once it stands again.
#include "process/SignalBetweenCalls.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;

namespace nv {

class DebuggerPty;
class SlotRun;

class DebuggerQueue final : public QObject {
    Q_OBJECT
public:
    // What a command does to the script.
    enum class Kind {
        Plain,       // it stays where it stands (b, B, p, l, an expression...)
        Steps,       // it moves to a next stop (s, n, r, an empty line, R, q)
        Continues,   // it runs freely until a breakpoint or its end (c)
    };
    // Who asked for it: the user's commands count (userCommands()).
    enum class Origin { Program, User };

    explicit DebuggerQueue(SlotRun& entry);
    ~DebuggerQueue() override;
    DebuggerQueue(const DebuggerQueue&) = delete;
    DebuggerQueue& operator=(const DebuggerQueue&) = delete;

    // The kind of a command as typed ("|" or "||" before it or not; a composed one's first line counts).
    static Kind kindOf(const QString& typed);
    // How long an interruption may take before the pager says that the script did not stop.
    static int interruptBoundMs();
    static void setInterruptBoundMs(int ms);   // tests
    // The signal whose handler stops the running script at its next statement, and the debugger command
    // that installs that handler (typed at the session's first prompt, before anything else).
    static int stopSignal();
    static QString stopHandlerCommand();

    // A new session starts: nothing queued, its first prompt awaited.
    void restart();
    // The session is gone: nothing queued, nothing awaited.
    void clear();

    // Queues the command: `send` types it (and prepares the pager for it) when the debugger stands at
    // its prompt, at once when it stands there now. Given while the script runs freely, it interrupts it.
    void add(Kind kind, Origin origin, std::function<void()> send);

    // The typing functions call this right before they write a command to the terminal: its reply and
    // the next prompt come after what the terminal and the pager hold now.
    void aboutToType();
    // Looks for the debugger's prompt now (before the pager is written to, and as the run monitor reads it).
    void lookNow();

    bool atPrompt() const { return atPrompt_; }
    // The script runs freely: "c" went and no stop came since.
    bool runsFreely() const { return active_ && !atPrompt_ && moving_ == Kind::Continues && !interrupting_; }
    // The script goes on after a "c": it runs freely, or it is stopped for commands and goes on after them,
    // or commands wait for its next stop. A further "c" would go at a stop the user has not seen.
    bool continuing() const { return active_ && !atPrompt_ && (moving_ == Kind::Continues || interrupting_); }
    // An interruption is going on (the stop signal sent or waiting to be, its stop not yet handled).
    bool interrupting() const { return interrupting_; }
    // The script stands at the stop the last step or continue made (the user's stop).
    bool standing() const { return active_ && standing_; }
    // A session's script moves, or has not stood yet at its first prompt: it stands at no line.
    bool moving() const { return active_ && !standing_; }
    int queued() const { return int(queue_.size()); }
    int userCommands() const { return userCommands_; }

signals:
    // The script moves on: no line is current until it stops.
    void moves();
    // The script stands at a stop of the user's (sent queued: after the current event).
    void stopped();

private:
    struct Entry {
        Kind kind;
        std::function<void()> send;
    };
    void attachTerminal();
    void look();
    void promptSeen(const QByteArray& shown);
    void sendNext();
    void interrupt();
    void boundReached();
    void deliveryOutcome(SignalBetweenCalls::Outcome outcome);
    void deliveryFinished(SignalBetweenCalls::Outcome outcome);
    void releaseDelivery();
    void notePager(const QString& text);
    void setStanding(bool standing);
    void updatePolling();
    qint64 pagerSize() const;
    QByteArray pagerSince(qint64 from) const;

    SlotRun& entry_;
    QPointer<DebuggerPty> pty_;
    QTimer* poll_ = nullptr;
    QTimer* bound_ = nullptr;
    QList<Entry> queue_;
    bool active_ = false;
    bool atPrompt_ = false;
    bool standing_ = false;
    bool looking_ = false;
    bool sending_ = false;
    bool typedNow_ = false;
    Kind moving_ = Kind::Steps;
    bool interrupting_ = false;
    bool resume_ = false;          // at the end of the interruption the script goes on ("c")
    bool interruptStopSeen_ = false;
    int interruptLine_ = 0;        // where the interruption stopped (a line of the running copy; 0: none)
    bool interruptEnded_ = false;  // the script had ended when it stopped
    bool refusedNoted_ = false;    // the pager said that the running script cannot be stopped
    bool waitNoted_ = false;       // the pager said that this interruption waits for a call to return
    QList<int> breakLinesAtInterrupt_;   // the breakpoints perl held when the interruption began
    int givenWhileMoving_ = 0;     // commands given since the last prompt while the script ran on after a "c"
    bool notInEffect_ = false;     // some went only after the script's end: the pager says so after them
    qint64 terminalMark_ = 0;
    qint64 pagerMark_ = 0;
    int userCommands_ = 0;
};

} // namespace nv
