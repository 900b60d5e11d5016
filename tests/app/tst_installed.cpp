// The program as installed for several users: the shipped data is read-only and shared, each user's
// writable files are made under $XDG_DATA_HOME/norvane on the first start, and nothing is ever written
// into the shipped data. By default the shipped data is a read-only copy of data/ in a temporary
// prefix; with NORVANE_INSTALLED_PREFIX set (the copy of this test placed in <prefix>/bin by the install
// check) it is the real install beside the executable.
#include <QtTest>

#include "help/HelpSystem.h"
#include "app/MainWindow.h"
#include "editing/FileFixture.h"
#include "settings/OptionsForm.h"
#include "platform/ProgramFolder.h"
#include "scriptwin/QueryFile.h"
#include "scriptwin/QueryGrid.h"
#include "settings/CodeTemplates.h"
#include "settings/SchemeFile.h"
#include "sidepanel/SidePanelService.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QPushButton>
#include <QDirIterator>

#include "support/ProgramFixture.h"
#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Reads the whole file; an unreadable or absent file yields the marker "<missing>" instead, so two
// missing files compare equal and a missing file differs from one that was copied.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry below a folder with its size, time, permissions and content digest.
QStringList snapshot(const QString& folder)
{
    // One line per entry, so any write, truncation, new file, touch or chmod below the folder
    // changes the list.
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The path is kept relative to the folder: with folder "/tmp/p", the entry
        // "/tmp/p/share/norvane/help" becomes "/share/norvane/help". Permissions go in as their
        // integer flag value.
        QString line = info.filePath().mid(folder.size()) + QStringLiteral(" %1 %2 %3")
                           .arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()).arg(int(info.permissions()));
        if (info.isFile())
            line += QLatin1Char(' ') + QCryptographicHash::hash(bytesOf(info.filePath()), QCryptographicHash::Sha1).toHex();
        out << line;
    }
    // Sorted so that two snapshots compare equal whatever order the iterator walks the tree in.
    out.sort();
    return out;
}

