#pragma once
// What ChildProcess and the keeper program (process/keeper) agree on. A child is started without
// copying the IDE's address space: posix_spawn (vfork semantics) executes the small keeper program with
// the child's standard descriptors already in place (in a new session when it gets a terminal, else in a
// process group of its own), and the keeper does what posix_spawn cannot: make a terminal the controlling
// one or let go of the IDE's, supervise the script's processes (RunSupervisor.h), change the folder with
// a precise report. It then executes the program.
//
// The keeper's arguments: <mode> <parent pid> <folder or ""> <program path> <argv[0]> <argv[1]>...
// Its environment is the child's. Descriptors: 0, 1, 2 the child's standard ones, ReportFd the writing
// end of the report pipe (close-on-exec), TerminalFd the terminal to make controlling (or closed).
// Every other descriptor is closed.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace nv::keeper {

constexpr int ReportFd = 3;
constexpr int TerminalFd = 4;

// <mode>: "supervise" starts the program under the keeper; "exec" executes it in the keeper's place.
constexpr const char* SuperviseMode = "supervise";
constexpr const char* ExecMode = "exec";

// A report on the pipe: StagePid carries the supervised program's process id in `err`; any other stage
// says where the start failed, with the errno value. The pipe ends without a word once the program runs.
enum Stage : int { StagePid = 0, StageChdir = 1, StageTerminal, StageDup, StageExec, StageSession, StageFork };

struct Report {
    int stage;
    int err;
};

// Lets go of the controlling terminal the process shares with the IDE (when the IDE was started from one),
// without leaving the IDE's session: the process and everything it starts then find no /dev/tty, as in a
// session of their own. Async-signal-safe.
inline void leaveControllingTerminal()
{
    const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return;
    ::ioctl(tty, TIOCNOTTY);
    ::close(tty);
}

} // namespace nv::keeper
