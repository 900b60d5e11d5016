// The termination signals reach the event loop whatever else keeps it busy, and what the ending does
// after one can open files even when the process has no descriptor left. Real signals to this process.
#include "platform/TerminationSignals.h"
#include "support/WaitBounds.h"

#include <QtTest>

#include <QSocketNotifier>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using nv::TerminationSignals;

namespace {

// Every descriptor of this process in use: the limit at the highest one open and the gaps below it filled.
// Undone when it goes.
struct NoDescriptorsLeft {
    struct rlimit saved {};
    std::vector<int> spares;
    bool ok = false;

    NoDescriptorsLeft()
    {
        if (::getrlimit(RLIMIT_NOFILE, &saved) != 0)
            return;
        int highest = 0;
        for (const QString& name : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            highest = std::max(highest, name.toInt());
        struct rlimit tight = saved;
        tight.rlim_cur = rlim_t(highest + 1);
        if (::setrlimit(RLIMIT_NOFILE, &tight) != 0)
            return;
        for (int spare; (spare = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;)
            spares.push_back(spare);
        ok = ::fcntl(0, F_DUPFD_CLOEXEC, 0) < 0 && errno == EMFILE;
    }
    ~NoDescriptorsLeft()
    {
        ::setrlimit(RLIMIT_NOFILE, &saved);
        for (const int fd : spares)
            ::close(fd);
    }
};

} // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TerminationSignals::instance(); }

    // A signal while the process has used up its descriptors: the handlers of received() open files.
    // (First: the descriptors held back are given back at the first signal.)
    void signal_noDescriptorLeft_theEndingCanStillOpenFiles()
    {
        QTemporaryDir dir;
        const QString kept = dir.path() + "/kept";
        bool written = false;
        int openError = 0;
        const QMetaObject::Connection c = connect(TerminationSignals::instance(), &TerminationSignals::received, this, [&] {
            const int fd = ::open(QFile::encodeName(kept).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            openError = fd < 0 ? errno : 0;
            if (fd >= 0) {
                written = ::write(fd, "kept", 4) == 4;
                ::close(fd);
            }
        });
        QSignalSpy spy(TerminationSignals::instance(), &TerminationSignals::received);
        {
            NoDescriptorsLeft full;
            QVERIFY(full.ok);
            QVERIFY(::raise(SIGTERM) == 0);
            QTRY_VERIFY_WITH_TIMEOUT(spy.count() > 0, nv::test::ProcessBound);
        }
        disconnect(c);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), int(SIGTERM));
        QVERIFY2(openError == 0, std::strerror(openError));
        QVERIFY(written);
    }

    // A descriptor that is always ready (a socket whose data nobody reads, as a listening socket whose
    // callers cannot be taken) keeps the event loop busy: the signal is still received.
    void signal_whileAnotherNotifierIsAlwaysReady_isReceived_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signal_whileAnotherNotifierIsAlwaysReady_isReceived()
    {
        QFETCH(int, sig);
        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair), 0);
        QCOMPARE(::write(pair[1], "x", 1), ssize_t(1));
        int busy = 0;
        QSocketNotifier ready(pair[0], QSocketNotifier::Read);
        connect(&ready, &QSocketNotifier::activated, this, [&] { ++busy; });   // never reads
        QSignalSpy spy(TerminationSignals::instance(), &TerminationSignals::received);
        QTRY_VERIFY(busy > 10);
        QVERIFY(::raise(sig) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() > 0, nv::test::ProcessBound);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), sig);
        ready.setEnabled(false);
        ::close(pair[0]);
        ::close(pair[1]);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "tst_terminationsignals.moc"
