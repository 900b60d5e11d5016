/*
 * The keeper's reaping loop. superviseRun reaps ended children, waits up to 100 ms at a time for
 * SIGTERM or SIGCHLD, and exits once no child is left. On SIGTERM, endAll sends TERM and CONT to
 * the script's process group and to every process whose parent in /proc is the keeper, waits a
 * grace period, then repeats KILL until nothing is left. State records the keeper's pid, the
 * script's pid and the script's wait status once reaped, which exitLike copies into the keeper's
 * own exit.
 */
#include "process/RunSupervisor.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nv {
namespace {

struct State {
    pid_t self = 0;
    pid_t script = 0;
    bool scriptReaped = false;
    int scriptStatus = 0;
};

// Reaps every ended child without blocking; true while any child is left.
bool reapEnded(State& st)
{
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(-1, &status, WNOHANG);
        if (r > 0) {
            if (r == st.script) {
                st.scriptReaped = true;
                st.scriptStatus = status;
            }
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        // True for r == 0 (children still running) and for any error other than ECHILD, so only
        // "no children at all" ends the loop.
        return !(r < 0 && errno == ECHILD);
    }
}

// The parent process id from /proc/<pid>/stat (the field after the state, after the last ')').
pid_t parentOf(const char* name)
{
    char path[64] = "/proc/";
    size_t n = 6;
    // The name is cut so that "/stat" and the NUL still fit: n stops at 58, and 58 + 5 leaves
    // path[63] for the terminator.
    for (const char* p = name; *p && n < sizeof path - 6; ++p)
        path[n++] = *p;
    const char tail[] = "/stat";
    for (const char* p = tail; *p; ++p)
        path[n++] = *p;
    path[n] = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[1024];
    ssize_t got;
    do {
        got = ::read(fd, buf, sizeof buf - 1);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0)
        return 0;
    buf[got] = '\0';
    char* close = nullptr;
    // The last ')' is taken because the command name in parentheses may itself hold ')': in "12
    // (a) b) S 45 ..." the state is S and the parent is 45.
    for (char* p = buf; *p; ++p)
        if (*p == ')')
            close = p;
    // Expects ") X " with a one-character state before the parent field; any other layout gives 0.
    if (!close || close[1] != ' ' || !close[2] || close[3] != ' ')
        return 0;
    pid_t ppid = 0;
    for (const char* p = close + 4; *p >= '0' && *p <= '9'; ++p)
        ppid = ppid * 10 + (*p - '0');
    return ppid;
}

// Sends `sig` to the script's process group (while the script is not reaped its number cannot be reused)
// and to every child of the keeper (unreaped children: their numbers cannot be reused either).
void signalAll(State& st, int sig)
{
    if (!st.scriptReaped)
        ::kill(-st.script, sig);
    const int dir = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    alignas(8) char buf[8192];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, dir, buf, sizeof buf);
        if (got <= 0)
            break;
        for (long off = 0; off < got;) {
            struct Entry {
                uint64_t ino;
                int64_t off;
                unsigned short reclen;
                unsigned char type;
                char name[1];
            };
            const auto* e = reinterpret_cast<const Entry*>(buf + off);
            off += e->reclen;
            // Skips ".", "..", "self" and other non-pid entries by their first character.
            if (e->name[0] < '1' || e->name[0] > '9')
                continue;
            pid_t pid = 0;
            bool numeric = true;
            for (const char* p = e->name; *p; ++p) {
                if (*p < '0' || *p > '9') {
                    numeric = false;
                    break;
                }
                pid = pid * 10 + (*p - '0');
            }
            if (numeric && pid != st.self && parentOf(e->name) == st.self)
                ::kill(pid, sig);
        }
    }
    ::close(dir);
}

void sleepMs(int ms)
{
    struct timespec ts { 0, long(ms) * 1000000L };
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

long nowMs()
{
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Ends every process of the run: TERM (and CONT for stopped ones), a short grace, then KILL until
// no child is left.
void endAll(State& st)
{
    signalAll(st, SIGTERM);
    signalAll(st, SIGCONT);
    const long until = nowMs() + 150;
    // The grace ends at 150 ms even if children remain.
    while (reapEnded(st) && nowMs() < until)
        sleepMs(5);
    // KILL is repeated because a dying process may leave orphans that are reparented to the keeper
    // after the previous scan.
    while (reapEnded(st)) {
        signalAll(st, SIGKILL);
        sleepMs(2);
    }
}

[[noreturn]] void exitLike(const State& st)
{
    if (st.scriptReaped && WIFSIGNALED(st.scriptStatus)) {
        const int sig = WTERMSIG(st.scriptStatus);
        // A zero core limit keeps the re-raised signal from dumping the keeper's core.
        struct rlimit none { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &none);
        ::signal(sig, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, sig);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(sig);
        ::_exit(128 + sig);
    }
    ::_exit(st.scriptReaped && WIFEXITED(st.scriptStatus) ? WEXITSTATUS(st.scriptStatus) : 0);
}

} // namespace

void superviseRun(pid_t script)
{
    State st;
    st.self = ::getpid();
    st.script = script;
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGCHLD);
    for (;;) {
        if (!reapEnded(st))
            exitLike(st);
        struct timespec wait { 0, 100 * 1000000L };
        // The 100 ms timeout makes the loop reap again even if a SIGCHLD is missed, so the keeper
        // still exits once its last child ends.
        const int sig = ::sigtimedwait(&wanted, nullptr, &wait);
        if (sig == SIGTERM) {
            endAll(st);
            exitLike(st);
        }
    }
}

} // namespace nv
