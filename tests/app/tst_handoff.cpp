// Single instance and hand-off: the decision of a second instance, the running main window's
// receiver, and two real processes of the program.
#include <QtTest>
#include "app/Entry.h"
#include "app/HandoffQueue.h"
#include <QDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"
#include <fcntl.h>
#include <unistd.h>
#include "app/MainWindow.h"
#include "platform/EnvModel.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/TempFolder.h"
#include "sidepanel/SidePanelService.h"
#include "platform/NativePath.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"
#include "support/WaitBounds.h"
#include <cerrno>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace {

const QString OneCopy = "You can work only with\r\none copy of the program.";

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The running main window in this process, with fakes.
struct Running : nv::test::ProgramFixture {
    Running() : ProgramFixture(Options{.folder = Folder::Bare, .sidePanel = true}) {}
    QStringList messages() const { return fakes.prompts->messageTexts(); }
};

// Idle senders of the same user: connected to the hand-over socket, sending nothing.
struct IdleSenders {
    std::vector<int> fds;
    ~IdleSenders() { closeAll(); }
    void closeAll()
    {
        for (const int fd : fds)
            ::close(fd);
        fds.clear();
    }
    // Connects count sockets (each waits while the program's queue is full, up to 10 s). False at the
    // first that cannot connect.
    bool connect(const QString& socket, int count)
    {
        struct sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socket);
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return false;
            const struct timeval wait { 10, 0 };
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
                qWarning("connect %d: %s", i, std::strerror(errno));
                ::close(fd);
                return false;
            }
            fds.push_back(fd);
        }
        return true;
    }
    // How many have been let go by the program (the end of their connection has arrived).
    int dropped() const
    {
        int n = 0;
        for (const int fd : fds) {
            struct pollfd p { fd, POLLIN, 0 };
            if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP))) {
                char c;
                if (::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK) <= 0)
                    ++n;
            }
        }
        return n;
    }
};

