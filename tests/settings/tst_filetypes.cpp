// File-type registration: the launcher, the MIME package, mimeapps.list and the icons in the user's
// XDG folders; the kept previous associations and their restore.
#include <QtTest>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include "platform/MemorySettingsStore.h"
#include "settings/FileTypes.h"
#include "platform/ProgramFolder.h"
#include "settings/IdeSettings.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/TestEnv.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using nv::FileTypeFolders;

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeAll(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

const char* const UserList =
    "[Added Associations]\n"
    "text/plain=gedit.desktop;\n"
    "\n"
    "[Default Applications]\n"
    "text/plain=gedit.desktop\n"
    "application/x-perl=other-editor.desktop\n"
    "\n"
    "[Removed Associations]\n"
    "image/png=viewer.desktop;\n";

} // namespace

class FileTypesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    FileTypeFolders folders_;
    QString program_;
    QString iconFolder_;

    QString listPath() const { return folders_.configHome + "/mimeapps.list"; }
    QString desktopPath() const { return folders_.dataHome + "/applications/norvane.desktop"; }
    QString packagePath() const { return folders_.dataHome + "/mime/packages/norvane-filetypes.xml"; }
    QString defaultApp(const QString& mime) const
    {
        QSettings list(listPath(), QSettings::IniFormat);
        return list.value("Default Applications/" + mime).toString();
    }
    // Every file below the data and config folders with its content.
    QMap<QString, QString> snapshot() const
    {
        QMap<QString, QString> files;
        for (const QString& root : {folders_.dataHome, folders_.configHome}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = it.next();
                files.insert(p, readAll(p));
            }
        }
        return files;
    }

