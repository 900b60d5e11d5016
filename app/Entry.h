#pragma once
namespace nv {
// The program entry: single instance and hand-off, start-up windows, the event loop.
int runNorvane(int argc, char** argv);
}
