// Links and the one writer and reader of the user's files: a link in a folder only the user can write is
// the user's and is followed (its target written, the link kept); so is the user's own link anywhere. In a
// folder others can write (sticky, world- or group-writable) another user's link is followed only into a
// file (or, for a link on the way, a folder) that its owner owns, as the object opened shows: the
// folder's owner is no exception. Otherwise it is refused with its name and where it leads, and nothing
// is written anywhere (not the file it leads to, not a temporary file beside either) nor read. The same
// for every way the writer is reached (a whole text, an editor's save with its encoding, a run's output
// streamed a piece at a time) and for the reader. One look decides: a link swapped at the name while
// saves go on never has a byte written through it. The program's own files keep the stricter rule: no
// link in a folder others can write.
//
// "Another user" is uid 65534 given to a link with lchown, which only root can do: those rows are skipped
// otherwise, as the group-writable folder is where no shared group can be given to a folder.
#include <QtTest>

#include "platform/AtomicWrite.h"
#include "platform/OwnFiles.h"
#include "platform/UserTextFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uid_t OtherUser = 65534;

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat lstatOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// How each writer of the user's files is reached.
enum class Way { WholeText, EditorSave, Streamed, ProgramsOwn, Read };

// Reads path as a document is opened; "" or the reason.
QString readThrough(const QString& path, QByteArray* bytes)
{
    const nv::UserFileBytes file = nv::readUserFileBytes(path);
    *bytes = file.bytes;
    return file.ok ? QString() : file.error;
}

QString writeThrough(Way way, const QString& path, const QByteArray& bytes)
{
    switch (way) {
    case Way::WholeText:
        return nv::writeUserFile(path, bytes);
    case Way::EditorSave: {
        nv::TextFileFormat format;
        QString error;
        const nv::SaveOutcome outcome = nv::saveUserText(path, QString::fromUtf8(bytes), &format, "s.pl", &error);
        return outcome == nv::SaveOutcome::Saved ? QString() : error.isEmpty() ? QStringLiteral("<cancelled>") : error;
    }
    case Way::Streamed: {
        // As Std. Output's Save writes a run's output: one writer, fed in pieces.
        nv::AtomicFileWriter writer(path);
        for (qsizetype at = 0; at < bytes.size(); at += 3)
            writer.write(bytes.mid(at, 3));
        return writer.commit();
    }
    case Way::Read:
        return QStringLiteral("<no write>");
    case Way::ProgramsOwn: {
        nv::AtomicWriteOptions options;
        options.onlyUsersLinks = true;
        return nv::writeFileAtomically(path, bytes, options);
    }
    }
    return {};
}

} // namespace

