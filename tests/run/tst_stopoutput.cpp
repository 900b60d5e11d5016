// What a stopped script wrote up to its end is kept: after Stop the run monitor reads the run files to
// their ends once the processes are gone, so the output pane ends with the last line the script printed
// (whole), the error grid with its last warning, and Std. Output Save writes the run file byte for byte.
#include "RunFixture.h"

#include "run/RunFiles.h"
#include "run/RunService.h"
#include "run/RunSlots.h"
#include "support/WaitBounds.h"

#include <QRegularExpression>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

qint64 fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

// The last line of the bytes (without its line end).
QByteArray lastLine(QByteArray bytes)
{
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes.mid(bytes.lastIndexOf('\n') + 1);
}

QString lastPaneLine(TMF_Cod* w)
{
    QString text = w->outputPane()->text();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
}

} // namespace

class StopOutputTest : public QObject {
    Q_OBJECT
private slots:
    // A script printing as fast as it can, and one printing a line every 10 ms (with a warning now and
    // then): Stop while it writes, and everything it wrote is shown and saved.
    void stop_keepsEverythingTheScriptWrote_data()
    {
        QTest::addColumn<QString>("loop");
        QTest::addColumn<qint64>("before");   // bytes of output before Stop
        QTest::newRow("flood") << "while (1) { print \"fast line \", $i++, \" \", \"x\" x 100, \"\\n\"; "
                                  "print STDERR \"warning $i\\n\" if $i % 1000 == 0 }"
                               << qint64(8 * 1024 * 1024);
        QTest::newRow("a line every 10 ms") << "while (1) { print \"fast line \", $i++, \" \", \"x\" x 100, \"\\n\"; "
                                               "print STDERR \"warning $i\\n\" if $i % 5 == 0; "
                                               "select(undef, undef, undef, 0.01) }"
                                            << qint64(2 * 1024);
    }
    void stop_keepsEverythingTheScriptWrote()
    {
        QFETCH(QString, loop);
        QFETCH(qint64, before);
        RunProgram p;
        QTemporaryDir saved;
        QVERIFY(saved.isValid());
        TMF_Cod* w = p.open(4, {"$| = 1; my $i = 0;", loop});
        w->show();
        QApplication::setActiveWindow(w);
        QTest::keyClick(w->editor(), Qt::Key_F9);
        QVERIFY(processAlive(runOf(4)));
        const QString out = outFilePath(4);
        QVERIFY(p.tickUntil([&] { return fileSize(out) > before && w->outputPane()->lines() > 10; }, 60000));

        const qint64 pid = p.process(4)->pid();
        nv::test::liveRun().monitor().enableStop();
        QVERIFY(mainItemEnabled("TBXItem16"));
        StopClick(nv::test::liveRun());
        QCOMPARE(runOf(4).SlotRunState, RunState::Idle);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), nv::test::ProcessBound);
        QVERIFY(p.tickUntilIdle(4, 60000));

        // The pane ends with the run file's last line, whole.
        const QByteArray file = fileBytes(out);
        const QByteArray last = lastLine(file);
        static const QRegularExpression whole(QStringLiteral("^fast line \\d+ x{100}$"));
        QVERIFY2(whole.match(QString::fromLatin1(last)).hasMatch(), last.right(200).constData());
        QCOMPARE(lastPaneLine(w), QString::fromLatin1(last));
        // The error lines (the grid's rows) end with the error file's last line.
        const QByteArray lastWarning = lastLine(fileBytes(errFilePath(4)));
        QVERIFY(lastWarning.startsWith("warning "));
        QCOMPARE(nv::test::mainWindow()->scriptSlots()[4].StdErrLines.constLast(), QString::fromLatin1(lastWarning));

        // Std. Output Save writes what the run file holds, byte for byte.
        const QString path = saved.filePath(QStringLiteral("out.txt"));
        p.prompts().pushSaveFile(path, 0);
        QVERIFY(w->item("TBXItem9")->click());
        QCOMPARE(fileSize(path), qint64(file.size()));
        QVERIFY(fileBytes(path) == file);
        // Nothing the script wrote is left for later: the monitor's timers have stopped.
        QTRY_VERIFY_WITH_TIMEOUT(!nv::test::liveRun().monitor().timer2()->isActive(), nv::test::ProcessBound);
    }

private:
    static bool mainItemEnabled(const char* name)
    {
        const Command* c = nv::test::mainWindow()->commands()->command(QLatin1String(name));
        return c && c->isEnabled();
    }
};

QTEST_MAIN(StopOutputTest)
#include "tst_stopoutput.moc"
