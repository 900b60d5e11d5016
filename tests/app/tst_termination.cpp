// The real program ended from outside: SIGTERM and SIGHUP to a running norvane with two modified scripts
// keep their text as recovery copies and end it promptly with its run files gone; the next start offers
// the copies back. A dead instance's run files go at the next start; the Reopen list an open wrote is on
// disk after a kill. Real processes, real signals.
#include <QtTest>

#include "app/Entry.h"
#include "editing/Recovery.h"
#include "editing/ScriptFileIO.h"
#include "platform/FileSettingsStore.h"
#include "support/WaitBounds.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A user's own folders for one program: HOME, the XDG folders and a private runtime folder.
struct Desktop {
    QTemporaryDir dir;
    QString log = dir.path() + "/log";
    QString data = dir.path() + "/data";
    QString runtime = dir.path() + "/runtime";
    QString run = runtime + "/norvn/";
    QString recovery = data + "/norvane/Recovery/";

    Desktop()
    {
        for (const char* sub : {"home", "config", "data", "cache", "runtime"})
            QDir().mkpath(dir.path() + "/" + sub);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
    }
    QProcessEnvironment env(const QString& answer = {}) const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("HOME", dir.path() + "/home");
        e.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        e.insert("XDG_DATA_HOME", data);
        e.insert("XDG_CACHE_HOME", dir.path() + "/cache");
        e.insert("XDG_RUNTIME_DIR", runtime);
        e.insert(nv::HandoffLogVariable, log);
        if (!answer.isEmpty())
            e.insert(nv::AnswerVariable, answer);
        else
            e.remove(nv::AnswerVariable);
        return e;
    }
    // Starts the program; true once its main window is up (its single-instance socket is there).
    bool start(QProcess& p, const QString& answer = {}, const QStringList& files = {}) const
    {
        p.setProcessEnvironment(env(answer));
        p.start(QStringLiteral(NORVANE_BIN_DIR "/norvane"), files);
        if (!p.waitForStarted(nv::test::ProcessBound))
            return false;
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(runtime + "/norvane/instance.sock") && t.elapsed() < 30000)
            QTest::qWait(20);
        return QFileInfo::exists(runtime + "/norvane/instance.sock");
    }
    QString settingsFile() const { return dir.path() + "/config/norvane/settings"; }
    // The first Reopen entry in the settings file as it is on disk ("" when none can be read).
    QString firstReopenEntry() const
    {
        try {
            return nv::FileSettingsStore(settingsFile()).read("\\File\\ReOpen", "File1");
        } catch (const nv::SettingsError&) {
            return {};
        }
    }
    QStringList copies() const { return QDir(recovery).entryList({"*.copy"}, QDir::Files, QDir::Name); }
};

// A copy as a first program left it, with a line of its own that a rewrite by the program drops.
QByteArray plantedCopy(const QString& path, const QString& text, qint64 savedMs = 0)
{
    nv::RecoveryCopy copy;
    copy.savedMs = savedMs;
    copy.path = path;
    copy.caption = QFileInfo(path).fileName();
    copy.stamp = nv::fileStamp(path);
    copy.stamp.digest = nv::contentDigest(readAll(path).toUtf8());
    copy.text = text;
    QByteArray bytes = nv::recoveryCopyBytes(copy);
    return bytes.replace("\npath ", "\nplanted by the test\npath ");
}

} // namespace

