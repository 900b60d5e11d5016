// Single instance: the lock, the private runtime folder and the hand-over of paths between processes.
// The test executable re-runs itself as the other process ("--send <hex>", "--lock").
#include "platform/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "platform/TempFolder.h"
#include "platform/Waits.h"
#include "support/WaitBounds.h"
#include <cstdio>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <vector>
#include <unistd.h>

using nv::SingleInstance;

namespace {

// Runs sendPath on another thread while this one keeps processing events (the receiver lives here).
bool sendFromThread(const QByteArray& path, int retryMs = 2000, std::function<void()> afterSend = {})
{
    std::atomic<bool> done { false };
    bool result = false;
    std::thread t([&] {
        result = SingleInstance::sendPath(path, retryMs);
        if (afterSend)
            afterSend();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
    return result;
}

QProcess* startSelf(const QStringList& args)
{
    auto* p = new QProcess;
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments(args);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start();
    return p;
}

// Waits for a process while this one processes events (it may be the receiver).
bool finishWhileServing(QProcess* p, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (p->state() != QProcess::NotRunning && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p->waitForFinished(5);
    }
    return p->state() == QProcess::NotRunning;
}

// A raw sender: connected to the socket, sending only what it is told to.
int connectRaw()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray sp = QFile::encodeName(SingleInstance::socketPath());
    memcpy(addr.sun_path, sp.constData(), sp.size());
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// The receiver has closed this sender's connection.
bool letGo(int fd)
{
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
}

// The sender's waits: each pause is announced on standard output ("pause") as it begins, then taken.
class AnnouncedPauses final : public nv::Waits {
public:
    bool waitFor(const std::function<bool()>& cond, int timeoutMs) override
    {
        QElapsedTimer timer;
        timer.start();
        while (!cond() && timer.elapsed() < timeoutMs)
            QThread::msleep(5);
        return cond();
    }
    void pause(int ms) override
    {
        std::fputs("pause\n", stdout);
        std::fflush(stdout);
        QThread::msleep(ulong(ms));
    }
};

int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SingleInstance::setRuntimeFolderOverride({}); }

    void runtimeFolder_isPrivateAndPerUser()
    {
        const QString folder = SingleInstance::runtimeFolder();
        QCOMPARE(folder, qEnvironmentVariable("XDG_RUNTIME_DIR") + "/norvane");
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), 0700);
        QCOMPARE(st.st_uid, ::geteuid());
    }

    void runtimeFolder_linkInItsPlace_isRefused()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
        const QString link = dir.filePath("norvane");
        QVERIFY(QFile::link(dir.filePath("elsewhere"), link));
        SingleInstance::setRuntimeFolderOverride(link);
        QString error;
        QVERIFY(SingleInstance::runtimeFolder(&error).isEmpty());
        QVERIFY(!error.isEmpty());
        SingleInstance first;
        QVERIFY(!first.tryBecomeFirst());
        QVERIFY(!SingleInstance::sendPath("/x.pl", 100));
        QVERIFY(!QFile::exists(dir.filePath("elsewhere/instance.lock")));
    }

    void lock_secondInstanceInSameProcess_fails_untilFirstEnds()
    {
        auto first = std::make_unique<SingleInstance>();
        QVERIFY2(first->tryBecomeFirst(), qPrintable(first->errorString()));
        QVERIFY(first->isFirst());
        SingleInstance second;
        QVERIFY(!second.tryBecomeFirst());
        QVERIFY(!second.isFirst());
        QVERIFY(!second.listen());
        first.reset();
        QVERIFY(second.tryBecomeFirst());
    }

    void lock_otherProcess_isSecondWhileWeHoldIt()
    {
        {
            SingleInstance first;
            QVERIFY(first.tryBecomeFirst());
            std::unique_ptr<QProcess> other(startSelf({ "--lock" }));
            QVERIFY(other->waitForFinished(nv::test::ProcessBound));
            QCOMPARE(other->exitCode(), 3);   // second instance
        }
        std::unique_ptr<QProcess> other(startSelf({ "--lock" }));
        QVERIFY(other->waitForFinished(nv::test::ProcessBound));
        QCOMPARE(other->exitCode(), 0);       // the lock went with us
    }

    void handOver_inOneProcess_twoPathsArriveAsTwoMessages()
    {
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY2(first.listen(), qPrintable(first.errorString()));
        QList<QByteArray> received;
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray& p) { received.append(p); });
        QVERIFY(sendFromThread("/home/u/one.pl"));
        QVERIFY(sendFromThread("/home/u/two.cgi"));
        QCOMPARE(received, (QList<QByteArray> { "/home/u/one.pl", "/home/u/two.cgi" }));
    }

    void handOver_senderWaitsForTheHandler()
    {
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY(first.listen());
        std::atomic<bool> handled { false };
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray&) {
            QThread::msleep(200);   // a handler that takes a while (opening a file)
            handled = true;
        });
        bool handledWhenSendReturned = false;
        QVERIFY(sendFromThread("/tmp/a.pl", 2000, [&] { handledWhenSendReturned = handled; }));
        QVERIFY(handledWhenSendReturned);
    }

    void handOver_fromAnotherProcess_bytesUnchanged_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << QByteArray("/home/u/script.pl");
        QTest::newRow("spaces and quotes") << QByteArray("/home/u/my \"old\" scripts/a b.cgi");
        QTest::newRow("UTF-8 folder") << QByteArray("/home/u/caf\xc3\xa9/x.pl");
        QTest::newRow("bytes that are not UTF-8") << QByteArray("/home/u/\xe9t\xe9\xff/x.pm");
    }
    void handOver_fromAnotherProcess_bytesUnchanged()
    {
        QFETCH(QByteArray, path);
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY(first.listen());
        QList<QByteArray> received;
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray& p) { received.append(p); });
        std::unique_ptr<QProcess> sender(startSelf({ "--send", QString::fromLatin1(path.toHex()) }));
        QVERIFY(finishWhileServing(sender.get()));
        QCOMPARE(sender->exitCode(), 0);
        QCOMPARE(received, QList<QByteArray> { path });
    }

    // The sender starts before the receiver: it has found no socket and waits to try again (it says so
    // on its output as it begins that pause), and only then does the receiver come up.
    void handOver_receiverNotUpYet_senderRetries()
    {
        std::unique_ptr<QProcess> sender(startSelf({ "--send", QString::fromLatin1(QByteArray("/late.pl").toHex()) }));
        sender->setReadChannel(QProcess::StandardOutput);
        QVERIFY(sender->waitForStarted(60000));
        QElapsedTimer waited;
        waited.start();
        while (!sender->canReadLine() && sender->state() == QProcess::Running && waited.elapsed() < 60000)
            sender->waitForReadyRead(1000);
        QCOMPARE(sender->readLine(), QByteArray("pause\n"));
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY(first.listen());
        QList<QByteArray> received;
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray& p) { received.append(p); });
        QVERIFY(finishWhileServing(sender.get()));
        QCOMPARE(sender->exitCode(), 0);
        QCOMPARE(received, QList<QByteArray> { "/late.pl" });
    }

    void listen_staleSocketOfAnEndedInstance_isReplaced()
    {
        QVERIFY(!SingleInstance::runtimeFolder().isEmpty());
        // A socket file left behind by an instance that crashed: bound, then its owner went away.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray sp = QFile::encodeName(SingleInstance::socketPath());
        memcpy(addr.sun_path, sp.constData(), sp.size());
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(SingleInstance::socketPath()));
        QVERIFY(!SingleInstance::sendPath("/x.pl", 100));   // nobody answers there
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY2(first.listen(), qPrintable(first.errorString()));
        QList<QByteArray> received;
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray& p) { received.append(p); });
        QVERIFY(sendFromThread("/now.pl"));
        QCOMPARE(received, QList<QByteArray> { "/now.pl" });
    }

    void handOver_noReceiver_givesUpSilentlyAfterRetrying()
    {
        QElapsedTimer t;
        t.start();
        QVERIFY(!SingleInstance::sendPath("/x.pl", 300));
        QVERIFY(t.elapsed() >= 300);
        QVERIFY(t.elapsed() < 3000);
    }

    // Senders that send nothing: at most MaxConnections are held, the oldest giving way to a new one,
    // and a real sender is still served.
    void bound_manyIdleSenders_onlyTheNewestAreHeld_aRealSenderIsServed()
    {
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY(first.listen());
        first.setIdleTimeout(600000);   // only the bound lets them go here
        QList<QByteArray> received;
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray& p) { received.append(p); });
        constexpr int Count = 3 * SingleInstance::MaxConnections;
        std::vector<int> idle;
        for (int i = 0; i < Count; ++i) {
            const int fd = connectRaw();
            QVERIFY(fd >= 0);
            idle.push_back(fd);
        }
        const auto countLetGo = [&] { return int(std::count_if(idle.begin(), idle.end(), letGo)); };
        QTRY_COMPARE(countLetGo(), Count - SingleInstance::MaxConnections);
        QCOMPARE(first.connectionCount(), SingleInstance::MaxConnections);
        for (int i = 0; i < Count - SingleInstance::MaxConnections; ++i)
            QVERIFY2(letGo(idle[size_t(i)]), "the oldest give way first");
        QVERIFY(sendFromThread("/real.pl"));
        QCOMPARE(received, QList<QByteArray> { "/real.pl" });
        QVERIFY(first.connectionCount() <= SingleInstance::MaxConnections);
        for (const int fd : idle)
            ::close(fd);
    }

    // A sender whose message has not arrived whole within the idle time is let go.
    void idle_senderWithoutAWholeMessage_isLetGoAfterItsTime_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a header") << QByteArray("\0\0", 2);
        QTest::newRow("a header, part of its path") << QByteArray("\0\0\0\x10/home/u/", 12);
    }
    void idle_senderWithoutAWholeMessage_isLetGoAfterItsTime()
    {
        QFETCH(QByteArray, sent);
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY(first.listen());
        first.setIdleTimeout(300);
        int received = 0;
        connect(&first, &SingleInstance::pathReceived, this, [&] { ++received; });
        QElapsedTimer held;
        held.start();
        const int fd = connectRaw();
        QVERIFY(fd >= 0);
        if (!sent.isEmpty())
            QCOMPARE(::send(fd, sent.constData(), size_t(sent.size()), MSG_NOSIGNAL), ssize_t(sent.size()));
        QTRY_VERIFY(letGo(fd));
        QVERIFY2(held.elapsed() >= 300, "let go only once its time was up");
        QCOMPARE(first.connectionCount(), 0);
        QCOMPARE(received, 0);
        ::close(fd);
        QVERIFY(sendFromThread("/after.pl"));   // still serving
        QCOMPARE(received, 1);
    }

    // accept fails for want of descriptors: the socket is not looked at again at once (no busy loop);
    // once there are descriptors again the waiting sender is served.
    void accept_outOfDescriptors_waitsThenServesTheSender()
    {
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY(first.listen());
        QList<QByteArray> received;
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray& p) { received.append(p); });
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        // No descriptor left for this process: the limit at the highest one open (dup of 0 fails).
        struct rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        int highest = 0;
        for (const QString& name : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            highest = std::max(highest, name.toInt());
        struct rlimit tight = saved;
        tight.rlim_cur = rlim_t(highest + 1);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
        std::vector<int> spares;   // any gap below the limit filled
        for (int spare; (spare = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;)
            spares.push_back(spare);
        const auto closeSpares = qScopeGuard([&] {
            for (const int spare : spares)
                ::close(spare);
        });
        struct sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray sp = QFile::encodeName(SingleInstance::socketPath());
        memcpy(addr.sun_path, sp.constData(), sp.size());
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        const QByteArray message = QByteArray("\0\0\0\x07/now.pl", 11);
        QCOMPARE(::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL), ssize_t(message.size()));
        QTRY_VERIFY(!first.accepting());
        QCOMPARE(first.connectionCount(), 0);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        QTRY_COMPARE(received, QList<QByteArray> { "/now.pl" });
        QVERIFY(first.accepting());
        char answer = 0;
        QTRY_VERIFY(::recv(fd, &answer, 1, MSG_DONTWAIT | MSG_PEEK) == 1);
        QCOMPARE(answer, 'K');
        ::close(fd);
    }

    // Without a runtime folder, something not this user's own at /tmp/norvane-<uid> (another user's
    // folder, a link, a file) is never used: the private fallback takes its place, its name is kept, and
    // a later start (another process) finds the same folder and hands its path over there.
    void sharedFolderTaken_privateFallback_laterStartFindsIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another user's folder") << "other user";
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("plain file") << "file";
    }
    void sharedFolderTaken_privateFallback_laterStartFindsIt()
    {
        QFETCH(QString, kind);
        if (kind == "other user" && ::geteuid() != 0)
            QSKIP("making another user's folder needs root");
        QTemporaryDir base;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
            nv::setSharedTempBaseForTest({});
        });
        const QString record = qEnvironmentVariable("XDG_CACHE_HOME") + "/norvane/instance-folder";
        QFile::remove(record);
        const QString usual = base.path() + QStringLiteral("/norvane-%1").arg(::getuid());
        if (kind == "other user") {
            QVERIFY(QDir().mkpath(usual));
            QVERIFY(::chown(QFile::encodeName(usual).constData(), 65534, 65534) == 0);
            QVERIFY(::chmod(QFile::encodeName(usual).constData(), 0777) == 0);
        } else if (kind == "link") {
            QVERIFY(QDir().mkpath(base.path() + "/elsewhere"));
            QVERIFY(QFile::link(base.path() + "/elsewhere", usual));
        } else {
            QFile f(usual);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        nv::setSharedTempBaseForTest(base.path());

        SingleInstance first;
        QCOMPARE(first.tryLock(), SingleInstance::Lock::Taken);
        const QString folder = SingleInstance::runtimeFolder();
        QVERIFY2(folder.startsWith(usual + "-") && folder.size() == usual.size() + 7, qPrintable(folder));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(QFileInfo(folder).ownerId(), ::geteuid());
        QCOMPARE(SingleInstance::socketPath(), folder + "/instance.sock");
        QVERIFY(first.listen());
        QFile kept(record);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QFile::decodeName(kept.readAll().trimmed()), folder);
        // What stands at the usual name is left as it was.
        if (kind == "link")
            QVERIFY(QDir(base.path() + "/elsewhere").isEmpty());
        if (kind == "other user")
            QVERIFY(QDir(usual).isEmpty());

        // A later start: its own process, the same user, the same kept name.
        QList<QByteArray> received;
        connect(&first, &SingleInstance::pathReceived, this, [&](const QByteArray& p) { received.append(p); });
        std::unique_ptr<QProcess> later(startSelf({ "--send-shared", base.path(), QString::fromLatin1(QByteArray("/later.pl").toHex()) }));
        QVERIFY(finishWhileServing(later.get()));
        QCOMPARE(later->exitCode(), 0);
        QCOMPARE(received, QList<QByteArray> { "/later.pl" });
        // And a later start of this process finds it again.
        std::unique_ptr<QProcess> locker(startSelf({ "--lock-shared", base.path() }));
        QVERIFY(locker->waitForFinished(nv::test::ProcessBound));
        QCOMPARE(locker->exitCode(), 3);   // the lock is held there
    }

    void handOver_oversizedOrEmptyMessage_isRefused()
    {
        SingleInstance first;
        QVERIFY(first.tryBecomeFirst());
        QVERIFY(first.listen());
        int received = 0;
        connect(&first, &SingleInstance::pathReceived, this, [&] { ++received; });
        QVERIFY(!SingleInstance::sendPath(QByteArray(SingleInstance::MaxMessage + 1, 'a'), 100));
        QVERIFY(!SingleInstance::sendPath(QByteArray(), 100));

        // A peer that announces more than the bound is cut off without a message.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray sp = QFile::encodeName(SingleInstance::socketPath());
        memcpy(addr.sun_path, sp.constData(), sp.size());
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        const char huge[4] = { 0x7f, 0, 0, 0 };
        QCOMPARE(::write(fd, huge, 4), ssize_t(4));
        char c;
        QTRY_COMPARE(::recv(fd, &c, 1, MSG_DONTWAIT), ssize_t(0));   // closed by the receiver
        ::close(fd);
        QCOMPARE(received, 0);
        QVERIFY(sendFromThread("/after.pl"));   // still serving
        QCOMPARE(received, 1);
    }
};

