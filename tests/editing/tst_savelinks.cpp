// Saving through a link, through the real commands (Save, Save As, Save All, Export to HTML and RTF): in a
// folder others can write (sticky, or group-writable for a group of others) another user's link is
// followed only into a file its owner owns. The folder's own owner is just another user there (a
// colleague's 2775 group folder): his link into the saver's file is refused as anyone's. A refused save
// names the link and where it leads, the file it leads to stays as it was, and the script stays modified.
// A link into its owner's own file is followed: that file is written into itself (its owner kept). The
// user's own link there is followed (its target written, the link kept), as in the user's own folders.
//
// "Another user" is uid 65534 given to the link (and the folder, and the file it leads to) with lchown
// and chown, which only root can do: those rows are skipped otherwise, as the group-writable folder is
// where no shared group can be given to a folder.
#include "editing/FileFixture.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using filetest::Ide;

namespace {

constexpr uid_t OtherUser = 65534;

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The folder others can write, the saver's own file, and the link to it.
struct SharedFolder {
    QString folder;
    QString victim;
    bool ready = false;
    QString skip;

    // kind: sticky or group; owner: the folder's owner, "me" or "other" (a colleague's folder).
    SharedFolder(Ide& ide, const QString& kind, const QString& owner = QStringLiteral("me"))
    {
        folder = ide.files + "/shared";
        QDir().mkpath(folder);
        const QString home = ide.files + "/home";
        QDir().mkpath(home);
        victim = home + "/profile";
        QFile f(victim);
        if (!f.open(QIODevice::WriteOnly) || f.write("export PATH\n") != 12)
            return;
        f.close();
        const QByteArray native = QFile::encodeName(folder);
        if (kind == "group" && ::chown(native.constData(), uid_t(-1), OtherUser) != 0) {
            skip = QStringLiteral("no shared group can be given to a folder by this user");
            return;
        }
        if (owner == "other" && ::chown(native.constData(), OtherUser, uid_t(-1)) != 0)
            return;
        ready = ::chmod(native.constData(), kind == "group" ? 02775 : 01777) == 0;
    }
    ~SharedFolder() { ::chmod(QFile::encodeName(folder).constData(), 0700); }

    // A link at name in the shared folder to the saver's file, of owner's making.
    bool plant(const QString& name, bool others)
    {
        const QString link = folder + "/" + name;
        QFile::remove(link);
        if (!QFile::link(victim, link))
            return false;
        return !others || ::lchown(QFile::encodeName(link).constData(), OtherUser, OtherUser) == 0;
    }

    // The file the link leads to becomes the link owner's own.
    bool giveVictimToOther() { return ::chown(QFile::encodeName(victim).constData(), OtherUser, OtherUser) == 0; }
};

} // namespace