// The descriptors a process has open now.
int openDescriptors(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace

class HandoffTest : public QObject {
    Q_OBJECT
private slots:
    void fileKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        const int S = int(nv::FileKind::Script), P = int(nv::FileKind::Project), O = int(nv::FileKind::Other);
        for (const char* ext : {".cgi", ".CGI", ".pl", ".PL", ".pm", ".PM", ".pod", ".POD"})
            QTest::newRow(ext) << QString("/home/u/a") + ext << S;
        QTest::newRow(".ppr") << "/home/u/a.ppr" << P;
        QTest::newRow(".PPR") << "/home/u/a.PPR" << P;
        QTest::newRow("mixed case .Pl") << "/home/u/a.Pl" << O;
        QTest::newRow("mixed case .Ppr") << "/home/u/a.Ppr" << O;
        QTest::newRow(".txt") << "/home/u/a.txt" << O;
        QTest::newRow("no extension") << "/home/u/script" << O;
        QTest::newRow("dot only in a folder") << "/home/u/x.pl/script" << O;
        QTest::newRow("last dot counts") << "/home/u/a.txt.pl" << S;
        QTest::newRow("backslash is a name character") << "/home/u/a.pl\\b" << O;
    }
    void fileKind()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QCOMPARE(int(nv::fileKindOf(path)), kind);
    }

    void secondInstance_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("sends");
        QTest::newRow("no argument") << QStringList{} << false;
        QTest::newRow(".Pl refused") << QStringList{"/tmp/a.Pl"} << false;
        QTest::newRow(".txt refused") << QStringList{"/tmp/a.txt"} << false;
        QTest::newRow(".pl sent") << QStringList{"/tmp/a.pl"} << true;
        QTest::newRow(".PPR sent") << QStringList{"/tmp/a.PPR"} << true;
        QTest::newRow("first argument only") << QStringList{"/tmp/a.txt", "/tmp/b.pl"} << false;
    }
    void secondInstance()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, sends);
        QCOMPARE(nv::secondInstanceAction(arguments) == nv::SecondInstanceAction::SendPath, sends);
    }

    void receiver_script_opensAndEmptiesTheBuffer()
    {
        Running r;
        const QString path = r.root.path() + "/dossier é/a b.pl";
        nv::test::mainWindow()->ReceiveHandoff(path.toUtf8());
        // The file does not exist: the opening names the path it was given.
        QCOMPARE(r.messages().size(), 1);
        QCOMPARE(r.messages().first(), "Cannot open file\r\n" + path + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
        QVERIFY(nv::test::mainWindow()->handoffBuffer().isEmpty());
    }

    // A path whose bytes are not UTF-8 (the file exists by those bytes): opened by them.
    void receiver_nonUtf8Name_opensByItsBytes()
    {
        Running r;
        const QByteArray name = QFile::encodeName(r.root.path()) + "/caf\xe9.pl";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "1;\n", 3), ssize_t(3));
        ::close(fd);
        nv::test::mainWindow()->ReceiveHandoff(name);
        // (This fixture's program folder has no syntax files: only their errors are shown.)
        for (const QString& m : r.messages())
            QVERIFY2(!m.contains("Cannot open file"), qPrintable(m));
        QCOMPARE(nv::nativePath(nv::test::mainWindow()->PathOfSlot(0)), name);
        QCOMPARE(nv::shownPath(nv::test::mainWindow()->PathOfSlot(0)), r.root.path() + QString::fromUtf8("/caf\xc3\xa9.pl"));
        QCOMPARE(nv::test::scriptWindow(0)->editor()->text(), QString("1;\n"));
        delete nv::test::scriptWindow(0);
        ::unlink(name.constData());   // QTemporaryDir cannot name it
    }

    void receiver_missingProject_1273_thenAScriptStillOpens()
    {
        Running r;
        nv::test::mainWindow()->ReceiveHandoff(QByteArray("/nowhere/p.ppr"));
        QCOMPARE(r.messages(), QStringList{"\r\n   Error: 1273     "});
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::ProjectsPage));
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Projects"));
        QVERIFY(nv::test::mainWindow()->handoffBuffer().isEmpty());
        nv::test::mainWindow()->ReceiveHandoff(QByteArray("/nowhere/s.cgi"));
        QCOMPARE(r.messages().size(), 2);
        QCOMPARE(r.messages().last(), "Cannot open file\r\n/nowhere/s.cgi.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
    }

    void receiver_existingProject_isOpened()
    {
        Running r;
        const QString path = r.root.path() + "/p.PPR";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        nv::test::mainWindow()->ReceiveHandoff(path.toUtf8());
        QVERIFY(r.messages().isEmpty());
        QCOMPARE(nv::test::sidePanel()->OpenProjectPath, path);
    }

    void receiver_otherExtension_doesNothing()
    {
        Running r;
        nv::test::mainWindow()->ReceiveHandoff(QByteArray("/tmp/a.Pl"));
        QVERIFY(r.messages().isEmpty());
        QVERIFY(nv::test::mainWindow()->handoffBuffer().isEmpty());
    }

    void receiver_oldSystems_dropEveryHandoff_data()
    {
        QTest::addColumn<int>("osCode");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("NT 3.51") << 1 << true;
        QTest::newRow("NT 4.0") << 2 << true;
        QTest::newRow("95") << 5 << true;
        QTest::newRow("98") << 6 << false;
        QTest::newRow("other") << 0 << false;
    }
    void receiver_oldSystems_dropEveryHandoff()
    {
        QFETCH(int, osCode);
        QFETCH(bool, dropped);
        Running r;
        nv::test::mainWindow()->setOsCodeForTest(osCode);
        nv::test::mainWindow()->ReceiveHandoff(QByteArray("/tmp/a.pl"));
        QCOMPARE(r.messages().isEmpty(), dropped);
    }

    // A path that arrives while a box is open waits for it to close; paths are handled one at a time,
    // never from inside a nested event loop.
    void queue_waitsForTheOpenBox_thenHandlesInOrder()
    {
        Running r;
        QDialog box(nv::test::mainWindow());
        box.setModal(true);
        box.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &box);
        nv::test::mainWindow()->QueueHandoff("/nowhere/one.pl", 0);
        nv::test::mainWindow()->QueueHandoff("/nowhere/two.cgi", 0);
        QTest::qWait(200);
        QVERIFY(r.messages().isEmpty());
        QCOMPARE(nv::test::mainWindow()->handoffs()->pending(), 2);
        box.close();
        QTRY_COMPARE(r.messages().size(), 2);
        QCOMPARE(r.messages(), (QStringList{"Cannot open file\r\n/nowhere/one.pl.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)), "Cannot open file\r\n/nowhere/two.cgi.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))}));
        QCOMPARE(nv::test::mainWindow()->handoffs()->pending(), 0);
    }

    void queue_nestedEventLoop_waitsUntilItEnds()
    {
        Running r;
        nv::test::mainWindow()->QueueHandoff("/nowhere/x.pl", 0);   // idle at loop level 0 (events driven by hand here)
        QEventLoop nested;
        int seenInside = -1;
        QTimer::singleShot(300, &nested, [&] {
            seenInside = int(r.messages().size());
            nested.quit();
        });
        nested.exec();
        QCOMPARE(seenInside, 0);
        QTRY_COMPARE(r.messages(), QStringList{"Cannot open file\r\n/nowhere/x.pl.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))});
    }

    void queue_aHandlerThatShowsABox_holdsTheNextPathBack()
    {
        Running r;
        // The handler's own box runs a loop of its own; the next path must not be opened inside it.
        int depthAtSecond = -1;
        QStringList order;
        nv::HandoffQueue queue([&](const QByteArray& p) {
            order << QString::fromUtf8(p);
            if (p == "first") {
                QEventLoop boxLoop;
                QTimer::singleShot(200, &boxLoop, &QEventLoop::quit);
                boxLoop.exec();
            } else {
                depthAtSecond = QThread::currentThread()->loopLevel();
            }
        }, 0);
        queue.enqueue("first");
        queue.enqueue("second");
        QTRY_COMPARE(order, (QStringList{"first", "second"}));
        QCOMPARE(depthAtSecond, 0);
    }

    // Ten scripts open and thirty more handed over, most of them while the first "10 scripts" box is
    // up: one box for the batch, not one per file; a later batch is told again, and a file that finds a
    // free slot (a window closed meanwhile) still opens.
    void queue_batchWithEverySlotTaken_saysSoOnce()
    {
        nv::test::ProgramFixture r;   // with the shipped syntax files: a new window says nothing
        const auto messagesOf = [&r] { return r.fakes.prompts->messageTexts(); };
        const QString ten = "At present you can work\r\nwith 10 scripts only.";
        const auto script = [&](const QString& name) {
            const QString path = r.root.path() + "/" + name;
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("print 1;\n") != 9)
                return QString();
            return path;
        };
        for (int i = 0; i < 10; ++i)
            nv::test::mainWindow()->ReceiveHandoff(QFile::encodeName(script(QString("open%1.pl").arg(i))));
        QVERIFY(messagesOf().isEmpty());
        QStringList batch;
        for (int i = 0; i < 30; ++i)
            batch << script(QString("more%1.pl").arg(i));
        QVERIFY(!batch.contains(QString()));

        // The first two arrive at once; the other 28 while the box for the first is up.
        int boxes = 0;
        r.fakes.prompts->setMessageHook([&](const QString& text) {
            if (text != ten || boxes++)
                return;
            for (int i = 2; i < batch.size(); ++i)
                nv::test::mainWindow()->QueueHandoff(QFile::encodeName(batch[i]), 0);
        });
        nv::test::mainWindow()->QueueHandoff(QFile::encodeName(batch[0]), 0);
        nv::test::mainWindow()->QueueHandoff(QFile::encodeName(batch[1]), 0);
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::mainWindow()->handoffs()->pending(), 0, nv::test::ProcessBound);
        QTRY_VERIFY(!nv::test::mainWindow()->handoffs()->handling());
        QCOMPARE(messagesOf(), QStringList{ten});
        QCOMPARE(boxes, 1);

        // A later batch is told once more.
        r.fakes.prompts->setMessageHook({});
        r.fakes.prompts->clearShown();
        for (int i = 0; i < 5; ++i)
            nv::test::mainWindow()->QueueHandoff(QFile::encodeName(batch[i]), 0);
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::mainWindow()->handoffs()->pending(), 0, nv::test::ProcessBound);
        QTRY_VERIFY(!nv::test::mainWindow()->handoffs()->handling());
        QCOMPARE(messagesOf(), QStringList{ten});

        // With a slot free again, the next file of a batch opens; the one after it is told once.
        r.fakes.prompts->clearShown();
        ScriptSlot* first = nullptr;
        for (ScriptSlot& slot : nv::test::mainWindow()->scriptSlots())
            if (slot.SlotInUse && !first)
                first = &slot;
        QVERIFY(first);
        TMF_Cod* w = TMF_Cod::of(first);
        QVERIFY(w && w->requestClose());
        nv::test::ProgramFixture::flushDeletes();
        nv::test::mainWindow()->QueueHandoff(QFile::encodeName(batch[7]), 0);
        nv::test::mainWindow()->QueueHandoff(QFile::encodeName(batch[8]), 0);
        nv::test::mainWindow()->QueueHandoff(QFile::encodeName(batch[9]), 0);
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::mainWindow()->handoffs()->pending(), 0, nv::test::ProcessBound);
        QTRY_VERIFY(!nv::test::mainWindow()->handoffs()->handling());
        QCOMPARE(messagesOf(), QStringList{ten});
        QVERIFY(nv::test::mainWindow()->RunListPositionOf(batch[7]) > 0);
        QCOMPARE(nv::test::mainWindow()->RunListPositionOf(batch[8]), 0);
    }

    // The program's shutdown has begun: a path handed over now is not opened by it but kept, in order,
    // for the program's end to hand on.
    void shutdownBegun_handedOverPathsAreKeptForTheEnd()
    {
        nv::test::ProgramFixture p;
        QTemporaryDir dir;
        const QString a = dir.path() + "/a.pl";
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1;\n");
        f.close();
        nv::test::mainWindow()->QueueHandoff(QFile::encodeName(a), 0);
        nv::test::mainWindow()->FormClose();
        nv::test::mainWindow()->QueueHandoff("/b.pl", 0);
        QCoreApplication::processEvents();
        QTest::qWait(100);   // a queue that still ran would have opened them by now
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].SlotInUse);
        QCOMPARE(nv::test::mainWindow()->handoffs()->takePending(), (QList<QByteArray>{QFile::encodeName(a), "/b.pl"}));
    }

    // A later start given a file while the running program ends (its lock still held, its socket gone
    // or dropping the connection unanswered) does not give up: once the lock is free it starts as the
    // program and opens the file.
    void laterStart_whileTheRunningOneEnds_waitsThenOpensTheFile_data()
    {
        QTest::addColumn<bool>("dropping");
        QTest::newRow("socket gone") << false;
        QTest::newRow("connection dropped unanswered") << true;
    }
    void laterStart_whileTheRunningOneEnds_waitsThenOpensTheFile()
    {
        QFETCH(bool, dropping);
        QTemporaryDir dir;
        const QString log = dir.path() + "/log";
        const QString script = dir.path() + "/a.pl";
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1;\n");
        f.close();
        auto ending = std::make_unique<nv::SingleInstance>();
        QCOMPARE(ending->tryLock(), nv::SingleInstance::Lock::Taken);
        QLocalServer dropper;
        int dropped = 0;
        if (dropping) {
            QLocalServer::removeServer(nv::SingleInstance::socketPath());
            QVERIFY(dropper.listen(nv::SingleInstance::socketPath()));
            connect(&dropper, &QLocalServer::newConnection, this, [&] {
                while (QLocalSocket* s = dropper.nextPendingConnection()) {
                    s->abort();
                    s->deleteLater();
                    ++dropped;
                }
            });
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(nv::HandoffLogVariable, log);
        env.remove(nv::AnswerVariable);
        QProcess later;
        later.setProcessEnvironment(env);
        later.start(QStringLiteral(NORVANE_BIN_DIR "/norvane"), {script});
        QVERIFY(later.waitForStarted());
        if (dropping)
            QTRY_VERIFY_WITH_TIMEOUT(dropped >= 2, nv::test::ProcessBound);   // asked again, not given up
        else
            QTest::qWait(1500);   // time for several looks at the socket and the lock
        QCOMPARE(later.state(), QProcess::Running);
        QVERIFY(!readAll(log).contains("opened"));

        dropper.close();
        ending.reset();   // the running program has ended
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("opened: " + script), 60000);
        QCOMPARE(later.state(), QProcess::Running);   // it is the program now
        later.terminate();
        QVERIFY(later.waitForFinished(nv::test::ProcessBound));
        QFile::remove(nv::SingleInstance::socketPath());
    }

    // Two real processes of the program.
    void twoProcesses_handoffWhileABoxIsOpen_lateAnswer_noCrash()
    {
        QTemporaryDir dir;
        const QString log = dir.path() + "/first.log";
        const QString program = QStringLiteral(NORVANE_BIN_DIR "/norvane");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(nv::HandoffLogVariable, log);
        // The user answers each box late: when the test creates the release file.
        const QString release = dir.path() + "/answer-now";
        env.insert(nv::HandoffBoxVariable, "600000");
        env.insert(nv::HandoffBoxReleaseVariable, release);
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(nv::SingleInstance::socketPath()), nv::test::ProcessBound);

        QProcessEnvironment secondEnv = env;
        secondEnv.insert(nv::HandoffLogVariable, dir.path() + "/second.log");
        auto runSecond = [&](const QStringList& args) {
            QProcess second;
            second.setProcessEnvironment(secondEnv);
            second.start(program, args);
            if (!second.waitForFinished(nv::test::ProcessBound)) {
                second.kill();
                return -1;
            }
            return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
        };

        // A missing project: its error box stays open.
        QCOMPARE(runSecond({dir.path() + "/gone.ppr"}), 0);   // taken in: a success for the launcher
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("Error: 1273"), nv::test::ProcessBound);
        // While it is open: a second start with a missing script is taken in and let go at once ...
        const QString script = dir.path() + "/missing.pl";
        QCOMPARE(runSecond({script}), 0);
        // ... and a sender that goes away without waiting for any answer.
        {
            QLocalSocket raw;
            raw.connectToServer(nv::SingleInstance::socketPath());
            QVERIFY(raw.waitForConnected(nv::test::ProcessBound));
            const QByteArray path = QFile::encodeName(dir.path() + "/gone-too.cgi");
            QByteArray message(4, '\0');
            message[3] = char(path.size());
            raw.write(message + path);
            QVERIFY(raw.waitForBytesWritten(nv::test::ProcessBound));
            raw.abort();
        }
        QVERIFY2(!readAll(log).contains("closed"), "the first box closed too early for this test");
        QVERIFY(!readAll(log).contains("path: " + script));
        QFile answer(release);
        QVERIFY(answer.open(QIODevice::WriteOnly));
        answer.close();

        // Once the box is closed the queued paths are opened, one box at a time.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("gone-too.cgi.\\r\\n" + QString::fromLocal8Bit(std::strerror(ENOENT)) + "\nclosed"), nv::test::ProcessBound);
        const QStringList lines = readAll(log).split('\n', Qt::SkipEmptyParts);
        const QStringList expected = {
            "path: " + dir.path() + "/gone.ppr", "message: \\r\\n   Error: 1273     ", "closed",
            "path: " + script, "message: Cannot open file\\r\\n" + script + ".\\r\\n" + QString::fromLocal8Bit(std::strerror(ENOENT)), "closed",
            "path: " + dir.path() + "/gone-too.cgi",
            "message: Cannot open file\\r\\n" + dir.path() + "/gone-too.cgi.\\r\\n" + QString::fromLocal8Bit(std::strerror(ENOENT)), "closed"};
        QCOMPARE(lines, expected);
        QCOMPARE(first.state(), QProcess::Running);   // no crash
        QCOMPARE(runSecond({dir.path() + "/after.pl"}), 0);   // and still serving
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("path: " + dir.path() + "/after.pl"), nv::test::ProcessBound);
        first.terminate();
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
        // A terminated process leaves its socket file; the next test waits for a socket of its own.
        QFile::remove(nv::SingleInstance::socketPath());
    }

    // A flood of idle connections of the same user to the hand-over socket, the program under the usual
    // limit of 1,024 descriptors: it holds few of them, lets the idle ones go, still takes a later start's
    // file, and still ends by SIGTERM (with its run files gone) while such a flood waits.
    void realProgram_floodOfIdleConnections_handOverAndSigtermStillWork()
    {
        constexpr int Flood = 1200;
        struct rlimit own {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &own), 0);
        if (own.rlim_cur < rlim_t(Flood + 200)) {
            own.rlim_cur = std::min<rlim_t>(own.rlim_max, 4096);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &own), 0);
        }
        if (own.rlim_cur < rlim_t(Flood + 200))
            QSKIP("the test's own descriptor limit cannot hold the flood's sockets");

        QTemporaryDir dir;
        const QString log = dir.path() + "/log";
        const QString runtime = dir.path() + "/runtime";
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        const QString socket = runtime + "/norvane/instance.sock";
        const QString run = runtime + "/norvn/";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert(nv::HandoffLogVariable, log);
        env.remove(nv::AnswerVariable);
        QProcess first;
        first.setProcessEnvironment(env);
        first.setChildProcessModifier([] {
            const struct rlimit usual { 1024, 1024 };
            ::setrlimit(RLIMIT_NOFILE, &usual);
        });
        first.start(QStringLiteral(NORVANE_BIN_DIR "/norvane"), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), nv::test::ProcessBound);
        const int before = openDescriptors(first.processId());

        IdleSenders idle;
        QVERIFY(idle.connect(socket, Flood));
        // Those beyond the bound are let go as later ones come; the program holds only a few.
        QTRY_VERIFY_WITH_TIMEOUT(idle.dropped() >= Flood - nv::SingleInstance::MaxConnections, nv::test::ProcessBound);
        QVERIFY2(openDescriptors(first.processId()) <= before + nv::SingleInstance::MaxConnections + 64,
                 qPrintable(QString::number(openDescriptors(first.processId()))));

        // A later start hands its file over and ends with 0; the file opens.
        const QString script = dir.path() + "/a.pl";
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1;\n");
        f.close();
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(NORVANE_BIN_DIR "/norvane"), {script});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("opened: " + script), nv::test::ProcessBound);
        // The idle ones that are still held are let go once their time is up.
        QTRY_COMPARE_WITH_TIMEOUT(idle.dropped(), Flood, nv::test::ProcessBound);
        idle.closeAll();

        // A file of the program's in its run folder, then another flood, and SIGTERM while it waits.
        QFile out(run + "Out10.txt");
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("made");
        out.close();
        QVERIFY(idle.connect(socket, Flood));
        QVERIFY(::kill(pid_t(first.processId()), SIGTERM) == 0);
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);   // ended by the signal itself
        QCOMPARE(first.exitCode(), SIGTERM);
        QVERIFY(!QFileInfo::exists(run + "Out10.txt"));
    }

    // Without a runtime folder, another user's folder at /tmp/norvane-<uid>: the program takes its private
    // fallback, and a later start finds it there and hands its file over. The two run in a mount namespace
    // of their own with a /tmp of their own (root only), so no other program's /tmp is touched. A build
    // that lies under /tmp (a checkout in /tmp/x) would be hidden by that /tmp: the build folder and the
    // sources are held open before the mount and put back at their places inside the new /tmp.
    void twoProcesses_anotherUsersSharedFolder_laterStartFindsTheFallback()
    {
        if (::geteuid() != 0)
            QSKIP("another user's folder and a /tmp of the test's own need root");
        const QString program = QFileInfo(QStringLiteral(NORVANE_BIN_DIR "/norvane")).canonicalFilePath();
        // The build folder (the program, its libraries and its data), as the file system names it.
        const QString build = QFileInfo(QFileInfo(program).absolutePath() + "/..").canonicalFilePath();
        // The sources: the sanitizer build's runtime reads its suppression files from there.
        const QString sources = QFileInfo(QStringLiteral(NORVANE_SOURCE_DIR)).canonicalFilePath();
        QVERIFY2(!program.isEmpty() && !build.isEmpty() && !sources.isEmpty(), NORVANE_BIN_DIR);
        // Everything lives in the namespace's /tmp; what the test checks is written to standard output.
        const QString script = QStringLiteral(R"sh(
set -u
exec 8<"$3" 9<"$2" || exit 1
mount -t tmpfs tmpfs /tmp || exit 77
case "$3/" in
/tmp/*) mkdir -p "$3" && mount --no-canonicalize --bind "/proc/$$/fd/8" "$3" || { echo "sources not reachable"; exit 1; } ;;
esac
case "$2/" in
/tmp/*) mkdir -p "$2" && mount --no-canonicalize --bind "/proc/$$/fd/9" "$2" || { echo "build not reachable"; exit 1; } ;;
esac
exec 8<&- 9<&-
mkdir -p /tmp/norvane-$(id -u) /tmp/u/home /tmp/u/cache /tmp/u/config /tmp/u/data
chown 65534:65534 /tmp/norvane-$(id -u) && chmod 0777 /tmp/norvane-$(id -u)
export HOME=/tmp/u/home XDG_CACHE_HOME=/tmp/u/cache XDG_CONFIG_HOME=/tmp/u/config XDG_DATA_HOME=/tmp/u/data
export QT_QPA_PLATFORM=offscreen NORVANE_TEST_HANDOFF_LOG=/tmp/u/log
unset XDG_RUNTIME_DIR
printf '1;\n' > /tmp/u/x.pl
"$1" >/dev/null 2>&1 &
first=$!
for i in $(seq 1 600); do ls /tmp/norvane-$(id -u)-*/instance.sock >/dev/null 2>&1 && break; sleep 0.05; done
echo "folder: $(ls -d /tmp/norvane-$(id -u)-*)"
echo "record: $(cat /tmp/u/cache/norvane/instance-folder)"
echo "usual: $(ls -A /tmp/norvane-$(id -u) | wc -l) $(stat -c %u /tmp/norvane-$(id -u))"
"$1" /tmp/u/x.pl >/dev/null 2>&1
echo "second: $?"
for i in $(seq 1 600); do grep -q "opened: /tmp/u/x.pl" /tmp/u/log && break; sleep 0.05; done
grep "opened: " /tmp/u/log
kill -TERM $first
wait $first
echo "first: $?"
)sh");
        QProcess ns;
        ns.start(QStringLiteral("unshare"), {"--mount", "--propagation", "private", "sh", "-c", script, "sh", program, build, sources});
        QVERIFY(ns.waitForFinished(300000));
        if (ns.exitCode() == 77)
            QSKIP("no mount namespace of the test's own here");
        const QString out = QString::fromLocal8Bit(ns.readAllStandardOutput());
        const QString uid = QString::number(::getuid());
        const QRegularExpressionMatch folder = QRegularExpression("folder: (/tmp/norvane-" + uid + "-[A-Za-z0-9]{6})\n").match(out);
        QVERIFY2(folder.hasMatch(), qPrintable(out + ns.readAllStandardError()));
        QVERIFY2(out.contains("record: " + folder.captured(1) + "\n"), qPrintable(out));
        QVERIFY2(out.contains("usual: 0 65534\n"), qPrintable(out));   // left as it was, nothing made there
        QVERIFY2(out.contains("second: 0\n"), qPrintable(out));
        QVERIFY2(out.contains("opened: /tmp/u/x.pl\n"), qPrintable(out));
        QVERIFY2(out.contains("first: " + QString::number(128 + SIGTERM) + "\n"), qPrintable(out));
    }

    // The runtime folder is a file: the lock cannot be taken there, and that is what the user is told.
    void twoProcesses_unusableRuntimeFolder_isReportedAsSuch()
    {
        QTemporaryDir dir;
        const QString log = dir.path() + "/first.log";
        const QString runtime = dir.path() + "/runtime";
        QFile blocker(runtime);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert(nv::HandoffLogVariable, log);
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(NORVANE_BIN_DIR "/norvane"), {dir.path() + "/a.pl"});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("message: "), nv::test::ProcessBound);
        const QString text = readAll(log);
        QVERIFY2(text.contains("single-instance check cannot be used"), qPrintable(text));
        QVERIFY2(text.contains(runtime + "/norvane"), qPrintable(text));
        QVERIFY(!text.contains("one copy"));
        // The program goes on starting: it is still running.
        QTest::qWait(500);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
    }

    // The lock is taken but the socket cannot be set up: the user is told so, and a later start does not
    // wait for an answer that never comes; it starts by itself with its file.
    void twoProcesses_socketCannotBeSetUp_isReported_laterStartGoesOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("socket path too long") << "long" << "The socket path is too long: ";
        QTest::newRow("a folder at the socket's place") << "folder" << "Cannot listen on ";
    }
    void twoProcesses_socketCannotBeSetUp_isReported_laterStartGoesOn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // A runtime folder whose socket path is longer than a socket's address holds (108 bytes).
        const QString runtime = dir.path() + (kind == "long" ? "/" + QString(110, 'r') : QString("/runtime"));
        QVERIFY(QDir().mkpath(runtime + "/norvane"));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::setPermissions(runtime + "/norvane", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (kind == "folder")
            QVERIFY(QDir().mkpath(runtime + "/norvane/instance.sock/kept"));
        const QString script = dir.path() + "/a.pl";
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("1;\n") == 3);
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime);
        const auto start = [&](QProcess& p, const QString& log, const QStringList& args) {
            env.insert(nv::HandoffLogVariable, log);
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(NORVANE_BIN_DIR "/norvane"), args);
            return p.waitForStarted(60000);
        };
        QProcess first;
        QProcess second;
        const auto stop = qScopeGuard([&] {
            for (QProcess* p : {&first, &second}) {
                p->kill();
                p->waitForFinished(nv::test::ProcessBound);
            }
        });
        const QString firstLog = dir.path() + "/first.log";
        QVERIFY(start(first, firstLog, {}));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(firstLog).contains("message: "), 60000);
        QString text = readAll(firstLog);
        QVERIFY2(text.contains("single-instance check cannot be used:\\r\\n" + reason), qPrintable(text));
        QCOMPARE(first.state(), QProcess::Running);

        // A later start: it does not hand its file to the first (which cannot take it), it opens it itself.
        const QString secondLog = dir.path() + "/second.log";
        QVERIFY(start(second, secondLog, {script}));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(secondLog).contains("opened: " + script + "\n")
                                     && readAll(secondLog).contains("message: "), 60000);
        text = readAll(secondLog);
        QVERIFY2(text.contains("single-instance check cannot be used:\\r\\n" + reason), qPrintable(text));
        QCOMPARE(second.state(), QProcess::Running);
        QVERIFY(!readAll(firstLog).contains("opened: "));
        if (kind == "folder")
            QVERIFY(QFileInfo::exists(runtime + "/norvane/instance.sock/kept"));   // left as it was
    }

    // Two real processes of the program.
    void twoProcesses_secondHandsThePathOverAndExits1()
    {
        QTemporaryDir dir;
        const QString firstLog = dir.path() + "/first.log";
        const QString secondLog = dir.path() + "/second.log";
        const QString program = QStringLiteral(NORVANE_BIN_DIR "/norvane");
        QVERIFY(QFileInfo(program).isExecutable());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess first;
        env.insert(nv::HandoffLogVariable, firstLog);
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(nv::SingleInstance::socketPath()), nv::test::ProcessBound);

        env.insert(nv::HandoffLogVariable, secondLog);
        auto runSecond = [&](const QStringList& args) {
            QProcess second;
            second.setProcessEnvironment(env);
            second.start(program, args);
            if (!second.waitForFinished(nv::test::ProcessBound)) {
                second.kill();
                return -1;
            }
            return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
        };

        // A script: handed over and opened by the first instance.
        const QString script = dir.path() + "/dossier é/a b.pl";
        QCOMPARE(runSecond({script}), 0);
        QTRY_VERIFY(readAll(firstLog).contains("path: " + script + '\n'));
        QVERIFY(readAll(firstLog).contains("message: Cannot open file\\r\\n" + script + ".\\r\\n" + QString::fromLocal8Bit(std::strerror(ENOENT)) + "\n"));
        // A missing project: error 1273 in the first instance.
        QCOMPARE(runSecond({dir.path() + "/gone.ppr"}), 0);
        QTRY_VERIFY(readAll(firstLog).contains("message: \\r\\n   Error: 1273     "));
        QVERIFY(readAll(secondLog).isEmpty());

        // Refused: the second instance shows the one-copy message and the first receives nothing.
        const QString before = readAll(firstLog);
        QCOMPARE(runSecond({dir.path() + "/a.Pl"}), 1);
        QCOMPARE(runSecond({}), 1);
        QString oneCopyLine = "message: " + OneCopy;
        oneCopyLine.replace("\r\n", "\\r\\n");
        QCOMPARE(readAll(secondLog), oneCopyLine + '\n' + oneCopyLine + '\n');
        QCOMPARE(readAll(firstLog), before);

        first.terminate();
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
    }
};

QTEST_MAIN(HandoffTest)
#include "tst_handoff.moc"
