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

    // A write into the file itself that fails half way: the user is told why and where the copy of the
    // new bytes is, and the copy holds them whole.
    void inPlaceWriteFails_keepsACopyAndSaysWhere()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/linked.pl";
        const QString other = dir.path() + "/link2.pl";
        writeBytes(path, "old old old\n");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        nv::setInPlaceFailureAfterBytesForTest(4);
        const QByteArray newBytes("new text of the file\n");
        const QString error = nv::writeUserFile(path, newBytes);
        nv::setInPlaceFailureAfterBytesForTest(-1);
        const QStringList kept = entries(copies_.path() + "/Unsaved");
        QCOMPARE(kept.size(), 1);
        const QString copy = copies_.path() + "/Unsaved/" + kept.first();
        QVERIFY(kept.first().startsWith("linked.pl-"));
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)) + ".\r\nA copy of the new text is kept in " + copy);
        QCOMPARE(readBytes(copy), newBytes);
        QCOMPARE(statOf(copy).st_mode & 07777, mode_t(0600));
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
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
        QVERIFY2(error.startsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(error));
        QCOMPARE(readBytes(path), old);
        QStringList expected{"filler", "s.pl"};
        if (linked)
            expected << "s2.pl";
        QCOMPARE(entries(disk.path()), expected);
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
