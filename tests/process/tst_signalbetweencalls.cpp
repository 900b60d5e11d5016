// A signal delivered between two system calls of a running program (a real perl under the keeper): no
// sleep, select, read or system() of it is cut short or fails, the program's handler gets the signal once
// the call has returned, a program that does not catch the signal gets nothing, and a delivery that waits
// can be let go or ended with the program.
#include "process/ChildProcess.h"
#include "process/SignalBetweenCalls.h"
#include "support/WaitBounds.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using nv::ChildProcess;
using nv::SignalBetweenCalls;
using Outcome = nv::SignalBetweenCalls::Outcome;

Q_DECLARE_METATYPE(nv::SignalBetweenCalls::Outcome)

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray procField(pid_t pid, const char* name)
{
    for (const QByteArray& line : readAll(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (line.startsWith(name))
            return line.mid(qsizetype(qstrlen(name))).trimmed();
    return QByteArray();
}

// State letter of a process ('\0' when it is gone).
char processState(pid_t pid)
{
    const QByteArray state = procField(pid, "State:");
    return state.isEmpty() ? '\0' : state.at(0);
}

// A perl program that catches the signal (SA_RESTART, as the debugger's handler), says "ready", runs
// `body` and prints how long that took and how often the signal came.
QString program(const QString& body, bool catches = true)
{
    const QString handler = catches ? QStringLiteral("POSIX::sigaction(%1, POSIX::SigAction->new(sub { $got++ }, "
                                                     "POSIX::SigSet->new, POSIX::SA_RESTART()));")
                                          .arg(SIGRTMIN)
                                    : QString();
    return QStringLiteral("use POSIX (); use Time::HiRes qw(time); my $got = 0; %1 $| = 1; print \"ready\\n\"; "
                          "my $t0 = time; %2; printf \"took %.3f got %d\\n\", time - $t0, $got; my $x = 0; $x++ for 1..1000; "
                          "print \"got $got\\n\";")
        .arg(handler, body);
}

} // namespace

class TestSignalBetweenCalls : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString out_;

    bool startPerl(ChildProcess& p, const QString& code)
    {
        out_ = dir_.filePath(QStringLiteral("out-%1.txt").arg(QTest::currentDataTag() ? QTest::currentDataTag() : "x"));
        QFile::remove(out_);
        ChildProcess::Options o;
        o.program = QStringLiteral("perl");
        o.arguments = QStringList { QStringLiteral("-e"), code };
        o.stdoutPath = out_;
        o.stdinPipe = true;
        o.superviseDescendants = true;
        if (!p.start(o)) {
            qWarning() << p.errorString();
            return false;
        }
        return QTest::qWaitFor([&] { return readAll(out_).contains("ready"); }, nv::test::ProcessBound);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qRegisterMetaType<nv::SignalBetweenCalls::Outcome>();
    }

    void aCallTheProgramWaitsIn_endsAsItWould_andTheSignalComesAfterIt_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("blocks");      // the program waits in a call while the signal is delivered
        QTest::addColumn<QByteArray>("input"); // written after the delivery began
        QTest::addColumn<double>("atLeast");   // seconds the body takes without the signal
        QTest::addColumn<QString>("said");     // what the body prints, as it prints it without the signal
        QTest::newRow("sleep") << "print 'slept ', sleep(2), \"\\n\"" << true << QByteArray() << 2.0 << "slept 2\n";
        QTest::newRow("fractional sleep") << "Time::HiRes::sleep(1.5)" << true << QByteArray() << 1.5 << "";
        QTest::newRow("select with a timeout")
            << "my $n = select(undef, undef, undef, 1.5); print \"n=$n\\n\"" << true << QByteArray() << 1.5 << "n=0\n";
        QTest::newRow("sysread on stdin")
            << "my $r = sysread(STDIN, my $in, 64); print defined $r ? \"read=$r:$in\" : \"failed: $!\\n\"" << true
            << QByteArray("hello\n") << 0.0 << "read=6:hello\n";
        QTest::newRow("system") << "system('sleep', '1.5'); print \"status=$?\\n\"" << true << QByteArray() << 1.5
                                << "status=0\n";
        QTest::newRow("computing") << "my $c = 0; $c++ while time - $t0 < 1.2" << false << QByteArray() << 1.2 << "";
    }
    void aCallTheProgramWaitsIn_endsAsItWould_andTheSignalComesAfterIt()
    {
        QFETCH(QString, body);
        QFETCH(bool, blocks);
        QFETCH(QByteArray, input);
        QFETCH(double, atLeast);
        QFETCH(QString, said);
        ChildProcess p;
        QVERIFY(startPerl(p, program(body)));
        const pid_t perl = p.pid();
        if (blocks)
            QVERIFY(QTest::qWaitFor([&] { return processState(perl) == 'S'; }, nv::test::ProcessBound));
        QSignalSpy finished(&p.betweenCalls(), &SignalBetweenCalls::finished);
        const Outcome outcome = p.signalBetweenCalls(SIGRTMIN);
        if (blocks) {
            QCOMPARE(outcome, Outcome::Waiting);
            // Still in its call, traced by nobody but us, and the call goes on.
            QCOMPARE(procField(perl, "TracerPid:").toInt(), int(::getpid()));
        } else {
            QCOMPARE(outcome, Outcome::Sent);
        }
        if (!input.isEmpty())
            QVERIFY(p.write(input));
        QVERIFY2(QTest::qWaitFor([&] { return !p.isAlive(); }, nv::test::ProcessBound), readAll(out_).constData());
        QCOMPARE(p.exitCode(), 0);
        if (blocks) {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).value<Outcome>(), Outcome::Sent);
        }
        const QString text = QString::fromUtf8(readAll(out_));
        const QRegularExpression took(QStringLiteral("^ready\\n(.*)took (\\d+\\.\\d+) got (\\d)\\ngot 1\\n$"),
                                      QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = took.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1), said);
        QVERIFY2(m.captured(2).toDouble() >= atLeast - 0.005, qPrintable(text));
    }

    void aProgramThatDoesNotCatchTheSignal_getsNothing()
    {
        ChildProcess p;
        QVERIFY(startPerl(p, program(QStringLiteral("Time::HiRes::sleep(0.5)"), false)));
        QCOMPARE(p.signalBetweenCalls(SIGRTMIN), Outcome::NotCaught);
        QVERIFY(QTest::qWaitFor([&] { return !p.isAlive(); }, nv::test::ProcessBound));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(readAll(out_).endsWith("got 0\n"), readAll(out_).constData());
    }

    void anEndedProgram_isEnded()
    {
        ChildProcess p;
        QVERIFY(startPerl(p, program(QStringLiteral("1"))));
        QVERIFY(QTest::qWaitFor([&] { return !p.isAlive(); }, nv::test::ProcessBound));
        QCOMPARE(p.signalBetweenCalls(SIGRTMIN), Outcome::Ended);
    }

    void aWaitingDelivery_letGo_leavesTheCallAndTheProgramAlone()
    {
        ChildProcess p;
        QVERIFY(startPerl(p, program(QStringLiteral("my $r = sysread(STDIN, my $in, 64); print \"read=$r:$in\""))));
        const pid_t perl = p.pid();
        QVERIFY(QTest::qWaitFor([&] { return processState(perl) == 'S'; }, nv::test::ProcessBound));
        QCOMPARE(p.signalBetweenCalls(SIGRTMIN), Outcome::Waiting);
        p.releaseTraced();
        QCOMPARE(procField(perl, "TracerPid:").toInt(), 0);
        QVERIFY(!p.betweenCalls().waiting());
        QVERIFY(p.write("typed\n"));
        QVERIFY(QTest::qWaitFor([&] { return !p.isAlive(); }, nv::test::ProcessBound));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray text = readAll(out_);
        QVERIFY2(text.contains("read=6:typed\n") && text.endsWith("got 0\n"), text.constData());
    }

    void aProgramEndedWhileADeliveryWaits_endsAtOnce()
    {
        // Ending the run lets the traced program go first: its keeper reaps it and ends at once.
        ChildProcess p;
        QVERIFY(startPerl(p, program(QStringLiteral("sysread(STDIN, my $in, 64)"))));
        const pid_t perl = p.pid();
        QVERIFY(QTest::qWaitFor([&] { return processState(perl) == 'S'; }, nv::test::ProcessBound));
        QCOMPARE(p.signalBetweenCalls(SIGRTMIN), Outcome::Waiting);
        p.terminate();
        QVERIFY(!p.isAlive());
        // The keeper ended the run by itself, as the script ended (SIGTERM), not killed after its grace ran
        // out waiting for a script it could not reap.
        QCOMPARE(p.exitSignal(), SIGTERM);
    }
};

QTEST_GUILESS_MAIN(TestSignalBetweenCalls)
#include "tst_signalbetweencalls.moc"
