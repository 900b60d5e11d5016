#pragma once
// What the tests ask of a process the program started, by its pid.
#include <QtGlobal>

namespace nv::test {

// The process is gone, or only its zombie is left for init to reap.
bool processGone(qint64 pid);

} // namespace nv::test
