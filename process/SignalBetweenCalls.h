#pragma once
// Delivers a signal to a running process between two of its system calls, so that the signal cuts no call
// short: no sleep, select or poll ends early and no read fails or loses what it read. A signal sent with
// kill() interrupts the call the process waits in, and a handled one makes many calls return early even
// with SA_RESTART (sleeps, select, poll: signal(7)).
//
// Here the process is seized and interrupted with ptrace (PTRACE_SEIZE, PTRACE_INTERRUPT). Stopped outside
// a call (computing, or a call that was ending), it is let go with the signal at once. Stopped inside a
// call (the interruption only made the kernel ready to restart it), it is followed to that call's end
// (PTRACE_SYSCALL) and let go with the signal there; until then the delivery waits. While the process is
// stopped, /proc/PID/status says whether it catches the signal: one it does not catch is not sent (it
// would end the process or do nothing). A signal that reaches the process meanwhile goes on to it as it
// came. The caller must be allowed to trace the process (an ancestor, or any process of the same user where
// the system allows that); a process traced by another program refuses.
//
// While the process is traced its ptrace stops and its end are reported to this object, which takes them
// with waitpid(pid, __WALL) for that process alone: its end is then handed on to its parent, which reaps it
// as usual. The object must live in the thread that started the delivery; release() ends the tracing (a
// process that is to be ended must be released first, or its parent waits for this object).
#include <QObject>
#include <sys/types.h>

class QTimer;

namespace nv {

class SignalBetweenCalls final : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Sent,       // the process has the signal, between two calls
        Waiting,    // it waits inside a call (or has not stopped yet): finished() tells the outcome
        NotCaught,  // it does not catch the signal (now): nothing was sent
        Refused,    // it cannot be traced (another tracer, no permission) or is stopped by job control
        Ended,      // it ended (or is gone)
    };

    explicit SignalBetweenCalls(QObject* parent = nullptr);
    ~SignalBetweenCalls() override;
    SignalBetweenCalls(const SignalBetweenCalls&) = delete;
    SignalBetweenCalls& operator=(const SignalBetweenCalls&) = delete;

    // Starts delivering `sig` to `pid`. Waiting while a delivery to the same process is going on; a
    // delivery to another process is released first.
    Outcome deliver(pid_t pid, int sig);
    // A delivery is going on (the process is traced).
    bool waiting() const { return tracee_ > 0; }
    pid_t tracee() const { return tracee_; }
    // Ends a delivery that is going on without sending the signal (a call the process waits in is
    // restarted and goes on as it would have). Bounded; nothing when none is going on.
    void release();

    // True when the process catches `sig` (its SigCgt in /proc/PID/status); false when not or unknown.
    static bool catches(pid_t pid, int sig);

signals:
    // A delivery that was Waiting has ended so (Sent, NotCaught, Refused or Ended).
    void finished(nv::SignalBetweenCalls::Outcome outcome);

private:
    enum class Phase { Stopping, InCall };
    // Takes one ptrace event of the tracee without blocking; false when none was there.
    bool takeEvent();
    void atInterruptStop();
    void sendNow();
    void finish(Outcome outcome);
    void detach(int sig);
    void poll();

    pid_t tracee_ = 0;
    int signal_ = 0;
    Phase phase_ = Phase::Stopping;
    bool done_ = false;
    Outcome outcome_ = Outcome::Waiting;
    QTimer* timer_ = nullptr;
};

} // namespace nv
