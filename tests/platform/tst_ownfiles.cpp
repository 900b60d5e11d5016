// The files in the program's own folders are opened without following a link: a link (to a file, or to
// nothing), a named pipe, a folder or another user's file under such a name is refused with the reason,
// never read, emptied or written through, and a pipe never holds the program up.
#include <QtTest>

#include "platform/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class OwnFilesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString victim_;

    QString make(const QString& kind)
    {
        const QString path = dir_.path() + "/" + kind;
        QFile::remove(path);
        if (kind == "plain") {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("mine") != 4)
                return {};
        } else if (kind == "link") {
            QFile::link(victim_, path);
        } else if (kind == "dangling") {
            QFile::link(dir_.path() + "/nothing", path);
        } else if (kind == "pipe") {
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
        } else if (kind == "folder") {
            QDir().mkdir(path);
        } else if (kind == "other user's") {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("theirs") != 6)
                return {};
            f.close();
            if (::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
                return {};   // not root: such a file cannot be made here
        }
        return path;
    }

    QByteArray victimBytes() const
    {
        QFile f(victim_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        victim_ = dir_.path() + "/victim";
        QFile f(victim_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("victim's text"), 13);
    }

    void readWriteAndEmpty_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");   // "" : taken
        QTest::newRow("plain file") << "plain" << "";
        QTest::newRow("link to a file") << "link" << "is a link";
        QTest::newRow("dangling link") << "dangling" << "is a link";
        QTest::newRow("named pipe") << "pipe" << "is not a plain file";
        QTest::newRow("folder") << "folder" << "";   // refused by the system: a folder is not opened for writing
        QTest::newRow("another user's file") << "other user's" << "belongs to another user";
    }
    void readWriteAndEmpty()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = make(kind);
        if (path.isEmpty())
            QSKIP("such a file cannot be made by this user");
        const bool taken = kind == "plain";

        QByteArray bytes;
        QString why;
        QCOMPARE(nv::readOwnFile(path, &bytes, &why), taken);
        if (taken) {
            QCOMPARE(bytes, QByteArray("mine"));
        } else {
            QVERIFY(bytes.isEmpty());
            QVERIFY2(why.startsWith(path), qPrintable(why));
            if (!reason.isEmpty())
                QVERIFY2(why.contains(reason), qPrintable(why));
        }

        const int fd = nv::openOwnFile(path, O_WRONLY | O_CREAT | O_TRUNC, 0600, &why);
        QCOMPARE(fd >= 0, taken);
        if (fd >= 0) {
            QCOMPARE(::write(fd, "new", 3), ssize_t(3));
            ::close(fd);
            QVERIFY(nv::readOwnFile(path, &bytes));
            QCOMPARE(bytes, QByteArray("new"));
        }
        QCOMPARE(nv::isOwnPlainFile(path), taken);
        // Nothing went through a link.
        QCOMPARE(victimBytes(), QByteArray("victim's text"));
        QVERIFY(!QFileInfo::exists(dir_.path() + "/nothing"));
        if (kind == "other user's") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("theirs"));
        }
    }

    void missingFile_isToldApart()
    {
        QByteArray bytes;
        QString why = "x";
        bool missing = false;
        QVERIFY(!nv::readOwnFile(dir_.path() + "/absent", &bytes, &why, -1, &missing));
        QVERIFY(missing);
        QVERIFY(why.isEmpty());
    }

    void largerThanAllowed_isRefused()
    {
        const QString path = make("plain");
        QByteArray bytes;
        QString why;
        QVERIFY(!nv::readOwnFile(path, &bytes, &why, 3));
        QVERIFY2(why.contains("larger than 3 bytes"), qPrintable(why));
        QVERIFY(nv::readOwnFile(path, &bytes, &why, 4));
    }
};

QTEST_MAIN(OwnFilesTest)
#include "tst_ownfiles.moc"
