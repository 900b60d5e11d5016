#pragma once
// The keeper of a script's processes. A supervised child process is started through a small process
// forked from the IDE: it leads a process group (a session when the run has a terminal), becomes the
// "child subreaper" of everything started beneath it, starts the script in a process group of its own and
// then only reaps. Every process the script leaves behind - also one that called setsid() or was started
// as a daemon - becomes its child when its parent ends, so the keeper lives exactly as long as any process
// of the run, and ending it (SIGTERM) ends all of them. When the last one is gone it exits the way the
// script ended (the same exit code, or the same signal). It also ends everything when the IDE itself goes
// away.
//
// Everything here runs in the forked keeper and uses async-signal-safe system calls only.
#include <sys/types.h>

namespace nv {

// The keeper's loop once the script `script` was forked; never returns. Every signal is blocked.
[[noreturn]] void superviseRun(pid_t script);

} // namespace nv
