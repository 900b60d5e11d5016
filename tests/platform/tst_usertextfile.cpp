// The one reader and writer of the user's files, on real files in temporary folders: the encoding and
// byte order mark kept, the question before the encoding changes, files larger than an editor holds
// refused before they are read, files that a renamed file cannot stand for (other hard links, a folder
// that refuses a new file) written into themselves with a copy of the new bytes kept on failure, and a
// full disk that leaves the old file whole.
#include <QtTest>

#include "platform/AtomicWrite.h"
#include "platform/Prompts.h"
#include "platform/UserTextFile.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/Unprivileged.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using nv::Encoding;
using nv::TextFileFormat;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const QString Arrow = QString(QChar(0x2192));

} // namespace

class UserTextFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir copies_;
    nv::test::ScriptedPrompts* prompts_ = nullptr;

private slots:
    void init()
    {
        prompts_ = new nv::test::ScriptedPrompts;
        nv::installPrompts(std::unique_ptr<nv::Prompts>(prompts_));
        nv::setInPlaceCopyFolderForTest(copies_.path() + "/Unsaved");
        nv::setInPlaceFailureAfterBytesForTest(-1);
        nv::setFolderRefusesNewFilesForTest(false);
        nv::setWriteFailureAfterBytesForTest(-1);
        nv::setSpaceReservationForTest(true);
    }
    void cleanup()
    {
        nv::installPrompts(nullptr);
        nv::setInPlaceCopyFolderForTest({});
        nv::setInPlaceFailureAfterBytesForTest(-1);
        nv::setFolderRefusesNewFilesForTest(false);
        nv::setWriteFailureAfterBytesForTest(-1);
    }

    // Read and written back unchanged, the bytes stay the same: the encoding and the mark are kept.
    void readThenWrite_keepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("mark");
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9\n") << QString::fromUtf8("caf\xC3\xA9\n") << int(Encoding::Utf8) << false;
        QTest::newRow("utf-8 with a byte order mark") << QByteArray("\xEF\xBB\xBFx=1\r\n") << QString("x=1\r\n")
                                                      << int(Encoding::Utf8) << true;
        QTest::newRow("a byte order mark alone") << QByteArray("\xEF\xBB\xBF") << QString() << int(Encoding::Utf8) << true;
        QTest::newRow("windows-1252") << QByteArray("name=caf\xE9\nprice=10\x80\n")
                                      << QString::fromUtf8("name=caf\xC3\xA9\nprice=10\xE2\x82\xAC\n")
                                      << int(Encoding::Windows1252) << false;
        QTest::newRow("utf-8 with one stray byte") << QByteArray("caf\xC3\xA9 \xFF\n")
                                                   << QString::fromUtf8("caf\xC3\x83\xC2\xA9 \xC3\xBF\n")
                                                   << int(Encoding::Windows1252) << false;
        QTest::newRow("a mark before bytes that are not utf-8") << QByteArray("\xEF\xBB\xBF\xFF") << QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xBF")
                                                                << int(Encoding::Windows1252) << false;
    }
    void readThenWrite_keepsEveryByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(bool, mark);
        QTemporaryDir dir;
        const QString path = dir.path() + "/f.txt";
        writeBytes(path, bytes);
        const nv::UserTextFile file = nv::readUserTextFile(path);
        QVERIFY2(file.ok, qPrintable(file.error));
        QCOMPARE(file.text, text);
        QCOMPARE(int(file.format.encoding), encoding);
        QCOMPARE(file.format.byteOrderMark, mark);
        TextFileFormat format = file.format;
        QString error;
        QCOMPARE(int(nv::saveUserText(path, file.text, &format, "f.txt", &error)), int(nv::SaveOutcome::Saved));
        QCOMPARE(readBytes(path), bytes);
        QVERIFY(prompts_->shown().isEmpty());
    }

    // A character the file's encoding has no byte for: the question first. No writes nothing; Yes
    // writes UTF-8 (the other characters change with it, the mark stays off).
    void characterOutsideTheEncoding_asksFirst_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("written");
        const QByteArray cp1252("name=caf\xE9\nprice=10\x80\n");
        QTest::newRow("windows-1252, No") << cp1252 << int(nv::Prompts::No) << cp1252;
        QTest::newRow("windows-1252, Yes") << cp1252 << int(nv::Prompts::Yes)
                                           << QByteArray("name=caf\xC3\xA9\nprice=10\xE2\x82\xAC \xE2\x86\x92\n");
        const QByteArray stray("caf\xC3\xA9 \xFF\n");
        QTest::newRow("utf-8 with a stray byte, No") << stray << int(nv::Prompts::No) << stray;
    }
    void characterOutsideTheEncoding_asksFirst()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, answer);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString path = dir.path() + "/input1252.txt";
        writeBytes(path, bytes);
        nv::UserTextFile file = nv::readUserTextFile(path);
        QVERIFY(file.ok);
        QString text = file.text;
        text.insert(text.size() - 1, " " + Arrow);
        prompts_->pushMessageAnswer(answer);
        TextFileFormat format = file.format;
        QString error;
        const nv::SaveOutcome outcome = nv::saveUserText(path, text, &format, "input1252.txt", &error);
        QCOMPARE(prompts_->messageTexts(),
                 QStringList{"input1252.txt is saved in Windows-1252, which has no '" + Arrow
                             + "'. Save it as UTF-8? Other characters of the file change too."});
        QCOMPARE(int(outcome), int(answer == nv::Prompts::Yes ? nv::SaveOutcome::Saved : nv::SaveOutcome::Cancelled));
        QCOMPARE(readBytes(path), written);
        QCOMPARE(int(format.encoding), int(answer == nv::Prompts::Yes ? Encoding::Utf8 : Encoding::Windows1252));
        QCOMPARE(entries(dir.path()), QStringList{"input1252.txt"});
    }

    // A file larger than an editor holds is refused before a byte is read, with its size and the limit.
    void largeFile_refusedBeforeItIsRead()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/huge.pl";
        const qint64 size = qint64(2200) * 1024 * 1024;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size));   // sparse: no block of it is written
        }
        const nv::UserTextFile file = nv::readUserTextFile(path);
        QVERIFY(!file.ok);
        QCOMPARE(file.error, QStringLiteral("The file is 2306867200 bytes; the editors hold files up to 536870912 bytes (512 MB)."));
        QVERIFY(file.text.isEmpty());
        // The limit is the reader's: a smaller one refuses by the same rule, one byte over.
        writeBytes(path, QByteArray(101, 'x'));
        QCOMPARE(nv::readUserFileBytes(path, 101).bytes.size(), 101);
        QCOMPARE(nv::readUserFileBytes(path, 100).error, nv::fileTooLargeReason(101, 100));
    }

    // What is no plain file is refused with the reason, and a named pipe without waiting for a writer.
    void notAPlainFile_refusedWithTheReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder" << QString::fromLocal8Bit(std::strerror(EISDIR));
        QTest::newRow("named pipe") << "fifo" << QString("Is a named pipe");
        QTest::newRow("missing") << "missing" << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void notAPlainFile_refusedWithTheReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.path() + "/x";
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const nv::UserTextFile file = nv::readUserTextFile(path);
        QVERIFY(!file.ok);
        QCOMPARE(file.error, reason);
    }

    // A file with other hard links stays one file: written into itself (same inode), every name sees
    // the new text, its mode stays, and no copy or temporary file is left.
    void hardLinkedFile_staysOneFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/shared.pl";
        const QString other = dir.path() + "/other-name.pl";
        writeBytes(path, "print 1;\nprint 2;\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        const ino_t inode = statOf(path).st_ino;
        QCOMPARE(nv::writeUserFile(path, "print 3;\n"), QString());
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(statOf(other).st_ino, inode);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        QCOMPARE(readBytes(path), QByteArray("print 3;\n"));
        QCOMPARE(readBytes(other), QByteArray("print 3;\n"));
        QCOMPARE(statOf(path).st_mode & 07777, mode_t(0640));
        QCOMPARE(entries(dir.path()), (QStringList{"other-name.pl", "shared.pl"}));
        QCOMPARE(entries(copies_.path() + "/Unsaved"), QStringList());
    }

    // A writable file in a folder that refuses a new file is written into itself; one that may not be
    // written is refused as before. Made real by doing without root's privileges where the test runs as
    // root, else as the ordinary user it is.
    void readOnlyFolder_writableFileWrittenInPlace_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("written");
        QTest::newRow("0666 file") << 0666 << true;
        QTest::newRow("0600 file") << 0600 << true;
        QTest::newRow("0444 file") << 0444 << false;
    }
    void readOnlyFolder_writableFileWrittenInPlace()
    {
        QFETCH(int, fileMode);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/cgi-bin";
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + "/shared.pl";
        writeBytes(path, "the old text\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        const ino_t inode = statOf(path).st_ino;
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        QString error;
        {
            nv::test::WithoutFolderOverride unprivileged;
            QFile probe(folder + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                ::chmod(QFile::encodeName(folder).constData(), 0755);
                QSKIP("this process may write into read-only folders");
            }
            error = nv::writeUserFile(path, "the new text, longer than the old\n");
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(error, written ? QString() : QString::fromLocal8Bit(std::strerror(EACCES)));
        QCOMPARE(readBytes(path), written ? QByteArray("the new text, longer than the old\n") : QByteArray("the old text\n"));
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(entries(folder), QStringList{"shared.pl"});
    }

    // The same through the seam (a folder that refuses a new file), with the byte order mark kept and a
    // shorter text that cuts the file to its new size.
    void folderRefusesNewFiles_writesIntoTheFile_keepsTheMark()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, "\xEF\xBB\xBFprint \"a long line\";\n");
        const ino_t inode = statOf(path).st_ino;
        nv::setFolderRefusesNewFilesForTest(true);
        nv::UserTextFile file = nv::readUserTextFile(path);
        QVERIFY(file.format.byteOrderMark);
        QString error;
        QCOMPARE(int(nv::saveUserText(path, "1;\n", &file.format, "s.pl", &error)), int(nv::SaveOutcome::Saved));
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF" "1;\n"));
        QCOMPARE(statOf(path).st_ino, inode);
        // A new file in such a folder cannot be made at all.
        QCOMPARE(nv::writeUserFile(dir.path() + "/new.pl", "x"), QString::fromLocal8Bit(std::strerror(EACCES)));
    }

    // A write into the file itself that fails: where it fails decides what the file holds and what the
    // user is told. In what goes beyond the old end (where a full disk shows) the file is cut back and
    // unchanged, and no copy is needed; over the old bytes the file holds part of the new text, and the
    // copy of the whole new text is kept, named, listed for the next start, and removed by the next
    // successful write of that file.
    void inPlaceWriteFails_saysWhatTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<qint64>("failAfter");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QByteArray>("left");
        // The new text is 21 bytes: its last 9 go beyond a 12-byte old file and are written first.
        QTest::newRow("growing, fails beyond the old end") << QByteArray("old old old\n") << qint64(4) << true
                                                           << QByteArray("old old old\n");
        QTest::newRow("growing, fails over the old bytes") << QByteArray("old old old\n") << qint64(13) << false
                                                           << QByteArray("new old old\nthe file\n");
        QTest::newRow("shrinking") << QByteArray("old old old old old old old\n") << qint64(4) << false
                                   << QByteArray("new old old old old old old\n");
    }
    void inPlaceWriteFails_saysWhatTheFileHolds()
    {
        QFETCH(QByteArray, old);
        QFETCH(qint64, failAfter);
        QFETCH(bool, unchanged);
        QFETCH(QByteArray, left);
        QTemporaryDir dir;
        const QString path = dir.path() + "/linked.pl";
        const QString other = dir.path() + "/link2.pl";
        writeBytes(path, old);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), past, 0), 0);
        nv::setInPlaceFailureAfterBytesForTest(failAfter);
        const QByteArray newBytes("new text of the file\n");
        nv::FileLeft fileLeft = nv::FileLeft::Untouched;
        const QString error = nv::writeUserFile(path, newBytes, &fileLeft);
        nv::setInPlaceFailureAfterBytesForTest(-1);
        QCOMPARE(readBytes(path), left);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
        const QStringList kept = entries(copies_.path() + "/Unsaved");
        if (unchanged) {
            QCOMPARE(error, reason + ".\r\nThe file is unchanged.");
            QCOMPARE(int(fileLeft), int(nv::FileLeft::OldBytes));
            QCOMPARE(statOf(path).st_mtim.tv_sec, time_t(1000000000));   // its time too
            QCOMPARE(kept, QStringList());
            QCOMPARE(nv::keptCopies().size(), 0);
            return;
        }
        QCOMPARE(int(fileLeft), int(nv::FileLeft::PartlyNew));
        QCOMPARE(kept.size(), 2);   // the copy and its note
        const QString copy = copies_.path() + "/Unsaved/" + kept.first();
        QVERIFY(kept.first().startsWith("linked.pl-"));
        QCOMPARE(kept.last(), kept.first() + ".path");
        QCOMPARE(error, reason + ".\r\nThe file now holds part of the new text and part of the old one. "
                                 "The whole new text is kept in " + copy);
        QCOMPARE(readBytes(copy), newBytes);
        QCOMPARE(statOf(copy).st_mode & 07777, mode_t(0600));
        const QList<nv::KeptCopy> listed = nv::keptCopies();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().copy, copy);
        QCOMPARE(listed.first().target, path);
        // The next write that succeeds holds the newer text: the copy is out of date and goes.
        QCOMPARE(nv::writeUserFile(path, "newer\n"), QString());
        QCOMPARE(readBytes(other), QByteArray("newer\n"));
        QCOMPARE(entries(copies_.path() + "/Unsaved"), QStringList());
    }

    // A full disk that no space can be reserved on ahead (as ext2): the file written into itself is cut
    // back to its old bytes and time, and the message says the file is unchanged.
    void fullDiskWithoutReservation_inPlace_leavesTheFileAsItWas()
    {
        nv::test::SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        const QString path = disk.path() + "/s.pl";
        const QByteArray old("print 1;\n");
        QVERIFY(disk.fill("s.pl", old));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(disk.path() + "/s2.pl").constData()), 0);
        struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), past, 0), 0);
        disk.fillUp();
        nv::setSpaceReservationForTest(false);
        nv::FileLeft fileLeft = nv::FileLeft::Untouched;
        const QString error = nv::writeUserFile(path, QByteArray(32 * 1024, 'x'), &fileLeft);
        nv::setSpaceReservationForTest(true);
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)) + ".\r\nThe file is unchanged.");
        QCOMPARE(int(fileLeft), int(nv::FileLeft::OldBytes));
        QCOMPARE(readBytes(path), old);
        QCOMPARE(statOf(path).st_size, off_t(old.size()));
        QCOMPARE(statOf(path).st_mtim.tv_sec, time_t(1000000000));
        QCOMPARE(entries(disk.path()), (QStringList{"filler", "s.pl", "s2.pl"}));
        QCOMPARE(entries(copies_.path() + "/Unsaved"), QStringList());
    }

    // Another user's file saved by a user who may write it: a renamed new file could not keep its owner
    // or group (or the folder refuses the rename, as a sticky one), so it is written into itself and
    // keeps owner, group, mode and inode; the saver's own file in a sticky folder is replaced as usual.
    // Real users: root becomes them for the save (skipped when not root).
    void anotherUsersFile_writtenIntoItself_keepsOwnerGroupAndInode_data()
    {
        QTest::addColumn<uint>("fileUid");
        QTest::addColumn<uint>("fileGid");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<uint>("folderGid");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<uint>("saverUid");
        QTest::addColumn<uint>("saverGid");
        QTest::addColumn<uint>("saverGroup");   // a further group of the saver's (0: none)
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("group member, shared group folder") << 2001u << 3000u << 0664 << 3000u << 02775 << 2002u << 2002u
                                                           << 3000u << true;
        QTest::newRow("nobody, root's file, sticky folder") << 0u << 0u << 0666 << 0u << 01777 << 65534u << 65534u << 0u
                                                            << true;
        QTest::newRow("nobody, root's file, open folder") << 0u << 0u << 0666 << 0u << 0777 << 65534u << 65534u << 0u
                                                          << true;
        QTest::newRow("own file, other group, sticky folder") << 2002u << 3000u << 0640 << 0u << 01777 << 2002u << 2002u
                                                              << 0u << true;
        QTest::newRow("own file, sticky folder: replaced") << 2002u << 2002u << 0640 << 0u << 01777 << 2002u << 2002u
                                                           << 0u << false;
    }
    void anotherUsersFile_writtenIntoItself_keepsOwnerGroupAndInode()
    {
        QFETCH(uint, fileUid);
        QFETCH(uint, fileGid);
        QFETCH(int, fileMode);
        QFETCH(uint, folderGid);
        QFETCH(int, folderMode);
        QFETCH(uint, saverUid);
        QFETCH(uint, saverGid);
        QFETCH(uint, saverGroup);
        QFETCH(bool, inPlace);
        if (::geteuid() != 0)
            QSKIP("only root can become the users of this test");
        // In the system's shared temporary folder: the test's own temporary folder may be private to root.
        QTemporaryDir base(QStringLiteral("/tmp/nv-users-XXXXXX"));
        if (!base.isValid())
            QSKIP("no folder can be made in /tmp");
        QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        const QString folder = base.path() + "/team";
        QVERIFY(QDir().mkdir(folder));
        const QByteArray nativeFolder = QFile::encodeName(folder);
        QCOMPARE(::chown(nativeFolder.constData(), 0, gid_t(folderGid)), 0);
        QCOMPARE(::chmod(nativeFolder.constData(), mode_t(folderMode)), 0);
        const QString path = folder + "/team.pl";
        const QByteArray nativePath = QFile::encodeName(path);
        writeBytes(path, "print \"old\";\n");
        QCOMPARE(::chown(nativePath.constData(), uid_t(fileUid), gid_t(fileGid)), 0);
        QCOMPARE(::chmod(nativePath.constData(), mode_t(fileMode)), 0);
        const struct stat before = statOf(path);
        // The saver's own folder for the copies made first.
        const QString own = base.path() + "/home";
        QVERIFY(QDir().mkdir(own));
        QCOMPARE(::chown(QFile::encodeName(own).constData(), uid_t(saverUid), gid_t(saverGid)), 0);
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0700), 0);
        nv::setInPlaceCopyFolderForTest(own + "/Unsaved");
        QString error;
        {
            nv::test::AsUser saver(uid_t(saverUid), gid_t(saverGid),
                                   saverGroup ? std::initializer_list<gid_t>{gid_t(saverGroup)} : std::initializer_list<gid_t>{});
            QVERIFY(saver.active());
            if (::access(nativeFolder.constData(), X_OK) != 0)
                QSKIP("the temporary folder cannot be reached by another user here");
            error = nv::writeUserFile(path, "print \"new\";\n");
        }
        QCOMPARE(error, QString());
        QCOMPARE(readBytes(path), QByteArray("print \"new\";\n"));
        const struct stat after = statOf(path);
        QCOMPARE(uint(after.st_uid), fileUid);
        QCOMPARE(uint(after.st_gid), fileGid);
        QCOMPARE(after.st_mode & 07777, mode_t(fileMode));
        QCOMPARE(after.st_ino == before.st_ino, inPlace);
        QCOMPARE(entries(folder), QStringList{"team.pl"});
        QCOMPARE(entries(own + "/Unsaved"), QStringList());
    }

    // A new file gets the mode any new file gets under the umask, and the umask stays as it was (the
    // process's umask is never switched, as other threads create files meanwhile).
    void newFile_getsTheUmasksMode()
    {
        QTemporaryDir dir;
        const mode_t before = ::umask(027);
        const QString error = nv::writeUserFile(dir.path() + "/new.pl", "1;\n");
        const mode_t during = ::umask(before);
        QCOMPARE(error, QString());
        QCOMPARE(during, mode_t(027));
        QCOMPARE(statOf(dir.path() + "/new.pl").st_mode & 07777, mode_t(0640));
    }

    // A full disk (a small file system of its own, filled up): the old file stays whole and the reason
    // is the system's, whether the file is replaced or written into itself.
    void fullDisk_leavesTheOldFileWhole_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("replaced") << false;
        QTest::newRow("written into itself (hard link)") << true;
    }
    void fullDisk_leavesTheOldFileWhole()
    {
        QFETCH(bool, linked);
        nv::test::SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        const QString path = disk.path() + "/s.pl";
        const QByteArray old("print 1;\n");
        QVERIFY(disk.fill("s.pl", old));
        if (linked)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(disk.path() + "/s2.pl").constData()), 0);
        disk.fillUp();
        const QString error = nv::writeUserFile(path, QByteArray(32 * 1024, 'x'));
        const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
        // Written into itself, the room is asked for first: the message says the file is unchanged.
        if (linked)
            QCOMPARE(error, full + ".\r\nThe file is unchanged.");
        else
            QCOMPARE(error, full);
        QCOMPARE(readBytes(path), old);
        QStringList expected{"filler", "s.pl"};
        if (linked)
            expected << "s2.pl";
        QCOMPARE(entries(disk.path()), expected);
    }

    // A write into the file itself writes the file it opened and checked when it began, and only while
    // that file still stands at its name: one moved there meanwhile is left alone, and so is the first.
    void inPlace_fileReplacedMeanwhile_writesNeither()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, "old\n");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.path() + "/other.pl").constData()), 0);
        nv::AtomicFileWriter writer(path);
        QVERIFY(writer.inPlace());
        QVERIFY(writer.write(QByteArray("new\n")));
        writeBytes(dir.path() + "/put.pl", "put there\n");
        QCOMPARE(::rename(QFile::encodeName(dir.path() + "/put.pl").constData(), QFile::encodeName(path).constData()), 0);
        const QString error = writer.commit();
        QCOMPARE(error, path + " was moved or replaced by another file while it was saved.\r\nThe file is unchanged.");
        QCOMPARE(writer.fileLeft(), nv::FileLeft::Untouched);
        QCOMPARE(readBytes(path), QByteArray("put there\n"));
        QCOMPARE(readBytes(dir.path() + "/other.pl"), QByteArray("old\n"));
        QCOMPARE(entries(dir.path()), (QStringList{"other.pl", "s.pl"}));
        QCOMPARE(entries(copies_.path() + "/Unsaved"), QStringList());
    }

    // A new file only: a taken name is refused and left as it is.
    void createUserFile_neverReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/snippet.txt";
        QCOMPARE(nv::createUserFile(path, "one\r\n"), QString());
        QCOMPARE(readBytes(path), QByteArray("one\r\n"));
        QCOMPARE(nv::createUserFile(path, "two\r\n"), QString::fromLocal8Bit(std::strerror(EEXIST)));
        QCOMPARE(readBytes(path), QByteArray("one\r\n"));
        QCOMPARE(entries(dir.path()), QStringList{"snippet.txt"});
    }
};

QTEST_GUILESS_MAIN(UserTextFileTest)
#include "tst_usertextfile.moc"
