// Single instance: the lock, the private runtime folder and the hand-over of paths between processes.
// The test executable re-runs itself as the other process ("--send <hex>", "--lock").
#include "platform/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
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
bool finishWhileServing(QProcess* p, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (p->state() != QProcess::NotRunning && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p->waitForFinished(5);
    }
    return p->state() == QProcess::NotRunning;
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
            QVERIFY(other->waitForFinished(20000));
            QCOMPARE(other->exitCode(), 3);   // second instance
        }
        std::unique_ptr<QProcess> other(startSelf({ "--lock" }));
        QVERIFY(other->waitForFinished(20000));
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

    void handOver_receiverNotUpYet_senderRetries()
    {
        std::unique_ptr<QProcess> sender(startSelf({ "--send", QString::fromLatin1(QByteArray("/late.pl").toHex()) }));
        QVERIFY(sender->waitForStarted());
        QTest::qWait(300);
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
        return SingleInstance::sendPath(QByteArray::fromHex(argc >= 3 ? argv[2] : ""), 5000) ? 0 : 1;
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
