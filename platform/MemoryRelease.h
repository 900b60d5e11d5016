#pragma once
// Gives back to the system the memory freed after a large piece of work. The C library keeps freed
// heap memory for reuse, and after a large buffer has been freed it also serves the next large ones
// from that heap: once a large file has been read, decoded and handed to its editor, megabytes freed
// on the way stay resident though nothing reuses them.
namespace nv {

// Once the events already waiting have been handled, returns the heap's free pages to the system.
// Calls made before that happen are served by the one release.
void releaseFreedMemorySoon();

} // namespace nv