class TerminationTest : public QObject {
    Q_OBJECT
private slots:
    void realProcess_signalKeepsModifiedScripts_nextStartOffersThem_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void realProcess_signalKeepsModifiedScripts_nextStartOffersThem()
    {
        QFETCH(int, sig);
        Desktop desk;
        const QString a = desk.dir.path() + "/a.pl";
        const QString b = desk.dir.path() + "/b.pl";
        QVERIFY(writeFile(a, "a;\n"));
        QVERIFY(writeFile(b, "b;\n"));
        // Two scripts with unsaved text, as an earlier run left them; this start opens both (Yes), so
        // the program holds two modified scripts.
        QVERIFY(writeFile(desk.recovery + "1-1-0.copy", plantedCopy(a, "print 'unsaved a';\na;\n")));
        QVERIFY(writeFile(desk.recovery + "1-1-1.copy", plantedCopy(b, "b;\n# unsaved b\n")));
        QProcess first;
        QVERIFY(desk.start(first, "Yes"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains("recovered: " + b), nv::test::ProcessBound);
        QVERIFY(readAll(desk.log).contains("recovered: " + a));
        // What the program makes in its run folder while it runs (a page, the POD viewer's and the
        // function pages' files), and a file that is not the program's.
        const QStringList ours = {"Out10.txt", "OutExt.htm", "POD_HTML.html", "POD_HTML.pod", "pod2htmd.tmp",
                                  "perlfunc/print.htm", "perlfunc/pod2htmd.tmp"};
        for (const QString& name : ours)
            QVERIFY(writeFile(desk.run + name, "made"));
        QVERIFY(writeFile(desk.run + "notes.txt", "not ours"));

        QVERIFY(::kill(pid_t(first.processId()), sig) == 0);
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);   // ended by the signal itself
        QFile::remove(desk.runtime + "/norvane/instance.sock");   // the socket file of a process gone

        // Both texts kept, rewritten from the program's editors (the planted line is gone), under the
        // names of the program that held them.
        QCOMPARE(desk.copies().size(), 2);
        QVERIFY(!desk.copies().contains("1-1-0.copy") && !desk.copies().contains("1-1-1.copy"));
        QList<nv::RecoveryCopy> copies;
        for (const QString& name : desk.copies()) {
            QFile f(desk.recovery + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY2(!bytes.contains("planted by the test"), bytes.constData());
            nv::RecoveryCopy copy;
            QVERIFY(nv::parseRecoveryCopy(bytes, &copy));
            copies << copy;
        }
        std::sort(copies.begin(), copies.end(), [](const nv::RecoveryCopy& x, const nv::RecoveryCopy& y) { return x.path < y.path; });
        QCOMPARE(copies[0].path, a);
        QCOMPARE(copies[0].text, QString("print 'unsaved a';\na;\n"));
        QCOMPARE(copies[1].path, b);
        QCOMPARE(copies[1].text, QString("b;\n# unsaved b\n"));
        // Nothing written into the scripts; every run file of ours gone, the other file kept.
        QCOMPARE(readAll(a), QString("a;\n"));
        QCOMPARE(readAll(b), QString("b;\n"));
        for (const QString& name : ours)
            QVERIFY2(!QFileInfo::exists(desk.run + name), qPrintable(name));
        QVERIFY(!QFileInfo::exists(desk.run + "perlfunc"));
        QCOMPARE(readAll(desk.run + "notes.txt"), QString("not ours"));

        // The next start offers both back (Cancel here keeps them for later).
        QFile::remove(desk.log);
        QProcess second;
        QVERIFY(desk.start(second));
        const QString offerA = "message: " + a + " was not saved when Norvane ended.";
        const QString offerB = "message: " + b + " was not saved when Norvane ended.";
        QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains(offerB), nv::test::ProcessBound);
        QVERIFY(readAll(desk.log).contains(offerA));
        QCOMPARE(desk.copies().size(), 2);
        second.terminate();
        QVERIFY(second.waitForFinished(nv::test::ProcessBound));
        QCOMPARE(desk.copies().size(), 2);   // nothing modified: the copies are as they were
    }

    // Two programs of one user at once (each with a runtime folder of its own, so each runs as the
    // first): the second is not offered the copy the first holds open, and its No leaves that copy
    // alone; a copy left by a program that has ended is offered to it.
    void realProcess_copyHeldByALiveProgram_isNotOfferedToASecondOne()
    {
        Desktop desk;
        const QString a = desk.dir.path() + "/a.pl";
        const QString b = desk.dir.path() + "/b.pl";
        QVERIFY(writeFile(a, "a;\n"));
        QVERIFY(writeFile(b, "b;\n"));
        QVERIFY(writeFile(desk.recovery + "1-1-0.copy", plantedCopy(a, "unsaved a;\n", 1000)));
        QProcess first;
        QVERIFY(desk.start(first, "Yes"));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains("recovered: " + a), nv::test::ProcessBound);
        // The first program holds the copy now (under its own name).
        QTRY_VERIFY_WITH_TIMEOUT(!desk.copies().contains("1-1-0.copy"), nv::test::ProcessBound);
        QCOMPARE(desk.copies().size(), 1);
        const QString held = desk.copies().value(0);