int main(int argc, char** argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--send") == 0) {
        QCoreApplication app(argc, argv);
        nv::installWaits(std::make_unique<AnnouncedPauses>());
        return SingleInstance::sendPath(QByteArray::fromHex(argc >= 3 ? argv[2] : ""), 60000) ? 0 : 1;
    }
    // A later start without a runtime folder, with the test's folder in place of /tmp.
    if (argc >= 3 && (qstrcmp(argv[1], "--send-shared") == 0 || qstrcmp(argv[1], "--lock-shared") == 0)) {
        QCoreApplication app(argc, argv);
        qunsetenv("XDG_RUNTIME_DIR");
        nv::setSharedTempBaseForTest(QString::fromLocal8Bit(argv[2]));
        if (qstrcmp(argv[1], "--send-shared") == 0)
            return SingleInstance::sendPath(QByteArray::fromHex(argc >= 4 ? argv[3] : ""), 5000) ? 0 : 1;
        SingleInstance si;
        return si.tryBecomeFirst() ? 0 : 3;
    }
    if (argc >= 2 && qstrcmp(argv[1], "--lock") == 0) {
        QCoreApplication app(argc, argv);
        SingleInstance si;
        return si.tryBecomeFirst() ? 0 : 3;
    }
    QCoreApplication app(argc, argv);
    TestSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_singleinstance.moc"