private slots:
    void initTestCase()
    {
        qputenv("NORVANE_NO_DESKTOP_TOOLS", "1");
        QVERIFY(dir_.isValid());
    }
    void init()
    {
        const QString root = dir_.path() + "/" + QTest::currentTestFunction() + "/" + QTest::currentDataTag();
        folders_ = {root + "/data", root + "/config", {}};
        iconFolder_ = root + "/prog \"q\" dir";
        program_ = iconFolder_ + "/norvane";
        QDir().mkpath(iconFolder_ + "/Icons");
        QDir().mkpath(folders_.dataHome);
        QDir().mkpath(folders_.configHome);
        for (const char* name : {"PL", "PM", "CGI", "POD", "MRB"}) {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::darkBlue);
            QVERIFY(image.save(iconFolder_ + "/Icons/" + name + ".png"));
        }
        writeAll(iconFolder_ + "/Icons/PPR.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"/>\n");
    }

    // With the package's launcher and MIME package installed, the user's registration sets the user's
    // defaults only, and the user's own copies from an earlier registration go so they hide nothing.
    void installedPackage_onlyTheDefaultsAreTheUsers()
    {
        writeAll(listPath(), UserList);
        nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        QVERIFY(QFile::exists(desktopPath()));
        FileTypeFolders packaged = folders_;
        packaged.systemDataHome = dir_.path() + "/system/share";
        const auto previous = nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, packaged);
        QCOMPARE(previous[0], QString("==="));
        QVERIFY(!QFile::exists(desktopPath()));
        QVERIFY(!QFile::exists(packagePath()));
        QVERIFY(!QFile::exists(folders_.dataHome + "/icons/hicolor/scalable/mimetypes/norvane-ppr.svg"));
        QCOMPARE(defaultApp("application/x-perl"), QString("norvane.desktop"));
        QCOMPARE(defaultApp("application/x-norvane-project"), QString("norvane.desktop"));
        QCOMPARE(defaultApp("text/plain"), QString("gedit.desktop"));
    }

    // An install into the user's own data folder (--prefix ~/.local): its launcher and MIME package
    // are where the user's registration writes, and neither registering nor restoring removes them.
    void installedIntoTheUsersFolder_keepsThePackagesFiles()
    {
        writeAll(listPath(), UserList);
        writeAll(desktopPath(), "[Desktop Entry]\nExec=norvane %f\n");
        writeAll(packagePath(), "<mime-info/>\n");
        FileTypeFolders packaged = folders_;
        packaged.systemDataHome = folders_.dataHome + "/";
        nv::MemorySettingsStore store;
        nv::SaveFileTypeBackup(store, nv::OptionsFileTypeCount,
                               nv::RegisterFileTypes(nv::OptionsFileTypeCount, iconFolder_, program_, packaged));
        QCOMPARE(defaultApp("application/x-norvane-cgi"), QString("norvane.desktop"));
        QCOMPARE(readAll(desktopPath()), QString("[Desktop Entry]\nExec=norvane %f\n"));
        nv::RestoreFileTypes(store, packaged);                             // no type is left with us
        QCOMPARE(defaultApp("application/x-perl"), QString("other-editor.desktop"));
        QCOMPARE(defaultApp("application/x-norvane-cgi"), QString());
        QVERIFY(QFile::exists(desktopPath()));
        QVERIFY(QFile::exists(packagePath()));
    }

    void installedPackage_foundBesideTheSharedDataWhenTheDesktopSeesIt_data()
    {
        QTest::addColumn<bool>("launcher");
        QTest::addColumn<bool>("inDataDirs");
        QTest::addColumn<bool>("database");
        QTest::addColumn<bool>("found");
        QTest::newRow("installed and seen") << true << true << true << true;
        QTest::newRow("not in XDG_DATA_DIRS") << true << false << true << false;
        QTest::newRow("no launcher") << false << true << true << false;
        // Installed but the prefix's MIME database never updated: the desktop does not know the
        // types, so the user's registration must not hold back.
        QTest::newRow("MIME database not updated") << true << true << false << false;
    }
    void installedPackage_foundBesideTheSharedDataWhenTheDesktopSeesIt()
    {
        QFETCH(bool, launcher);
        QFETCH(bool, inDataDirs);
        QFETCH(bool, database);
        QFETCH(bool, found);
        const QString share = dir_.path() + "/prefix-" + QTest::currentDataTag() + "/share";
        QVERIFY(QDir().mkpath(share + "/norvane/Syntax"));
        writeAll(share + "/mime/packages/norvane-filetypes.xml", "<mime-info/>\n");
        if (launcher)
            writeAll(share + "/applications/norvane.desktop", "[Desktop Entry]\n");
        if (database)
            for (const nv::FileTypeInfo& t : nv::fileTypeTable())
                if (t.ownMimeType)
                    writeAll(share + "/mime/" + t.mimeType + ".xml", "<mime-type/>\n");
        const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(inDataDirs ? share + ":/usr/share" : QString("/usr/share")));
        nv::setSharedDataFolderOverride(share + "/norvane");
        const QString home = nv::installedPackageDataHome();
        nv::setSharedDataFolderOverride({});
        qputenv("XDG_DATA_DIRS", dirs);
        QCOMPARE(home, found ? share : QString());
    }

    void execQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        // Plain paths stay unquoted: xdg-open's generic reader takes the first word with its quotes.
        QTest::newRow("plain") << "/opt/nv/norvane" << "/opt/nv/norvane %f";
        QTest::newRow("name on the PATH") << "norvane" << "norvane %f";
        QTest::newRow("dots, dashes, plus") << "/opt/nv-2.1/a+b_c,d@e=f/norvane" << "/opt/nv-2.1/a+b_c,d@e=f/norvane %f";
        QTest::newRow("tilde") << "/srv/~x/norvane" << "\"/srv/~x/norvane\" %f";
        QTest::newRow("parenthesis") << "/opt/nv(1)/norvane" << "\"/opt/nv(1)/norvane\" %f";
        QTest::newRow("semicolon, hash") << "/o;p#q/norvane" << "\"/o;p#q/norvane\" %f";
        QTest::newRow("single quote") << "/o/it's/norvane" << "\"/o/it's/norvane\" %f";
        QTest::newRow("blank and quote") << "/home/a b/\"x\"/norvane" << "\"/home/a b/\\\\\"x\\\\\"/norvane\" %f";
        QTest::newRow("dollar, backtick") << "/p/$HOME/`id`" << "\"/p/\\\\$HOME/\\\\`id\\\\`\" %f";
        QTest::newRow("backslash") << "/p/a\\b" << "\"/p/a\\\\\\\\b\" %f";
        QTest::newRow("percent") << "/p/100%f" << "/p/100%%f %f";
        QTest::newRow("percent and blank") << "/p/100% f" << "\"/p/100%% f\" %f";
    }
    void execQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(nv::desktopExecLine(path), exec);
    }

    void registerWritesEverything()
    {
        writeAll(listPath(), UserList);
        const auto previous = nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        QCOMPARE(previous[0], QString("other-editor.desktop"));
        QCOMPARE(previous[2], QString());                                  // .cgi had none
        QCOMPARE(previous[1], QString("other-editor.desktop"));            // .pm shares the Perl type
        QCOMPARE(previous[4], QString("==="));                             // query files get no association

        const QString desktop = readAll(desktopPath());
        QVERIFY(desktop.startsWith("[Desktop Entry]\n"));
        QVERIFY(desktop.contains("\nExec=\"" + iconFolder_.replace("\"", "\\\\\"") + "/norvane\" %f\n"));
        QVERIFY(desktop.contains("MimeType=application/x-perl;text/x-perl;application/x-norvane-cgi;application/x-norvane-project;\n"));
        QVERIFY(desktop.contains("\nIcon=norvane\n"));                   // the program's icon, not a type's
        QVERIFY(QFile::exists(folders_.dataHome + "/icons/hicolor/scalable/apps/norvane.svg") == QFile::exists(iconFolder_ + "/Icons/norvane.svg"));
        QVERIFY(!desktop.contains("x-norvane-query"));                     // query files are not opened

        const QString package = readAll(packagePath());
        QVERIFY(package.contains("<mime-type type=\"application/x-norvane-cgi\">"));
        QVERIFY(package.contains("<glob pattern=\"*.mrb\"/>"));
        QVERIFY(package.contains("<glob pattern=\"*.ppr\"/>"));
        QVERIFY(!package.contains("*.pl\""));                              // the system knows Perl
        // A CGI script stays a Perl script and a text file for every other program.
        QVERIFY(package.contains("<mime-type type=\"application/x-norvane-cgi\">\n    <comment>Perl Script</comment>\n"
                                 "    <sub-class-of type=\"application/x-perl\"/>\n"
                                 "    <sub-class-of type=\"text/plain\"/>\n"));

        QCOMPARE(defaultApp("application/x-perl"), QString("norvane.desktop"));
        QCOMPARE(defaultApp("text/x-perl"), QString("norvane.desktop"));
        QCOMPARE(defaultApp("application/x-norvane-cgi"), QString("norvane.desktop"));
        QCOMPARE(defaultApp("application/x-norvane-project"), QString("norvane.desktop"));
        QCOMPARE(defaultApp("text/plain"), QString("gedit.desktop"));
        const QString list = readAll(listPath());
        QVERIFY(list.startsWith("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"));
        QVERIFY(list.contains("\n[Removed Associations]\nimage/png=viewer.desktop;\n"));
        QVERIFY(!list.contains("other-editor"));

        const QImage icon(folders_.dataHome + "/icons/hicolor/48x48/mimetypes/norvane-pl.png");
        QCOMPARE(icon.size(), QSize(48, 48));
        QVERIFY(QFile::exists(folders_.dataHome + "/icons/hicolor/48x48/mimetypes/norvane-mrb.png"));
        QVERIFY(QFile::exists(folders_.dataHome + "/icons/hicolor/scalable/mimetypes/norvane-ppr.svg"));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).size(), 0);      // nothing beside the XDG folders
    }

    // The icons shipped in the program's data are installed under the user's hicolor folder with the
    // registration, found there by the names the launcher and the MIME package give, and removed by
    // the restore.
    void shippedIcons_installedUnderHicolor_andRemovedOnRestore()
    {
        const QString shipped = QStringLiteral(NORVANE_SOURCE_DIR "/data");
        nv::MemorySettingsStore store;
        const auto previous = nv::RegisterFileTypes(nv::OptionsFileTypeCount, shipped, program_, folders_);
        nv::SaveFileTypeBackup(store, nv::OptionsFileTypeCount, previous);
        const QString folder = folders_.dataHome + "/icons/hicolor/scalable/mimetypes/";
        for (const char* name : {"pl", "pm", "cgi", "pod"}) {
            const QString path = folder + "norvane-" + name + ".svg";
            QVERIFY2(QFile::exists(path), qPrintable(path));
            const QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(48, 48));
        }
        const QString desktop = readAll(desktopPath());
        const QString iconName = desktop.section("\nIcon=", 1).section('\n', 0, 0);
        QCOMPARE(iconName, QString("norvane"));                             // the program's own icon
        const QString appIcon = folders_.dataHome + "/icons/hicolor/scalable/apps/norvane.svg";
        QVERIFY(!QImage(appIcon).isNull());
        const QString package = readAll(packagePath());
        QVERIFY(package.contains("<icon name=\"norvane-cgi\"/>"));

        // A desktop looks the names up in the hicolor theme, the user's folder first.
        if (QFile::exists("/usr/share/icons/hicolor/index.theme")) {
            const QStringList paths = QIcon::themeSearchPaths();
            const QString theme = QIcon::themeName();
            QIcon::setThemeSearchPaths({folders_.dataHome + "/icons", "/usr/share/icons"});
            QIcon::setThemeName("hicolor");
            const bool found = !QIcon::fromTheme(iconName).isNull() && !QIcon::fromTheme("norvane-cgi").isNull();
            QIcon::setThemeSearchPaths(paths);
            QIcon::setThemeName(theme);
            QVERIFY(found);
        }

        nv::RestoreFileTypes(store, folders_);
        for (const char* name : {"pl", "pm", "cgi", "pod"})
            QVERIFY(!QFile::exists(folder + "norvane-" + name + ".svg"));
        QVERIFY(!QFile::exists(appIcon));
    }

    void allTypesGetShippedIcons()
    {
        nv::RegisterFileTypes(nv::FileTypeCount, QStringLiteral(NORVANE_SOURCE_DIR "/data"), program_, folders_);
        for (const char* name : {"pl", "pm", "cgi", "pod", "mrb", "ppr"})
            QVERIFY(!QImage(folders_.dataHome + "/icons/hicolor/scalable/mimetypes/norvane-" + name + ".svg").isNull());
    }

    void secondRunChangesNothing()
    {
        writeAll(listPath(), UserList);
        nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        const auto before = snapshot();
        const QDateTime listTime = QFileInfo(listPath()).lastModified();
        QTest::qWait(20);
        const auto previous = nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        for (const QString& p : previous)
            QCOMPARE(p, QString("==="));
        QCOMPARE(snapshot(), before);
        QCOMPARE(QFileInfo(listPath()).lastModified(), listTime);          // not even rewritten
    }

    void optionsRoadRegistersFourAndRestoreRemovesIt_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("user's list") << QString(UserList);
        QTest::newRow("no list") << QString();
        QTest::newRow("no default section") << "[Added Associations]\ntext/plain=gedit.desktop;\n";
        QTest::newRow("default section first")
            << "[Default Applications]\n# mine\ntext/plain=gedit.desktop\n\n[Added Associations]\nimage/png=v.desktop;\n";
    }
    void optionsRoadRegistersFourAndRestoreRemovesIt()
    {
        QFETCH(QString, list);
        if (!list.isEmpty())
            writeAll(listPath(), list);
        const auto before = snapshot();
        nv::MemorySettingsStore store;
        const auto previous = nv::RegisterFileTypes(nv::OptionsFileTypeCount, iconFolder_, program_, folders_);
        nv::SaveFileTypeBackup(store, nv::OptionsFileTypeCount, previous);
        QCOMPARE(store.read("\\IconBack", "PL"), QString(list == UserList ? "other-editor.desktop" : ""));
        QVERIFY(!store.valueExists("\\IconBack", "CGI"));                  // there was nothing to keep
        QVERIFY(!store.valueExists("\\IconBack", "MRB"));
        QCOMPARE(defaultApp("application/x-norvane-project"), QString());  // not on this road
        QVERIFY(!QFile::exists(folders_.dataHome + "/icons/hicolor/scalable/mimetypes/norvane-ppr.svg"));

        nv::RestoreFileTypes(store, folders_);
        QCOMPARE(snapshot(), before);                                       // exactly what was there
        if (list == UserList)
            QCOMPARE(store.read("\\IconBack", "PL"), QString("other-editor.desktop"));  // the backup stays
    }

    void restoreKeepsTypesStillOurs()
    {
        nv::MemorySettingsStore store;
        writeAll(listPath(), UserList);
        const auto previous = nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        nv::SaveFileTypeBackup(store, nv::FileTypeCount, previous);
        nv::RestoreFileTypes(store, folders_);
        QCOMPARE(defaultApp("application/x-perl"), QString("other-editor.desktop"));
        QCOMPARE(defaultApp("application/x-norvane-cgi"), QString());
        QCOMPARE(defaultApp("application/x-norvane-project"), QString("norvane.desktop"));
        QVERIFY(QFile::exists(desktopPath()));                              // projects still open with us
        QVERIFY(QFile::exists(packagePath()));
    }

    // text/x-perl, the alias some programs use, follows application/x-perl unless the user chose a
    // program of its own for it; a restore gives it back to the alias rule.
    void perlAliasFollowsThePerlType_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("restored");
        QTest::newRow("no entry") << "[Default Applications]\napplication/x-perl=x.desktop\n" << "norvane.desktop" << "";
        QTest::newRow("same program") << "[Default Applications]\napplication/x-perl=x.desktop\ntext/x-perl=x.desktop\n"
                                      << "norvane.desktop" << "";
        QTest::newRow("own program") << "[Default Applications]\napplication/x-perl=x.desktop\ntext/x-perl=y.desktop\n"
                                     << "y.desktop" << "y.desktop";
    }
    void perlAliasFollowsThePerlType()
    {
        QFETCH(QString, list);
        QFETCH(QString, registered);
        QFETCH(QString, restored);
        writeAll(listPath(), list);
        nv::MemorySettingsStore store;
        nv::SaveFileTypeBackup(store, nv::OptionsFileTypeCount,
                               nv::RegisterFileTypes(nv::OptionsFileTypeCount, iconFolder_, program_, folders_));
        QCOMPARE(defaultApp("text/x-perl"), registered);
        nv::RestoreFileTypes(store, folders_);
        QCOMPARE(defaultApp("application/x-perl"), QString("x.desktop"));
        QCOMPARE(defaultApp("text/x-perl"), restored);
    }

    void takeoverKeepsFirstBackup()
    {
        nv::MemorySettingsStore store;
        writeAll(listPath(), "[Default Applications]\napplication/x-perl=x.desktop\n");
        nv::SaveFileTypeBackup(store, nv::FileTypeCount,
                               nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_));
        writeAll(listPath(), "[Default Applications]\napplication/x-perl=y.desktop\n");
        const auto again = nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        QCOMPARE(again[0], QString("y.desktop"));
        nv::SaveFileTypeBackup(store, nv::FileTypeCount, again);
        QCOMPARE(defaultApp("application/x-perl"), QString("norvane.desktop"));
        QCOMPARE(store.read("\\IconBack", "PL"), QString("x.desktop"));
    }

    void restoreWithoutBackupChangesNothing()
    {
        nv::MemorySettingsStore store;
        writeAll(listPath(), UserList);
        nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        const auto before = snapshot();
        nv::RestoreFileTypes(store, folders_);
        QCOMPARE(snapshot(), before);
        QVERIFY(!store.keyExists("\\IconBack"));
    }

    // A registration onto a full disk: every file the desktop reads stays whole (the old launcher and
    // MIME package, never a cut or empty one), and one box names the files that could not be written.
    void fullDisk_keepsTheOldFilesWholeAndNamesTheOthers()
    {
        nv::test::SmallDisk disk(512 * 1024);
        SMALL_DISK_OR_SKIP(disk);
        nv::test::Fakes fakes = nv::test::installFakes();
        folders_ = {disk.path() + "/data", disk.path() + "/config", {}};
        nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        QVERIFY(fakes.prompts->messageTexts().isEmpty());
        const QMap<QString, QString> before = snapshot();
        QVERIFY(before.contains(desktopPath()));
        disk.fillUp();
        nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_ + "-moved", folders_);
        QCOMPARE(fakes.prompts->messageTexts().size(), 1);
        const QString box = fakes.prompts->messageTexts().first();
        const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
        QVERIFY2(box.startsWith("The file types are not registered completely. These files could not be written:\r\n"),
                 qPrintable(box));
        QVERIFY2(box.contains(desktopPath() + ": " + full), qPrintable(box));
        QVERIFY2(box.contains(packagePath() + ": " + full) || readAll(packagePath()) == before.value(packagePath()),
                 qPrintable(box));
        QMap<QString, QString> after = snapshot();
        after.remove(disk.path() + "/filler");
        QCOMPARE(after, before);   // nothing written half, nothing emptied
    }

    // mimeapps.list is the user's file, written by other programs in whatever bytes they chose: the
    // registration changes only the lines of the keys it sets, byte for byte, and the restore gives the
    // file back as it was.
    void mimeAppsList_bytesNotOursAreKept()
    {
        const QByteArray original =
            "# Liste de caf\xe9 \xff\xfe\r\n"
            "[Added Associations]\n"
            "text/plain=\xe9" "diteur.desktop;\n"
            "\n"
            "[Default Applications]\n"
            "text/plain=caf\xe9.desktop\n"
            "  application/x-perl = other-editor.desktop  \n"
            "image/png=\x80\x81.desktop\r\n"
            "\n"
            "[Removed Associations]\n"
            "image/png=viewer\xe9.desktop;";   // no line break at the end
        {
            QDir().mkpath(folders_.configHome);
            QFile f(listPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(original), original.size());
        }
        nv::MemorySettingsStore store;
        const auto previous = nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);
        QCOMPARE(previous[0], QString("other-editor.desktop"));
        nv::SaveFileTypeBackup(store, nv::FileTypeCount, previous);
        QFile f(listPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        // Every line of the original that is not one of the keys set is there, byte for byte, in order.
        QList<QByteArray> kept;
        for (const QByteArray& line : lines)
            if (!line.contains("x-perl") && !line.contains("x-norvane"))
                kept << line;
        QList<QByteArray> expected;
        for (const QByteArray& line : original.split('\n'))
            if (!line.contains("x-perl"))
                expected << line;
        // The original's last line had no line break; the registration's entries come before the blank line.
        QCOMPARE(kept.mid(0, expected.size() - 1), expected.mid(0, expected.size() - 1));
        QVERIFY(lines.contains("application/x-perl=norvane.desktop"));
        QVERIFY(lines.contains("application/x-norvane-cgi=norvane.desktop"));

        nv::RestoreFileTypes(store, folders_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray restored = f.readAll();
        QVERIFY2(restored.contains("[Default Applications]\ntext/plain=caf\xe9.desktop\n"), restored.constData());
        QVERIFY(restored.contains("image/png=\x80\x81.desktop\r\n"));
        QVERIFY(restored.startsWith("# Liste de caf\xe9 \xff\xfe\r\n[Added Associations]\ntext/plain=\xe9" "diteur.desktop;\n"));
        QVERIFY(restored.contains("\n[Removed Associations]\nimage/png=viewer\xe9.desktop;"));
        QVERIFY(restored.contains("application/x-perl=other-editor.desktop"));
        QVERIFY(!restored.contains("x-perl=norvane") && !restored.contains("x-norvane-cgi"));   // projects stay ours
    }

    // The registration's files are the user's: mimeapps.list and the launcher linked from a dotfiles
    // folder are written through their links (the targets replaced, the links kept); a link in a
    // folder other users can write is refused and named, and nothing is written where it points.
    void registrationFiles_usersLinksFollowed_sharedFolderLinkRefused()
    {
        nv::test::Fakes fakes = nv::test::installFakes();
        const QString root = dir_.path() + "/" + QTest::currentTestFunction();
        const QString dotfiles = root + "/dotfiles";
        QDir().mkpath(dotfiles);
        writeAll(dotfiles + "/mimeapps.list", UserList);
        QVERIFY(QFile::link(dotfiles + "/mimeapps.list", listPath()));
        writeAll(dotfiles + "/norvane.desktop", "[Desktop Entry]\nName=old\n");
        QDir().mkpath(folders_.dataHome + "/applications");
        QVERIFY(QFile::link(dotfiles + "/norvane.desktop", desktopPath()));
        // The MIME package's folder is open to every user, and a link waits there.
        const QString packages = folders_.dataHome + "/mime/packages";
        QDir().mkpath(packages);
        QCOMPARE(::chmod(QFile::encodeName(packages).constData(), 01777), 0);
        const QString victim = root + "/victim.xml";
        writeAll(victim, "victim");
        QVERIFY(QFile::link(victim, packagePath()));

        nv::RegisterFileTypes(nv::FileTypeCount, iconFolder_, program_, folders_);

        QVERIFY(QFileInfo(listPath()).isSymLink());
        QVERIFY(QFileInfo(desktopPath()).isSymLink());
        QCOMPARE(QFileInfo(listPath()).symLinkTarget(), dotfiles + "/mimeapps.list");
        QCOMPARE(defaultApp("application/x-perl"), QString("norvane.desktop"));
        QVERIFY(readAll(dotfiles + "/mimeapps.list").contains("text/plain=gedit.desktop\n"));
        QVERIFY(readAll(dotfiles + "/norvane.desktop").contains("\nExec="));
        QCOMPARE(readAll(victim), QString("victim"));
        QVERIFY(QFileInfo(packagePath()).isSymLink());
        QCOMPARE(fakes.prompts->messageTexts().size(), 1);
        const QString box = fakes.prompts->messageTexts().first();
        // The link is named as it was found on the way there (a doubled slash is no part of it).
        QVERIFY2(box.contains(packagePath() + ": " + QDir::cleanPath(packagePath()) + " is a link in "
                              + QDir::cleanPath(packages) + ", a folder other users can write"),
                 qPrintable(box));
        QCOMPARE(::chmod(QFile::encodeName(packages).constData(), 0700), 0);
    }

    void startupNeedsIconsFolder()
    {
        // The default folders are the test's private XDG folders, never the user's own.
        if (!qEnvironmentVariableIsSet("XDG_DATA_HOME") || !qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
            QSKIP("needs private XDG folders (tests/run_test.sh)");
        QCOMPARE(nv::defaultFileTypeFolders().dataHome, qEnvironmentVariable("XDG_DATA_HOME"));
        nv::IdeSettings settings;
        const QString noIcons = dir_.path() + "/no-icons";
        QDir().mkpath(noIcons);
        nv::registerFileTypesAtStartup(settings, noIcons);
        QVERIFY(!QFile::exists(nv::defaultFileTypeFolders().dataHome + "/applications/norvane.desktop"));
        nv::registerFileTypesAtStartup(settings, iconFolder_);
        QVERIFY(QFile::exists(nv::defaultFileTypeFolders().dataHome + "/applications/norvane.desktop"));
        QCOMPARE(defaultApp("application/x-perl"), QString());              // the test's own list is untouched
        QCOMPARE(settings.PreviousFileTypes[5], QString());
    }
};

QTEST_MAIN(FileTypesTest)
#include "tst_filetypes.moc"
