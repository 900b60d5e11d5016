// The files in the program's own folders are opened without following a link: a link (to a file, or to
// nothing), a named pipe, a folder or another user's file under such a name is refused with the reason,
// never read, emptied or written through, and a pipe never holds the program up.
#include <QtTest>

#include "platform/OwnFiles.h"

#include <cerrno>
#include <cstring>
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

    // Links, one rule: a link in a folder only this user can write is the user's own and is followed (to
    // a file, to where a file is to be made, through further links of the user's); a link in a folder
    // other users can write is refused, also as a later step of a chain, and so is a loop.
    void usersLinks_followedOnlyFromTheUsersOwnFolders_data()
    {
        QTest::addColumn<QString>("chain");      // the folders of the links, first to last
        QTest::addColumn<bool>("followed");
        QTest::newRow("own folder") << "own" << true;
        QTest::newRow("own folder, link to a link in another own folder") << "own,own2" << true;
        QTest::newRow("world-writable folder") << "open" << false;
        QTest::newRow("sticky folder, like /tmp") << "sticky" << false;
        QTest::newRow("group-writable folder of a shared group") << "group" << false;
        QTest::newRow("own folder, then a link in a sticky folder") << "own,sticky" << false;
    }
    void usersLinks_followedOnlyFromTheUsersOwnFolders()
    {
        QFETCH(QString, chain);
        QFETCH(bool, followed);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString file = root.path() + "/target";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("linked"), 6);
        }
        const QStringList folders = chain.split(',');
        QString next = file;
        QString first;
        for (qsizetype i = folders.size() - 1; i >= 0; --i) {
            const QString folder = root.path() + "/" + folders[i];
            QVERIFY(QDir().mkpath(folder));
            mode_t mode = 0755;
            if (folders[i] == "open")
                mode = 0777;
            else if (folders[i] == "sticky")
                mode = 01777;
            else if (folders[i] == "group") {
                mode = 0775;
                // A group of other users: root gives the folder to one; another user finds none to give.
                if (::chown(QFile::encodeName(folder).constData(), uid_t(-1), 65534) != 0)
                    QSKIP("no shared group can be given to a folder by this user");
            }
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode), 0);
            const QString link = folder + "/link";
            QVERIFY(QFile::link(next, link));
            next = first = link;
        }
        QString why;
        const QString resolved = nv::followUsersLinks(first, &why);
        QByteArray bytes;
        QString readWhy;
        const bool read = nv::readUserFile(first, &bytes, &readWhy);
        const int fd = nv::openUserFile(first, O_WRONLY | O_TRUNC, 0600, &readWhy);
        if (fd >= 0)
            ::close(fd);
        if (followed) {
            QCOMPARE(resolved, file);
            QVERIFY(why.isEmpty());
            QVERIFY2(read, qPrintable(readWhy));
            QCOMPARE(bytes, QByteArray("linked"));
            QVERIFY(fd >= 0);
            QVERIFY(nv::isUserPlainFile(first));
        } else {
            QVERIFY(resolved.isEmpty());
            QVERIFY2(why.contains(" is a link in ") && why.contains(", a folder other users can write; it leads to "),
                     qPrintable(why));
            QVERIFY(!read);
            QVERIFY2(readWhy.startsWith(why), qPrintable(readWhy));
            QVERIFY(fd < 0);
            QVERIFY(!nv::isUserPlainFile(first));
            QCOMPARE(victimOf(file), QByteArray("linked"));   // not emptied through the link
        }
        for (const QString& folder : folders)
            ::chmod(QFile::encodeName(root.path() + "/" + folder).constData(), 0700);
    }

    // A dangling link of the user's names where the file is to be made; a loop is refused.
    void usersLinks_danglingNamesTheNewFile_loopIsRefused()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString link = root.path() + "/link";
        QVERIFY(QFile::link("made-here", link));
        QCOMPARE(nv::followUsersLinks(link), root.path() + "/made-here");
        const int fd = nv::openUserFile(link, O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(root.path() + "/made-here").isFile());

        QVERIFY(QFile::link(root.path() + "/b", root.path() + "/a"));
        QVERIFY(QFile::link(root.path() + "/a", root.path() + "/b"));
        QString why;
        QVERIFY(nv::followUsersLinks(root.path() + "/a", &why).isEmpty());
        QVERIFY2(why.contains(QString::fromLocal8Bit(std::strerror(ELOOP))), qPrintable(why));
    }

private:
    static QByteArray victimOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_MAIN(OwnFilesTest)
#include "tst_ownfiles.moc"
