/*
 * Queues one malloc_trim on the event loop; pending folds the calls made meanwhile into it, and
 * without an application nothing happens.
 */
#include "platform/MemoryRelease.h"

#include <QCoreApplication>
#include <QTimer>

#include <malloc.h>

namespace nv {

void releaseFreedMemorySoon()
{
    static bool pending = false;
    auto* app = QCoreApplication::instance();
    if (pending || !app)
        return;
    pending = true;
    QTimer::singleShot(0, app, [] {
        pending = false;
        ::malloc_trim(0);
    });
}

} // namespace nv
