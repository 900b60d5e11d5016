#include "process/SignalBetweenCalls.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nv {
namespace {

// How long deliver() waits for the process to stop before it goes on from the event loop.
constexpr int StopWaitMs = 100;
// How often the event loop looks for the tracee's next stop.
constexpr int PollMs = 4;
// How long release() waits for the tracee to stop so that it can be let go.
constexpr int ReleaseWaitMs = 1000;

// The kernel's values for a call that an interruption made ready to restart (ERESTARTSYS, ERESTARTNOINTR,
// ERESTARTNOHAND, ERESTART_RESTARTBLOCK): a process never sees them.
bool restarts(long long value)
{
    return value == -512 || value == -513 || value == -514 || value == -516;
}

// Where the process stopped by an interruption stands: 1 inside a call that will be restarted, 0 outside a
// call (or at the end of one), -1 unknown (a machine whose registers this does not read).
int callState(pid_t pid)
{
#if defined(__x86_64__)
    struct user_regs_struct regs {};
    if (::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0)
        return -1;
    return static_cast<long long>(regs.orig_rax) >= 0 && restarts(static_cast<long long>(regs.rax)) ? 1 : 0;
#else
    (void)pid;
    return -1;
#endif
}

void sleepUs(long us)
{
    struct timespec ts { 0, us * 1000L };
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

} // namespace

SignalBetweenCalls::SignalBetweenCalls(QObject* parent)
    : QObject(parent)
{
}

SignalBetweenCalls::~SignalBetweenCalls()
{
    release();
}

bool SignalBetweenCalls::catches(pid_t pid, int sig)
{
    if (pid <= 0 || sig < 1 || sig > 64)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[4096];
    size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - 1 - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
        if (got >= sizeof buf - 1)
            break;
    }
    ::close(fd);
    buf[got] = '\0';
    const char* line = std::strstr(buf, "\nSigCgt:");
    if (!line)
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long mask = std::strtoull(line + 8, &end, 16);
    if (errno != 0 || end == line + 8)
        return false;
    return (mask & (1ULL << (sig - 1))) != 0;
}

SignalBetweenCalls::Outcome SignalBetweenCalls::deliver(pid_t pid, int sig)
{
    if (pid <= 0)
        return Outcome::Ended;
    if (tracee_ == pid)
        return Outcome::Waiting;
    release();
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return Outcome::Ended;
    if (!catches(pid, sig))
        return Outcome::NotCaught;
    if (::ptrace(PTRACE_SEIZE, pid, nullptr, reinterpret_cast<void*>(long(PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC))) != 0)
        return errno == ESRCH ? Outcome::Ended : Outcome::Refused;
    tracee_ = pid;
    signal_ = sig;
    phase_ = Phase::Stopping;
    done_ = false;
    outcome_ = Outcome::Waiting;
    if (::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) != 0) {
        // It is traced by us: only its end makes this fail. Its end is taken below.
        if (errno != ESRCH) {
            ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
            tracee_ = 0;
            return Outcome::Refused;
        }
    }
    // The stop comes at once unless the process cannot stop now (an uninterruptible wait); the restarted
    // call's first stop follows it as soon.
    QElapsedTimer waited;
    waited.start();
    while (!done_ && waited.elapsed() < StopWaitMs) {
        if (takeEvent())
            continue;
        if (phase_ == Phase::InCall && waited.elapsed() >= 5)
            break;
        sleepUs(200);
    }
    if (done_)
        return outcome_;
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(PollMs);
        connect(timer_, &QTimer::timeout, this, &SignalBetweenCalls::poll);
    }
    timer_->start();
    return Outcome::Waiting;
}

