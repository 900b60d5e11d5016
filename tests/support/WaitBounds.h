#pragma once
// How long a test waits for what happens in another program's own time. A wait ends as soon as what
// it waits for has come about, however long a busy machine takes to get there (two tests side by side
// on two cores that also carry other work, the sanitizer build): a bound is no speed a test expects,
// only the end of a wait for what must never happen (the end state never comes: a fault). It stays
// inside CTest's time limit for a test program (TIMEOUT in tests/CMakeLists.txt), so a failing wait is
// reported with its message.
namespace nv::test {

// The X server, a window manager or the web engine bringing about the state a test waits for.
constexpr int DisplayBound = 10 * 60 * 1000;
// What a window manager may decline to do (take a window's title bar away, minimise a window it was
// asked to keep): what it has done by then is its answer, and the test goes on by that answer.
constexpr int DeclineBound = 60000;
// perl (a run, a syntax check, a debugger's reply), another instance of the program, a child process,
// a file another process writes, work a background thread finishes.
constexpr int ProcessBound = 60000;

} // namespace nv::test