class SaveLinksTest : public QObject {
    Q_OBJECT
private slots:
    void save_throughALinkInASharedFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("folderKind");
        QTest::addColumn<QString>("folderOwner");      // me, or other: the link's owner owns the folder
        QTest::addColumn<bool>("others");              // another user's link
        QTest::addColumn<bool>("intoOwnersFile");      // it leads to a file its owner owns
        for (const char* command : {"Save1", "SaveAll1", "SaveAs1", "HTMLDocument1", "RichTextFormat1"}) {
            for (const char* kind : {"sticky", "group"}) {
                QTest::addRow("%s, %s folder, another user's link", command, kind)
                    << command << kind << "me" << true << false;
                QTest::addRow("%s, %s folder, the folder owner's link", command, kind)
                    << command << kind << "other" << true << false;
                QTest::addRow("%s, %s folder, the folder owner's link into his own file", command, kind)
                    << command << kind << "other" << true << true;
                QTest::addRow("%s, %s folder, another user's link into his own file", command, kind)
                    << command << kind << "me" << true << true;
                QTest::addRow("%s, %s folder, my link", command, kind) << command << kind << "me" << false << false;
            }
        }
    }
    void save_throughALinkInASharedFolder()
    {
        QFETCH(QString, command);
        QFETCH(QString, folderKind);
        QFETCH(QString, folderOwner);
        QFETCH(bool, others);
        QFETCH(bool, intoOwnersFile);
        if ((others || folderOwner != "me") && ::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Ide ide;
        SharedFolder shared(ide, folderKind, folderOwner);
        if (!shared.skip.isEmpty())
            QSKIP(qPrintable(shared.skip));
        QVERIFY(shared.ready);
        // A colleague's script in the shared folder, open and edited.
        const bool export_ = command == "HTMLDocument1" || command == "RichTextFormat1";
        const bool saveAs = command == "SaveAs1";
        const QString name = command == "HTMLDocument1" ? "report.html" : command == "RichTextFormat1" ? "report.rtf" : "report.pl";
        const QString script = shared.folder + "/report.pl";
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("print 1;\n"), 9);
        }
        ::chmod(QFile::encodeName(script).constData(), 0666);
        QVERIFY(ide.click("Windows1"));
        ide.open(saveAs || export_ ? ide.write("mine.pl", "print 1;\n") : script);
        Ide::type(0, "x");
        // Its owner puts a link to the saver's file in its place (Save), or at the name chosen.
        QVERIFY(shared.plant(name, others));
        if (intoOwnersFile)
            QVERIFY(shared.giveVictimToOther());
        const struct stat before = statOf(shared.victim);
        const QString link = shared.folder + "/" + name;
        if (saveAs || export_)
            ide.prompts().pushSaveFile(link);
        // "... was changed by another program. Overwrite it?", "... already exists. Replace it?": Yes.
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        if (command == "SaveAll1")
            nv::SaveAll1Click(nv::test::ProgramFixture::editing());
        else
            QVERIFY(ide.click(command));

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), shared.victim);
        const QByteArray victim = Ide::bytesOf(shared.victim);
        if (!others || intoOwnersFile) {
            QVERIFY(victim != "export PATH\n");
            if (!export_)
                QCOMPARE(victim, QByteArray("xprint 1;\r\n"));
            if (intoOwnersFile) {
                // Written into itself: the owner's file keeps its owner and stays the same file.
                const struct stat after = statOf(shared.victim);
                QCOMPARE(after.st_uid, OtherUser);
                QCOMPARE(after.st_ino, before.st_ino);
            }
            return;
        }
        QCOMPARE(victim, QByteArray("export PATH\n"));
        const QStringList boxes = ide.prompts().messageTexts();
        QVERIFY2(!boxes.isEmpty(), "no message");
        const QString box = boxes.last();
        QVERIFY2(box.contains(link + " is another user's link in " + shared.folder
                              + ", a folder other users can write; it leads to " + shared.victim
                              + ", which the link's owner does not own. Nothing was written."),
                 qPrintable(box));
        if (!export_)
            QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(QDir(shared.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                 name == "report.pl" ? 1 : 2);
    }

    // Reading by the same rule: File > Open through the folder owner's link in a shared folder into the
    // saver's private file shows an error box naming the link and where it leads, and no window with that
    // text; into a file of the link's owner it opens the file.
    void open_throughALinkInASharedFolder_data()
    {
        QTest::addColumn<QString>("folderKind");
        QTest::addColumn<bool>("intoOwnersFile");
        for (const char* kind : {"sticky", "group"}) {
            QTest::addRow("%s folder, the folder owner's link", kind) << kind << false;
            QTest::addRow("%s folder, the folder owner's link into his own file", kind) << kind << true;
        }
    }
    void open_throughALinkInASharedFolder()
    {
        QFETCH(QString, folderKind);
        QFETCH(bool, intoOwnersFile);
        if (::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Ide ide;
        SharedFolder shared(ide, folderKind, "other");
        if (!shared.skip.isEmpty())
            QSKIP(qPrintable(shared.skip));
        QVERIFY(shared.ready);
        QVERIFY(shared.plant("report.pl", true));
        if (intoOwnersFile)
            QVERIFY(shared.giveVictimToOther());
        const QString link = shared.folder + "/report.pl";
        QVERIFY(ide.click("Windows1"));
        ide.open(link);
        if (intoOwnersFile) {
            QVERIFY(nv::test::scriptWindow(0));
            QCOMPARE(Ide::editor(0)->text(), QString("export PATH\n"));
            return;
        }
        QVERIFY(!nv::test::scriptWindow(0));
        const QStringList boxes = ide.prompts().messageTexts();
        QVERIFY2(!boxes.isEmpty(), "no message");
        QVERIFY2(boxes.last().contains(link + " is another user's link in " + shared.folder
                                       + ", a folder other users can write; it leads to " + shared.victim
                                       + ", which the link's owner does not own. Nothing was read."),
                 qPrintable(boxes.last()));
    }
};

QTEST_MAIN(SaveLinksTest)
#include "tst_savelinks.moc"
