// A file read once while it stays as it is: a second load of an unchanged file reads nothing, and any
// change of the file (rewritten in place even with its old times put back, replaced by a rename,
// touched, removed, just written) makes the next load read it again.
#include <QtTest>

#include "settings/StampedFileCache.h"
#include "support/WaitBounds.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace nv;

namespace {

int reads = 0;

// The file's bytes; a file starting with "bad" is damaged.
LoadResult<QByteArray> readBytes(const QString& path)
{
    ++reads;
    LoadResult<QByteArray> r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    r.value = f.readAll();
    r.status = r.value.startsWith("bad") ? LoadStatus::Damaged : LoadStatus::Ok;
    return r;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Sets the file's modification time a minute back: it counts as settled.
bool age(const QString& path, const QDateTime& when = QDateTime::currentDateTime().addSecs(-60))
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

class StampedFileCacheTest : public QObject {
    Q_OBJECT

private slots:
    void unchangedFile_isReadOnce();
    void changedFile_isReadAgain_data();
    void changedFile_isReadAgain();
    void damagedOrMissingFile_isReadEveryTime();
    void schemeFile_keptAndReadAgainAfterASave();
};

void StampedFileCacheTest::unchangedFile_isReadOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("perl.sch"));
    QVERIFY(write(path, "one"));
    // ctime can't be set back: wait until the file's last change is settled.
    QTRY_VERIFY_WITH_TIMEOUT(FileStamp::ofPlainFile(path) && FileStamp::ofPlainFile(path)->settled(), nv::test::ProcessBound);
    StampedFileCache<QByteArray> cache(&readBytes);
    reads = 0;
    QCOMPARE(cache.load(path).value, QByteArray("one"));
    QCOMPARE(cache.load(path).value, QByteArray("one"));
    QVERIFY(cache.load(path).ok());
    QCOMPARE(reads, 1);
}

void StampedFileCacheTest::changedFile_isReadAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("rewritten in place, same size, old time put back") << QStringLiteral("in place");
    QTest::newRow("replaced by a rename") << QStringLiteral("rename");
    QTest::newRow("touched") << QStringLiteral("touch");
    QTest::newRow("grown") << QStringLiteral("grow");
}

void StampedFileCacheTest::changedFile_isReadAgain()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("perl.sch"));
    QVERIFY(write(path, "one"));
    QTRY_VERIFY_WITH_TIMEOUT(FileStamp::ofPlainFile(path) && FileStamp::ofPlainFile(path)->settled(), nv::test::ProcessBound);
    StampedFileCache<QByteArray> cache(&readBytes);
    reads = 0;
    QCOMPARE(cache.load(path).value, QByteArray("one"));
    const QDateTime was = QFileInfo(path).lastModified();
    QByteArray now = "two";
    if (change == QLatin1String("in place")) {
        QVERIFY(write(path, now));
        QVERIFY(age(path, was));
    } else if (change == QLatin1String("rename")) {
        const QString aside = dir.filePath(QStringLiteral("perl.sch.new"));
        QVERIFY(write(aside, now));
        QVERIFY(age(aside, was));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(aside, path));
    } else if (change == QLatin1String("touch")) {
        now = "one";
        QVERIFY(age(path, was.addSecs(1)));
    } else {
        now = "one and more";
        QVERIFY(write(path, now));
    }
    QCOMPARE(cache.load(path).value, now);
    QCOMPARE(reads, 2);
}

void StampedFileCacheTest::damagedOrMissingFile_isReadEveryTime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("perl.sch"));
    QVERIFY(write(path, "bad text"));
    QTRY_VERIFY_WITH_TIMEOUT(FileStamp::ofPlainFile(path) && FileStamp::ofPlainFile(path)->settled(), nv::test::ProcessBound);
    StampedFileCache<QByteArray> cache(&readBytes);
    reads = 0;
    QCOMPARE(cache.load(path).status, LoadStatus::Damaged);
    QCOMPARE(cache.load(path).status, LoadStatus::Damaged);
    QCOMPARE(reads, 2);
    QVERIFY(QFile::remove(path));
    QCOMPARE(cache.load(path).status, LoadStatus::CannotOpen);
    QCOMPARE(cache.load(path).status, LoadStatus::CannotOpen);
    QCOMPARE(reads, 4);
    // A file just written is read every time until it has settled.
    QVERIFY(write(path, "new"));
    QCOMPARE(cache.load(path).value, QByteArray("new"));
    QCOMPARE(cache.load(path).value, QByteArray("new"));
    QCOMPARE(reads, 6);
}

void StampedFileCacheTest::schemeFile_keptAndReadAgainAfterASave()
{
    // The real scheme file: a save through the program's own writer is seen at the next load.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("perl.sch"));
    QVERIFY(QFile::copy(QStringLiteral(NORVANE_SOURCE_DIR "/data/Syntax/perl.sch"), path));
    QTRY_VERIFY_WITH_TIMEOUT(FileStamp::ofPlainFile(path) && FileStamp::ofPlainFile(path)->settled(), nv::test::ProcessBound);
    StampedFileCache<SyntaxScheme> cache(&loadScheme);
    const LoadResult<SyntaxScheme> first = cache.load(path);
    QVERIFY2(first.ok(), qPrintable(first.error));
    QVERIFY(cache.load(path).value == first.value);
    SyntaxScheme changed = first.value;
    changed.name = QStringLiteral("Perl, changed");
    QVERIFY(!(changed == first.value));
    QString error;
    QVERIFY2(saveScheme(path, changed, &error), qPrintable(error));
    QCOMPARE(cache.load(path).value.name, changed.name);
    QVERIFY(cache.load(path).value == changed);
}

QTEST_MAIN(StampedFileCacheTest)
#include "tst_stampedfilecache.moc"
