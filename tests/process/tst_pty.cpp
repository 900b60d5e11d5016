// Pseudo-terminals for debug sessions.
#include "process/Pty.h"

#include <QFile>
#include <QtTest>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Tests of nv::PtyPair and nv::canOpenPty on the system's real pseudo-terminals; the error text
// each call fills in is printed when a check fails.
class TestPty : public QObject {
    Q_OBJECT

private slots:
    void canOpenPty_onThisSystem()
    {
        QString error;
        QVERIFY2(nv::canOpenPty(&error), qPrintable(error));
    }

    void pair_slaveTalksToMaster()
    {
        nv::PtyPair pty;
        QString error;
        QVERIFY2(pty.open(&error), qPrintable(error));
        QVERIFY(pty.masterFd() >= 0);
        QVERIFY(pty.slavePath().startsWith("/dev/pts/"));
        const int slave = pty.openSlave(&error);
        QVERIFY2(slave >= 0, qPrintable(error));
        QVERIFY(::isatty(slave));
        QVERIFY(pty.setWindowSize(120, 40));
        struct winsize ws {};
        QCOMPARE(::ioctl(slave, TIOCGWINSZ, &ws), 0);
        QCOMPARE(int(ws.ws_col), 120);
        // Text written to the slave must reach the master within the 2-second poll; the terminal's
        // output processing may turn the newline into "\r\n", so only the start is compared.
        QCOMPARE(::write(slave, "out\n", 4), ssize_t(4));
        struct pollfd pf { pty.masterFd(), POLLIN, 0 };
        QVERIFY(::poll(&pf, 1, 2000) > 0);
        char buf[64];
        const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
        QVERIFY(QByteArray(buf, int(n)).startsWith("out"));
        ::close(slave);
    }

    // A move hands the master descriptor to the new pair and leaves the source closed; closing
    // then clears the slave path, and openSlave fails with -1.
    void pair_moveAndClose()
    {
        nv::PtyPair a;
        QVERIFY(a.open());
        const int fd = a.masterFd();
        nv::PtyPair b(std::move(a));
        QVERIFY(!a.isOpen());
        QCOMPARE(b.masterFd(), fd);
        b.close();
        QVERIFY(!b.isOpen());
        QVERIFY(b.slavePath().isEmpty());
        QCOMPARE(b.openSlave(), -1);
    }
};

QTEST_GUILESS_MAIN(TestPty)
#include "tst_pty.moc"