class WriteLinksTest : public QObject {
    Q_OBJECT
private slots:
    void linkRule_data()
    {
        QTest::addColumn<QString>("folderKind");   // own | sticky | group | open
        QTest::addColumn<QString>("linkOwner");    // me | other | folder's
        QTest::addColumn<bool>("folderLink");      // the link stands for the folder on the way, not the file
        QTest::addColumn<bool>("intoOwners");      // what it leads to is the link owner's own
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("followed");
        const struct {
            const char* name;
            Way way;
        } ways[] = {{"whole text", Way::WholeText},
                    {"editor's save", Way::EditorSave},
                    {"streamed", Way::Streamed},
                    {"read", Way::Read}};
        for (const auto& w : ways) {
            const auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s, %s", what, w.name); };
            const int way = int(w.way);
            row("own folder, my link") << "own" << "me" << false << false << way << true;
            row("sticky folder, my link") << "sticky" << "me" << false << false << way << true;
            row("sticky folder, another user's link") << "sticky" << "other" << false << false << way << false;
            row("sticky folder, another user's link into his file") << "sticky" << "other" << false << true << way << true;
            row("sticky folder, the folder owner's link") << "sticky" << "folder's" << false << false << way << false;
            row("sticky folder, the folder owner's link into his file") << "sticky" << "folder's" << false << true << way
                                                                         << true;
            row("group folder, my link") << "group" << "me" << false << false << way << true;
            row("group folder, another user's link") << "group" << "other" << false << false << way << false;
            row("group folder, the folder owner's link") << "group" << "folder's" << false << false << way << false;
            row("group folder, the folder owner's link into his file") << "group" << "folder's" << false << true << way
                                                                        << true;
            row("open folder, another user's link") << "open" << "other" << false << false << way << false;
            row("sticky folder, another user's folder link") << "sticky" << "other" << true << false << way << false;
            row("sticky folder, another user's folder link into his folder") << "sticky" << "other" << true << true << way
                                                                              << true;
            row("group folder, the folder owner's folder link") << "group" << "folder's" << true << false << way << false;
            row("sticky folder, my folder link") << "sticky" << "me" << true << false << way << true;
        }
        // The program's own files: even the user's own link in a folder others can write is refused.
        QTest::newRow("own folder, my link, program's file") << "own" << "me" << false << false << int(Way::ProgramsOwn) << true;
        QTest::newRow("sticky folder, my link, program's file") << "sticky" << "me" << false << false
                                                                << int(Way::ProgramsOwn) << false;
        QTest::newRow("sticky folder, another user's link into his file, program's file")
            << "sticky" << "other" << false << true << int(Way::ProgramsOwn) << false;
    }
    void linkRule()
    {
        QFETCH(QString, folderKind);
        QFETCH(QString, linkOwner);
        QFETCH(bool, folderLink);
        QFETCH(bool, intoOwners);
        QFETCH(int, way);
        QFETCH(bool, followed);
        const bool asRoot = ::geteuid() == 0;
        if (linkOwner != "me" && !asRoot)
            QSKIP("another user's link is made with lchown, which only root may give");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        // The saver's own file, in a folder of the saver's (or, into his own, the link owner's).
        const QString home = base.path() + "/home";
        QVERIFY(QDir().mkdir(home));
        const QString victim = home + "/profile";
        QVERIFY(writeBytes(victim, "export PATH\n"));
        if (intoOwners)
            QCOMPARE(::chown(QFile::encodeName(folderLink ? home : victim).constData(), OtherUser, OtherUser), 0);
        const struct stat victimBefore = lstatOf(victim);
        // The folder holding the link.
        const QString shared = base.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        const QByteArray nativeShared = QFile::encodeName(shared);
        if (folderKind == "group" && ::chown(nativeShared.constData(), uid_t(-1), OtherUser) != 0)
            QSKIP("no shared group can be given to a folder by this user");
        if (linkOwner == "folder's")
            QCOMPARE(::chown(nativeShared.constData(), OtherUser, OtherUser), 0);
        const mode_t mode = folderKind == "sticky" ? 01777 : folderKind == "group" ? 02775 : folderKind == "open" ? 0777 : 0700;
        QCOMPARE(::chmod(nativeShared.constData(), mode), 0);
        const QString link = shared + (folderLink ? "/dir" : "/report.pl");
        const QString leadsTo = folderLink ? home : victim;
        QVERIFY(QFile::link(leadsTo, link));
        if (linkOwner != "me")
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), OtherUser, OtherUser), 0);
        const QString path = folderLink ? link + "/profile" : link;
        const QStringList sharedBefore = entries(shared);
        const QStringList homeBefore = entries(home);

        QByteArray read;
        const QString error = Way(way) == Way::Read ? readThrough(path, &read) : writeThrough(Way(way), path, "print 1;\n");

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), leadsTo);
        QCOMPARE(entries(shared), sharedBefore);
        QCOMPARE(entries(home), homeBefore);
        if (followed) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            if (Way(way) == Way::Read) {
                QCOMPARE(read, QByteArray("export PATH\n"));
                return;
            }
            QCOMPARE(readBytes(victim), QByteArray("print 1;\n"));
            if (intoOwners && !folderLink) {
                // Another user's file is written into itself: his, the same file.
                const struct stat victimAfter = lstatOf(victim);
                QCOMPARE(victimAfter.st_uid, OtherUser);
                QCOMPARE(victimAfter.st_ino, victimBefore.st_ino);
            }
            return;
        }
        // Refused: the message names the link and where it leads, and nothing was written or read.
        QVERIFY2(error.startsWith(link + " is "), qPrintable(error));
        QVERIFY2(error.contains(" in " + shared + ", a folder other users can write; it leads to " + leadsTo),
                 qPrintable(error));
        QVERIFY2(error.endsWith(Way(way) == Way::Read ? "Nothing was read." : "Nothing was written."), qPrintable(error));
        QCOMPARE(error.contains("another user's link"), Way(way) != Way::ProgramsOwn);
        QVERIFY(read.isEmpty());
        QCOMPARE(readBytes(victim), QByteArray("export PATH\n"));
        const struct stat victimAfter = lstatOf(victim);
        QCOMPARE(victimAfter.st_ino, victimBefore.st_ino);
        QCOMPARE(victimAfter.st_mtim.tv_sec, victimBefore.st_mtim.tv_sec);
        QCOMPARE(victimAfter.st_mtim.tv_nsec, victimBefore.st_mtim.tv_nsec);
        ::chmod(nativeShared.constData(), 0700);
    }

    // One look decides a link: while another user swaps, at the name, the saver's own link (to the file
    // the saver means) and his own link to the saver's private file, 1,000 saves write only the file
    // meant, or are refused; the private file never gets a byte. At the file's name, and for the folder
    // on the way.
    void linkSwappedWhileSaving_neverWritesElsewhere_data()
    {
        QTest::addColumn<bool>("folderLink");
        QTest::newRow("at the file's name") << false;
        QTest::newRow("for the folder on the way") << true;
    }
    void linkSwappedWhileSaving_neverWritesElsewhere()
    {
        QFETCH(bool, folderLink);
        if (::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString home = base.path() + "/home";
        const QString work = base.path() + "/work";
        QVERIFY(QDir().mkdir(home));
        QVERIFY(QDir().mkdir(work));
        const QString victim = home + "/profile";
        QVERIFY(writeBytes(victim, "export PATH\n"));
        const QString meant = work + "/profile";
        QVERIFY(writeBytes(meant, "old\n"));
        const struct stat victimBefore = lstatOf(victim);
        // A shared folder (not sticky): any member may replace a name in it.
        const QString shared = base.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
        const QString name = folderLink ? "dir" : "profile";
        const QString link = shared + "/" + name;
        const QString mine = folderLink ? work : meant;
        const QString his = folderLink ? home : victim;
        QVERIFY(QFile::link(mine, link));
        const QString path = folderLink ? link + "/profile" : link;

        // The other user's program: puts his link, then the saver's again, at the name, round and round.
        std::atomic<bool> stop{false};
        std::atomic<int> swaps{0};
        std::thread swapper([&] {
            const QByteArray at = QFile::encodeName(link);
            const QByteArray hisTemp = QFile::encodeName(shared + "/.his");
            const QByteArray mineTemp = QFile::encodeName(shared + "/.mine");
            const QByteArray hisTarget = QFile::encodeName(his);
            const QByteArray mineTarget = QFile::encodeName(mine);
            while (!stop.load()) {
                if (::symlink(hisTarget.constData(), hisTemp.constData()) == 0
                    && ::lchown(hisTemp.constData(), OtherUser, OtherUser) == 0)
                    ::rename(hisTemp.constData(), at.constData());
                if (::symlink(mineTarget.constData(), mineTemp.constData()) == 0)
                    ::rename(mineTemp.constData(), at.constData());
                swaps.fetch_add(1);
            }
        });
        int saved = 0;
        QString otherReason;
        for (int i = 0; i < 1000; ++i) {
            const QString error = nv::writeUserFile(path, "print " + QByteArray::number(i) + ";\n");
            if (error.isEmpty())
                ++saved;
            else if (!error.contains("another user's link") && otherReason.isEmpty())
                otherReason = error;
        }
        stop = true;
        swapper.join();

        QVERIFY2(swaps.load() > 10, "the links were hardly swapped");
        QCOMPARE(readBytes(victim), QByteArray("export PATH\n"));
        const struct stat victimAfter = lstatOf(victim);
        QCOMPARE(victimAfter.st_ino, victimBefore.st_ino);
        QCOMPARE(victimAfter.st_mtim.tv_sec, victimBefore.st_mtim.tv_sec);
        QCOMPARE(victimAfter.st_mtim.tv_nsec, victimBefore.st_mtim.tv_nsec);
        QCOMPARE(entries(home), QStringList{"profile"});
        QCOMPARE(entries(work), QStringList{"profile"});
        QVERIFY2(saved > 0, qPrintable(otherReason));
        QVERIFY(readBytes(meant).startsWith("print "));
        ::chmod(QFile::encodeName(shared).constData(), 0700);
    }

    // A chain: the user's own link in the user's folder leads on to another user's link in a sticky
    // folder; the second is refused as if it had been met first.
    void linkRule_laterStepOfAChain()
    {
        if (::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString victim = base.path() + "/profile";
        QVERIFY(writeBytes(victim, "mine\n"));
        const QString shared = base.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString planted = shared + "/report.pl";
        QVERIFY(QFile::link(victim, planted));
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), OtherUser, OtherUser), 0);
        const QString mine = base.path() + "/report.pl";
        QVERIFY(QFile::link(planted, mine));
        const QString error = nv::writeUserFile(mine, "print 2;\n");
        QVERIFY2(error.startsWith(planted + " is another user's link in " + shared), qPrintable(error));
        QCOMPARE(readBytes(victim), QByteArray("mine\n"));
    }

    // A new file: a link at the name (the user's own included) is never written through by createUserFile;
    // another user's link for a folder on the way is refused with its name.
    void createUserFile_linkOnTheWay()
    {
        if (::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString home = base.path() + "/home";
        QVERIFY(QDir().mkdir(home));
        const QString shared = base.path() + "/shared";
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString link = shared + "/lib";
        QVERIFY(QFile::link(home, link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), OtherUser, OtherUser), 0);
        const QString error = nv::createUserFile(link + "/snippet.txt", "one\n");
        QVERIFY2(error.startsWith(link + " is another user's link in " + shared), qPrintable(error));
        QCOMPARE(entries(home), QStringList());
        // The user's own link at the name: refused as a taken name.
        const QString own = home + "/own.txt";
        QVERIFY(QFile::link(home + "/made.txt", own));
        QCOMPARE(nv::createUserFile(own, "two\n"), QString::fromLocal8Bit(std::strerror(EEXIST)));
        QCOMPARE(entries(home), QStringList{"own.txt"});
    }

    // The rule step by step: a relative path, "..", a link given relative to its folder, and a dangling
    // link of the user's that names where the new file is made.
    void resolveWriteTarget_walksThePath()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QVERIFY(QDir().mkpath(base.path() + "/a/b"));
        QVERIFY(QFile::link("b/../b", base.path() + "/a/rel"));
        QVERIFY(QFile::link("new.pl", base.path() + "/a/b/dangling"));
        nv::WriteTarget target;
        QString error;
        QVERIFY2(nv::resolveWriteTarget(QFile::encodeName(base.path() + "/a/rel/../b/dangling"), nv::LinkRule::OwnersFilesOnly,
                                        &target, &error),
                 qPrintable(error));
        ::close(target.folder);
        QCOMPARE(QFile::decodeName(target.folderPath), QDir(base.path()).canonicalPath() + "/a/b");
        QCOMPARE(target.name, QByteArray("new.pl"));
        QVERIFY(target.linked);
        QCOMPARE(nv::writeUserFile(base.path() + "/a/rel/dangling", "x\n"), QString());
        QCOMPARE(readBytes(base.path() + "/a/b/new.pl"), QByteArray("x\n"));
        QVERIFY(QFileInfo(base.path() + "/a/b/dangling").isSymLink());
        // A folder is no file to write, nor is a path ending in a slash.
        QVERIFY(!nv::writeUserFile(base.path() + "/a/b", "x").isEmpty());
        QVERIFY(!nv::writeUserFile(base.path() + "/a/b/", "x").isEmpty());
        QVERIFY(!nv::resolveWriteTarget(QFile::encodeName(base.path() + "/a/.."), nv::LinkRule::OwnersFilesOnly, &target, &error));
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EISDIR)));
    }
};

QTEST_GUILESS_MAIN(WriteLinksTest)
#include "tst_writelinks.moc"
