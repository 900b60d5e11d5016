// Two real processes of the program: a second instance started with a script name relative to its own
// folder hands the running instance the absolute path, which opens it.
#include <QtTest>
#include "app/Entry.h"
#include "platform/SingleInstance.h"
#include "support/WaitBounds.h"
#include <cerrno>
#include <cstring>

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class HandoffOpenTest : public QObject {
    Q_OBJECT
private slots:
    void relativeName_reachesTheRunningInstanceAbsolute()
    {
        QTemporaryDir dir;
        const QString here = dir.path() + "/scripts";
        QDir().mkpath(here + "/sub");
        {
            QFile f(here + "/a.pl");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("print 1;\n");
        }
        const QString firstLog = dir.path() + "/first.log";
        const QString program = QStringLiteral(NORVANE_BIN_DIR "/norvane");
        QVERIFY(QFileInfo(program).isExecutable());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(nv::HandoffLogVariable, firstLog);
        QProcess first;
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(dir.path());
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(nv::SingleInstance::socketPath()), nv::test::ProcessBound);

        env.insert(nv::HandoffLogVariable, dir.path() + "/second.log");
        auto runSecond = [&](const QString& argument) {
            QProcess second;
            second.setProcessEnvironment(env);
            second.setWorkingDirectory(here + "/sub");
            second.start(program, {argument});
            if (!second.waitForFinished(nv::test::ProcessBound)) {
                second.kill();
                return -1;
            }
            return second.exitCode();
        };

        // An existing script: the absolute, clean path arrives and opens without a message.
        QCOMPARE(runSecond("../a.pl"), 0);   // handed over: a success for the launcher
        QTRY_VERIFY(readAll(firstLog).contains("path: " + here + "/a.pl\n"));
        // A missing one: the running instance names the absolute path in its message.
        QCOMPARE(runSecond("./gone.cgi"), 0);
        QTRY_VERIFY(readAll(firstLog).contains("message: Cannot open file\\r\\n" + here + "/sub/gone.cgi.\\r\\n" + QString::fromLocal8Bit(std::strerror(ENOENT)) + "\n"));
        QCOMPARE(readAll(firstLog).count("message: "), 1);

        first.terminate();
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
    }
};

QTEST_MAIN(HandoffOpenTest)
#include "tst_handoffopen.moc"
