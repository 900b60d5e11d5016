// Saving through the real commands: the exact bytes of each saving format and encoding, Save on an
// unchanged file, the trim of the caret line, Save As with its extension rule and its replace question,
// Save All, and writes that fail (the old file stays whole, the script stays modified).
#include "editing/FileFixture.h"
#include "platform/PathRules.h"
#include "editing/ScriptFileIO.h"
#include "editing/Recovery.h"
#include "platform/AtomicWrite.h"
#include "platform/UserTextFile.h"

#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

using filetest::Ide;

class SaveScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void savingFormat_givesExactBytes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Windows") << "Windows1" << QByteArray("xa\r\n\r\nb\r\n");
        QTest::newRow("Unix") << "Unix1" << QByteArray("xa\n\nb\n");
        QTest::newRow("Mac") << "Mac1" << QByteArray("xa\r\rb\r");
    }
    void savingFormat_givesExactBytes()
    {
        QFETCH(QString, item);
        QFETCH(QByteArray, bytes);
        Ide ide;
        const QString path = ide.write("s.pl", "a\r\n\nb");   // mixed line ends, no final one
        ide.open(path);
        QVERIFY(ide.click(item));
        QVERIFY(ide.command(item)->isChecked());
        Ide::type(0, "x");
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QVERIFY(ide.command("Save1")->isEnabled());
        QVERIFY(ide.click("Save1"));
        QCOMPARE(Ide::bytesOf(path), bytes);
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(nv::test::scriptWindow(0)->statusText(1), QString());
        QVERIFY(!ide.command("Save1")->isEnabled());
    }

    void savingFormat_reachesWindowsOpenedLater_andTheCheckedItemStays()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        QVERIFY(ide.click("Unix1"));   // the checked item: it stays checked, nothing changes
        QVERIFY(ide.command("Unix1")->isChecked());
        QVERIFY(!ide.command("Windows1")->isChecked());
        const QString path = ide.write("s.pl", "a\r\nb\r\n");
        ide.open(path);
        QCOMPARE(Ide::editor(0)->lineEndFormat(), nv::LineEndFormat::Unix);
        QVERIFY(ide.click("Mac1"));
        QCOMPARE(Ide::editor(0)->lineEndFormat(), nv::LineEndFormat::Mac);
        QCOMPARE(Ide::bytesOf(path), QByteArray("a\r\nb\r\n"));   // open scripts are not rewritten
    }

    void save_keepsTheEncodingOfTheFile()
    {
        Ide ide;
        const QByteArray cp1252 = "print \"caf\xe9 \x80\";\r\n";
        const QString path = ide.write("w.pl", cp1252);
        QVERIFY(ide.click("Windows1"));
        ide.open(path);
        QCOMPARE(Ide::editor(0)->lineText(0), QString::fromUtf8("print \"caf\xc3\xa9 \xe2\x82\xac\";"));
        Ide::editor(0)->moveCaret(1, 0);
        Ide::type(0, "#");
        QVERIFY(ide.click("TBXItem3"));   // the toolbar's Save
        QCOMPARE(Ide::bytesOf(path), cp1252 + "#\r\n");
    }

    void save_unchangedFile_writesNothing()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString b = ide.write("b.pl", "2;\n");
        QVERIFY(ide.click("Windows1"));
        ide.open(a);
        ide.open(b);
        nv::test::mainWindow()->FocusSlotByPosition(2);   // a again, without moving the Reopen list
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        ide.write("a.pl", "changed on disk\n");
        nv::Save1Click(nv::test::ProgramFixture::editing());
        QCOMPARE(Ide::bytesOf(a), QByteArray("changed on disk\n"));
        QCOMPARE(ide.reopenMenu(), (QStringList{b, a}));
        // Save All leaves it too: nobody edited it, and the other program's change stays.
        nv::SaveAll1Click(nv::test::ProgramFixture::editing());
        QCOMPARE(Ide::bytesOf(a), QByteArray("changed on disk\n"));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
        // Once edited, Save All writes it (after the user agrees to write over the other program's change).
        nv::test::mainWindow()->FocusSlotByPosition(1);
        Ide::type(0, "#");
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        nv::SaveAll1Click(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts().last(), a + " was changed by another program. Overwrite it?");
        QCOMPARE(Ide::bytesOf(a), QByteArray("#1;\r\n"));
    }

    void save_trimsTheCaretLineOnly()
    {
        Ide ide;
        const QString path = ide.write("t.pl", "keep  \nmy $x = 1;\t  \n");
        QVERIFY(ide.click("Unix1"));
        ide.open(path);
        nv::ScriptEditor* e = Ide::editor(0);
        e->moveCaret(1, 12);   // after the trailing blanks
        Ide::type(0, " ");
        QVERIFY(ide.click("Save1"));
        QCOMPARE(Ide::bytesOf(path), QByteArray("keep  \nmy $x = 1;\n"));
        QCOMPARE(e->caretPosition(), (nv::TextPosition{1, 10}));
        // With the caret before the blanks it stays where it is.
        e->moveCaret(0, 2);
        Ide::type(0, "e");
        QVERIFY(ide.click("Save1"));
        QCOMPARE(Ide::bytesOf(path), QByteArray("keeep\nmy $x = 1;\n"));
        QCOMPARE(e->caretPosition(), (nv::TextPosition{0, 3}));
    }

    void saveAs_extensionRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");   // the dialog's filter, 0-based
        QTest::addColumn<QString>("expected");
        QTest::newRow("Perl files: .cgi") << "new" << 0 << "new.cgi";
        QTest::newRow("CGI: .cgi") << "new" << 1 << "new.cgi";
        QTest::newRow("PL: .pl") << "new" << 2 << "new.pl";
        QTest::newRow("PM: .pm") << "new" << 3 << "new.pm";
        QTest::newRow("All files: .cgi") << "new" << 4 << "new.cgi";
        QTest::newRow("a name with a dot stays") << "new.txt" << 2 << "new.txt";
        QTest::newRow("a dot in the folder counts for nothing") << "my.dir/test" << 1 << "my.dir/test.cgi";
    }
    void saveAs_extensionRule()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(QString, expected);
        Ide ide;
        QDir().mkpath(ide.files + "/my.dir");
        ide.click("New1");
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("Untitled1"));
        ide.prompts().pushSaveFile(ide.files + "/" + name, filter);
        QVERIFY(ide.click("SaveAs1"));
        const QString path = ide.files + "/" + expected;
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), nv::FileNameOfPath(path));
        QCOMPARE(ide.command("TBXItem18")->caption(), path);
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(0), nv::FolderOfPath(path));
        QCOMPARE(ide.reopenMenu().value(0), path);
        QCOMPARE(nv::LastSaveFolder(), nv::FolderOfPath(ide.files + "/" + name));
    }

    void saveAs_existingFile_asksBeforeReplacing()
    {
        Ide ide;
        const QString taken = ide.write("taken.pl", "old\n");
        const QString mine = ide.write("mine.pl", "mine\n");
        QVERIFY(ide.click("Windows1"));
        ide.open(mine);
        // No: the dialog comes again; its Cancel ends the command and nothing is written.
        ide.prompts().pushSaveFile(ide.files + "/taken", 2);   // ".pl" is added before the test
        ide.prompts().pushMessageAnswer(nv::Prompts::No);
        ide.prompts().pushSaveFile("");
        QVERIFY(ide.click("SaveAs1"));
        QCOMPARE(ide.prompts().messageTexts(), QStringList{taken + " already exists. Replace it?"});
        for (const auto& shown : ide.prompts().shown())   // one question, not two
            if (shown.kind == nv::test::ScriptedPrompts::Kind::SaveFile)
                QVERIFY(!shown.request.confirmOverwrite);
        QCOMPARE(Ide::bytesOf(taken), QByteArray("old\n"));
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("mine.pl"));
        // Yes replaces it.
        ide.prompts().pushSaveFile(taken);
        ide.prompts().pushMessageAnswer(nv::Prompts::Yes);
        QVERIFY(ide.click("SaveAs1"));
        QCOMPARE(Ide::bytesOf(taken), QByteArray("mine\r\n"));
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("taken.pl"));
        QCOMPARE(ide.prompts().unusedAnswers(), 0);
    }

    void saveAs_failing_changesNeitherCaptionNorPath()
    {
        Ide ide;
        const QString path = ide.write("s.pl", "1;\n");
        ide.open(path);
        Ide::type(0, "x");
        ide.prompts().pushSaveFile(ide.files + "/no such folder/new.pl");
        QVERIFY(ide.click("SaveAs1"));
        const QString box = ide.prompts().messageTexts().value(0);
        QVERIFY2(box.startsWith("Cannot save file\r\n" + ide.files + "/no such folder/new.pl.\r\n"), qPrintable(box));
        QVERIFY2(box.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT))), qPrintable(box));
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("s.pl"));
        QCOMPARE(ide.command("TBXItem18")->caption(), path);
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(0), ide.files);
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(ide.reopenMenu(), QStringList{path});
    }

    void save_writeFailingHalfWay_keepsTheOldFileAndTheChanges()
    {
        Ide ide;
        const QString path = ide.write("s.pl", "the old text\n");
        ide.open(path);
        Ide::type(0, "new ");
        nv::setWriteFailureAfterBytesForTest(3);
        QVERIFY(ide.click("Save1"));
        nv::setWriteFailureAfterBytesForTest(-1);
        QCOMPARE(ide.prompts().messageTexts(),
                 QStringList{"Cannot save file\r\n" + path + ".\r\n" + QString::fromLocal8Bit(std::strerror(EIO))});
        QCOMPARE(Ide::bytesOf(path), QByteArray("the old text\n"));
        QCOMPARE(QDir(ide.files).entryList(QDir::Files | QDir::Hidden), QStringList{"s.pl"});
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QVERIFY(ide.command("Save1")->isEnabled());
    }

    // Saving keeps what the file was: a UTF-8 byte order mark at its start stays; a file with other
    // hard links stays one file (the same inode, every name sees the new text).
    void save_keepsTheByteOrderMarkAndHardLinks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFprint 1;\n") << false
                                         << QByteArray("\xEF\xBB\xBFnew print 1;\n");
        QTest::newRow("hard link") << QByteArray("print 1;\n") << true << QByteArray("new print 1;\n");
        QTest::newRow("byte order mark and hard link") << QByteArray("\xEF\xBB\xBFprint 1;\n") << true
                                                       << QByteArray("\xEF\xBB\xBFnew print 1;\n");
    }
    void save_keepsTheByteOrderMarkAndHardLinks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, linked);
        QFETCH(QByteArray, saved);
        Ide ide;
        const QString path = ide.write("s.pl", bytes);
        const QString other = ide.files + "/other.pl";
        if (linked)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
        ide.open(path);
        QCOMPARE(Ide::editor(0)->wholeText(), QString("print 1;\n"));   // the mark is no character of the text
        Ide::type(0, "new ");
        QVERIFY(ide.click("Save1"));
        QCOMPARE(ide.prompts().messageTexts(), QStringList());
        QCOMPARE(Ide::bytesOf(path), saved);
        if (linked) {
            struct stat after {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_nlink, nlink_t(2));
            QCOMPARE(Ide::bytesOf(other), saved);
        }
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
    }

    // A folder the user may not write (a shared CGI folder): a file the user may write there is saved
    // into itself (the same file, no new name in the folder); one the user may not write is refused
    // with the reason, and the old file and the changes stay.
    void save_readOnlyFolder_writesAWritableFileInPlace_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("file 0666") << 0666 << true;
        QTest::newRow("file 0644") << 0644 << true;
        QTest::newRow("file 0444") << 0444 << false;
    }
    void save_readOnlyFolder_writesAWritableFileInPlace()
    {
        QFETCH(int, fileMode);
        QFETCH(bool, saved);
        Ide ide;
        const QString folder = ide.files + "/ro";
        const QString path = ide.write("ro/s.pl", "the old text\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)) == 0);
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
        QVERIFY(ide.click("Windows1"));
        ide.open(path);
        Ide::type(0, "new ");
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        {
            filetest::WithoutFolderOverride unprivileged;
            QFile probe(folder + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                ::chmod(QFile::encodeName(folder).constData(), 0755);
                QSKIP("this process may write into read-only folders");
            }
            QVERIFY(ide.click("Save1"));
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"s.pl"});
        if (saved) {
            QCOMPARE(ide.prompts().messageTexts(), QStringList());
            QCOMPARE(Ide::bytesOf(path), QByteArray("new the old text\r\n"));
            QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
            struct stat after {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode & 07777, mode_t(fileMode));
            return;
        }
        QCOMPARE(ide.prompts().messageTexts(),
                 QStringList{"Cannot save file\r\n" + path + ".\r\n" + QString::fromLocal8Bit(std::strerror(EACCES))});
        QCOMPARE(Ide::bytesOf(path), QByteArray("the old text\n"));
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        // Once the file may be written again, the same command saves.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(ide.click("Save1"));
        QCOMPARE(Ide::bytesOf(path), QByteArray("new the old text\r\n"));
    }

    // The script's file was deleted behind the editor's back: Save (and Save All) says so and, on Yes,
    // writes it where it was; No asks for another name; Cancel keeps everything as it is.
    void save_deletedFile_asksToSaveItAgainThere_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::newRow("edited, Yes") << true << int(nv::Prompts::Yes);
        QTest::newRow("edited, Yes, through Save All") << true << int(nv::Prompts::Yes + 1000);
        QTest::newRow("edited, No: Save As") << true << int(nv::Prompts::No);
        QTest::newRow("edited, Cancel") << true << int(nv::Prompts::Cancel);
    }
    void save_deletedFile_asksToSaveItAgainThere()
    {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        const bool saveAll = answer > 1000;
        answer %= 1000;
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("gone.pl", "1;\n");
        const QString other = ide.files + "/elsewhere.pl";
        ide.open(path);
        if (edited)
            Ide::type(0, "x");
        QVERIFY(QFile::remove(path));
        ide.prompts().pushMessageAnswer(answer);
        if (answer == nv::Prompts::No)
            ide.prompts().pushSaveFile(other);
        if (saveAll)
            QVERIFY(ide.click("SaveAll1"));
        else
            QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.prompts().messageTexts(), QStringList{path + " no longer exists. Save it again there?"});
        const QByteArray text = edited ? "x1;\n" : "1;\n";
        if (answer == nv::Prompts::Yes) {
            QCOMPARE(Ide::bytesOf(path), text);
            QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("gone.pl"));
            QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
            QCOMPARE(ide.reopenMenu().value(0), path);
        } else if (answer == nv::Prompts::No) {
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(Ide::bytesOf(other), text);
            QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("elsewhere.pl"));
        } else {
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
            QCOMPARE(ide.command("TBXItem18")->caption(), path);
        }
        QCOMPARE(ide.prompts().unusedAnswers(), 0);
    }

    // A folder (or anything else) now stands where the script's file was: it is reported and left alone,
    // and the script is saved under another name or not at all.
    void save_folderInPlaceOfTheFile_isReportedNotReplaced()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("s.pl", "1;\n");
        const QString other = ide.files + "/other.pl";
        ide.open(path);
        Ide::type(0, "x");
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        ide.write("s.pl/inside.txt", "kept\n");
        ide.prompts().pushMessageAnswer(nv::Prompts::Ok);
        ide.prompts().pushSaveFile("");   // the user gives no other name
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.prompts().messageTexts(),
                 QStringList{path + " is now a folder.\r\nThe script is not saved there: choose another name for it."});
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(Ide::bytesOf(path + "/inside.txt"), QByteArray("kept\n"));
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        // Save All does the same, and takes the other name when one is given.
        ide.prompts().clearShown();
        ide.prompts().pushMessageAnswer(nv::Prompts::Ok);
        ide.prompts().pushSaveFile(other);
        QVERIFY(ide.click("SaveAll1"));
        QCOMPARE(ide.prompts().messageTexts().size(), 1);
        QCOMPARE(Ide::bytesOf(other), QByteArray("x1;\n"));
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
    }

    // A save that a kill ended half-way leaves its temporary file beside the script; the next save of
    // that script removes it.
    void save_removesTheTemporaryOfAKilledSave()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("s.pl", "1;\n");
        const QString left = ide.files + "/.s.pl.nvsave-Q7fK2a";
        ide.write(".s.pl.nvsave-Q7fK2a", "half of a sav");
        QVERIFY(::setxattr(QFile::encodeName(left).constData(), nv::AtomicWriteMarker, "s.pl", 4, 0) == 0);
        const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(left).constData(), old, 0) == 0);
        ide.open(path);
        Ide::type(0, "x");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), QByteArray("x1;\n"));
        QCOMPARE(QDir(ide.files).entryList(QDir::Files | QDir::Hidden), QStringList{"s.pl"});
    }

    // Files of the user's beside the script, named like a save's leftovers or not, stay.
    void save_leavesTheUsersFilesBesideTheScript()
    {
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("t.cgi", "1;\n");
        const QStringList mine{".t.cgi.backup", ".t.cgi.before", ".t.cgi.nvsave-aB3xY9", "t.cgi.backup"};
        const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        for (const QString& name : mine) {
            ide.write(name, "the user's " + name.toUtf8());
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(ide.files + "/" + name).constData(), old, 0) == 0);
        }
        ide.open(path);
        Ide::type(0, "x");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), QByteArray("x1;\n"));
        for (const QString& name : mine)
            QCOMPARE(Ide::bytesOf(ide.files + "/" + name), "the user's " + name.toUtf8());
    }

    // Every byte of a script stays from open to save, NUL bytes included, in both encodings it is read in.
    void nulBytes_roundTripThroughOpenEditAndSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("print \"top\\n\";\nprint while <DATA>;\n__DATA__\nA\0B\nend\n", 52);
        QTest::newRow("Windows-1252") << QByteArray("# caf\xe9\n\0\0\nA\0B\xff\n\0\n", 17);
        QTest::newRow("UTF-8, NUL last") << QByteArray("x;\n\xc3\xa9\0\n", 7);
    }
    void nulBytes_roundTripThroughOpenEditAndSave()
    {
        QFETCH(QByteArray, bytes);
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("data.pl", bytes);
        ide.open(path);
        QCOMPARE(Ide::editor(0)->wholeText().count(QChar(0)), bytes.count('\0'));
        Ide::editor(0)->moveCaret(0, 0);
        Ide::type(0, "#");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), "#" + bytes);
        // The edit taken back and saved again: the file is what it was.
        QTest::keyClick(Ide::editor(0), Qt::Key_Backspace);
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), bytes);
    }

    // Save All leaves a script nobody edited exactly as it is on disk (a binary file included), and
    // writes the edited one.
    void saveAll_leavesAnUntouchedScriptUnchanged()
    {
        Ide ide;
        QVERIFY(ide.click("Windows1"));
        QByteArray binary;
        for (int i = 0; i < 35664; ++i)
            binary += char((i * 131 + i / 7) & 0xff);
        const QString bin = ide.write("bin.pl", binary);
        const QString edited = ide.write("e.pl", "1;\n");
        const nv::FileStamp before = nv::fileStamp(bin);
        ide.open(bin);
        ide.open(edited);
        Ide::type(1, "x");
        QVERIFY(ide.click("SaveAll1"));
        QVERIFY(Ide::bytesOf(bin) == binary);
        QCOMPARE(nv::fileStamp(bin), before);   // not even rewritten with the same bytes
        QCOMPARE(Ide::bytesOf(edited), QByteArray("x1;\r\n"));
        QVERIFY(ide.prompts().messageTexts().isEmpty());
    }

    // A save onto a full file system says so and leaves the old file whole, with nothing beside it.
    void save_fullFileSystem_reportsAndKeepsTheOldFile()
    {
        nv::test::SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QByteArray old = QByteArray(20000, 'a') + "\n";
        const QString path = disk.path() + "/s.pl";
        QVERIFY(disk.fill("s.pl", old));
        ide.open(path);
        disk.fillUp();
        Ide::type(0, "x");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.prompts().messageTexts(),
                 QStringList{"Cannot save file\r\n" + path + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC))});
        QVERIFY(Ide::bytesOf(path) == old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "s.pl"}));
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        // With room again, the same command saves.
        QVERIFY(QFile::remove(disk.path() + "/filler"));
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), "x" + old);
    }

    // A save written into the file itself (a hard-linked script) that fails: the message says what the
    // file holds, and the next save takes what the failed one left as its own doing, not as another
    // program's change (no question), and finishes.
    void save_inPlaceWriteFailing_saysWhatTheFileHolds_andTheNextSaveFinishes_data()
    {
        QTest::addColumn<qint64>("failAfter");
        QTest::addColumn<QString>("told");
        // "new print 1;\n" is 13 bytes over a 9-byte file: its last 4 go beyond the old end, first.
        QTest::newRow("beyond the old end") << qint64(2) << QString("The file is unchanged.");
        QTest::newRow("over the old bytes") << qint64(6)
                                            << QString("The file now holds part of the new text and part of the old one. "
                                                       "The whole new text is kept in ");
    }
    void save_inPlaceWriteFailing_saysWhatTheFileHolds_andTheNextSaveFinishes()
    {
        QFETCH(qint64, failAfter);
        QFETCH(QString, told);
        Ide ide;
        QVERIFY(ide.click("Unix1"));
        const QString path = ide.write("s.pl", "print 1;\n");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(ide.files + "/other.pl").constData()), 0);
        ide.open(path);
        Ide::type(0, "new ");
        nv::setInPlaceFailureAfterBytesForTest(failAfter);
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        nv::setInPlaceFailureAfterBytesForTest(-1);
        const QStringList shown = ide.prompts().messageTexts();
        QCOMPARE(shown.size(), 1);
        const QString start = "Cannot save file\r\n" + path + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC)) + ".\r\n";
        QVERIFY2(shown.first().startsWith(start + told), qPrintable(shown.first()));
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ide.prompts().messageTexts(), shown);   // nothing more asked
        QCOMPARE(Ide::bytesOf(path), QByteArray("new print 1;\n"));
        QCOMPARE(Ide::bytesOf(ide.files + "/other.pl"), QByteArray("new print 1;\n"));
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
        QCOMPARE(nv::keptCopies().size(), 0);
    }

    // The copy a failed write into a file kept is offered at the next start: Yes writes it into the
    // file, No discards it, Cancel keeps it for another start.
    void keptCopy_offeredAtTheNextStart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("copiesLeft");
        QTest::newRow("Yes") << int(nv::Prompts::Yes) << QByteArray("the whole new text\n") << 0;
        QTest::newRow("No") << int(nv::Prompts::No) << QByteArray("the whd text and more\n") << 0;
        QTest::newRow("Cancel") << int(nv::Prompts::Cancel) << QByteArray("the whd text and more\n") << 1;
    }
    void keptCopy_offeredAtTheNextStart()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, file);
        QFETCH(int, copiesLeft);
        Ide ide;
        const QString path = ide.write("s.pl", "old old text and more\n");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(ide.files + "/other.pl").constData()), 0);
        nv::setInPlaceFailureAfterBytesForTest(6);
        const QString error = nv::writeUserFile(path, "the whole new text\n");
        nv::setInPlaceFailureAfterBytesForTest(-1);
        QVERIFY(!error.isEmpty());
        QCOMPARE(Ide::bytesOf(path), QByteArray("the whd text and more\n"));
        const QList<nv::KeptCopy> kept = nv::keptCopies();
        QCOMPARE(kept.size(), 1);
        ide.prompts().pushMessageAnswer(answer);
        nv::OfferKeptSaveCopies();
        const QStringList shown = ide.prompts().messageTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(path + " was not saved whole ("), qPrintable(shown.first()));
        QVERIFY2(shown.first().endsWith("): the file holds part of the new text and part of the old one. The whole new text "
                                        "was kept in " + kept.first().copy + ".\r\nWrite it into the file now?\r\n(No "
                                        "discards the copy; Cancel keeps it for the next start.)"),
                 qPrintable(shown.first()));
        QCOMPARE(Ide::bytesOf(path), file);
        QCOMPARE(Ide::bytesOf(ide.files + "/other.pl"), file);
        QCOMPARE(nv::keptCopies().size(), copiesLeft);
        for (const nv::KeptCopy& left : nv::keptCopies())
            nv::discardKeptCopy(left);
    }

    void saveAll_savesEveryScript_askingOnceForTheUntitledOne()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "a\n");
        const QString c = ide.write("c.pl", "c\r\n");
        ide.open(a);
        Ide::type(0, "1");
        ide.click("New1");     // slot 1, never saved
        Ide::type(1, "2");
        ide.open(c);           // slot 2, not modified
        QVERIFY(ide.click("Unix1"));
        ide.prompts().pushSaveFile("");   // the untitled script's dialog: Cancel
        QVERIFY(ide.click("SaveAll1"));
        const auto files = [&] {
            QList<nv::test::ScriptedPrompts::Shown> shown;
            for (const auto& s : ide.prompts().shown())
                if (s.kind == nv::test::ScriptedPrompts::Kind::SaveFile)
                    shown << s;
            return shown;
        }();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().request.caption, QString("Save: Untitled1"));
        QCOMPARE(Ide::bytesOf(a), QByteArray("1a\n"));
        QCOMPARE(Ide::bytesOf(c), QByteArray("c\r\n"));   // not edited: not rewritten
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
        QVERIFY(nv::test::scriptWindow(1)->ScriptModified);
        // The title is empty again for the next Save As.
        ide.prompts().pushSaveFile("");
        nv::test::mainWindow()->FocusSlotByPosition(nv::test::mainWindow()->scriptSlots()[0].RunListPosition);
        QVERIFY(ide.click("SaveAs1"));
        QCOMPARE(ide.prompts().last().request.caption, QString());
    }

    void saveAll_oneFailing_stillSavesTheOthers()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "a\n");
        const QString b = ide.write("b.pl", "b\n");
        QVERIFY(ide.click("Unix1"));
        ide.open(a);
        ide.open(b);
        Ide::type(0, "x");
        Ide::type(1, "y");
        QVERIFY(::chmod(QFile::encodeName(a).constData(), 0444) == 0);
        {
            filetest::WithoutFolderOverride unprivileged;
            QFile probe(a);
            if (probe.open(QIODevice::WriteOnly | QIODevice::Append))
                QSKIP("this process may write read-only files");
            QVERIFY(ide.click("SaveAll1"));
        }
        QCOMPARE(ide.prompts().messageTexts(),
                 QStringList{"Cannot save file\r\n" + a + ".\r\n" + QString::fromLocal8Bit(std::strerror(EACCES))});
        QCOMPARE(Ide::bytesOf(a), QByteArray("a\n"));
        QCOMPARE(Ide::bytesOf(b), QByteArray("yb\n"));
        QVERIFY(nv::test::scriptWindow(0)->ScriptModified);
        QVERIFY(!nv::test::scriptWindow(1)->ScriptModified);
        QVERIFY(ide.command("SaveAll1")->isEnabled());
    }

    void keys_ctrlS_savesAndCtrlF4_closes()
    {
        Ide ide;
        const QString path = ide.write("k.pl", "1;\n");
        QVERIFY(ide.click("Unix1"));
        ide.open(path);
        Ide::type(0, "x");
        QTest::keyClick(Ide::editor(0), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ide::bytesOf(path), QByteArray("x1;\n"));
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
        QTest::keyClick(Ide::editor(0), Qt::Key_F4, Qt::ControlModifier);
        Ide::flushDeletes();
        QCOMPARE(ide.openCount(), 0);
    }

    void save_withoutScript_reportsItsNumber()
    {
        Ide ide;
        nv::Save1Click(nv::test::ProgramFixture::editing());
        nv::SaveAs1Click(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(),
                 (QStringList{"\r\n   Error: 1137     ", "\r\n   Error: 1226     "}));
    }
};

QTEST_MAIN(SaveScriptsTest)
#include "tst_savescripts.moc"
