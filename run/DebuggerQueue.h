#pragma once
// The commands of one slot's debug session, each given to perl's debugger at its prompt. perl5db reads a
// command only at its prompt: text typed while the script runs waits in the terminal until the script
// next stops (or ends), and a breakpoint typed so never takes effect in that run. So every command waits
// in this queue until the debugger shows a prompt - on its terminal, or in the pager file, where its
// prompts go once a "|" command let the script run - and goes alone: the next one waits for the next prompt.
//
// A command given while the script runs freely (after "c") stops it: the script gets SIGINT, at which
// perl5db stops at the next statement with a prompt; the queued commands go there, and then "c" lets the
// script go on as before - unless a command of the queue itself moves the script (a step, "c"), the script
// ended meanwhile, or it stands on a line that holds a breakpoint (a stop perl would have made anyway).
// A script that does not stop (it waits for input, or handles SIGINT itself) keeps the commands queued
// until it next stops; after a bound the pager says so. A script that ignores SIGINT is not sent it.
//
// While the script moves (a step or "c" sent, an interruption going on) it stands at no line the user
// may look at: `standing()` is false then, and `moves()` tells the current-line mark to go; `stopped()`
// comes (queued) once it stands again.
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
    // An interruption is going on (SIGINT sent or to be, its stop not yet handled).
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
    qint64 terminalMark_ = 0;
    qint64 pagerMark_ = 0;
    int userCommands_ = 0;
};

} // namespace nv
