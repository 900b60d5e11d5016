// Saving through a link, through the real commands (Save, Save As, Save All, Export to HTML and RTF): in a
// folder others can write (sticky, or group-writable for a group of others) another user's link is not
// followed, whatever it leads to: the save is refused with the link's name and where it leads, the file
// it leads to stays as it was, and the script stays modified. The user's own link there is followed (its
// target written, the link kept), as in the user's own folders.
//
// "Another user" is uid 65534 given to the link with lchown, which only root can do: those rows are
// skipped otherwise, as the group-writable folder is where no shared group can be given to a folder.
#include "editing/FileFixture.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using filetest::Ide;

namespace {

constexpr uid_t OtherUser = 65534;

// The folder others can write, the saver's own file, and the link to it.
struct SharedFolder {
    QString folder;
    QString victim;
    bool ready = false;
    QString skip;

    SharedFolder(Ide& ide, const QString& kind)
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
        ready = ::chmod(native.constData(), kind == "group" ? 0775 : 01777) == 0;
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
};

} // namespace

class SaveLinksTest : public QObject {
    Q_OBJECT
private slots:
    void save_throughALinkInASharedFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("folderKind");
        QTest::addColumn<bool>("others");
        for (const char* command : {"Save1", "SaveAll1", "SaveAs1", "HTMLDocument1", "RichTextFormat1"}) {
            for (const char* kind : {"sticky", "group"}) {
                QTest::addRow("%s, %s folder, another user's link", command, kind) << command << kind << true;
                QTest::addRow("%s, %s folder, my link", command, kind) << command << kind << false;
            }
        }
    }
    void save_throughALinkInASharedFolder()
    {
        QFETCH(QString, command);
        QFETCH(QString, folderKind);
        QFETCH(bool, others);
        if (others && ::geteuid() != 0)
            QSKIP("another user's link is made with lchown, which only root may give");
        Ide ide;
        SharedFolder shared(ide, folderKind);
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
        if (!others) {
            QVERIFY(victim != "export PATH\n");
            if (!export_)
                QCOMPARE(victim, QByteArray("xprint 1;\r\n"));
            return;
        }
        QCOMPARE(victim, QByteArray("export PATH\n"));
        const QStringList boxes = ide.prompts().messageTexts();
        QVERIFY2(!boxes.isEmpty(), "no message");
        const QString box = boxes.last();
        QVERIFY2(box.contains(link + " is another user's link in " + shared.folder
                              + ", a folder other users can write; it leads to " + shared.victim + ". Nothing was written."),
                 qPrintable(box));
        if (!export_)
            QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(QDir(shared.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                 name == "report.pl" ? 1 : 2);
    }
};

QTEST_MAIN(SaveLinksTest)
#include "tst_savelinks.moc"