bool SignalBetweenCalls::takeEvent()
{
    if (tracee_ <= 0 || done_)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(tracee_, &status, __WALL | WNOHANG);
    if (r == 0)
        return false;
    if (r < 0) {
        if (errno == EINTR)
            return true;
        finish(Outcome::Ended);   // no longer ours to wait for: it is gone
        return true;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
        // Taken as its tracer: its parent now reaps it as usual.
        finish(Outcome::Ended);
        return true;
    }
    if (!WIFSTOPPED(status))
        return true;
    const int sig = WSTOPSIG(status);
    const int event = (status >> 16) & 0xff;
    if (event == PTRACE_EVENT_STOP) {
        if (sig != SIGTRAP) {
            // Stopped by job control: it stays stopped, and nothing is sent.
            detach(0);
            finish(Outcome::Refused);
        } else if (phase_ == Phase::Stopping) {
            atInterruptStop();
        } else {
            ::ptrace(PTRACE_SYSCALL, tracee_, nullptr, nullptr);
        }
        return true;
    }
    if (event == PTRACE_EVENT_EXEC) {
        // Another program in its place: the handler that was asked for is gone.
        detach(0);
        finish(Outcome::NotCaught);
        return true;
    }
    if (sig == (SIGTRAP | 0x80)) {
        __ptrace_syscall_info info {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, tracee_, reinterpret_cast<void*>(sizeof info), &info) <= 0) {
            detach(0);
            finish(Outcome::Refused);
            return true;
        }
        // The end of the call it waited in, unless that call is restarted again.
        if (info.op == PTRACE_SYSCALL_INFO_EXIT && !restarts(info.exit.rval))
            sendNow();
        else
            ::ptrace(PTRACE_SYSCALL, tracee_, nullptr, nullptr);
        return true;
    }
    // A signal on its way to the process: it goes on as it came.
    if (phase_ == Phase::Stopping) {
        ::ptrace(PTRACE_CONT, tracee_, nullptr, reinterpret_cast<void*>(long(sig)));
        ::ptrace(PTRACE_INTERRUPT, tracee_, nullptr, nullptr);
    } else {
        ::ptrace(PTRACE_SYSCALL, tracee_, nullptr, reinterpret_cast<void*>(long(sig)));
    }
    return true;
}

void SignalBetweenCalls::atInterruptStop()
{
    switch (callState(tracee_)) {
    case 0:
        sendNow();
        return;
    case 1:
        // The kernel restarts the call as the process goes on: it is followed to that call's end.
        phase_ = Phase::InCall;
        ::ptrace(PTRACE_SYSCALL, tracee_, nullptr, nullptr);
        return;
    default:
        detach(0);
        finish(Outcome::Refused);
        return;
    }
}

void SignalBetweenCalls::sendNow()
{
    // Read while it is stopped: its handlers cannot change before it goes on. The signal is queued to it
    // before it is let go (a restart with a signal is honoured only at some stops).
    if (!catches(tracee_, signal_)) {
        detach(0);
        finish(Outcome::NotCaught);
        return;
    }
    if (::syscall(SYS_tgkill, tracee_, tracee_, signal_) != 0) {
        detach(0);
        finish(Outcome::Ended);
        return;
    }
    detach(0);
    finish(Outcome::Sent);
}

void SignalBetweenCalls::detach(int sig)
{
    if (tracee_ > 0)
        ::ptrace(PTRACE_DETACH, tracee_, nullptr, reinterpret_cast<void*>(long(sig)));
}

void SignalBetweenCalls::finish(Outcome outcome)
{
    done_ = true;
    outcome_ = outcome;
    tracee_ = 0;
    if (timer_)
        timer_->stop();
}

void SignalBetweenCalls::poll()
{
    while (!done_ && takeEvent()) {
    }
    if (done_)
        emit finished(outcome_);
}

void SignalBetweenCalls::release()
{
    if (tracee_ <= 0)
        return;
    if (timer_)
        timer_->stop();
    ::ptrace(PTRACE_INTERRUPT, tracee_, nullptr, nullptr);
    QElapsedTimer waited;
    waited.start();
    while (tracee_ > 0 && waited.elapsed() < ReleaseWaitMs) {
        int status = 0;
        const pid_t r = ::waitpid(tracee_, &status, __WALL | WNOHANG);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0) {
            sleepUs(200);
            continue;
        }
        if (r > 0 && WIFSTOPPED(status)) {
            // A signal on its way to it goes on with it; any other stop lets it go as it was.
            const int sig = WSTOPSIG(status);
            const int event = (status >> 16) & 0xff;
            const bool delivery = event == 0 && sig != (SIGTRAP | 0x80);
            detach(delivery ? sig : 0);
        }
        tracee_ = 0;   // let go, ended, or no longer ours
    }
    if (tracee_ > 0) {
        // It did not stop (an uninterruptible wait): still ours until it stops; the event loop lets it go.
        const pid_t left = tracee_;
        auto* later = new QTimer(this);
        later->setInterval(PollMs);
        connect(later, &QTimer::timeout, this, [later, left] {
            int status = 0;
            const pid_t r = ::waitpid(left, &status, __WALL | WNOHANG);
            if (r == 0)
                return;
            if (r > 0 && WIFSTOPPED(status))
                ::ptrace(PTRACE_DETACH, left, nullptr, nullptr);
            later->stop();
            later->deleteLater();
        });
        later->start();
    }
    tracee_ = 0;
    done_ = true;
    outcome_ = Outcome::Refused;
}

} // namespace nv
