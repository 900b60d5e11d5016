#pragma once
// How long a test waits for what happens in another program's own time: a bound that a busy two-core
// machine meets (two tests side by side, each core also carrying other work). A wait ends as soon as
// what it waits for has come about; only a test that fails waits this long.
namespace nv::test {

// The X server, a window manager or the web engine.
constexpr int DisplayBound = 60000;
// perl (a run, a syntax check, a debugger's reply), another instance of the program, a child process,
// a file another process writes, work a background thread finishes.
constexpr int ProcessBound = 60000;

} // namespace nv::test
