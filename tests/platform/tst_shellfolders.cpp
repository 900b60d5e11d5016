// Opening documents with the desktop, and the program folder.
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestShellFolders : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function. The open hook and the folder override are process-wide
    // settings reached through static calls, so resetting both here keeps one test's replacements
    // from reaching the next.
    void cleanup()
    {
        nv::Shell::setOpenHook({});
        nv::setExecutableFolderOverride({});
    }

    // Each row pairs what the caller passes with the one URL the open hook must receive. The
    // relative row expects "x/../page.html" to be resolved against the current directory with the
    // ".." collapsed, giving currentPath + "/page.html". The colon and hash rows expect such names
    // to stay local files rather than be read as a scheme or a fragment.
    void open_passesAddressesAndFiles_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("web address") << "http://www.example.org/a?b=c d" << QUrl("http://www.example.org/a?b=c d");
        QTest::newRow("mail") << "mailto:x@example.org" << QUrl("mailto:x@example.org");
        QTest::newRow("absolute file") << "/home/u/out file.htm" << QUrl::fromLocalFile("/home/u/out file.htm");
        QTest::newRow("file with colon") << "/tmp/a:b.html" << QUrl::fromLocalFile("/tmp/a:b.html");
        QTest::newRow("relative file") << "x/../page.html" << QUrl::fromLocalFile(QDir::currentPath() + "/page.html");
        QTest::newRow("hash in name") << "/tmp/#1.html" << QUrl::fromLocalFile("/tmp/#1.html");
    }
    void open_passesAddressesAndFiles()
    {
        QFETCH(QString, given);
        QFETCH(QUrl, expected);
        QList<QUrl> opened;
        // The hook records each URL instead of handing it to the desktop, and returns true so that
        // open can report success.
        nv::Shell::setOpenHook([&](const QUrl& u) { opened << u; return true; });
        QVERIFY(nv::Shell::open(given));
        // Exactly one URL must reach the hook for each call.
        QCOMPARE(opened, QList<QUrl> { expected });
    }

    void open_empty_opensNothing()
    {
        int calls = 0;
        nv::Shell::setOpenHook([&](const QUrl&) { ++calls; return true; });
        // An empty string must make open return false without the hook ever being called.
        QVERIFY(!nv::Shell::open(QString()));
        QCOMPARE(calls, 0);
    }

    void executableFolder_andSyntax()
    {
        // With no override the folder is the application's directory, with a trailing slash added.
        QCOMPARE(nv::executableFolder(), QCoreApplication::applicationDirPath() + "/");
        QTemporaryDir dir;
        nv::setExecutableFolderOverride(dir.path());
        QCOMPARE(nv::executableFolder(), dir.path() + "/");
        // hasSyntaxFolder is expected to be true only once a "Syntax" subfolder exists. A trailing
        // slash on the argument must not matter, an empty string must give false, and the Syntax
        // folder itself must give false because it has no Syntax child.
        QVERIFY(!nv::hasSyntaxFolder(dir.path()));
        QVERIFY(QDir(dir.path()).mkdir("Syntax"));
        QVERIFY(nv::hasSyntaxFolder(dir.path()));
        QVERIFY(nv::hasSyntaxFolder(dir.path() + "/"));
        QVERIFY(!nv::hasSyntaxFolder(QString()));
        QVERIFY(!nv::hasSyntaxFolder(dir.path() + "/Syntax"));
    }
};

// The GUI-less main is enough here because no widget is created.
QTEST_GUILESS_MAIN(TestShellFolders)
#include "tst_shellfolders.moc"
