/*
 * Checks a settings store of backslash-separated keys holding named string values. Every shared
 * test runs once on the in-memory store and once on the file store, and `reopened` makes the file
 * store read the disk again. The file-only tests look at the disk through modeOf, inodeOf and
 * fileBytes: symbolic links, private permissions, whole-file replacement, batched and deferred
 * writes, write failures forced by FileSizeLimit or a read-only folder, damaged or oversized
 * files, and the default location. All files live under "cfg" in one temporary folder, and init
 * removes "cfg" before each test.
 */
#include <QtTest>

#include "platform/FileSettingsStore.h"
#include "platform/NativePath.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"
#include "support/WaitBounds.h"

#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using nv::FileSettingsStore;
using nv::MemorySettingsStore;
using nv::SettingsError;
using nv::SettingsStore;

namespace {

// Returns the permission, set-id and sticky bits of the file a path names, following links.
int modeOf(const QString& path)
{
    struct stat st {};
    // Returns -1 on failure, so a missing file never compares equal to a mode such as 0600.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // 07777 keeps permissions, set-id and sticky bits and drops the file type bits.
    return int(st.st_mode & 07777);
}

// lstat gives the link's own inode for a link. On a regular file, a new inode shows the file was
// replaced rather than rewritten in place.
ino_t inodeOf(const QString& path)
{
    struct stat st {};
    // Returns 0 when the path does not exist.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A file that cannot be opened reads as empty, so compare contents only where the file is known to
// exist.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Limits the size of files this process writes, so that even root meets a failing write.
class FileSizeLimit {
public:
    // Sets the soft limit on file size for the whole process until the object is destroyed. Every
    // test passes 16 bytes, which is smaller than any settings document written here.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // test process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        // Only the soft limit changes. The saved hard limit lets the destructor raise it back.
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Restores the saved limit and the previous handler.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    // The limits in force before construction.
    rlimit old_{};
    // The SIGXFSZ handler in force before construction.
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

// Runs both store kinds through the same data rows, then tests what only the file store does on
// disk.
class SettingsStoreTest : public QObject {
    Q_OBJECT
private:
    // One temporary folder for the whole run. init only empties its "cfg" part.
    QTemporaryDir tmp_;

    // A file store opened on cfg/settings reads whatever an earlier store in the same test left
    // there.
    std::unique_ptr<SettingsStore> makeStore(const QString& kind)
    {
        if (kind == u"memory")
            return std::make_unique<MemorySettingsStore>();
        // The file store's path is the same for every call, which is what `reopened` relies on.
        return std::make_unique<FileSettingsStore>(tmp_.filePath(QStringLiteral("cfg/settings")));
    }
    // Both stores must behave alike; the file store is reloaded from disk where a test says so.
    void addKinds()
    {
        // The "kind" column, with one row per store, for tests that take no other data.
        QTest::addColumn<QString>("kind");
        QTest::newRow("memory") << QStringLiteral("memory");
        QTest::newRow("file") << QStringLiteral("file");
    }
    // For the file store, the test goes on with a store read back from disk. The memory store has
    // no disk, so the same store is returned.
    std::unique_ptr<SettingsStore> reopened(const QString& kind, std::unique_ptr<SettingsStore> store)
    {
        if (kind == u"memory")
            return store;
        // Destroyed first, so that the old store's unwritten changes reach the disk before the new
        // store reads it.
        store.reset();
        return makeStore(kind);
    }

private slots:
    // Each test starts with no settings file and no cfg folder.
    void init()
    {
        QVERIFY(tmp_.isValid());
        // Also removes the links, dotfiles folders and folders whose permissions earlier tests
        // changed.
        QDir(tmp_.filePath(QStringLiteral("cfg"))).removeRecursively();
    }

    void missingAndEmpty_readTheSame_data() { addKinds(); }
    // A missing value and a value written as empty both read as an empty string. Only the written
    // one exists.
    void missingAndEmpty_readTheSame()
    {
        QFETCH(QString, kind);
        auto s = makeStore(kind);
        QCOMPARE(s->read(QStringLiteral("\\Nowhere\\Deep"), QStringLiteral("X")), QString());
        // Reading a missing value must not create the key on the way.
        QVERIFY(!s->keyExists(QStringLiteral("\\Nowhere")));  // reading created nothing
        s->write(QStringLiteral("\\Run"), QStringLiteral("Empty"), QString());
        s = reopened(kind, std::move(s));
        QCOMPARE(s->read(QStringLiteral("\\Run"), QStringLiteral("Empty")), QString());
        // The empty value survives the file round trip as a value.
        QVERIFY(s->valueExists(QStringLiteral("\\Run"), QStringLiteral("Empty")));
        QVERIFY(!s->valueExists(QStringLiteral("\\Run"), QStringLiteral("Other")));
    }

    void keyPaths_haveOneMeaning_data() { addKinds(); }
    // Checks that several spellings name the same key: an empty path and "\\" both mean the root,
    // and the leading backslash and trailing backslash are optional. Names are case-sensitive.
    void keyPaths_haveOneMeaning()
    {
        QFETCH(QString, kind);
        auto s = makeStore(kind);
        // The root exists even in an empty store.
        QVERIFY(s->keyExists(QString()));
        QVERIFY(s->keyExists(QStringLiteral("\\")));
        // openKey creates the key along with every missing parent, so "\\View" exists afterwards.
        QVERIFY(s->openKey(QStringLiteral("\\View\\Perl")));
        QVERIFY(s->keyExists(QStringLiteral("\\View")));
        s->write(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe"), QStringLiteral("/usr/bin/perl"));
        // No leading backslash, or an extra trailing one, still reaches "\\View\\Perl".
        for (const QString& form : {QStringLiteral("View\\Perl"), QStringLiteral("\\View\\Perl\\")})
            QCOMPARE(s->read(form, QStringLiteral("Exe")), QStringLiteral("/usr/bin/perl"));
        QCOMPARE(s->subKeys(QStringLiteral("\\")), QStringList{QStringLiteral("View")});
        // Names are case-sensitive, keys and values alike.
        QVERIFY(!s->keyExists(QStringLiteral("\\view\\perl")));
        QCOMPARE(s->read(QStringLiteral("\\View\\Perl"), QStringLiteral("exe")), QString());
        s->write(QStringLiteral("\\View\\Perl"), QStringLiteral("exe"), QStringLiteral("lower"));
        s = reopened(kind, std::move(s));
        // "Exe" and "exe" are two values, and both survive the reload.
        QCOMPARE(s->valueNames(QStringLiteral("\\View\\Perl")), (QStringList{QStringLiteral("Exe"), QStringLiteral("exe")}));
        QCOMPARE(s->read(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe")), QStringLiteral("/usr/bin/perl"));
    }

    // Rows run for both stores. renameValue must rename only when the old name exists and the new
    // name is free. In every other case nothing changes.
    void renameValue_onlyToAFreeName_data()
    {
        QTest::addColumn<QString>("kind");
        // A name's value is the name itself, so after a rename the value shows which name it came
        // from.
        QTest::addColumn<QStringList>("before");  // names present, each holding its own name as value
        QTest::addColumn<QStringList>("after");   // name=value pairs
        for (const QString& kind : {QStringLiteral("memory"), QStringLiteral("file")}) {
            // "Name2" becomes "Name1" and keeps its value, giving "Name1=Name2".
            QTest::addRow("%s: renamed", qPrintable(kind)) << kind << QStringList{"Name2"} << QStringList{"Name1=Name2"};
            QTest::addRow("%s: new name taken", qPrintable(kind)) << kind << QStringList{"Name1", "Name2"}
                                                                  << QStringList{"Name1=Name1", "Name2=Name2"};
            QTest::addRow("%s: old name missing", qPrintable(kind)) << kind << QStringList{"Other"}
                                                                    << QStringList{"Other=Other"};
        }
    }
    // Renames Name2 to Name1 under one key, reloads, and compares every name=value pair.
    void renameValue_onlyToAFreeName()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        auto s = makeStore(kind);
        const QString key = QStringLiteral("\\DDMenuTemp");
        for (const QString& n : before)
            s->write(key, n, n);
        // The arguments are the key, the old name and the new name.
        s->renameValue(key, QStringLiteral("Name2"), QStringLiteral("Name1"));
        s = reopened(kind, std::move(s));
        QStringList got;
        // Pairs are built in valueNames order.
        for (const QString& n : s->valueNames(key))
            got << n + u'=' + s->read(key, n);
        QCOMPARE(got, after);
    }

    void deleteKey_isRecursive_data() { addKinds(); }
    // deleteKey removes the whole subtree. Deleting a missing value or a missing key does nothing
    // and does not throw.
    void deleteKey_isRecursive()
    {
        QFETCH(QString, kind);
        auto s = makeStore(kind);
        s->write(QStringLiteral("\\A\\B\\C"), QStringLiteral("v"), QStringLiteral("1"));
        s->write(QStringLiteral("\\A"), QStringLiteral("w"), QStringLiteral("2"));
        s->write(QStringLiteral("\\AB"), QStringLiteral("x"), QStringLiteral("3"));
        s->deleteValue(QStringLiteral("\\A"), QStringLiteral("w"));
        // Deleting a missing value is a no-op.
        s->deleteValue(QStringLiteral("\\A"), QStringLiteral("missing"));
        QVERIFY(!s->valueExists(QStringLiteral("\\A"), QStringLiteral("w")));
        s->deleteKey(QStringLiteral("\\A"));
        // Deleting a missing key is a no-op.
        s->deleteKey(QStringLiteral("\\Missing\\Key"));
        s = reopened(kind, std::move(s));
        QVERIFY(!s->keyExists(QStringLiteral("\\A")));
        QVERIFY(!s->keyExists(QStringLiteral("\\A\\B\\C")));
        QCOMPARE(s->read(QStringLiteral("\\A\\B\\C"), QStringLiteral("v")), QString());
        // "\\AB" shares the prefix "A" but is its own key, so key matching is by whole segment.
        QCOMPARE(s->read(QStringLiteral("\\AB"), QStringLiteral("x")), QStringLiteral("3"));
        // Deleting the root empties the store.
        s->deleteKey(QStringLiteral("\\"));
        QVERIFY(s->subKeys(QString()).isEmpty());
    }

    // Each store is run once copying and once moving.
    void copyAndMove_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("move");
        QTest::newRow("memory copy") << "memory" << false;
        QTest::newRow("memory move") << "memory" << true;
        QTest::newRow("file copy") << "file" << false;
        QTest::newRow("file move") << "file" << true;
    }
    // Only the first of three operations may act. Copying or moving onto an existing key, or from
    // a missing one, changes nothing.
    void copyAndMove()
    {
        QFETCH(QString, kind);
        QFETCH(bool, move);
        auto s = makeStore(kind);
        const QString src = QStringLiteral("\\DDMenu\\List1");
        s->write(src, QStringLiteral("Name1"), QStringLiteral("Colours"));
        s->write(src + QStringLiteral("\\Colours"), QStringLiteral("Item1"), QStringLiteral("red"));
        s->write(src + QStringLiteral("\\Colours\\Deep"), QStringLiteral("x"), QStringLiteral("y"));
        s->write(QStringLiteral("\\DDMenu\\Taken"), QStringLiteral("keep"), QStringLiteral("me"));
        // One test body covers both copyKey and moveKey.
        auto op = [&](const QString& from, const QString& to) {
            move ? s->moveKey(from, to) : s->copyKey(from, to);
        };

        // The target's parent "\\DDMenuTemp" does not exist yet and is created.
        op(src, QStringLiteral("\\DDMenuTemp\\List1"));
        // A target that exists already: nothing happens, to either key.
        op(src, QStringLiteral("\\DDMenu\\Taken"));
        // A missing source: nothing happens.
        op(QStringLiteral("\\DDMenu\\Missing"), QStringLiteral("\\DDMenu\\New"));
        // The results are checked after a reload, so the file holds them.
        s = reopened(kind, std::move(s));

        QCOMPARE(s->read(QStringLiteral("\\DDMenuTemp\\List1\\Colours\\Deep"), QStringLiteral("x")), QStringLiteral("y"));
        QCOMPARE(s->read(QStringLiteral("\\DDMenuTemp\\List1\\Colours"), QStringLiteral("Item1")), QStringLiteral("red"));
        QCOMPARE(s->read(QStringLiteral("\\DDMenuTemp\\List1"), QStringLiteral("Name1")), QStringLiteral("Colours"));
        // A move removes the source key and a copy keeps it.
        QCOMPARE(s->keyExists(src), !move);
        QCOMPARE(s->valueNames(QStringLiteral("\\DDMenu\\Taken")), QStringList{QStringLiteral("keep")});
        QVERIFY(s->subKeys(QStringLiteral("\\DDMenu\\Taken")).isEmpty());
        QVERIFY(!s->keyExists(QStringLiteral("\\DDMenu\\New")));

        // The copy is independent of its source.
        s->write(QStringLiteral("\\DDMenuTemp\\List1\\Colours"), QStringLiteral("Item1"), QStringLiteral("blue"));
        // Only a copy leaves a source to compare. Its "red" must survive the change to the copy.
        if (!move)
            QCOMPARE(s->read(src + QStringLiteral("\\Colours"), QStringLiteral("Item1")), QStringLiteral("red"));
    }

    void copyAndMove_intoOwnTree_data() { addKinds(); }
    // Copying a key into its own subtree copies the tree as it was before, once. Moving a key into
    // itself throws and changes nothing.
    void copyAndMove_intoOwnTree()
    {
        QFETCH(QString, kind);
        auto s = makeStore(kind);
        s->write(QStringLiteral("\\A\\B"), QStringLiteral("v"), QStringLiteral("1"));
        s->copyKey(QStringLiteral("\\A"), QStringLiteral("\\A\\C"));
        QCOMPARE(s->read(QStringLiteral("\\A\\C\\B"), QStringLiteral("v")), QStringLiteral("1"));
        // "\\A\\C" was copied without the new "C" inside it.
        QVERIFY(!s->keyExists(QStringLiteral("\\A\\C\\C")));  // copied once, not without end
        // Moving a key into itself would delete the copy along with the source.
        QVERIFY_THROWS_EXCEPTION(SettingsError, s->moveKey(QStringLiteral("\\A"), QStringLiteral("\\A\\D")));
        s = reopened(kind, std::move(s));
        QCOMPARE(s->read(QStringLiteral("\\A\\B"), QStringLiteral("v")), QStringLiteral("1"));
        QVERIFY(!s->keyExists(QStringLiteral("\\A\\D")));
    }

    void readWithDefault_writesTheDefaultOnce_data() { addKinds(); }
    // readWithDefault returns a non-empty stored value. For a missing or empty value it stores and
    // returns the default, and the stored default survives a reload.
    void readWithDefault_writesTheDefaultOnce()
    {
        QFETCH(QString, kind);
        auto s = makeStore(kind);
        const QString key = QStringLiteral("\\View\\Perl");
        // "Debugger" is missing, so "0" is returned and written.
        QCOMPARE(s->readWithDefault(key, QStringLiteral("Debugger"), QStringLiteral("0")), QStringLiteral("0"));
        s->write(key, QStringLiteral("PAs"), QStringLiteral("f"));
        QCOMPARE(s->readWithDefault(key, QStringLiteral("PAs"), QStringLiteral("t")), QStringLiteral("f"));
        s->write(key, QStringLiteral("Exe"), QString());
        // An empty stored value counts as missing, so "Exe" becomes "/usr/bin/perl".
        QCOMPARE(s->readWithDefault(key, QStringLiteral("Exe"), QStringLiteral("/usr/bin/perl")), QStringLiteral("/usr/bin/perl"));
        s = reopened(kind, std::move(s));
        QCOMPARE(s->read(key, QStringLiteral("Debugger")), QStringLiteral("0"));
        QCOMPARE(s->read(key, QStringLiteral("PAs")), QStringLiteral("f"));
        QCOMPARE(s->read(key, QStringLiteral("Exe")), QStringLiteral("/usr/bin/perl"));
    }

    // failOnKey is a memory-store hook for the failure paths. The key and everything below it
    // fail, and keys that only share a text prefix do not.
    void failOnKey_coversKeyAndBelow()
    {
        MemorySettingsStore s;
        s.write(QStringLiteral("\\View\\Perl\\Deep"), QStringLiteral("a"), QStringLiteral("1"));
        s.write(QStringLiteral("\\View\\Editor"), QStringLiteral("Ed1"), QStringLiteral("2"));
        s.failOnKey(QStringLiteral("\\View\\Perl"));

        // openKey reports failure by returning false. The other operations throw SettingsError.
        QVERIFY(!s.openKey(QStringLiteral("\\View\\Perl")));
        QVERIFY(!s.openKey(QStringLiteral("\\View\\Perl\\Deep")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.read(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.read(QStringLiteral("\\View\\Perl\\Deep"), QStringLiteral("a")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.write(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.keyExists(QStringLiteral("\\View\\Perl")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.valueNames(QStringLiteral("\\View\\Perl\\Deep")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.subKeys(QStringLiteral("\\View\\Perl")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.deleteValue(QStringLiteral("\\View\\Perl\\Deep"), QStringLiteral("a")));
        // Recursive operations whose tree holds the key fail too, and change nothing.
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.deleteKey(QStringLiteral("\\View")));
        // Copying "\\View" would read the failing key, so it throws and, as checked next, leaves
        // no partial copy.
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.copyKey(QStringLiteral("\\View"), QStringLiteral("\\Copy")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.moveKey(QStringLiteral("\\Other"), QStringLiteral("\\View\\Perl\\X")));
        // The failed copy left no "\\Copy" key behind.
        QVERIFY(!s.keyExists(QStringLiteral("\\Copy")));
        // Keys beside it work as before.
        QCOMPARE(s.read(QStringLiteral("\\View\\Editor"), QStringLiteral("Ed1")), QStringLiteral("2"));
        // "PerlX" differs from "Perl" as a segment, so it is not covered.
        QVERIFY(s.openKey(QStringLiteral("\\View\\PerlX")));
        s.write(QStringLiteral("\\View\\Editor"), QStringLiteral("Ed2"), QStringLiteral("3"));

        // After clearFailures, the data set up before the failure is readable again.
        s.clearFailures();
        QCOMPARE(s.read(QStringLiteral("\\View\\Perl\\Deep"), QStringLiteral("a")), QStringLiteral("1"));
    }

    // failOnWrite makes one value's writes throw and leave the old value. markForeignType makes a
    // value exist but throw on reading, until a string is written over it.
    void failOnWrite_andForeignType()
    {
        MemorySettingsStore s;
        s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("t"));
        s.failOnWrite(QStringLiteral("\\Run"), QStringLiteral("Warn"));
        // "Run" without a leading backslash names the same key, so the failure still applies.
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.write(QStringLiteral("Run"), QStringLiteral("Warn"), QStringLiteral("f")));
        QCOMPARE(s.read(QStringLiteral("\\Run"), QStringLiteral("Warn")), QStringLiteral("t"));
        s.write(QStringLiteral("\\Run"), QStringLiteral("Other"), QStringLiteral("ok"));

        // The value exists, but it is not a string value.
        s.markForeignType(QStringLiteral("\\Tips"), QStringLiteral("DTip"));
        QVERIFY(s.valueExists(QStringLiteral("\\Tips"), QStringLiteral("DTip")));
        // readWithDefault throws too, instead of overwriting the foreign value with its default.
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.read(QStringLiteral("\\Tips"), QStringLiteral("DTip")));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.readWithDefault(QStringLiteral("\\Tips"), QStringLiteral("DTip"), QStringLiteral("f")));
        // Writing a string replaces the foreign value.
        s.write(QStringLiteral("\\Tips"), QStringLiteral("DTip"), QStringLiteral("t"));
        QCOMPARE(s.read(QStringLiteral("\\Tips"), QStringLiteral("DTip")), QStringLiteral("t"));
    }

    // Strings the file format must keep byte for byte: line breaks, characters outside the Basic
    // Multilingual Plane, quotes and backslashes, text that looks like the file's own syntax,
    // control characters, NUL and blanks.
    void file_roundTripsOddStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("line breaks") << QStringLiteral("#!/usr/bin/perl\r\n\r\n\r\nprint;\n\rx");
        QTest::newRow("unicode") << QStringLiteral("\u00E9\u4E2D\U0001F600\u200F");
        QTest::newRow("backslashes and quotes") << QStringLiteral("C:\\Perl\\bin\\\"Perl.exe\" '%1' \\\\");
        QTest::newRow("json-looking") << QStringLiteral("{\"values\":{},\"keys\":[]}");
        QTest::newRow("control characters") << QString(QStringLiteral("a") + QChar(0) + QChar(1) + QChar(0x1F) + QChar(0x7F) + u'\t');
        QTest::newRow("blanks only") << QStringLiteral("   ");
        QTest::newRow("dash entry") << QStringLiteral("-");
        // A path whose name is not UTF-8 comes back naming the same bytes (the Reopen list, the folders).
        QTest::newRow("name not UTF-8") << nv::pathFromNativeBytes("/home/u/caf\xE9/rel\xFF.cgi");
    }
    // Each string is used as a value name, as a value and, escaped, as a key name. Everything must
    // come back the same from a new store.
    void file_roundTripsOddStrings()
    {
        QFETCH(QString, text);
        const QString path = tmp_.filePath(QStringLiteral("cfg/settings"));
        {
            // Scoped so that this store is gone before the second one reads.
            FileSettingsStore s(path);
            // The same string serves as both name and value.
            s.write(QStringLiteral("\\Odd"), text, text);  // as a value name too
            // A key segment cannot hold a raw backslash, so the name is passed through
            // escapeSegment.
            s.write(QStringLiteral("\\Odd\\") + SettingsStore::escapeSegment(text), QStringLiteral("v"), text);
        }
        // A new store reads only what reached the disk.
        FileSettingsStore again(path);
        QCOMPARE(again.read(QStringLiteral("\\Odd"), text), text);
        QCOMPARE(again.valueNames(QStringLiteral("\\Odd")), QStringList{text});
        // subKeys returns the escaped segment, not the original string.
        QCOMPARE(again.subKeys(QStringLiteral("\\Odd")), QStringList{SettingsStore::escapeSegment(text)});
        QCOMPARE(again.read(QStringLiteral("\\Odd\\") + SettingsStore::escapeSegment(text), QStringLiteral("v")), text);
    }

    // A settings file kept in a dotfiles folder and linked into the settings folder (as dotfile managers
    // do) is the user's own: read through the link, its changes written to the link's target (replaced
    // beside it), the link kept. Two links on the way (a dotfiles folder that links on) are followed too.
    void file_linkedFromDotfiles_isReadAndWrittenThroughTheLink_data()
    {
        // Covers one link, and a link that points to another link.
        QTest::addColumn<bool>("twoLinks");
        QTest::newRow("one link") << false;
        QTest::newRow("a link to a link") << true;
    }
    // The store must follow one or two links, replace the final target file with a new private
    // file, and leave the links and folders free of temporary files.
    void file_linkedFromDotfiles_isReadAndWrittenThroughTheLink()
    {
        QFETCH(bool, twoLinks);
        const QString dotfiles = tmp_.filePath(QStringLiteral("cfg/dotfiles"));
        const QString folder = tmp_.filePath(QStringLiteral("cfg/config/norvane"));
        QVERIFY(QDir().mkpath(dotfiles));
        QVERIFY(QDir().mkpath(folder));
        const QString target = dotfiles + QStringLiteral("/norvane-settings");
        {
            // The target is first written as an ordinary settings file.
            FileSettingsStore s(target);
            s.write(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe"), QStringLiteral("/dotfiles/perl"));
        }
        // Compared with the inode afterwards, to show the target was replaced rather than
        // rewritten.
        const ino_t inodeBefore = inodeOf(target);
        QString linkTarget = target;
        // The middle link sits in the dotfiles folder and points at the real file.
        if (twoLinks) {
            linkTarget = dotfiles + QStringLiteral("/settings-link");
            QVERIFY(QFile::link(target, linkTarget));
        }
        const QString path = folder + QStringLiteral("/settings");
        // The settings path itself is a link to the target, or to the middle link.
        QVERIFY(QFile::link(linkTarget, path));
        {
            // Reads the value stored in the target and adds a new one.
            FileSettingsStore s(path);
            QCOMPARE(s.read(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe")), QStringLiteral("/dotfiles/perl"));
            s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("t"));
        }
        // The links stay links; the target holds the change (a new file put in its place, 0600).
        QCOMPARE(QFileInfo(path).symLinkTarget(), linkTarget);
        // The middle link also survives unchanged.
        if (twoLinks)
            QCOMPARE(QFileInfo(linkTarget).symLinkTarget(), target);
        // The target stayed a regular file and was not turned into a link.
        QVERIFY(!QFileInfo(target).isSymLink());
        // A new inode shows the new content was written to a fresh file.
        QVERIFY(inodeOf(target) != inodeBefore);
        // The replacement is private, mode 0600.
        QCOMPARE(modeOf(target), 0600);
        QCOMPARE(FileSettingsStore(target).read(QStringLiteral("\\Run"), QStringLiteral("Warn")), QStringLiteral("t"));
        QCOMPARE(FileSettingsStore(target).read(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe")),
                 QStringLiteral("/dotfiles/perl"));
        // No temporary file is left in either folder.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("settings")});
        // The dotfiles folder holds the target plus, with two links, the middle link. There is
        // nothing else.
        QCOMPARE(QDir(dotfiles).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(),
                 twoLinks ? 2 : 1);
    }

    // The default store at start-up takes the linked file the same way: no message, the user's settings.
    void defaultStore_linkedSettingsFile_isTakenWithoutAWord()
    {
        // Saved so the process environment can be restored at the end.
        const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
        const QString xdg = tmp_.filePath(QStringLiteral("cfg/xdg"));
        const QString dotfiles = tmp_.filePath(QStringLiteral("cfg/dotfiles"));
        QVERIFY(QDir().mkpath(xdg + QStringLiteral("/norvane")));
        QVERIFY(QDir().mkpath(dotfiles));
        FileSettingsStore(dotfiles + QStringLiteral("/settings")).write(QStringLiteral("\\Tips"), QStringLiteral("DTip"), QStringLiteral("d"));
        QVERIFY(QFile::link(dotfiles + QStringLiteral("/settings"), xdg + QStringLiteral("/norvane/settings")));
        // Points the default store at a folder whose settings file is a link into the dotfiles
        // folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg));
        QStringList shown;
        // Collects any notice the store would show the user. None is expected.
        nv::setSettingsNoticeHandler([&shown](const QString& text) { shown << text; });
        // Installing null puts the default file store in place.
        nv::installSettings(nullptr);
        QCOMPARE(nv::settings().read(QStringLiteral("\\Tips"), QStringLiteral("DTip")), QStringLiteral("d"));
        nv::settings().write(QStringLiteral("\\Tips"), QStringLiteral("DTip"), QStringLiteral("e"));
        // Forces any pending change onto the disk before the target is read.
        nv::settings().flush();
        // A linked file in a private folder produces no notice.
        QCOMPARE(shown, QStringList());
        QVERIFY(QFileInfo(xdg + QStringLiteral("/norvane/settings")).isSymLink());
        QCOMPARE(FileSettingsStore(dotfiles + QStringLiteral("/settings")).read(QStringLiteral("\\Tips"), QStringLiteral("DTip")),
                 QStringLiteral("e"));
        // Resets the handler and the environment so later tests see neither.
        nv::setSettingsNoticeHandler(nullptr);
        qputenv("XDG_CONFIG_HOME", oldXdg);
        // Reinstalls the default store under the restored environment.
        nv::installSettings(nullptr);
    }

    // A link in a folder other users can write (world-writable, sticky or not) could have been put there by
    // someone else: the store refuses it with the link's name and the reason, and the file the link names
    // is neither read nor written (nor is one made where a dangling link points).
    void file_linkInAFolderOthersCanWrite_isRefused_data()
    {
        // Folder modes of 0777 and 01777 both let other users add entries. A dangling link is also
        // tested.
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("dangling");
        QTest::newRow("world-writable") << 0777 << false;
        QTest::newRow("sticky, like /tmp") << 01777 << false;
        QTest::newRow("sticky, dangling link") << 01777 << true;
    }
    // Opening a store through a link that sits in a folder other users can write must throw with
    // the link's path and the reason. The file it names must stay untouched, and no file may be
    // created for a dangling link.
    void file_linkInAFolderOthersCanWrite_isRefused()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, dangling);
        const QString shared = tmp_.filePath(QStringLiteral("cfg/shared"));
        const QString elsewhere = tmp_.filePath(QStringLiteral("cfg/elsewhere"));
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(QDir().mkpath(elsewhere));
        // The permission change must succeed, or the test would check nothing.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
        const QString other = elsewhere + QStringLiteral("/other");
        if (!dangling)
            FileSettingsStore(other).write(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe"), QStringLiteral("/other/perl"));
        // The target's bytes before the attempt.
        const QByteArray before = dangling ? QByteArray() : fileBytes(other);
        const QString path = shared + QStringLiteral("/settings");
        // The settings path is a link inside the shared folder.
        QVERIFY(QFile::link(other, path));
        QString what;
        // If no exception comes, "what" stays empty and the check below fails with an empty
        // message.
        try {
            FileSettingsStore s(path);
        } catch (const nv::SettingsError& e) {
            what = QString::fromLocal8Bit(e.what());
        }
        // For a dangling link, no file was created where it points.
        if (dangling)
            QVERIFY(!QFileInfo::exists(other));
        // The message must name the link's path and state the reason.
        QVERIFY2(what.contains(path) && what.contains(QStringLiteral("a folder other users can write")), qPrintable(what));
        if (!dangling)
            QCOMPARE(fileBytes(other), before);
        QVERIFY(QFileInfo(path).isSymLink());
        // Closes the folder again for the rest of the run.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0700), 0);
    }

    // The file store creates the file only on the first change. It makes the file 0600 and its
    // folder 0700 whatever the umask, leaves no temporary files, and tightens a folder others can
    // read when it writes.
    void file_isPrivateAndWrittenWhole()
    {
        const QString folder = tmp_.filePath(QStringLiteral("cfg/norvane"));
        const QString path = folder + QStringLiteral("/settings");
        // umask(0) would otherwise let files and folders be created open to everyone.
        const mode_t oldMask = ::umask(0);  // even a permissive umask gives a private file
        {
            FileSettingsStore s(path);
            // Constructing a store on a missing file creates nothing.
            QVERIFY(!QFile::exists(path));  // nothing written before the first change
            s.write(QStringLiteral("\\View\\Perl"), QStringLiteral("Exe"), QStringLiteral("/usr/bin/perl"));
        }
        ::umask(oldMask);
        // 0600 even with umask 0.
        QCOMPARE(modeOf(path), 0600);
        // The store created the missing folder itself, with mode 0700.
        QCOMPARE(modeOf(folder), 0700);
        // Only the settings file is left: no temporary files beside it.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("settings")});
        // A folder that others could read is closed when the store writes into it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
        // Qt's permission flags are hexadecimal. 0x7755 sets owner and user bits to rwx and group
        // and other to r-x, which is 0755 on disk, and the write must bring it back to 0700.
        FileSettingsStore(path).write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("t"));
        QCOMPARE(modeOf(folder), 0700);
    }

    // Nested batches write the file once, when the outermost batch ends. The changes made inside
    // it, including a deletion, all arrive together.
    void file_batchWritesOnceAtTheEnd()
    {
        const QString path = tmp_.filePath(QStringLiteral("cfg/settings"));
        FileSettingsStore s(path);
        s.write(QStringLiteral("\\Start"), QStringLiteral("Path"), QStringLiteral("/opt/norvane"));
        // The file as it was before either batch.
        const QByteArray before = fileBytes(path);
        {
            // An open batch defers every disk write.
            nv::SettingsBatch outer(s);
            s.write(QStringLiteral("\\View\\Editor"), QStringLiteral("Ed1"), QStringLiteral("2"));
            {
                // The inner batch ends at its closing brace.
                nv::SettingsBatch inner(s);
                s.write(QStringLiteral("\\View\\Editor"), QStringLiteral("Ed2"), QStringLiteral("8"));
            }
            // The file is unchanged after the inner end.
            QCOMPARE(fileBytes(path), before);  // the inner end is not the end
            s.deleteValue(QStringLiteral("\\Start"), QStringLiteral("Path"));
            QCOMPARE(fileBytes(path), before);
        }
        // Read from disk only after the outer batch has ended.
        FileSettingsStore again(path);
        QCOMPARE(again.read(QStringLiteral("\\View\\Editor"), QStringLiteral("Ed2")), QStringLiteral("8"));
        QVERIFY(!again.valueExists(QStringLiteral("\\Start"), QStringLiteral("Path")));
    }

    // A batch ended "soon" leaves the file as it was until the event loop, a later change written at
    // once, flush() or the store's end writes it, with every change made meanwhile.
    void file_batchEndedSoon_isWrittenLaterWhole_data()
    {
        // The four ways a deferred write may reach the disk: the event loop, a later change
        // written at once, flush(), or destroying the store.
        QTest::addColumn<QString>("by");
        QTest::newRow("event loop") << QStringLiteral("loop");
        QTest::newRow("later change") << QStringLiteral("change");
        QTest::newRow("flush") << QStringLiteral("flush");
        QTest::newRow("store goes") << QStringLiteral("end");
    }
    // finishSoon ends a batch without writing. The file stays as it was while the store holds the
    // changes and reports a pending write. One of the four triggers then writes everything at
    // once.
    void file_batchEndedSoon_isWrittenLaterWhole()
    {
        QFETCH(QString, by);
        const QString path = tmp_.filePath(QStringLiteral("cfg/settings"));
        const QString key = QStringLiteral("\\File\\ReOpen");
        // Held by pointer so the "end" row can destroy it.
        auto s = std::make_unique<FileSettingsStore>(path);
        s->write(QStringLiteral("\\Start"), QStringLiteral("Path"), QStringLiteral("/opt/norvane"));
        const QByteArray before = fileBytes(path);
        // Two batches ended soon in a row both stay pending.
        for (int n = 1; n <= 2; ++n) {
            nv::SettingsBatch batch(*s);
            s->write(key, QStringLiteral("File%1").arg(n), QStringLiteral("/home/u/%1.pl").arg(n));
            s->write(key, QStringLiteral("Line%1").arg(n), QString::number(10 * n));
            // Ends the batch now but leaves the write for later.
            batch.finishSoon();
            // The file on disk is untouched.
            QCOMPARE(fileBytes(path), before);   // the caller did not wait for the disk
            // writePending stays true until a write has happened.
            QVERIFY(s->writePending());
            QCOMPARE(s->read(key, QStringLiteral("Line%1").arg(n)), QString::number(10 * n));
        }
        // The event loop case waits, within the shared bound, for the store to write on its own.
        if (by == u"loop")
            QTRY_VERIFY_WITH_TIMEOUT(!s->writePending(), nv::test::ProcessBound);
        else if (by == u"change")
            s->write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("t"));
        else if (by == u"flush")
            s->flush();
        else
            s.reset();
        // In the "end" row the store is gone, so there is no pending flag to check.
        if (s)
            QVERIFY(!s->writePending());
        // Every change from both batches arrived, along with the earlier "\\Start" value.
        FileSettingsStore again(path);
        QCOMPARE(again.read(QStringLiteral("\\Start"), QStringLiteral("Path")), QStringLiteral("/opt/norvane"));
        for (int n = 1; n <= 2; ++n) {
            QCOMPARE(again.read(key, QStringLiteral("File%1").arg(n)), QStringLiteral("/home/u/%1.pl").arg(n));
            QCOMPARE(again.read(key, QStringLiteral("Line%1").arg(n)), QString::number(10 * n));
        }
        // Nothing is written a second time once the file holds it.
        if (s) {
            // Removing the file shows that a flush with nothing pending writes nothing, so the
            // file is not recreated.
            QFile::remove(path);
            s->flush();
            QVERIFY(!QFile::exists(path));
        }
    }

    // A later write that fails is told to the failure report (no caller is left to catch it); the
    // change stays in memory and goes with the next write that succeeds.
    void file_batchEndedSoon_failedWriteIsReported()
    {
        // keepInMemoryOnWriteFailure passes a failing deferred write to a callback, since no
        // caller is waiting for it. The changes stay in memory and go out with the next write that
        // succeeds.
        const QString path = tmp_.filePath(QStringLiteral("cfg/settings"));
        FileSettingsStore s(path);
        QStringList reports;
        // Each failure adds its reason.
        s.keepInMemoryOnWriteFailure([&reports](const QString& reason) { reports << reason; });
        s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("t"));
        const QByteArray before = fileBytes(path);
        {
            // The change sits in memory after finishSoon.
            nv::SettingsBatch batch(s);
            s.write(QStringLiteral("\\File\\ReOpen"), QStringLiteral("File1"), QStringLiteral("/home/u/a.pl"));
            batch.finishSoon();
        }
        {
            // The 16-byte limit makes the flush fail. The scope lifts the limit before the next
            // write.
            FileSizeLimit limit(16);
            s.flush();
        }
        // Exactly one report for one failed flush.
        QCOMPARE(reports.size(), 1);
        // The failed write left the old file intact.
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(s.read(QStringLiteral("\\File\\ReOpen"), QStringLiteral("File1")), QStringLiteral("/home/u/a.pl"));
        // This write succeeds and carries the earlier change with it.
        s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("f"));
        FileSettingsStore again(path);
        QCOMPARE(again.read(QStringLiteral("\\File\\ReOpen"), QStringLiteral("File1")), QStringLiteral("/home/u/a.pl"));
        QCOMPARE(again.read(QStringLiteral("\\Run"), QStringLiteral("Warn")), QStringLiteral("f"));
    }

    void file_failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("read-only folder") << QStringLiteral("readonly");
        QTest::newRow("file size limit") << QStringLiteral("limit");
        QTest::newRow("read-only folder, batch") << QStringLiteral("readonly batch");
        QTest::newRow("file size limit, batch") << QStringLiteral("limit batch");
    }
    // A failed write leaves the old file byte for byte, leaves no temporary file, and rolls the
    // store's memory back to match the file. The store writes again once the cause is gone.
    void file_failedWriteKeepsOldFile()
    {
        QFETCH(QString, cause);
        const QString folder = tmp_.filePath(QStringLiteral("cfg"));
        const QString path = folder + QStringLiteral("/settings");
        // Set up without keepInMemoryOnWriteFailure, so failures throw and changes are undone.
        FileSettingsStore s(path);
        s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("t"));
        const QByteArray before = fileBytes(path);
        QVERIFY(!before.isEmpty());

        // Empty in the read-only rows.
        std::unique_ptr<FileSizeLimit> limit;
        // Read-only means owner read and search only. Creating the replacement file in the folder
        // then fails.
        if (cause.startsWith(u"readonly")) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // A user for whom access still grants write (root) is not blocked by the mode.
            if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
                // 0x7700 gives 0700, opening the folder again before the test is skipped.
                QFile::setPermissions(folder, QFileDevice::Permissions(0x7700));
                QSKIP("permissions do not bind this user (root); the file size limit row covers it");
            }
        } else {
            // Sixteen bytes is less than the settings file already written.
            limit = std::make_unique<FileSizeLimit>(16);
        }
        // In a batch, the failure surfaces when finish() writes, not at each write.
        if (cause.endsWith(u"batch")) {
            nv::SettingsBatch batch(s);
            s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("f"));
            s.write(QStringLiteral("\\New"), QStringLiteral("a"), QStringLiteral("b"));
            // finish() throws because the whole batch fails to reach the disk.
            QVERIFY_THROWS_EXCEPTION(SettingsError, batch.finish());
        } else {
            QVERIFY_THROWS_EXCEPTION(SettingsError,
                                     s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("f")));
            // The failed write must not leave "\\New" behind in memory.
            QVERIFY(!s.openKey(QStringLiteral("\\New")));
        }
        // Lifts the limit before checking and writing again.
        limit.reset();
        // Restores 0700 in every row, even when only the size limit was used.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7700));

        // The file keeps its bytes from before the failure.
        QCOMPARE(fileBytes(path), before);
        // Only the settings file is there, and no partial temporary file.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings")});
        // The store still matches its file: the change that could not be kept is gone.
        QCOMPARE(s.read(QStringLiteral("\\Run"), QStringLiteral("Warn")), QStringLiteral("t"));
        QVERIFY(!s.keyExists(QStringLiteral("\\New")));
        // And it writes again once the cause is gone.
        s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("f"));
        // A new store sees the write made after the cause was removed.
        QCOMPARE(FileSettingsStore(path).read(QStringLiteral("\\Run"), QStringLiteral("Warn")), QStringLiteral("f"));
    }

    void file_damagedFileThrows_data()
    {
        // Content to write as the settings file.
        QTest::addColumn<QByteArray>("content");
        // An empty value means only the message's prefix and the absence of "no error" are
        // checked.
        QTest::addColumn<QString>("says");   // what the report says is wrong
        // The ending the message must have for a file that parses but is not a version 1 settings
        // document.
        const QString shape = QStringLiteral("not a settings document of version 1");
        // An empty file counts as damaged, not as empty settings.
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not json") << QString();
        // Valid JSON cut off in the middle.
        QTest::newRow("cut short") << QByteArray("{\"norvane-settings\": 1, \"root\": {\"values\": {\"a\": \"b\"") << QString();
        QTest::newRow("other document") << QByteArray("{\"something\": 1}") << shape;
        // Version 2 is refused as a different document.
        QTest::newRow("newer version") << QByteArray("{\"norvane-settings\": 2, \"root\": {\"values\": {}, \"keys\": {}}}") << shape;
        QTest::newRow("an array") << QByteArray("[{\"norvane-settings\": 1, \"root\": {}}]") << shape;
        // A top-level array is refused whatever it holds.
        QTest::newRow("an empty array") << QByteArray("[]") << shape;
    }

    // One entry of the wrong shape is left out (it reads as missing); everything else is kept.
    void file_wrongTypedEntry_isLeftOut_theRestKept_data()
    {
        // Each row's entry is placed among the keys of "\\View", next to valid data.
        QTest::addColumn<QByteArray>("entry");     // goes into the keys of "\\View"
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("value an object") << QByteArray("\"Start\": {\"values\": {\"Path\": {\"x\": 1}}, \"keys\": {}}")
                                         << "\\View\\Start" << "Path";
        QTest::newRow("value a number") << QByteArray("\"Start\": {\"values\": {\"Path\": 5}, \"keys\": {}}")
                                        << "\\View\\Start" << "Path";
        // The JSON "a\\\\b" names a key with a backslash in it, which is not a valid segment.
        // Reading "\\View\\a\\b" must find nothing.
        QTest::newRow("key with backslash") << QByteArray("\"a\\\\b\": {\"values\": {\"v\": \"1\"}, \"keys\": {}}")
                                            << "\\View\\a\\b" << "v";
        // A key object with no "values" member is left out.
        QTest::newRow("key without values") << QByteArray("\"Start\": {\"keys\": {}}") << "\\View\\Start" << "Path";
        QTest::newRow("key not a key") << QByteArray("\"Start\": \"text\"") << "\\View\\Start" << "Path";
    }
    // A document holding one badly typed entry must still load. The entry reads as missing,
    // everything else is kept, and writing back replaces the entry.
    void file_wrongTypedEntry_isLeftOut_theRestKept()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, key);
        QFETCH(QString, name);
        const QString path = tmp_.filePath(QStringLiteral("cfg/settings"));
        // init removed "cfg", so it is created here before the file is written.
        QDir().mkpath(tmp_.filePath(QStringLiteral("cfg")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The layout is a version field and a root key. Each key is an object whose "values" map
        // names to strings and whose "keys" map names to child keys.
        f.write("{\"norvane-settings\": 1, \"root\": {\"values\": {}, \"keys\": {"
                "\"File\": {\"values\": {}, \"keys\": {\"ReOpen\": {\"values\": {\"File1\": \"/home/u/a.pl\"}, \"keys\": {}}}},"
                "\"View\": {\"values\": {\"Theme\": \"st\"}, \"keys\": {" + entry + "}}}}}");
        f.close();
        FileSettingsStore s(path);
        // The bad entry reads as missing.
        QCOMPARE(s.read(key, name), QString());
        QVERIFY(!s.valueExists(key, name));
        QCOMPARE(s.read(QStringLiteral("\\File\\ReOpen"), QStringLiteral("File1")), QStringLiteral("/home/u/a.pl"));
        QCOMPARE(s.read(QStringLiteral("\\View"), QStringLiteral("Theme")), QStringLiteral("st"));
        // Written back whole: the default goes where the bad entry was, the rest stays.
        s.write(QStringLiteral("\\View\\Start"), QStringLiteral("Path"), QStringLiteral("/opt/norvane"));
        // After a write, the file on disk holds the new value and the old valid data.
        FileSettingsStore again(path);
        QCOMPARE(again.read(QStringLiteral("\\View\\Start"), QStringLiteral("Path")), QStringLiteral("/opt/norvane"));
        QCOMPARE(again.read(QStringLiteral("\\File\\ReOpen"), QStringLiteral("File1")), QStringLiteral("/home/u/a.pl"));
    }
    // Opening a damaged file throws a SettingsError whose message begins "Damaged settings file:
    // ". The message says what is wrong and, where the row says so, ends with that text.
    void file_damagedFileThrows()
    {
        QFETCH(QByteArray, content);
        const QString path = tmp_.filePath(QStringLiteral("cfg/settings"));
        QDir().mkpath(tmp_.filePath(QStringLiteral("cfg")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QString report;
        // If nothing throws, the report stays empty and the prefix check fails.
        try {
            FileSettingsStore store{path};
        } catch (const SettingsError& e) {
            report = QString::fromStdString(e.what());
        }
        // qPrintable shows the actual message when the check fails.
        QVERIFY2(report.startsWith(QStringLiteral("Damaged settings file: ")), qPrintable(report));
        // A report names what is wrong, never "no error occurred".
        QVERIFY2(!report.contains(QStringLiteral("no error"), Qt::CaseInsensitive), qPrintable(report));
        QFETCH(QString, says);
        // Rows with no expected ending check only the prefix and the "no error" rule.
        if (!says.isEmpty())
            QVERIFY2(report.endsWith(says), qPrintable(report));
    }

    // A valid document one byte over the limit is refused on reading, one at the limit is read; a change
    // that would make the file larger than the limit is refused and the old file stays.
    void file_sizeLimit_bothWays()
    {
        // One limit, MaxFileBytes, applies both when reading and when writing.
        const QString path = tmp_.filePath(QStringLiteral("cfg/settings"));
        QDir().mkpath(tmp_.filePath(QStringLiteral("cfg")));
        // head and tail wrap a single value "Big" under "\\Run", so the padding between them sets
        // the file size exactly.
        const QByteArray head = "{\"norvane-settings\": 1, \"root\": {\"values\": {}, \"keys\": {"
                                "\"Run\": {\"values\": {\"Big\": \"";
        const QByteArray tail = "\"}, \"keys\": {}}}}}";
        // For a size of MaxFileBytes, the padding is MaxFileBytes minus the lengths of head and
        // tail, all 'x'.
        const auto writeSized = [&](qint64 size) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(head + QByteArray(size - head.size() - tail.size(), 'x') + tail);
        };
        // One byte over the limit: opening throws.
        writeSized(FileSettingsStore::MaxFileBytes + 1);
        QVERIFY_THROWS_EXCEPTION(SettingsError, FileSettingsStore{path});
        // Exactly at the limit: the file is read.
        writeSized(FileSettingsStore::MaxFileBytes);
        {
            FileSettingsStore s(path);
            // The value read back is all the padding.
            QCOMPARE(s.read(QStringLiteral("\\Run"), QStringLiteral("Big")).size(),
                     FileSettingsStore::MaxFileBytes - head.size() - tail.size());
        }

        // The next part starts from a small file written by the store.
        QVERIFY(QFile::remove(path));
        FileSettingsStore s(path);
        s.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), QStringLiteral("t"));
        const QByteArray before = fileBytes(path);
        // A value of MaxFileBytes characters on its own already fills the limit, so with the
        // document around it the file would be too large.
        const QString huge(int(FileSettingsStore::MaxFileBytes), QLatin1Char('y'));
        // The write throws before the file is touched.
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.write(QStringLiteral("\\View\\Perl"), QStringLiteral("New"), huge));
        QCOMPARE(fileBytes(path), before);
        // The rejected value is gone from memory too.
        QCOMPARE(s.read(QStringLiteral("\\View\\Perl"), QStringLiteral("New")), QString());   // undone in memory
        QCOMPARE(FileSettingsStore(path).read(QStringLiteral("\\Run"), QStringLiteral("Warn")), QStringLiteral("t"));
    }

    // The default file sits under XDG_CONFIG_HOME/norvane. A damaged default file is moved aside
    // as "settings.damaged" with warnings, and a fresh store takes over. An installed store
    // replaces the default.
    void defaultStore_usesConfigFolderAndSurvivesDamage()
    {
        const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        const QString xdg = tmp_.filePath(QStringLiteral("cfg/xdg"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg));
        // XDG_CONFIG_HOME + "/norvane/settings".
        QCOMPARE(FileSettingsStore::defaultFilePath(), xdg + QStringLiteral("/norvane/settings"));

        // Installing null puts a default store at this location.
        nv::installSettings(nullptr);
        nv::settings().write(QStringLiteral("\\Tips"), QStringLiteral("DTip"), QStringLiteral("t"));
        QCOMPARE(FileSettingsStore(xdg + QStringLiteral("/norvane/settings")).read(QStringLiteral("\\Tips"), QStringLiteral("DTip")),
                 QStringLiteral("t"));

        // A damaged file is kept aside and a fresh store takes over.
        QFile f(xdg + QStringLiteral("/norvane/settings"));
        // Overwritten with content that is not a settings document.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
        f.close();
        // Installing null again drops the earlier default store.
        nv::installSettings(nullptr);
        // The two warnings are expected after installSettings returns, so they come with this
        // first use of the store.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings: ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept as")));
        // The fresh store starts empty.
        QCOMPARE(nv::settings().read(QStringLiteral("\\Tips"), QStringLiteral("DTip")), QString());
        nv::settings().write(QStringLiteral("\\Tips"), QStringLiteral("DTip"), QStringLiteral("f"));
        // The damaged file's bytes are kept beside it under the ".damaged" name.
        QCOMPARE(fileBytes(xdg + QStringLiteral("/norvane/settings.damaged")), QByteArray("damaged"));
        QCOMPARE(FileSettingsStore(xdg + QStringLiteral("/norvane/settings")).read(QStringLiteral("\\Tips"), QStringLiteral("DTip")),
                 QStringLiteral("f"));

        // An installed store replaces it.
        auto memory = std::make_unique<MemorySettingsStore>();
        // The raw pointer is kept to compare identity after ownership moves.
        MemorySettingsStore* raw = memory.get();
        nv::installSettings(std::move(memory));
        // settings() now returns the installed object itself.
        QCOMPARE(&nv::settings(), static_cast<SettingsStore*>(raw));

        // Without XDG_CONFIG_HOME (or with a relative one) the folder is ~/.config.
        qputenv("HOME", QFile::encodeName(tmp_.filePath(QStringLiteral("cfg/home"))));
        // A relative XDG_CONFIG_HOME is ignored, and HOME/.config is used.
        qputenv("XDG_CONFIG_HOME", "relative/path");
        QCOMPARE(FileSettingsStore::defaultFolder(), tmp_.filePath(QStringLiteral("cfg/home/.config/norvane")));
        // With the variable unset, HOME/.config is used as well.
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(FileSettingsStore::defaultFolder(), tmp_.filePath(QStringLiteral("cfg/home/.config/norvane")));
        // Restores both variables before reinstalling the default store.
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldXdg);
        nv::installSettings(nullptr);
    }

    // escapeSegment turns any name into one key segment. A backslash becomes %5C and a percent
    // sign becomes %25, so text that only looks escaped stays apart. An empty name becomes "%", so
    // no segment is empty.
    void escapeSegment_staysInItsSegment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("segment");
        QTest::newRow("plain") << QStringLiteral("Colours") << QStringLiteral("Colours");
        // "a\\b" would otherwise be two segments.
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a%5Cb");
        QTest::newRow("climbing") << QStringLiteral("..\\..\\View") << QStringLiteral("..%5C..%5CView");
        QTest::newRow("leading backslash") << QStringLiteral("\\Run") << QStringLiteral("%5CRun");
        QTest::newRow("only a backslash") << QStringLiteral("\\") << QStringLiteral("%5C");
        // The percent sign is escaped, so "%5C" typed as a name never reads back as a backslash.
        QTest::newRow("percent") << QStringLiteral("50%") << QStringLiteral("50%25");
        QTest::newRow("looks escaped") << QStringLiteral("%5C") << QStringLiteral("%255C");
        // "%" alone stands for the empty name. A real "%" name is "%25", so the two never clash.
        QTest::newRow("empty") << QString() << QStringLiteral("%");
        QTest::newRow("percent sign alone") << QStringLiteral("%") << QStringLiteral("%25");
        QTest::newRow("unicode and blanks") << QStringLiteral(" \u00E9 x ") << QStringLiteral(" \u00E9 x ");
    }
    // Checks each escape in both directions, then that the segment makes exactly one key directly
    // below "\\DDMenu" and touches nothing else.
    void escapeSegment_staysInItsSegment()
    {
        QFETCH(QString, name);
        QFETCH(QString, segment);
        // unescapeSegment undoes escapeSegment exactly.
        QCOMPARE(SettingsStore::escapeSegment(name), segment);
        QCOMPARE(SettingsStore::unescapeSegment(segment), name);

        MemorySettingsStore s;
        s.write(QStringLiteral("\\View"), QStringLiteral("keep"), QStringLiteral("1"));
        const QString key = QStringLiteral("\\DDMenu\\") + SettingsStore::escapeSegment(name);
        // Writing a value creates the key.
        s.write(key, QStringLiteral("v"), name);
        // Exactly one new key, directly below \DDMenu, and nothing else touched.
        QCOMPARE(s.subKeys(QStringLiteral("\\DDMenu")), QStringList{segment});
        // The root lists "DDMenu" before "View" although "View" was written first, so the list is
        // in name order.
        QCOMPARE(s.subKeys(QStringLiteral("\\")), (QStringList{QStringLiteral("DDMenu"), QStringLiteral("View")}));
        QVERIFY(s.subKeys(key).isEmpty());
        QVERIFY(s.valueNames(QStringLiteral("\\DDMenu")).isEmpty());
        // Deleting the new key removes only it, and "\\View" keeps its value.
        s.deleteKey(key);
        QCOMPARE(s.read(QStringLiteral("\\View"), QStringLiteral("keep")), QStringLiteral("1"));
    }

    // Distinct names give distinct segments, each of which is non-empty, contains no backslash and
    // unescapes to its name.
    void escapeSegment_isOneToOne()
    {
        const QStringList names = {QString(), QStringLiteral("%"), QStringLiteral("\\"), QStringLiteral("%5C"),
                                   QStringLiteral("%25"), QStringLiteral("%5c"), QStringLiteral("Menu"),
                                   QStringLiteral("menu"), QStringLiteral("MENU"), QStringLiteral("a\\b"),
                                   QStringLiteral("a%b"), QStringLiteral("%%")};
        QSet<QString> segments;
        for (const QString& n : names) {
            const QString seg = SettingsStore::escapeSegment(n);
            // The name itself is printed when the check fails.
            QVERIFY2(!seg.isEmpty() && !seg.contains(u'\\'), qPrintable(n));
            QCOMPARE(SettingsStore::unescapeSegment(seg), n);
            segments.insert(seg);
        }
        // Twelve names must give twelve segments. "%5c" and "%5C" differ only in case, and their
        // segments stay apart too.
        QCOMPARE(segments.size(), names.size());  // names that differ only in case stay apart too
    }
};

// The store needs only a core application. Its deferred writes use QCoreApplication's event loop.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
