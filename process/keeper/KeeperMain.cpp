// The keeper program: started by ChildProcess through posix_spawn (see process/KeeperProtocol.h), in a
// new session when it gets a terminal (else in a process group of its own), with the child's descriptors in
// place. It makes the terminal the controlling one (or lets go of the IDE's), then
// either executes the program itself or starts it under supervision (process/RunSupervisor.h).
// Only system calls; no allocation after the arguments are read.
#include "process/KeeperProtocol.h"
#include "process/RunSupervisor.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace nv::keeper;

namespace {

[[noreturn]] void fail(int stage)
{
    const Report r { stage, errno };
    [[maybe_unused]] ssize_t n = ::write(ReportFd, &r, sizeof r);
    ::_exit(127);
}

bool hasTerminal()
{
    return ::fcntl(TerminalFd, F_GETFD) >= 0;
}

// What every program start does in the process that executes it: the folder, no stray descriptor,
// the program.
[[noreturn]] void execute(const char* folder, const char* path, char** argv, bool terminal)
{
    if (folder[0] && ::chdir(folder) != 0)
        fail(StageChdir);
    if (terminal)
        ::close(TerminalFd);
    ::fcntl(ReportFd, F_SETFD, FD_CLOEXEC);
    ::execve(path, argv, environ);
    fail(StageExec);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6)
        return 127;
    const bool supervise = std::strcmp(argv[1], SuperviseMode) == 0;
    pid_t parent = 0;
    for (const char* p = argv[2]; *p >= '0' && *p <= '9'; ++p)
        parent = parent * 10 + (*p - '0');
    const char* folder = argv[3];
    const char* path = argv[4];
    char** programArgv = argv + 5;

    const bool terminal = hasTerminal();
    if (terminal && ::ioctl(TerminalFd, TIOCSCTTY, 0) != 0)
        fail(StageTerminal);
    if (!terminal)
        leaveControllingTerminal();
    if (!supervise)
        execute(folder, path, programArgv, terminal);

    // The keeper: every signal stays blocked (it waits for the ones it wants); it ends the run when the
    // IDE goes away, also when that happened before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit(127);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t script = ::fork();
    if (script < 0)
        fail(StageFork);
    if (script > 0) {
        ::setpgid(script, script);
        const Report started { StagePid, int(script) };
        [[maybe_unused]] ssize_t n = ::write(ReportFd, &started, sizeof started);
        ::close_range(0, ~0U, 0);
        nv::superviseRun(script);
    }
    // The script: a process group of its own, the terminal's foreground group when it has one.
    ::prctl(PR_SET_PDEATHSIG, 0);
    ::setpgid(0, 0);
    if (terminal)
        ::tcsetpgrp(TerminalFd, ::getpid());
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    execute(folder, path, programArgv, terminal);
}
