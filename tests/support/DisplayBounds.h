#pragma once
// How long a test on a real X server waits for what the X server, a window manager or the web engine
// does in its own time: a bound that a busy two-core machine meets (two such tests side by side, each
// core also carrying other work). A wait ends as soon as what it waits for has come about; only a test
// that fails waits this long.
namespace nv::test {

constexpr int DisplayBound = 60000;

} // namespace nv::test
