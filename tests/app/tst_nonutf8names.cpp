// File names that are not UTF-8 (bytes of another system's code page) given from outside the program: on
// the command line of the first start, and handed over by a later start through the real socket. Both
// open the file by its bytes and save back into it.
#include <QtTest>
#include "app/Entry.h"
#include "app/MainWindow.h"
#include "app/MainWindowDisplay.h"
#include "forms/MainItems.h"
#include "platform/NativePath.h"
#include "editor/ScriptEditor.h"
#include "platform/SingleInstance.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/WaitBounds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeRaw(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    ::close(fd);
    return ok;
}

QByteArray readRaw(const QByteArray& path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fd);
    return out;
}

bool existsRaw(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// A script file named by bytes that are not UTF-8, in a folder of the case's own; removed at the end
// (QTemporaryDir cannot name it).
struct OddName {
    QByteArray folder;
    QByteArray name = "caf\xe9.pl";
    QString shown = QString::fromUtf8("caf\xc3\xa9.pl");   // the name as Windows-1252 shows it
    QByteArray path() const { return folder + '/' + name; }
    explicit OddName(const QString& root) : folder(QFile::encodeName(root)) {}
    ~OddName() { ::unlink(path().constData()); }
};

// The open script's editor gets a key, and File > Save writes it: into the file named by the bytes,
// with no second file under the UTF-8 spelling of the name.
void typeAndSave(nv::test::ProgramFixture& p, const OddName& file)
{
    nv::ScriptEditor* editor = p.editor(0);
    QVERIFY(editor);
    editor->setCursorPosition(0, 0);
    QTest::keyClicks(editor, "x");
    QVERIFY(p.click(nv::mainitem::Save));
    QCOMPARE(readRaw(file.path()), QByteArray("x1;\n"));
    QVERIFY(!existsRaw(file.folder + '/' + file.shown.toUtf8()));
    for (const QString& m : p.prompts().messageTexts())
        QVERIFY2(!m.contains("Cannot"), qPrintable(m));
}

} // namespace

class NonUtf8NamesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        nv::setCommandLineArgument({});
    }

    // The absolute form of a name from outside keeps every byte; only "/", "." and ".." are read.
    void absoluteNativePath_keepsTheBytes()
    {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QByteArray here = QFile::encodeName(QDir::currentPath());
        QCOMPARE(nv::absoluteNativePath("caf\xe9.pl"), here + "/caf\xe9.pl");
        QCOMPARE(nv::absoluteNativePath("./x/../d\xff\xfe//caf\xe9.pl"), here + "/d\xff\xfe/caf\xe9.pl");
        QCOMPARE(nv::absoluteNativePath("/a/b\x80/./c.pl"), QByteArray("/a/b\x80/c.pl"));
        QCOMPARE(nv::absoluteNativePath(""), QByteArray());
        QVERIFY(QDir::setCurrent(old));
    }

    // The first start's command line, relative to the folder it was started in, as the entry gives it.
    void commandLine_nonUtf8Name_opensAndSaves()
    {
        nv::test::ProgramFixture p(nv::test::ProgramFixture::Options{.sidePanel = true, .start = false});
        OddName file(p.root.path());
        QVERIFY(writeRaw(file.path(), "1;\n"));
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(p.root.path()));
        nv::setCommandLineArgument(file.name);
        p.start();
        nv::test::mainWindow()->settings().TipsOff = true;
        nv::test::mainWindow()->show();   // as the entry does: the command line's file opens once the windows are up
        QVERIFY(QDir::setCurrent(old));
        QTRY_COMPARE_WITH_TIMEOUT(p.openCount(), 1, nv::test::ProcessBound);
        QCOMPARE(nv::nativePath(nv::test::mainWindow()->PathOfSlot(0)), file.path());
        QCOMPARE(nv::shownPath(nv::test::mainWindow()->PathOfSlot(0)), p.root.path() + '/' + file.shown);
        QCOMPARE(p.editor(0)->text(), QString("1;\n"));
        typeAndSave(p, file);
    }

    // A later start of the real program, given the name on its command line, hands it over through the
    // socket; the running program (this one) opens and saves it.
    void handoff_nonUtf8Name_fromARealSecondStart_opensAndSaves()
    {
        nv::test::ProgramFixture p;
        OddName file(p.root.path());
        QVERIFY(writeRaw(file.path(), "1;\n"));
        nv::SingleInstance instance;
        QCOMPARE(instance.tryLock(), nv::SingleInstance::Lock::Taken);
        QVERIFY(instance.listen());
        connect(&instance, &nv::SingleInstance::pathReceived, nv::test::mainWindow(),
                [](const QByteArray& path) { nv::test::mainWindow()->QueueHandoff(path, 0); }, Qt::DirectConnection);

        // The argument's bytes go through a shell: QProcess would pass its arguments as UTF-8.
        const QString log = p.root.path() + "/second.log";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(nv::HandoffLogVariable, log);
        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(p.root.path());
        second.start("/bin/sh", {"-c", "exec \"$0\" \"$(printf 'caf\\351.pl')\"", QStringLiteral(NORVANE_BIN_DIR "/norvane")});
        QVERIFY(second.waitForStarted());
        // This process answers the hand-over from its event loop: wait without blocking it.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, nv::test::ProcessBound);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);   // the running instance took the file
        QVERIFY(!QFileInfo::exists(log) || QFileInfo(log).size() == 0);   // the second start showed nothing

        QTRY_COMPARE_WITH_TIMEOUT(p.openCount(), 1, nv::test::ProcessBound);
        QCOMPARE(nv::nativePath(nv::test::mainWindow()->PathOfSlot(0)), file.path());
        QCOMPARE(nv::shownPath(nv::test::mainWindow()->PathOfSlot(0)), p.root.path() + '/' + file.shown);
        QCOMPARE(p.editor(0)->text(), QString("1;\n"));
        typeAndSave(p, file);
    }

    // The real program started with the name on its command line: no "Cannot open file". (A later start
    // hands over a missing file; its message shows that the command line's file was dealt with before.)
    void realProgram_commandLineNonUtf8Name_opens()
    {
        QTemporaryDir dir;
        OddName file(dir.path());
        QVERIFY(writeRaw(file.path(), "1;\n"));
        const QString log = dir.path() + "/first.log";
        const QString program = QStringLiteral(NORVANE_BIN_DIR "/norvane");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(nv::HandoffLogVariable, log);
        QProcess first;
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(dir.path());
        first.start("/bin/sh", {"-c", "exec \"$0\" \"$(printf 'caf\\351.pl')\"", program});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(nv::SingleInstance::socketPath()), nv::test::ProcessBound);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {dir.path() + "/gone.pl"});
        QVERIFY(second.waitForFinished(nv::test::ProcessBound));
        QCOMPARE(second.exitCode(), 0);   // handed over: the running instance reports the missing file
        const auto logText = [&log] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("gone.pl."), nv::test::ProcessBound);
        for (const QString& line : logText().split('\n'))
            QVERIFY2(!line.contains("Cannot open") || line.contains("/gone.pl.\\r\\n"), qPrintable(line));
        first.terminate();
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
    }
};

QTEST_MAIN(NonUtf8NamesTest)
#include "tst_nonutf8names.moc"