        // A copy that an ended program left, newer than the held one: offered (and discarded) last.
        QVERIFY(writeFile(desk.recovery + "2-2-0.copy", plantedCopy(b, "unsaved b;\n", 2000)));
        const QString secondLog = desk.dir.path() + "/second.log";
        QProcess second;
        QProcessEnvironment env = desk.env("No");
        env.insert("XDG_RUNTIME_DIR", desk.dir.path() + "/runtime2");
        env.insert(nv::HandoffLogVariable, secondLog);
        QDir().mkpath(desk.dir.path() + "/runtime2");
        ::chmod(QFile::encodeName(desk.dir.path() + "/runtime2").constData(), 0700);
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(NORVANE_BIN_DIR "/norvane"), {});
        QVERIFY(second.waitForStarted(nv::test::ProcessBound));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(secondLog).contains("message: " + b + " was not saved"), nv::test::ProcessBound);
        QVERIFY2(!readAll(secondLog).contains(a), qPrintable(readAll(secondLog)));
        QTRY_COMPARE_WITH_TIMEOUT(desk.copies(), QStringList{held}, nv::test::ProcessBound);   // b's went with the No, a's stays
        second.terminate();
        first.terminate();
        QVERIFY(second.waitForFinished(nv::test::ProcessBound));
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
    }

    // An opened script is at the head of the Reopen list on disk a moment after the open, without the
    // open waiting for the disk: so after a kill that comes later, and after a signal that comes at once.
    void realProcess_openedScript_reopenListOnDisk_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<bool>("waitForTheFile");
        QTest::newRow("SIGKILL, once written") << int(SIGKILL) << true;
        QTest::newRow("SIGTERM right after the open") << int(SIGTERM) << false;
    }
    void realProcess_openedScript_reopenListOnDisk()
    {
        QFETCH(int, sig);
        QFETCH(bool, waitForTheFile);
        Desktop desk;
        const QString a = desk.dir.path() + "/opened.pl";
        QVERIFY(writeFile(a, "print 1;\n"));
        QProcess first;
        QVERIFY(desk.start(first, {}, {a}));
        QTRY_VERIFY_WITH_TIMEOUT(readAll(desk.log).contains("opened: " + a), nv::test::ProcessBound);
        if (waitForTheFile)
            QTRY_COMPARE_WITH_TIMEOUT(desk.firstReopenEntry(), a, nv::test::ProcessBound);
        QVERIFY(::kill(pid_t(first.processId()), sig) == 0);
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QCOMPARE(desk.firstReopenEntry(), a);   // read from a whole file
    }

    // A program killed outright (nothing can be kept then) leaves its run files; the next start removes
    // the ones that are the program's, and only those.
    void realProcess_deadInstanceRunFiles_goAtTheNextStart()
    {
        Desktop desk;
        QProcess first;
        QVERIFY(desk.start(first));
        QVERIFY(writeFile(desk.run + "Out10.txt", QByteArray(10 * 1024 * 1024, 'x')));
        QVERIFY(writeFile(desk.run + "temp1.cgi", "1;\n"));
        QVERIFY(writeFile(desk.run + "perlfunc/print.htm", "page"));
        QVERIFY(writeFile(desk.run + "mine.txt", "a user's"));
        first.kill();
        QVERIFY(first.waitForFinished(nv::test::ProcessBound));
        QVERIFY(QFileInfo::exists(desk.run + "Out10.txt"));
        QFile::remove(desk.runtime + "/norvane/instance.sock");   // the socket file of a process gone

        QProcess second;
        QVERIFY(desk.start(second));
        QVERIFY(!QFileInfo::exists(desk.run + "Out10.txt"));
        QVERIFY(!QFileInfo::exists(desk.run + "temp1.cgi"));
        QVERIFY(!QFileInfo::exists(desk.run + "perlfunc"));
        QCOMPARE(readAll(desk.run + "mine.txt"), QString("a user's"));
        second.terminate();
        QVERIFY(second.waitForFinished(nv::test::ProcessBound));
    }
};

QTEST_GUILESS_MAIN(TerminationTest)
#include "tst_termination.moc"
