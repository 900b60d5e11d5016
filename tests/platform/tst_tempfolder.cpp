// The private temporary folder and the files created in it.
#include "platform/TempFolder.h"
#include "support/WaitBounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TestTempFolder : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void cleanup() { nv::setTempFolderOverride({}); }

    // What a run left in the folder, as the program names its files.
    void claim_noOtherInstance_removesOnlyOurLeftovers()
    {
        QTemporaryDir root;
        const QString t = root.path() + "/norvn/";
        nv::setTempFolderOverride(t);
        QVERIFY(nv::ensureTempFolder());
        nv::registerTempFileNames({"Out1?.txt", "POD_HTML.*", "perlfunc/*.htm"});
        auto put = [&](const QString& name) {
            QDir().mkpath(QFileInfo(t + name).path());
            QFile f(t + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        };
        for (const QString& name : {"Out10.txt", "Out19.txt", "POD_HTML.html", "perlfunc/print.htm", "Out1.txt",
                                    "Out100.txt", "notes.txt", "perlfunc/notes.txt", "other/print.htm"})
            put(name);
        put("foreign/POD_HTML.pl");
        QVERIFY(QFile::link(t + "notes.txt", t + "Out11.txt"));   // a link with our name: the link goes
        if (::geteuid() == 0) {
            put("Out12.txt");
            QVERIFY(::chown(QFile::encodeName(t + "Out12.txt").constData(), 12345, 12345) == 0);
        }

        QVERIFY(nv::claimTempFolder());
        QVERIFY(nv::tempFolderIsOurs());
        for (const QString& gone : {"Out10.txt", "Out19.txt", "POD_HTML.html", "perlfunc/print.htm", "Out11.txt"})
            QVERIFY2(!QFileInfo::exists(t + gone) && !QFileInfo(t + gone).isSymLink(), qPrintable(gone));
        for (const QString& kept : {"Out1.txt", "Out100.txt", "notes.txt", "perlfunc/notes.txt", "other/print.htm",
                                    "foreign/POD_HTML.pl", ".lock"})
            QVERIFY2(QFileInfo::exists(t + kept), qPrintable(kept));
        if (::geteuid() == 0)
            QVERIFY(QFileInfo::exists(t + "Out12.txt"));   // another user's
        // The exit's removal takes the same files; a sub-folder left empty goes.
        put("Out13.txt");
        QFile::remove(t + "perlfunc/notes.txt");
        put("perlfunc/open.htm");
        nv::removeOwnTempFiles();
        QVERIFY(!QFileInfo::exists(t + "Out13.txt"));
        QVERIFY(!QFileInfo::exists(t + "perlfunc"));
        QVERIFY(QFileInfo::exists(t + "notes.txt"));
    }

    // Another running instance holds the folder: its files are not touched.
    void claim_anotherInstanceHoldsTheFolder_leavesItsFiles()
    {
        QTemporaryDir root;
        const QString t = root.path() + "/norvn/";
        nv::setTempFolderOverride(t);
        QVERIFY(nv::ensureTempFolder());
        nv::registerTempFileNames({"Out1?.txt"});
        const int other = ::open(QFile::encodeName(t + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(other >= 0);
        QVERIFY(::flock(other, LOCK_SH) == 0);   // a separate open: as another process holds it
        {
            QFile f(t + "Out10.txt");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(!nv::claimTempFolder());
        QVERIFY(!nv::tempFolderIsOurs());
        QVERIFY(QFileInfo::exists(t + "Out10.txt"));
        ::close(other);   // that instance ends
        QVERIFY(nv::tempFolderIsOurs());
    }

    void location_runtimeFolder_elseTmpPerUser()
    {
        QCOMPARE(nv::tempFolder(), qEnvironmentVariable("XDG_RUNTIME_DIR") + "/norvn/");
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(nv::tempFolder(), QStringLiteral("/tmp/norvn-%1/").arg(::getuid()));
        qputenv("XDG_RUNTIME_DIR", saved);
        nv::setTempFolderOverride(dir_.filePath("t"));
        QCOMPARE(nv::tempFolder(), dir_.filePath("t") + "/");
    }

    // Without a runtime folder, something not this user's at the shared folder's usual name (another
    // user's folder, a link, a file) is never used, and no run is refused for it: a private folder of
    // this user's takes its place, is used again by the next start (which removes what a killed start
    // left there), and a kept name that is not such a folder of ours is never followed.
    void sharedFolderTaken_privateFallback_keptForTheNextStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another user's folder") << "other user";
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("plain file") << "file";
    }
    void sharedFolderTaken_privateFallback_keptForTheNextStart()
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
        const QString record = qEnvironmentVariable("XDG_CACHE_HOME") + "/norvane/run-folder";
        QFile::remove(record);
        const QString usual = base.path() + QStringLiteral("/norvn-%1").arg(::getuid());
        if (kind == "other user") {
            QVERIFY(QDir().mkpath(usual));
            QVERIFY(::chown(QFile::encodeName(usual).constData(), 12345, 12345) == 0);
            QVERIFY(::chmod(QFile::encodeName(usual).constData(), 0755) == 0);
        } else if (kind == "link") {
            QVERIFY(QDir().mkpath(base.path() + "/elsewhere"));
            QVERIFY(QFile::link(base.path() + "/elsewhere", usual));
        } else {
            QFile f(usual);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        nv::setSharedTempBaseForTest(base.path());
        const QString t = nv::tempFolder();
        QVERIFY2(t.startsWith(usual + "-") && t.size() == usual.size() + 8 && t.endsWith('/'), qPrintable(t));
        QString error;
        QVERIFY2(nv::ensureTempFolder(&error), qPrintable(error));
        QCOMPARE(modeOf(t), 0700);
        QCOMPARE(QFileInfo(t).ownerId(), ::geteuid());
        QVERIFY(!QFileInfo(t).isSymLink());
        QVERIFY(nv::claimTempFolder());
        QVERIFY2(nv::writeTempFile("Out10.txt", "run", &error), qPrintable(error));
        QCOMPARE(readAll(t + "Out10.txt"), QByteArray("run"));
        // What stands at the usual name is left as it was.
        if (kind == "link")
            QVERIFY(QDir(base.path() + "/elsewhere").isEmpty());
        if (kind == "other user")
            QVERIFY(QDir(usual).isEmpty());
        QCOMPARE(readAll(record).trimmed(), QFile::encodeName(t.chopped(1)));

        // The next start (this one killed, its file left behind) takes the same folder and removes it.
        nv::registerTempFileNames({"Out1?.txt"});
        nv::setSharedTempBaseForTest(base.path());
        QCOMPARE(nv::tempFolder(), t);
        QVERIFY(nv::claimTempFolder());
        QVERIFY(!QFileInfo::exists(t + "Out10.txt"));

        // A kept name that is not a private folder of this user's in the shared folder is not used.
        for (const QString& kept : {base.path() + "/elsewhere", QDir::homePath(), t.chopped(1) + "/../x"}) {
            QVERIFY(QFile::remove(record));
            QFile f(record);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QFile::encodeName(kept));
            f.close();
            nv::setSharedTempBaseForTest(base.path());
            const QString other = nv::tempFolder();
            QVERIFY2(other != kept + "/" && other != t && other.startsWith(usual + "-"), qPrintable(other));
            QCOMPARE(modeOf(other), 0700);
        }
        // Nor is the fallback once it is no longer ours (here: a link in its place).
        QVERIFY(QDir(t).removeRecursively());
        QVERIFY(QFile::link(base.path() + "/elsewhere", t.chopped(1)));
        QFile f(record);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QFile::encodeName(t.chopped(1)));
        f.close();
        nv::setSharedTempBaseForTest(base.path());
        QVERIFY(nv::tempFolder() != t);
        QVERIFY(nv::ensureTempFolder());
        QVERIFY(QDir(base.path() + "/elsewhere").isEmpty());
    }

    // Something not this user's at the runtime folder's "norvn" (another user's folder, a link, a file),
    // or a runtime folder that is no folder of this user's: runs go on in the shared folder's run folder,
    // and what stands there is left as it was.
    void runtimeFolderTaken_sharedFolderTakesItsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another user's folder") << "other user";
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("plain file") << "file";
        QTest::newRow("runtime folder is a file") << "runtime file";
    }
    void runtimeFolderTaken_sharedFolderTakesItsPlace()
    {
        QFETCH(QString, kind);
        if (kind == "other user" && ::geteuid() != 0)
            QSKIP("making another user's folder needs root");
        QTemporaryDir base;
        QTemporaryDir runtimeDir;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
            nv::setSharedTempBaseForTest({});
        });
        QString runtime = runtimeDir.path();
        const QString taken = runtime + "/norvn";
        if (kind == "other user") {
            QVERIFY(QDir().mkpath(taken));
            QVERIFY(::chown(QFile::encodeName(taken).constData(), 12345, 12345) == 0);
            QVERIFY(::chmod(QFile::encodeName(taken).constData(), 0755) == 0);
        } else if (kind == "link") {
            QVERIFY(QDir().mkpath(runtime + "/elsewhere"));
            QVERIFY(QFile::link(runtime + "/elsewhere", taken));
        } else {
            if (kind == "runtime file")
                runtime += "/not-a-folder";
            QFile f(kind == "runtime file" ? runtime : taken);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        nv::setSharedTempBaseForTest(base.path());
        const QString usual = base.path() + QStringLiteral("/norvn-%1/").arg(::getuid());
        QCOMPARE(nv::tempFolder(), usual);
        QString error;
        QVERIFY2(nv::ensureTempFolder(&error), qPrintable(error));
        QCOMPARE(modeOf(usual), 0700);
        QVERIFY2(nv::writeTempFile("Out10.txt", "run", &error), qPrintable(error));
        QCOMPARE(readAll(usual + "Out10.txt"), QByteArray("run"));
        if (kind == "link")
            QVERIFY(QDir(runtime + "/elsewhere").isEmpty());
        if (kind == "other user")
            QVERIFY(QDir(taken).isEmpty());

        // A runtime folder of ours with nothing in the way: its own run folder.
        QTemporaryDir free;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(free.path()));
        QCOMPARE(nv::tempFolder(), free.path() + "/norvn/");
        QVERIFY(nv::ensureTempFolder());
        QCOMPARE(modeOf(free.path() + "/norvn"), 0700);
    }

    // Nothing in the way: the usual name, made by the start.
    void sharedFolderFree_isUsed()
    {
        QTemporaryDir base;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
            nv::setSharedTempBaseForTest({});
        });
        nv::setSharedTempBaseForTest(base.path());
        const QString usual = base.path() + QStringLiteral("/norvn-%1/").arg(::getuid());
        QCOMPARE(nv::tempFolder(), usual);
        QVERIFY(nv::ensureTempFolder());
        QCOMPARE(modeOf(usual), 0700);
    }

    void ensure_createsPrivateFolder()
    {
        QString error;
        QVERIFY2(nv::ensureTempFolder(&error), qPrintable(error));
        QCOMPARE(modeOf(nv::tempFolder()), 0700);
        QVERIFY(nv::ensureTempFolder(&error));   // a second time finds it
    }

    void ensure_openPermissions_areTakenOff()
    {
        const QString f = dir_.filePath("open");
        QVERIFY(QDir().mkpath(f));
        QVERIFY(::chmod(QFile::encodeName(f).constData(), 0777) == 0);
        nv::setTempFolderOverride(f);
        QString error;
        QVERIFY2(nv::ensureTempFolder(&error), qPrintable(error));
        QCOMPARE(modeOf(f), 0700);
    }

    void ensure_refusesWhatIsNotAFolderOfOurs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("plain file") << "file";
    }
    void ensure_refusesWhatIsNotAFolderOfOurs()
    {
        QFETCH(QString, kind);
        const QString target = dir_.filePath("target-" + kind);
        const QString place = dir_.filePath("place-" + kind);
        if (kind == "link") {
            QVERIFY(QDir().mkpath(target));
            QVERIFY(::chmod(QFile::encodeName(target).constData(), 0755) == 0);
            QVERIFY(QFile::link(target, place));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(target, place));
        } else {
            QFile f(place);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        nv::setTempFolderOverride(place);
        QString error;
        QVERIFY(!nv::ensureTempFolder(&error));
        QVERIFY(!error.isEmpty());
        if (kind == "link")
            QCOMPARE(modeOf(target), 0755);          // the link's target was not touched
        if (kind == "dangling")
            QVERIFY(!QFileInfo::exists(target));     // nothing created through the link
        QCOMPARE(nv::openTempFile("temp1.cgi", true, &error), -1);
    }

    void files_createdPrivate_withoutFollowingLinks()
    {
        const QString f = dir_.filePath("files");
        nv::setTempFolderOverride(f);
        QVERIFY(nv::ensureTempFolder());
        QString error;
        QVERIFY2(nv::writeTempFile("temp1.cgi", "print 1;\n", &error), qPrintable(error));
        QCOMPARE(readAll(f + "/temp1.cgi"), QByteArray("print 1;\n"));
        QCOMPARE(modeOf(f + "/temp1.cgi"), 0600);
        QVERIFY(nv::writeTempFile("temp1.cgi", "x", &error));   // rewritten, not appended
        QCOMPARE(readAll(f + "/temp1.cgi"), QByteArray("x"));

        // A link planted under a run file's name is refused and its target is left alone.
        const QString victim = dir_.filePath("victim.txt");
        {
            QFile v(victim);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("keep");
        }
        QVERIFY(QFile::link(victim, f + "/Out10.txt"));
        QVERIFY(!nv::writeTempFile("Out10.txt", "overwritten", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(victim), QByteArray("keep"));
    }

    void files_openWithoutTruncate_keepsContent()
    {
        nv::setTempFolderOverride(dir_.filePath("keep"));
        QVERIFY(nv::ensureTempFolder());
        QVERIFY(nv::writeTempFile("Err10.txt", "abc"));
        const int fd = nv::openTempFile("Err10.txt", false);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(readAll(nv::tempFolder() + "Err10.txt"), QByteArray("abc"));
    }

    // A file emptied for a new write or removed: the name is new or gone at once; a large one's blocks
    // are freed off the caller's thread, and nothing of it stays in the folder.
    void files_emptiedOrRemoved_leaveNothingBehind_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small") << 4096;
        QTest::newRow("large") << 8 * 1024 * 1024;
    }
    void files_emptiedOrRemoved_leaveNothingBehind()
    {
        QFETCH(int, size);
        const QString f = dir_.filePath(QStringLiteral("emptied%1").arg(size));
        nv::setTempFolderOverride(f);
        QVERIFY(nv::ensureTempFolder());
        QVERIFY(nv::writeTempFile("Out10.txt", QByteArray(size, 'x')));
        QCOMPARE(QFileInfo(f + "/Out10.txt").size(), qint64(size));
        // A writer of the last run that still holds the file.
        const int late = ::open(QFile::encodeName(f + "/Out10.txt").constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        QVERIFY(late >= 0);

        QVERIFY(nv::writeTempFile("Out10.txt", "new run\n"));
        QCOMPARE(readAll(f + "/Out10.txt"), QByteArray("new run\n"));
        if (size > 1024 * 1024) {
            // The large file went aside: what the old writer still writes does not reach the new one.
            QCOMPARE(::write(late, "late", 4), ssize_t(4));
            QCOMPARE(readAll(f + "/Out10.txt"), QByteArray("new run\n"));
        }
        ::close(late);
        QTRY_COMPARE_WITH_TIMEOUT(QDir(f).entryList(QDir::Files | QDir::Hidden), QStringList{"Out10.txt"}, nv::test::ProcessBound);

        QVERIFY(nv::writeTempFile("Out10.txt", QByteArray(size, 'y')));
        nv::removeFileSoon(f + "/Out10.txt");
        QVERIFY(!QFileInfo::exists(f + "/Out10.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(QDir(f).entryList(QDir::Files | QDir::Hidden), QStringList{}, nv::test::ProcessBound);

        // A link is removed, never followed.
        const QString victim = dir_.filePath(QStringLiteral("victim%1.txt").arg(size));
        {
            QFile v(victim);
            QVERIFY(v.open(QIODevice::WriteOnly));
            QCOMPARE(v.write(QByteArray(size, 'v')), qint64(size));
        }
        QVERIFY(QFile::link(victim, f + "/Err10.txt"));
        nv::removeFileSoon(f + "/Err10.txt");
        QVERIFY(!QFileInfo(f + "/Err10.txt").isSymLink());
        QCOMPARE(QFileInfo(victim).size(), qint64(size));
        nv::removeFileSoon(f + "/missing.txt");   // no error
    }

    void files_nameMustBePlain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("sub path") << "../escape.txt";
        QTest::newRow("absolute") << "/etc/x";
    }
    void files_nameMustBePlain()
    {
        QFETCH(QString, name);
        nv::setTempFolderOverride(dir_.filePath("plain"));
        QVERIFY(nv::ensureTempFolder());
        QString error;
        QCOMPARE(nv::openTempFile(name, true, &error), -1);
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(dir_.filePath("escape.txt")));
    }
};

QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_tempfolder.moc"
