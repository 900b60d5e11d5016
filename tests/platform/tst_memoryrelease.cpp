// Memory freed after a large piece of work goes back to the system once the waiting events are handled.
#include <QtTest>

#include "platform/MemoryRelease.h"
#include "support/SanitizerBuild.h"
#include "support/WaitBounds.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The process's resident memory in kB (-1 when unknown).
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

class MemoryReleaseTest : public QObject {
    Q_OBJECT
private slots:
    void freedHeapMemory_goesBackOnceTheEventsAreHandled()
    {
        if (nv::test::addressSanitizerBuild)
            QSKIP("the sanitizer's allocator replaces the C library's heap, which this release trims");
        // 32 MB of heap blocks (each below the size the C library maps on its own), every eighth kept:
        // the freed runs between them cannot go back by the heap shrinking at its end.
        constexpr int Blocks = 512;
        constexpr size_t BlockBytes = 64 * 1024;
        std::vector<char*> blocks;
        blocks.reserve(Blocks);
        for (int i = 0; i < Blocks; ++i) {
            auto* b = static_cast<char*>(std::malloc(BlockBytes));
            QVERIFY(b);
            std::memset(b, i, BlockBytes);
            blocks.push_back(b);
        }
        for (int i = 0; i < Blocks; ++i)
            if (i % 8 != 7)
                std::free(blocks[size_t(i)]);
        const qint64 before = residentKb();
        QVERIFY(before > 0);
        nv::releaseFreedMemorySoon();
        nv::releaseFreedMemorySoon();   // one release serves both
        QCOMPARE(residentKb() > before - 16 * 1024, true);   // not before the events are handled
        QTRY_VERIFY_WITH_TIMEOUT(residentKb() < before - 16 * 1024, nv::test::ProcessBound);
        for (int i = 7; i < Blocks; i += 8)
            std::free(blocks[size_t(i)]);
    }
};

QTEST_MAIN(MemoryReleaseTest)
#include "tst_memoryrelease.moc"
