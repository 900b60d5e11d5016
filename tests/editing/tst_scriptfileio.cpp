// Script files on disk: the exact bytes of each line-end format and encoding, and the replace-by-rename
// write that leaves the old file whole when the write fails.
#include <QtTest>
#include "editing/ScriptFileIO.h"
#include "support/SmallDisk.h"
#include "support/Unprivileged.h"
#include "support/WaitBounds.h"

#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Returns a marker text instead of empty bytes when the file cannot be opened, so a missing file
// never compares equal to an expected empty content.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY and QCOMPARE return only from this helper, so the calling test goes on after a failure
// here, though the failure is already recorded.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Everything in a folder, hidden files included (a temporary file left behind would show here).
QStringList folderEntries(const QString& folder)
{
    // Sorted by name, so a folder holding only the script compares equal to a one-entry list no
    // matter how the directory orders its entries.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

using nv::test::WithoutFolderOverride;

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows that QFETCH reads in the
// slot of the same name without the suffix.
class ScriptFileIoTest : public QObject {
    Q_OBJECT
private slots:
    // The used column is the encoding the call reports it wrote, which can differ from the one
    // asked for.
    void scriptBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("used");
        // The enums travel as int through the int columns and are cast back in the test slot.
        const int utf8 = int(nv::Encoding::Utf8), cp1252 = int(nv::Encoding::Windows1252);
        const int w = int(nv::LineEndFormat::Windows), u = int(nv::LineEndFormat::Unix), m = int(nv::LineEndFormat::Mac);
        // Two lines, each given its own CR LF, give six bytes.
        QTest::newRow("windows: every line ends in CR LF, the last too") << "a\nb" << utf8 << w << QByteArray("a\r\nb\r\n") << utf8;
        QTest::newRow("unix: LF") << "a\nb" << utf8 << u << QByteArray("a\nb\n") << utf8;
        QTest::newRow("mac: CR") << "a\nb" << utf8 << m << QByteArray("a\rb\r") << utf8;
        // The text splits into a single line "a", so one CR LF follows it and nothing more.
        QTest::newRow("a final line end adds no empty line") << "a\n" << utf8 << w << QByteArray("a\r\n") << utf8;
        // The lines are "a" and an empty one, so each gets an LF.
        QTest::newRow("an empty last line before the end stays") << "a\n\n" << utf8 << u << QByteArray("a\n\n") << utf8;
        // A CR LF pair counts as one line end, and a lone CR or LF as one each, which gives four
        // lines a to d.
        QTest::newRow("mixed line ends in, one format out") << "a\r\nb\rc\nd" << utf8 << u << QByteArray("a\nb\nc\nd\n") << utf8;
        // No lines at all, so no line end is written either.
        QTest::newRow("empty text, empty file") << "" << utf8 << w << QByteArray() << utf8;
        // A lone line end is one empty line, which still gets its CR LF.
        QTest::newRow("one empty line") << "\n" << utf8 << w << QByteArray("\r\n") << utf8;
        QTest::newRow("utf-8 stays utf-8") << QString::fromUtf8("caf\xc3\xa9") << utf8 << u << QByteArray("caf\xc3\xa9\n") << utf8;
        // In Windows-1252, é is the byte E9 and the euro sign is the byte 80, so the expected
        // bytes are the text in that encoding with one CR LF.
        QTest::newRow("windows-1252 stays windows-1252") << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac") << cp1252 << w
                                                         << QByteArray("caf\xe9 \x80\r\n") << cp1252;
        // The text is not written in the encoding asked for: the expected bytes are UTF-8 and the
        // reported encoding is UTF-8.
        QTest::newRow("a character 1252 lacks is written as utf-8") << QString::fromUtf8("\xce\xa9") << cp1252 << u
                                                                    << QByteArray("\xce\xa9\n") << utf8;
    }
    // Checks both the bytes returned and the encoding reported through the out pointer.
    void scriptBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(int, used);
        // The out value starts at Utf8, so only the Windows-1252 rows show that the call itself
        // set it.
        nv::Encoding written = nv::Encoding::Utf8;
        QCOMPARE(nv::scriptBytes(text, nv::Encoding(encoding), nv::LineEndFormat(format), &written), bytes);
        QCOMPARE(int(written), used);
    }

    // Each row is a file's bytes, plus the line-end format to write it back with and the encoding
    // that reading it should detect.
    void readThenWrite_givesTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("encoding");
        // Bytes 81 and 8D have no character in Windows-1252, so this row checks that they survive
        // the read and the write unchanged.
        QTest::newRow("windows-1252, CR LF") << QByteArray("print \"caf\xe9\";\r\n# \x80\x81\x8d\r\n")
                                              << int(nv::LineEndFormat::Windows) << int(nv::Encoding::Windows1252);
        QTest::newRow("utf-8, LF") << QByteArray("print \"caf\xc3\xa9\";\n\n") << int(nv::LineEndFormat::Unix)
                                   << int(nv::Encoding::Utf8);
        // The byte order mark is read into file.byteOrderMark and must be written back for the
        // bytes to match.
        QTest::newRow("utf-8 with a byte order mark, CR") << QByteArray("\xef\xbb\xbfx\ry\r") << int(nv::LineEndFormat::Mac)
                                                          << int(nv::Encoding::Utf8);
    }
    // Reads the bytes, rewrites the same path with the detected encoding and mark, then compares
    // the file byte for byte with the original.
    void readThenWrite_givesTheSameBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(int, encoding);
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, bytes);
        const nv::ScriptFileText file = nv::readScriptFile(path);
        QVERIFY(file.ok);
        QCOMPARE(int(file.encoding), encoding);
        // An empty string is success; on failure the call returns the reason text, as the later
        // tests compare against strerror.
        QCOMPARE(nv::writeFileAtomically(path, nv::scriptBytes(file.text(), nv::TextFileFormat{file.encoding, file.byteOrderMark},
                                                                nv::LineEndFormat(format))),
                 QString());
        QCOMPARE(readBytes(path), bytes);
    }

    // A missing file only needs some reason; a folder must give exactly the system text for
    // EISDIR.
    void read_missingOrFolder_givesTheReason()
    {
        QTemporaryDir dir;
        const nv::ScriptFileText missing = nv::readScriptFile(dir.path() + "/none.pl");
        QVERIFY(!missing.ok);
        QVERIFY(!missing.error.isEmpty());
        const nv::ScriptFileText folder = nv::readScriptFile(dir.path());
        QVERIFY(!folder.ok);
        // fromLocal8Bit matches the locale-encoded text that strerror returns.
        QCOMPARE(folder.error, QString::fromLocal8Bit(std::strerror(EISDIR)));
    }

    // Uses the unusual mode 0751 so that a copied mode cannot pass by chance as a default.
    void write_replacesByRename_keepingPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.cgi";
        writeBytes(path, "old\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0751) == 0);
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
        QCOMPARE(nv::writeFileAtomically(path, "new\n"), QString());
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
        QCOMPARE(readBytes(path), QByteArray("new\n"));
        QCOMPARE(after.st_mode & 07777, mode_t(0751));
        // Only a rename, not a rewrite in place, gives the path a new inode.
        QVERIFY(after.st_ino != before.st_ino);   // a new file took the old one's place
        // The temporary used for the write must not remain beside the file.
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.cgi"});
    }

    // With no old file to copy the mode from, the new file's mode comes from the process umask.
    void write_newFile_getsTheUsualMode()
    {
        QTemporaryDir dir;
        // umask is process-wide, so it is set to 022 around the call and restored before any check
        // that could return early.
        const mode_t old = ::umask(022);
        const QString path = dir.path() + "/new.pl";
        QCOMPARE(nv::writeFileAtomically(path, "x\n"), QString());
        ::umask(old);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // 0666 masked by 022 gives the expected 0644.
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
    }

    // The target sits in a subfolder apart from the link, so writing through the link must change
    // the target and leave the link a link.
    void write_throughALink_keepsTheLink()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/real");
        const QString target = dir.path() + "/real/s.pl";
        const QString link = dir.path() + "/link.pl";
        writeBytes(target, "old\n");
        QVERIFY(QFile::link(target, link));
        QCOMPARE(nv::writeFileAtomically(link, "new\n"), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("new\n"));
    }

    // The test hook makes the write fail once 1000 of the 65536 bytes are written.
    void write_failingHalfWay_leavesTheOldFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, "the old text\n");
        const QByteArray big(64 * 1024, 'x');
        nv::setWriteFailureAfterBytesForTest(1000);
        const QString error = nv::writeFileAtomically(path, big);
        // The hook is cleared before the checks, since a failing QCOMPARE returns and would
        // otherwise leave it set for later tests.
        nv::setWriteFailureAfterBytesForTest(-1);
        // An injected failure is reported as the EIO text.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EIO)));
        QCOMPARE(readBytes(path), QByteArray("the old text\n"));
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.pl"});
    }

    void write_fileSizeLimitHalfWay_leavesTheOldFileWhole()
    {
        // A real refusal of the system in the middle of the write: the file-size limit.
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, "the old text\n");
        // Only the soft limit is lowered; since the hard limit is unchanged, the saved limit can
        // be restored without privilege.
        rlimit saved {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignored,
        // the write instead fails with EFBIG.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // 4096 bytes leaves room for the 13-byte old file but not for the 65536-byte new content.
        small.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        const QString error = nv::writeFileAtomically(path, QByteArray(64 * 1024, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readBytes(path), QByteArray("the old text\n"));
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.pl"});
    }

    // The write runs in a forked child so that the kill ends the child, not the test.
    void write_killedHalfWay_theNextWriteRemovesItsTemporary()
    {
        // A real kill in the middle of the write, in a process of its own.
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, "the old text\n");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // This hook has the writer kill its own process once 1000 bytes are written.
            nv::setKillAfterBytesForTest(1000);
            nv::writeFileAtomically(path, QByteArray(64 * 1024, 'x'));
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The child must have died from SIGKILL, not by running to its end.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QStringList left = folderEntries(dir.path());
        // Two entries: the untouched script and the temporary the killed write left.
        QCOMPARE(left.size(), 2);
        QCOMPARE(readBytes(path), QByteArray("the old text\n"));
        const QString temporary = left.first() == "s.pl" ? left.last() : left.first();
        QVERIFY(nv::isAtomicWriteTemporaryName(QFile::encodeName(temporary), "s.pl"));
        // The temporary holds exactly the 1000 bytes written before the kill.
        QCOMPARE(QFileInfo(dir.path() + "/" + temporary).size(), 1000);

        // The next save of the same path must replace the file and also remove that leftover,
        // leaving only s.pl.
        QCOMPARE(nv::writeFileAtomically(path, "new text\n"), QString());
        QCOMPARE(readBytes(path), QByteArray("new text\n"));
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.pl"});
    }

    // Only our own leftovers of this very file go: a name of ours that carries our mark for this file.
    // What could be someone else's (no mark, another name, a link, a folder, another owner), or a write
    // still under way, stays.
    void write_removesOnlyItsOwnStaleTemporaries_data()
    {
        // Each row builds one entry beside s.pl, then saves s.pl and checks whether that entry was
        // removed.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");   // old, newer, link, folder, foreign (another owner)
        QTest::addColumn<QString>("mark");   // the mark's value ("" none)
        QTest::addColumn<bool>("removed");
        // Accepted names are a dot, the file name, ".nvsave-" and six letters or digits, as the
        // five, seven and dash rows show.
        QTest::newRow("ours, older") << ".s.pl.nvsave-aB3xY9" << "old" << "s.pl" << true;
        QTest::newRow("ours, complete and older") << ".s.pl.nvsave-ZZZZZZ" << "old" << "s.pl" << true;
        QTest::newRow("our name, no mark") << ".s.pl.nvsave-aB3xY9" << "old" << "" << false;
        // The mark's value must name this very file, not merely be present.
        QTest::newRow("our name, another file's mark") << ".s.pl.nvsave-aB3xY9" << "old" << "t.pl" << false;
        QTest::newRow("newer than the file: a write under way") << ".s.pl.nvsave-aB3xY9" << "newer" << "s.pl" << false;
        // The mark column is empty because a link's mark is set on its target instead; the link
        // itself must still stay.
        QTest::newRow("a link") << ".s.pl.nvsave-aB3xY9" << "link" << "" << false;
        QTest::newRow("a folder") << ".s.pl.nvsave-aB3xY9" << "folder" << "s.pl" << false;
        QTest::newRow("another user's") << ".s.pl.nvsave-aB3xY9" << "foreign" << "s.pl" << false;
        // Even a marked file stays when its name does not follow the temporary pattern.
        QTest::newRow("the user's backup, marked") << ".s.pl.backup" << "old" << "s.pl" << false;
        QTest::newRow("the user's backup") << ".s.pl.backup" << "old" << "" << false;
        QTest::newRow("six letters after the name") << ".s.pl.aB3xY9" << "old" << "s.pl" << false;
        QTest::newRow("five letters") << ".s.pl.nvsave-aB3xY" << "old" << "s.pl" << false;
        QTest::newRow("seven letters") << ".s.pl.nvsave-aB3xY9z" << "old" << "s.pl" << false;
        QTest::newRow("not a letter") << ".s.pl.nvsave-aB3x-9" << "old" << "s.pl" << false;
        QTest::newRow("another file's") << ".t.pl.nvsave-aB3xY9" << "old" << "t.pl" << false;
        QTest::newRow("not hidden") << "s.pl.nvsave-aB3xY9" << "old" << "s.pl" << false;
    }
    // Builds the entry, gives it its mark, owner and times, then saves s.pl once.
    void write_removesOnlyItsOwnStaleTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, mark);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        const QString stale = dir.path() + "/" + name;
        writeBytes(path, "the old text\n");
        const QByteArray native = QFile::encodeName(stale);
        if (kind == "link") {
            writeBytes(dir.path() + "/elsewhere", "x");
            // The link points at a file marked for s.pl, so only its being a link keeps it.
            QVERIFY(::setxattr(QFile::encodeName(dir.path() + "/elsewhere").constData(), nv::AtomicWriteMarker, "s.pl", 4, 0) == 0);
            QVERIFY(QFile::link(dir.path() + "/elsewhere", stale));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(stale));
        } else {
            writeBytes(stale, "half");
        }
        if (!mark.isEmpty() && kind != "link") {
            const QByteArray value = mark.toUtf8();
            // A file system without extended attributes cannot hold the mark, so the row is
            // skipped rather than failed.
            if (::setxattr(native.constData(), nv::AtomicWriteMarker, value.constData(), size_t(value.size()), 0) != 0)
                QSKIP("this file system keeps no extended attributes");
        }
        if (kind == "foreign") {
            // Only root can give a file to another owner; as root, uid 12345 is an owner other
            // than the process itself.
            if (::geteuid() != 0)
                QSKIP("giving a file to another user needs root");
            QVERIFY(::chown(native.constData(), 12345, 12345) == 0);
        }
        // Old: an hour ago; newer: an hour ahead (the new file is written now).
        const time_t now = ::time(nullptr);
        // times[0] sets the access time and times[1] the modification time, an hour back for old
        // entries and an hour ahead for the newer one.
        const timespec times[2] = {{now, 0}, {kind == "newer" ? now + 3600 : now - 3600, 0}};
        // AT_SYMLINK_NOFOLLOW sets the link's own times, not its target's.
        QVERIFY(::utimensat(AT_FDCWD, native.constData(), times, AT_SYMLINK_NOFOLLOW) == 0);

        QCOMPARE(nv::writeFileAtomically(path, "new text\n"), QString());
        QCOMPARE(readBytes(path), QByteArray("new text\n"));
        // QFileInfo::exists follows links, so a dangling link reads as missing; the isSymLink
        // check makes a link that remains count as not removed.
        QCOMPARE(!QFileInfo(stale).exists() && !QFileInfo(stale).isSymLink(), removed);
        // The file the link points at must survive, whether or not the link is removed, and the
        // saved file must carry no mark.
        if (kind == "link")
            QVERIFY(QFileInfo::exists(dir.path() + "/elsewhere"));
        // The written file carries no mark.
        QCOMPARE(::getxattr(QFile::encodeName(path).constData(), nv::AtomicWriteMarker, nullptr, 0), ssize_t(-1));
    }

    // The writer takes the bytes in pieces; nothing shows at the path before the commit, and a writer
    // given up leaves the old file and nothing beside it.
    void writer_piecesAppearOnlyOnCommit()
    {
        // The first writer is destroyed in its scope without commit, which must discard its
        // temporary.
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, "the old text\n");
        {
            nv::AtomicFileWriter writer(path);
            // write takes either a pointer and length or a QByteArray, and reports success as a
            // bool.
            QVERIFY(writer.write("given ", 6));
            QVERIFY(writer.write(QByteArray("up\n")));
            QCOMPARE(readBytes(path), QByteArray("the old text\n"));
        }
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.pl"});
        // A second writer on the same path; the old content stays readable until commit renames
        // the new file in.
        nv::AtomicFileWriter writer(path);
        QVERIFY(writer.write("new ", 4));
        QVERIFY(writer.write(QByteArray("text\n")));
        QCOMPARE(readBytes(path), QByteArray("the old text\n"));
        QCOMPARE(writer.commit(), QString());
        QCOMPARE(readBytes(path), QByteArray("new text\n"));
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.pl"});
    }

    // A private file keeps its fixed mode whatever the file it replaces had.
    void write_fixedMode_isKept()
    {
        // The old file is 0644, so without fixedMode its mode would carry over.
        QTemporaryDir dir;
        const QString path = dir.path() + "/settings";
        writeBytes(path, "old");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        nv::AtomicWriteOptions options;
        options.fixedMode = 0600;
        QCOMPARE(nv::writeFileAtomically(path, "new", options), QString());
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // fixedMode wins over the mode of the file being replaced.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    // A real full disk (a small file system of its own): the reason, the old file whole, nothing left.
    void write_fullFileSystem_leavesTheOldFileWhole_data()
    {
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("whole") << false;
        QTest::newRow("in pieces") << true;
    }
    // During a replace the old and new contents exist at once: 30000 plus 40000 bytes must not fit
    // on the small disk, while 30000 plus 20000 must.
    void write_fullFileSystem_leavesTheOldFileWhole()
    {
        QFETCH(bool, inPieces);
        nv::test::SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        const QString path = disk.path() + "/s.pl";
        const QByteArray old(30000, 'o');
        QVERIFY(disk.fill("s.pl", old));
        const QByteArray big(40000, 'n');
        QString error;
        if (inPieces) {
            nv::AtomicFileWriter writer(path);
            // Return values are ignored on purpose: once the disk is full, the failure must still
            // be reported by commit.
            for (qsizetype at = 0; at < big.size(); at += 1000)
                writer.write(big.constData() + at, 1000);
            error = writer.commit();
        } else {
            error = nv::writeFileAtomically(path, big);
        }
        // Both ways must give the ENOSPC text and leave no partial temporary behind.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QVERIFY(readBytes(path) == old);
        QCOMPARE(folderEntries(disk.path()), QStringList{"s.pl"});
        // What fits is written.
        QCOMPARE(nv::writeFileAtomically(path, QByteArray(20000, 'n')), QString());
        QVERIFY(readBytes(path) == QByteArray(20000, 'n'));
        QCOMPARE(folderEntries(disk.path()), QStringList{"s.pl"});
    }

    // Even though the folder is writable, so a rename could replace the file, a 0444 file must be
    // refused with EACCES.
    void write_readOnlyFile_isNotReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/s.pl";
        writeBytes(path, "the old text\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        QString error;
        {
            WithoutFolderOverride unprivileged;
            QFile probe(path);
            // The probe opens for append so that it cannot truncate the old text; a process that
            // can still open a 0444 file, such as root, cannot show the refusal.
            if (probe.open(QIODevice::WriteOnly | QIODevice::Append))
                QSKIP("this process may write read-only files");
            error = nv::writeFileAtomically(path, "new text\n");
        }
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EACCES)));
        QCOMPARE(readBytes(path), QByteArray("the old text\n"));
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.pl"});
    }

    // In a folder the user may not write, a file the user may write is written into itself (no new
    // name in the folder); one the user may not write is refused with the reason.
    void write_readOnlyFolder_writableFileWrittenInPlace_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("written");
        QTest::newRow("file 0666") << 0666 << true;
        QTest::newRow("file 0444") << 0444 << false;
    }
    // A 0555 folder allows no new name, so there is no temporary and rename; a writable file is
    // rewritten in place instead.
    void write_readOnlyFolder_writableFileWrittenInPlace()
    {
        QFETCH(int, fileMode);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/ro";
        QDir().mkpath(folder);
        const QString path = folder + "/s.pl";
        writeBytes(path, "the old text\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        QString error;
        {
            WithoutFolderOverride unprivileged;
            QFile probe(folder + "/probe");
            // If the probe can create a file anyway, it is removed and the folder reopened so
            // QTemporaryDir can delete it, then the row is skipped.
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                ::chmod(QFile::encodeName(folder).constData(), 0755);
                QSKIP("this process may write into read-only folders");
            }
            error = nv::writeFileAtomically(path, "new text\n");
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        // The folder was set back to 0755 before these checks, so a failing one still lets
        // QTemporaryDir remove it.
        QCOMPARE(error, written ? QString() : QString::fromLocal8Bit(std::strerror(EACCES)));
        QCOMPARE(readBytes(path), written ? QByteArray("new text\n") : QByteArray("the old text\n"));
        QCOMPARE(folderEntries(folder), QStringList{"s.pl"});
    }

    // A stamp tells a rewrite of the content from a change of the permissions alone (only the change time
    // differs then), with this version's digest and with the SHA-256 digest stamps of earlier versions
    // keep (a recovery copy written before an update).
    void changedSince_contentRewrittenOrPermissionsOnly_data()
    {
        // Four rows: each digest kind, with either a chmod or a same-size rewrite.
        QTest::addColumn<bool>("earlierDigest");
        QTest::addColumn<bool>("rewrite");   // else only the permissions change
        for (const bool earlier : {false, true}) {
            const char* kind = earlier ? "SHA-256 digest" : "digest";
            QTest::newRow(qPrintable(QString("%1, permissions only").arg(kind))) << earlier << false;
            QTest::newRow(qPrintable(QString("%1, same size rewritten, time set back").arg(kind))) << earlier << true;
        }
    }
    void changedSince_contentRewrittenOrPermissionsOnly()
    {
        QFETCH(bool, earlierDigest);
        QFETCH(bool, rewrite);
        QTemporaryDir dir;
        const QString path = dir.filePath("s.pl");
        QByteArray text;
        // Lines are numbered so that the text is long and not a repeat of one short pattern.
        for (int i = 0; i < 3000; ++i)   // long enough for every stage of the hash
            text += "print \"line " + QByteArray::number(i) + "\\n\";\n";
        writeBytes(path, text);
        nv::ScriptFileText read = nv::readScriptFile(path);
        QVERIFY(read.ok);
        QCOMPARE(read.utf8, text);
        // The stamp comes from reading the file; the earlier-digest rows replace its digest with
        // the plain SHA-256 of the same bytes.
        nv::FileStamp known = read.stamp;
        QVERIFY(!known.digest.isEmpty());
        if (earlierDigest)
            known.digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        // The change time moves on at the next tick of the file system's clock.
        const auto changeTimeMoved = [&] {
            // The rewrite flips the middle byte between x and another letter, keeping the size,
            // then restores the old access and modification times so that only the change time and
            // the content differ.
            if (rewrite) {
                QByteArray other = text;
                other[other.size() / 2] = other[other.size() / 2] == 'x' ? 'y' : 'x';
                writeBytes(path, other);
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
            } else {
                ::chmod(QFile::encodeName(path).constData(), 0640);
                ::chmod(QFile::encodeName(path).constData(), 0600);
            }
            struct stat now {};
            return ::stat(QFile::encodeName(path).constData(), &now) == 0
                && (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec);
        };
        // Retries until the change time differs, repeating the rewrite or chmod each time.
        QTRY_VERIFY_WITH_TIMEOUT(changeTimeMoved(), nv::test::ProcessBound);
        struct stat now {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
        // Size and modification time match the stamp, so only the digest can tell a rewrite from a
        // chmod.
        QCOMPARE(now.st_size, before.st_size);
        QCOMPARE(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // A rewrite must count as changed; a chmod with equal content must not.
        QCOMPARE(nv::fileChangedSince(known, path), rewrite);
        QCOMPARE(nv::fileChangedSince(known, path), rewrite);   // once known unchanged, it stays so
    }

    // Different contents get different digests, also when they differ in one byte or only in length.
    void contentDigest_tellsContentsApart()
    {
        // Contents include the empty one, one-byte contents that differ, lengths either side of
        // 32, and large contents that differ only in the middle or the last byte.
        QList<QByteArray> contents = {QByteArray(), QByteArray("a"), QByteArray("b"), QByteArray("ab"),
                                      QByteArray(31, 'x'), QByteArray(32, 'x'), QByteArray(33, 'x')};
        QByteArray big(100000, 'p');
        contents << big;
        big[50000] = 'q';
        contents << big;
        big[50000] = 'p';
        big[99999] = 'q';
        contents << big;
        QSet<QByteArray> digests;
        for (const QByteArray& c : contents) {
            const QByteArray d = nv::contentDigest(c);
            // A copy of the same bytes must give the same digest, and digestMatches must accept
            // it.
            QCOMPARE(d, nv::contentDigest(QByteArray(c)));   // the same bytes, the same digest
            QVERIFY(nv::digestMatches(c, d));
            digests.insert(d);
        }
        // Ten contents must give ten distinct digests.
        QCOMPARE(digests.size(), contents.size());
    }
};

// QTEST_MAIN supplies main; since the Q_OBJECT class is declared in this .cpp file, its moc output
// is included at the end.
QTEST_MAIN(ScriptFileIoTest)
#include "tst_scriptfileio.moc"