void makeReadOnly(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The top folder is seeded into the list so it too loses its write bit.
    QStringList dirs{folder};
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isDir())
            dirs << info.filePath();
        else
            QFile::setPermissions(info.filePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Folders are changed only after every file has been handled; they keep read and execute, so
    // they can still be listed and entered, but no entry can be added, removed or renamed in them.
    for (const QString& d : dirs)
        QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                     | QFile::ReadOther | QFile::ExeOther);
}

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    // The target root is made first; each entry's path relative to from is then appended to to.
    if (!QDir().mkpath(to))
        return false;
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + info.filePath().mid(from.size());
        // Stops at the first folder or file that fails, returning false and leaving what was
        // already copied in place.
        if (info.isDir() ? !QDir().mkpath(target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

// Starts the program against a read-only shared prefix and a separate per-user data home; start is
// deferred so the environment and overrides are in place before the program reads them.
struct Installed : nv::test::ProgramFixture {
    QString prefix;
    QString shared;    // <prefix>/share/norvane
    QString user;      // $XDG_DATA_HOME/norvane
    QStringList before;
    std::unique_ptr<filetest::WithoutFolderOverride> asUser;

    // dataHome: $XDG_DATA_HOME ("" a folder in the fixture's root).
    explicit Installed(const QString& dataHome = {}) : ProgramFixture(Options{.folder = Folder::Own, .start = false})
    {
        prefix = qEnvironmentVariable("NORVANE_INSTALLED_PREFIX");
        // Without the variable a temporary install is built from the source tree's data and the
        // program is pointed at it; with it, the real install is used and no override is set.
        if (prefix.isEmpty()) {
            prefix = root.path() + "/prefix";
            copyTree(NORVANE_SOURCE_DIR "/data", prefix + "/share/norvane");
            makeReadOnly(prefix);
            nv::setSharedDataFolderOverride(prefix + "/share/norvane");
        }
        // Cleaned so the comparisons with sharedDataFolder() and help::folder() match even when
        // the prefix ends in a slash.
        shared = QDir::cleanPath(prefix + "/share/norvane");
        const QString home = dataHome.isEmpty() ? root.path() + "/home/.local/share" : dataHome;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        user = home + "/norvane";
        // Taken before start, so anything the program writes into the prefix while starting shows
        // up in the later comparisons.
        before = snapshot(prefix);
        asUser = std::make_unique<filetest::WithoutFolderOverride>();   // root could write anywhere
        // Starts only after XDG_DATA_HOME, the override and asUser are all in place.
        start();
    }
    ~Installed()
    {
        // The program is stopped before asUser is released; only the temporary prefix folder
        // itself gets its owner write bit back, and a real install is left untouched.
        stop();
        asUser.reset();
        if (!qEnvironmentVariableIsSet("NORVANE_INSTALLED_PREFIX"))
            QFile::setPermissions(prefix, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The texts of every message the program showed through the fake prompts.
    QStringList errors() const { return fakes.prompts->messageTexts(); }
    nv::Command* command(const char* name) { return nv::test::mainWindow()->commands()->command(QString::fromLatin1(name)); }
};

} // namespace

class TestInstalled : public QObject {
    Q_OBJECT
private slots:
    void firstStart_makesTheUsersFilesFromTheSharedCopies()
    {
        Installed p;
        // The shared folder is reported with a trailing slash.
        QCOMPARE(nv::sharedDataFolder(), p.shared + "/");
        QCOMPARE(p.errors(), QStringList());
        QVERIFY(nv::test::mainWindow()->creationState() == TMF_Start::Creation::Complete);
        QCOMPARE(nv::test::mainWindow()->settings().ProgramFolder, p.user);
        // Each of the three syntax files is copied byte for byte and is writable by the user,
        // although the shared copy was made read-only.
        for (const char* name : {nv::SyntaxFiles::Scheme, nv::SyntaxFiles::TextStyles, nv::SyntaxFiles::CodeTemplates}) {
            const QString mine = nv::SyntaxFiles::path(p.user, name);
            QCOMPARE(bytesOf(mine), bytesOf(nv::SyntaxFiles::path(p.shared, name)));
            QVERIFY(QFileInfo(mine).permissions().testFlag(QFile::WriteOwner));
        }
        // The factory files are read where they were shipped; the user gets no copy to go stale.
        QVERIFY(!QFileInfo::exists(nv::SyntaxFiles::path(p.user, nv::SyntaxFiles::FactoryScheme)));
        for (const char* folder : {"Scripts", "Projects", "Input"})
            QVERIFY2(QFileInfo(p.user + "/" + folder).isDir(), folder);
        QCOMPARE(bytesOf(p.user + "/Code Library/CGI/Redirect.txt"), bytesOf(p.shared + "/Code Library/CGI/Redirect.txt"));
        QVERIFY(QFileInfo(p.user + "/Code Library/CGI").permissions().testFlag(QFile::WriteOwner));
        QCOMPARE(QDir::cleanPath(nv::help::folder()), p.shared + "/help");
        QVERIFY(!nv::help::topicFile("7004").isEmpty());
        QCOMPARE(snapshot(p.prefix), p.before);
    }

    // A full disk at the first start: every file is copied whole or not at all, and the start names each
    // file it could not copy.
    void firstStart_fullDisk_namesWhatWasNotCopied()
    {
        // 48 KiB: the test below needs some shipped files to fit and some not to.
        nv::test::SmallDisk disk(48 * 1024);
        SMALL_DISK_OR_SKIP(disk);
        // The disk is mounted by root; the program runs as its user, who owns the folder.
        QVERIFY(::chmod(QFile::encodeName(disk.path()).constData(), 0777) == 0);
        // The disk is the data home, so the user's folder is <disk>/norvane.
        Installed p(disk.path());
        QVERIFY(nv::test::mainWindow()->creationState() == TMF_Start::Creation::Complete);
        QStringList shipped;
        for (const char* name : {nv::SyntaxFiles::Scheme, nv::SyntaxFiles::TextStyles, nv::SyntaxFiles::CodeTemplates})
            shipped << QStringLiteral("Syntax/") + QString::fromLatin1(name);
        QDirIterator it(p.shared + "/Code Library", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            shipped << "Code Library" + it.next().mid(p.shared.size() + 13);
        QString box;
        // The last matching message wins if more than one was shown.
        for (const QString& shown : p.errors())
            if (shown.startsWith("These files could not be copied"))
                box = shown;
        QVERIFY2(box.startsWith("These files could not be copied into " + p.user + ":\r\n"), qPrintable(box));
        const QStringList named = box.split("\r\n").mid(1);
        int copied = 0;
        for (const QString& file : shipped) {
            const QString mine = p.user + "/" + file;
            if (QFileInfo::exists(mine)) {
                QVERIFY2(bytesOf(mine) == bytesOf(p.shared + "/" + file), qPrintable(file));   // whole, never cut
                QVERIFY2(!box.contains(file + ": "), qPrintable(file));
                ++copied;
            } else {
                // A file that is absent must be named with the system's text for "no space left on
                // device".
                QVERIFY2(named.contains(file + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(file));
            }
        }
        // Both bounds are needed: at least one file fitted and at least one did not, so the test
        // covers both branches above.
        QVERIFY(copied > 0);
        QVERIFY(copied < shipped.size());
    }

    void optionsOk_writesTheUsersSyntaxFilesOnly()
    {
        Installed p;
        const QByteArray factory = bytesOf(nv::SyntaxFiles::path(p.shared, nv::SyntaxFiles::FactoryCodeTemplates));
        // The user's templates are first made different from the factory ones, so that restoring
        // the defaults is visible.
        QVERIFY(nv::saveCodeTemplates(nv::SyntaxFiles::path(p.user, nv::SyntaxFiles::CodeTemplates),
                                      nv::CodeTemplateList{{"x", "y", {"z"}}}));
        p.prompts().setDialogHook([](QWidget* w) -> int {
            if (auto* d = qobject_cast<TMF_Options*>(w)) {
                // Clicked 8 pixels in from the left edge at half height rather than at the
                // widget's centre.
                QTest::mouseClick(d->CheckBox1, Qt::LeftButton, {}, QPoint(8, d->CheckBox1->height() / 2));   // Default
                QTest::mouseClick(d->Button1, Qt::LeftButton, {}, QPoint(8, d->Button1->height() / 2));       // OK
            }
            return QDialog::Rejected;
        });
        QVERIFY(p.command("Options1")->click());
        QCOMPARE(p.errors(), QStringList());
        // Default plus OK restores the factory templates and scheme into the user's files.
        QCOMPARE(bytesOf(nv::SyntaxFiles::path(p.user, nv::SyntaxFiles::CodeTemplates)), factory);
        QCOMPARE(nv::loadScheme(nv::SyntaxFiles::path(p.user, nv::SyntaxFiles::Scheme)).value,
                 nv::loadScheme(nv::SyntaxFiles::path(p.shared, nv::SyntaxFiles::FactoryScheme)).value);
        // Both were restored from the shared files, yet nothing under the prefix was written.
        QCOMPARE(snapshot(p.prefix), p.before);
    }

    void queryFileAndProject_saveIntoTheUsersFolders()
    {
        Installed p;
        QVERIFY(p.command("TBXItem1")->click());
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        w->setPage(TMF_Cod::PageStdInput);
        nv::query::QueryRows rows = nv::query::emptyRows();
        rows[0] = {nv::query::OneLineTextBox, "name", "value", ""};
        nv::QueryGrid::of(w)->setRows(rows);
        // The answer has no extension; the saved file ends up with ".mrb", and the project below
        // with ".ppr".
        p.prompts().pushSaveFile(p.user + "/Input/first");
        QVERIFY(w->item("TBXItem29")->click());
        // The save dialog was opened in the user's Input folder, not under the shared data.
        QCOMPARE(p.prompts().last().request.folder, p.user + "/Input");
        // The query file is written at its fixed size.
        QCOMPARE(QFileInfo(p.user + "/Input/first.mrb").size(), qint64(nv::query::FileSize));

        nv::test::createSidePanel();
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::ProjectsPage);
        p.prompts().pushSaveFile(p.user + "/Projects/site");
        QVERIFY(nv::test::sidePanel()->Commands->command("TBXItem26")->click());
        QCOMPARE(p.prompts().last().request.folder, p.user + "/Projects");
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, p.user + "/Projects/site.ppr");
        QVERIFY(QFileInfo(nv::test::sidePanel()->CurrentProjectPath).isFile());
        QCOMPARE(p.errors(), QStringList());
        QCOMPARE(snapshot(p.prefix), p.before);
    }

    void laterStart_keepsWhatTheUserChanged()
    {
        Installed p;
        const QString mine = nv::SyntaxFiles::path(p.user, nv::SyntaxFiles::CodeTemplates);
        QVERIFY(nv::saveCodeTemplates(mine, nv::CodeTemplateList{{"mine", "kept", {"x"}}}));
        const QByteArray changed = bytesOf(mine);
        // Deleted so the restart can show whether the shared copy is put back.
        QVERIFY(QFile::remove(p.user + "/Code Library/CGI/Redirect.txt"));
        p.stop();
        p.start();
        QCOMPARE(p.errors(), QStringList());
        // A second start neither overwrites the user's changed templates nor restores the file
        // that was removed.
        QCOMPARE(bytesOf(mine), changed);
        QVERIFY(!QFileInfo::exists(p.user + "/Code Library/CGI/Redirect.txt"));
        QCOMPARE(snapshot(p.prefix), p.before);
    }
};

QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"
