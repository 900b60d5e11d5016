// Opening scripts through the real commands: File > Open into the lowest free slot, a second open that
// only activates, the Reopen items with their restore of caret, top line and bookmarks, a missing file
// taken off the Reopen list, the ten-slot limit, the hand-over of a second instance and the file-command
// enabling.
#include "editing/FileFixture.h"
#include "platform/PathRules.h"
#include "editing/ReopenList.h"
#include "platform/NativePath.h"
#include "support/Screenshot.h"

#include <QMenu>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using filetest::Ide;

namespace {

QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "line " + QByteArray::number(i) + " of the script with some text\n";
    return text;
}

} // namespace

// QtTest runs each private slot as one test. A slot ending in _data feeds rows to the slot of the
// same name without that suffix. Every test builds its own Ide, so no test sees the scripts or
// Reopen entries of another.
class OpenScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void open_goesIntoTheLowestFreeSlot()
    {
        // Three opens fill slots 0, 1 and 2 in order. Closing slot 1 and opening d then shows that
        // the lowest free slot is reused rather than slot 3.
        Ide ide;
        const QString a = ide.write("a.pl", "print 1;\n");
        const QString b = ide.write("b.pl", "print 2;\n");
        const QString c = ide.write("c.cgi", "print 3;\n");
        const QString d = ide.write("sub/d.pm", "1;\n");
        ide.open(a);
        ide.open(b);
        ide.open(c);
        QCOMPARE(ide.openCount(), 3);
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("a.pl"));
        QCOMPARE(nv::test::scriptWindow(1)->windowTitle(), QString("b.pl"));
        QCOMPARE(nv::test::scriptWindow(2)->windowTitle(), QString("c.cgi"));
        QCOMPARE(Ide::editor(1)->wholeText(), QString("print 2;\n"));
        QVERIFY(!nv::test::scriptWindow(1)->ScriptModified);
        // The last opened is the active script, and every open heads the Reopen list.
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 2);
        // TBXItem18 carries the active script's full path as its caption, here the path of c, the
        // last one opened.
        QCOMPARE(ide.command("TBXItem18")->caption(), c);
        QCOMPARE(ide.reopenMenu(), (QStringList{c, b, a}));
        // The execution directory of a slot is the folder of its file, and LastOpenFolder follows
        // the most recent open.
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(2), ide.files);
        QCOMPARE(nv::LastOpenFolder(), ide.files);

        QVERIFY(nv::test::scriptWindow(1)->close());
        // The deletions are flushed before the next open, so slot 1 counts as free when d is
        // opened.
        Ide::flushDeletes();
        ide.open(d);
        QCOMPARE(Ide::slotOf("d.pm"), 1);
        // d lives in sub, so both the slot's execution directory and LastOpenFolder move to
        // ide.files/sub.
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(1), ide.files + "/sub");
        QCOMPARE(nv::LastOpenFolder(), ide.files + "/sub");
    }

    void open_dialogStartsInTheLastOpenFolder()
    {
        Ide ide;
        const QString a = ide.write("one/a.pl", "1;\n");
        // Index 10 lies past the ten script slots. As the first check shows, the first dialog
        // starts in the folder set there when nothing has been opened yet.
        nv::test::mainWindow()->setExecutionDirectory(10, ide.files);
        ide.open(a);
        QCOMPARE(ide.prompts().last().request.folder, ide.files);   // the execution directory at first
        QCOMPARE(ide.prompts().last().request.filter, nv::scriptDialogFilter());
        // An empty answer queued for the next dialog acts as a cancel, so the count stays at 1.
        ide.prompts().pushFile("");   // cancelled: nothing happens
        ide.click("TBXItem2");         // the toolbar's Open is the same command
        // The second dialog starts in one, the folder of the file opened last, no longer in
        // ide.files.
        QCOMPARE(ide.prompts().last().request.folder, ide.files + "/one");
        QCOMPARE(ide.openCount(), 1);
    }

    void open_relativeAndUncleanPath_isMadeAbsoluteAndClean()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString saved = QDir::currentPath();
        // The relative path resolves against the current folder, which is set to ide.files only
        // for this call and then restored so later tests are unaffected.
        QDir::setCurrent(ide.files);
        // x is never created, yet the result equals a: ./x/../a.pl comes out as ide.files/a.pl on
        // both the caption and the Reopen list.
        nv::OpenScriptFile(nv::test::ProgramFixture::editing(), nv::OpenMode::Path, "./x/../a.pl");
        QDir::setCurrent(saved);
        QCOMPARE(ide.command("TBXItem18")->caption(), a);
        QCOMPARE(ide.reopenMenu().value(0), a);
    }

    void open_sameFileAgain_onlyActivatesIt()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString b = ide.write("b.pl", "2;\n");
        ide.open(a);
        ide.open(b);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 1);
        // The edit goes into slot 0 while slot 1 is active. If the second open reloaded a, the x
        // would be lost.
        Ide::type(0, "x");   // must survive: nothing is reloaded
        ide.open(a);
        QCOMPARE(ide.openCount(), 2);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        QCOMPARE(Ide::editor(0)->wholeText(), QString("x1;\n"));
        QCOMPARE(ide.reopenMenu(), (QStringList{b, a}));   // the list does not move
    }

    void open_missingFile_showsTheMessage()
    {
        Ide ide;
        const QString gone = ide.files + "/gone.pl";
        ide.open(gone);
        QCOMPARE(ide.openCount(), 0);
        const auto box = ide.prompts().messages().last();
        // The message has three parts joined by CRLF: the fixed text, the path followed by a full
        // stop, and the system's text for ENOENT decoded from the local 8-bit encoding.
        QCOMPARE(box.text, "Cannot open file\r\n" + gone + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
        QCOMPARE(box.icon, nv::Prompts::Icon::Error);
        QCOMPARE(box.buttons, int(nv::Prompts::Ok));
    }

    // A file larger than the editor holds (a sparse 2.2 GB file) is refused at once, before it is read:
    // no window, its size and the limit in the message.
    void open_fileLargerThanTheEditorHolds_isRefusedAtOnce()
    {
        Ide ide;
        const QString huge = ide.write("huge.pl", "");
        // The qint64 keeps the product out of int range trouble: 2200 * 1024 * 1024 = 2306867200,
        // above 2147483647. The limit in the message is 512 * 1024 * 1024 = 536870912.
        QVERIFY(QFile::resize(huge, qint64(2200) * 1024 * 1024));
        ide.open(huge);
        QCOMPARE(ide.openCount(), 0);
        QCOMPARE(ide.prompts().messageTexts(),
                 QStringList{"Cannot open file\r\n" + huge
                             + ".\r\nThe file is 2306867200 bytes; the editors hold files up to 536870912 bytes (512 MB)."});
    }

    void reopen_missingFile_isTakenOffTheListWithItsMessage()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n");
        const QString b = ide.write("b.pl", "2;\n");
        const QString c = ide.write("c.pl", "3;\n");
        ide.open(a);
        ide.open(b);
        ide.open(c);
        // Closing all scripts leaves the Reopen list as the only record of the three files.
        ide.click("CloseAll1");
        Ide::flushDeletes();
        QCOMPARE(ide.openCount(), 0);
        QCOMPARE(ide.reopenMenu(), (QStringList{c, b, a}));
        // menuView can be null, so the screenshot is only taken when a menu exists. It is popped
        // up first so that it is shown when grabbed.
        if (QMenu* menu = ide.command("ReOpen1")->menuView()) {
            menu->popup(QPoint(10, 10));
            QVERIFY(!nv::test::saveScreenshot(menu, "file_reopen_menu").isEmpty());
            menu->hide();
        }
        QVERIFY(QFile::remove(b));
        ide.prompts().clearShown();
        // N110 is the first Reopen item and N111 the second, which here is b.
        ide.click("N111");   // entry 2: b
        QCOMPARE(ide.openCount(), 0);
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Cannot open file\r\n" + b + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))});
        QCOMPARE(ide.reopenMenu(), (QStringList{c, a}));
        // With b gone, a moves up from entry 3 to entry 2. Entries no longer in use, up to File15,
        // hold "-".
        QCOMPARE(ide.reopenValue("File2"), a);
        QCOMPARE(ide.reopenValue("File15"), QString("-"));
        // Reopen stays enabled because two entries are left.
        QVERIFY(ide.command("ReOpen1")->isEnabled());
    }

    void reopen_restoresCaretTopLineAndBookmarks()
    {
        Ide ide;
        const QString path = ide.write("long.pl", numberedLines(300));
        ide.open(path);
        nv::ScriptEditor* e = Ide::editor(0);
        // setBookmark takes the bookmark number, then the line, then the column.
        e->setBookmark(2, 50, 3);
        e->setBookmark(5, 150, 0);
        e->moveCaret(120, 5);
        e->setTopLine(100);
        QCOMPARE(e->topLine(), 100);
        QVERIFY(nv::test::scriptWindow(0)->close());   // not modified: no question
        Ide::flushDeletes();
        QVERIFY(ide.prompts().messages().isEmpty());
        // Closing stores the caret, top line and bookmarks under entry 1. Keys follow the pattern
        // BkmL<entry>_<bookmark>, and a bookmark that is not set is stored as -1.
        QCOMPARE(ide.reopenValue("Line1"), QString("120"));
        QCOMPARE(ide.reopenValue("Char1"), QString("5"));
        QCOMPARE(ide.reopenValue("Top1"), QString("100"));
        QCOMPARE(ide.reopenValue("BkmL1_2"), QString("50"));
        QCOMPARE(ide.reopenValue("BkmCh1_2"), QString("3"));
        QCOMPARE(ide.reopenValue("BkmL1_1"), QString("-1"));

        // Reopening entry 1 must bring back all three stored values in the new editor, unmodified.
        ide.click("N110");
        e = Ide::editor(0);
        QVERIFY(e);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{120, 5}));
        QCOMPARE(e->topLine(), 100);
        QCOMPARE(e->bookmarks(), (QList<nv::BookmarkPlace>{{2, 50, 3}, {5, 150, 0}}));
        QVERIFY(nv::test::scriptWindow(0)->isVisible());
        QCOMPARE(nv::test::scriptWindow(0)->x(), 211);
        QVERIFY(!nv::test::scriptWindow(0)->ScriptModified);
    }

    void openByPathOnTheReopenList_restoresAsTheReopenItemWould()
    {
        Ide ide;
        const QString path = ide.write("long.pl", numberedLines(300));
        // The file is put on the list as entry 1 first, so the plain open below finds its entry
        // and applies it as the Reopen item would.
        ide.store().write(filetest::ReopenKey, "File1", path);
        nv::LoadReopenList(*nv::test::mainWindow(), *nv::test::mainWindow());
        nv::reopen::EntryValues v = nv::reopen::emptyEntry();
        v.file = path;
        v.line = "40";
        v.column = "80";    // longer than the line: column 0
        v.top = "30";
        v.bookmarkLine[8] = "300";   // the empty line after the last line end is a line too
        v.bookmarkColumn[8] = "2";
        nv::reopen::writeEntry(ide.store(), 1, v);
        ide.open(path);
        nv::ScriptEditor* e = Ide::editor(0);
        QCOMPARE(e->caretPosition(), (nv::TextPosition{40, 0}));
        QCOMPARE(e->topLine(), 30);
        QCOMPARE(e->bookmarks(), (QList<nv::BookmarkPlace>{{9, 300, 0}}));
    }

    void reopen_caretLineBeyondTheText_restoresOnlyBookmarks()
    {
        Ide ide;
        const QString path = ide.write("short.pl", numberedLines(10).chopped(1));   // ten lines
        ide.store().write(filetest::ReopenKey, "File1", path);
        nv::reopen::EntryValues v = nv::reopen::emptyEntry();
        v.file = path;
        v.line = "10";   // the line count: no caret, no top line
        v.column = "4";
        v.top = "5";
        v.bookmarkLine[0] = "9";
        v.bookmarkColumn[0] = "200";   // above 80: column 0
        nv::reopen::writeEntry(ide.store(), 1, v);
        nv::LoadReopenList(*nv::test::mainWindow(), *nv::test::mainWindow());
        ide.click("N110");
        nv::ScriptEditor* e = Ide::editor(0);
        QCOMPARE(e->bookmarks(), (QList<nv::BookmarkPlace>{{1, 9, 0}}));
        QCOMPARE(e->caretPosition(), (nv::TextPosition{9, 0}));   // where the bookmark left it
    }

    void close_fileNoLongerOnTheList_storesNothing()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "1;\n2;\n");
        ide.open(a);
        // The list holds fifteen entries (File1 to File15), so fifteen newer names push a off it.
        for (int i = 0; i < 15; ++i)   // fifteen newer files push it off the list
            nv::PushReopenEntry(QStringLiteral("/other/s%1.pl").arg(i), 0, 0);
        nv::LoadReopenList(*nv::test::mainWindow(), *nv::test::mainWindow());
        QVERIFY(!ide.reopenMenu().contains(a));
        // Every stored value under the Reopen key is snapshot before the close, so any write at
        // close time shows up as a difference.
        const QMap<QString, QString> before = [&] {
            QMap<QString, QString> values;
            for (const QString& name : ide.store().valueNames(filetest::ReopenKey))
                values[name] = ide.reopenValue(name);
            return values;
        }();
        // The caret and bookmark are changed so that a close that stored anything would change
        // some value.
        Ide::editor(0)->moveCaret(1, 1);
        Ide::editor(0)->setBookmark(1, 0, 0);
        QVERIFY(nv::test::scriptWindow(0)->close());
        Ide::flushDeletes();
        // Closing a file that has no entry writes nothing: each value is as it was before.
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(ide.reopenValue(it.key()), it.value());
    }

    // File > Reopen of a name that is not UTF-8, in the program's next run (nothing of the name is
    // remembered in memory then): the list keeps the name's bytes, so the entry opens that very file and
    // a save goes into it. An entry stored before the bytes were kept (the name shown only) opens the
    // file too, when only its Windows-1252 bytes name one. A UTF-8 name keeps no bytes of its own.
    void reopen_nonUtf8Name_inTheNextRun_opensAndSaves_data()
    {
        // Both rows end with the same checks. They differ only in whether entry 1 carries
        // FileBytes1 when the list is read after the restart.
        QTest::addColumn<bool>("bytesStored");
        QTest::newRow("bytes stored with the entry") << true;
        QTest::newRow("an entry of an earlier version") << false;
    }
    void reopen_nonUtf8Name_inTheNextRun_opensAndSaves()
    {
        QFETCH(bool, bytesStored);
        Ide ide;
        const QByteArray bytes = QFile::encodeName(ide.files) + "/caf\xe9.pl";
        const QByteArray utf8Spelling = QFile::encodeName(ide.files) + "/caf\xc3\xa9.pl";
        {
            // The file is created through the raw bytes with POSIX calls, so its name on disk is
            // exactly those bytes.
            const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "1;\n", 3), ssize_t(3));
            ::close(fd);
        }
        const QString shown = nv::pathFromNativeBytes(bytes);
        ide.open(shown);
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), shown);
        QCOMPARE(ide.reopenValue("File1"), shown);
        // A name that is not UTF-8 gets its bytes stored next to the shown name under FileBytes1.
        QVERIFY(!ide.reopenValue("FileBytes1").isEmpty());

        // The next run: nothing of the name is remembered when the program starts.
        ide.restart(nv::test::ProgramFixture::Rebuild::No);
        ide.restart(nv::test::ProgramFixture::Rebuild::Yes);
        nv::test::mainWindow()->settings().TipsOff = true;
        if (!bytesStored) {
            // For the second row, entry 1 is rewritten the way an earlier version stored it: the
            // shown name and no bytes. The list is then reloaded from that.
            ide.store().write(filetest::ReopenKey, "File1", nv::shownPath(shown));   // the name as shown then
            ide.store().deleteValue(filetest::ReopenKey, "FileBytes1");
            nv::LoadReopenList(*nv::test::mainWindow(), *nv::test::mainWindow());
        }
        QCOMPARE(ide.reopenMenu().value(0), shown);
        // Reopen must find the very file from the stored entry alone, since nothing of the name
        // remains in memory.
        QVERIFY(ide.click("N110"));
        QCOMPARE(nv::test::mainWindow()->PathOfSlot(0), shown);
        QCOMPARE(Ide::editor(0)->wholeText(), QString("1;\n"));
        Ide::type(0, "x");
        // The typed x makes the script modified, so Save1Click writes it. No message may report a
        // failure to open or a missing file.
        QVERIFY(nv::Save1Click(nv::test::ProgramFixture::editing()));
        for (const QString& m : ide.prompts().messageTexts())
            QVERIFY2(!m.contains("Cannot") && !m.contains("no longer"), qPrintable(m));
        const int fd = ::open(bytes.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        char buffer[16] = {};
        // Reading into 16 bytes returns exactly 4, "x1;\n": the typed x plus the original 3 bytes,
        // and nothing more.
        QCOMPARE(::read(fd, buffer, sizeof buffer), ssize_t(4));
        ::close(fd);
        QCOMPARE(QByteArray(buffer, 4), QByteArray("x1;\n"));
        struct stat st {};
        // lstat failing shows that the save did not create a second file under the UTF-8 spelling
        // of the name.
        QVERIFY(::lstat(utf8Spelling.constData(), &st) != 0);

        // A UTF-8 name keeps no bytes; the odd one moves down with its own.
        const QString plain = ide.write("plain.pl", "2;\n");
        // Opening plain pushes the entry for the odd name down to entry 2. Its bytes move with it,
        // while the UTF-8 name at entry 1 gets no FileBytes1.
        ide.open(plain);
        QCOMPARE(ide.reopenValue("File1"), plain);
        QVERIFY(!ide.store().valueExists(filetest::ReopenKey, "FileBytes1"));
        QCOMPARE(ide.reopenValue("File2"), shown);
        QVERIFY(!ide.reopenValue("FileBytes2").isEmpty());   // kept with the entry from now on
        ::unlink(bytes.constData());
    }

    // Two files whose folders differ only in encoding ("caf\xE9" beside "café"): after a restart each
    // entry of the Reopen list opens its own file, and a save writes that one alone.
    void reopen_twoFoldersDifferingInEncoding_eachOpensItsOwnFile()
    {
        Ide ide;
        const QByteArray latin = QFile::encodeName(ide.files) + "/caf\xe9";
        const QByteArray utf8 = QFile::encodeName(ide.files) + "/caf\xc3\xa9";
        // The guard removes both files and folders on every way out of the test, including a
        // failed check that returns early.
        const auto remove = qScopeGuard([&] {
            for (const QByteArray& folder : {latin, utf8}) {
                ::unlink((folder + "/rel.cgi").constData());
                ::rmdir(folder.constData());
            }
        });
        for (const QByteArray& folder : {latin, utf8}) {
            QCOMPARE(::mkdir(folder.constData(), 0755), 0);
            const int fd = ::open((folder + "/rel.cgi").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            // Each folder's file gets different content, so each open can be told apart by its
            // text.
            const QByteArray text = folder == latin ? "1;\n" : "2;\n";
            QCOMPARE(::write(fd, text.constData(), 3), ssize_t(3));
            ::close(fd);
        }
        ide.open(nv::pathFromNativeBytes(latin + "/rel.cgi"));
        ide.open(nv::pathFromNativeBytes(utf8 + "/rel.cgi"));
        ide.restart(nv::test::ProgramFixture::Rebuild::Yes);
        nv::test::mainWindow()->settings().TipsOff = true;
        QCOMPARE(ide.reopenMenu().size(), 2);
        // The latin folder was opened first, so after the restart it is the second entry.
        QVERIFY(ide.click("N111"));   // the older entry: the Windows-1252 folder
        QCOMPARE(nv::nativePath(nv::test::mainWindow()->PathOfSlot(0)), latin + "/rel.cgi");
        QCOMPARE(Ide::editor(0)->wholeText(), QString("1;\n"));
        // Reopening the latin file put it at the head of the list, so the second entry is now the
        // UTF-8 one, and it opens in slot 1.
        QVERIFY(ide.click("N111"));   // now the UTF-8 one
        QCOMPARE(nv::nativePath(nv::test::mainWindow()->PathOfSlot(1)), utf8 + "/rel.cgi");
        QCOMPARE(Ide::editor(1)->wholeText(), QString("2;\n"));
        Ide::type(0, "x");
        // The second reopen left slot 1 active. Slot 0 is activated so that Save1Click saves the
        // edited latin file.
        nv::test::mainWindow()->ActivateSlot(0);
        QVERIFY(nv::Save1Click(nv::test::ProgramFixture::editing()));
        // Only the latin file changes; the file in the UTF-8 folder keeps its 3 bytes.
        QCOMPARE(Ide::bytesOf(nv::pathFromNativeBytes(latin + "/rel.cgi")), QByteArray("x1;\n"));
        QCOMPARE(Ide::bytesOf(nv::pathFromNativeBytes(utf8 + "/rel.cgi")), QByteArray("2;\n"));
    }

    void tenSlotsInUse_informsAndLeavesTheListAlone()
    {
        Ide ide;
        // The ten opens use every slot.
        for (int i = 0; i < 10; ++i)
            ide.open(ide.write(QStringLiteral("s%1.pl").arg(i), "1;\n"));
        QCOMPARE(ide.openCount(), 10);
        const QString extra = ide.write("extra.pl", "1;\n");
        const QStringList before = ide.reopenMenu();
        ide.prompts().clearShown();
        // An eleventh open shows the information message and opens nothing. extra is not added to
        // the Reopen list either.
        ide.open(extra);
        QCOMPARE(ide.openCount(), 10);
        const auto box = ide.prompts().messages().last();
        QCOMPARE(box.text, QString("At present you can work\r\nwith 10 scripts only."));
        QCOMPARE(box.icon, nv::Prompts::Icon::Information);
        QCOMPARE(ide.reopenMenu(), before);
    }

    void handOver_opensTheScript()
    {
        Ide ide;
        // The folder name has a space and a non-ASCII letter, and the text is UTF-8. The handoff
        // carries the path as UTF-8 bytes.
        const QString path = ide.write("dossier é/a b.pl", "print \"h\xc3\xa9\";\n");
        nv::test::mainWindow()->ReceiveHandoff(path.toUtf8());
        QCOMPARE(ide.openCount(), 1);
        // The window title is the file name alone, without its folder.
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("a b.pl"));
        QCOMPARE(Ide::editor(0)->wholeText(), QString::fromUtf8("print \"h\xc3\xa9\";\n"));
    }

    void fileCommands_followTheWindows_data()
    {
        QTest::addColumn<QString>("debugger");
        QTest::addColumn<bool>("stepping");
        // Debugger values 0 and 2 allow the step commands, and 1 does not, as the stepping column
        // shows.
        QTest::newRow("standard debugger") << "0" << true;
        QTest::newRow("perl5db") << "2" << true;
        QTest::newRow("outside debugger") << "1" << false;
    }
    void fileCommands_followTheWindows()
    {
        QFETCH(QString, debugger);
        QFETCH(bool, stepping);
        Ide ide;
        nv::test::mainWindow()->settings().Debugger = debugger;
        const QString a = ide.write("a.pl", "1;\n");
        const QString b = ide.write("b.pl", "1;\n");
        // With no script open, Save As starts disabled.
        QVERIFY(!ide.command("SaveAs1")->isEnabled());
        ide.open(a);
        ide.open(b);
        for (const char* name : {"SaveAs1", "CloseAll1", "TBXItem33", "Print1", "Export1", "HTMLDocument1",
                                 "RichTextFormat1", "TBXSubmenuItem1", "RunContinue1", "SyntaxCheck1", "TBXItem13", "Run2"})
            QVERIFY2(ide.command(name)->isEnabled(), name);
        for (const char* name : {"TBXItem14", "StepInto1", "TBXItem15", "StepOver1"})
            QCOMPARE(ide.command(name)->isEnabled(), stepping);
        // Save1 stays disabled while no script is modified, even with scripts open.
        QVERIFY(!ide.command("Save1")->isEnabled());   // follows the modified state

        // Closing one of two scripts keeps the commands that need any open script, while TBXItem17
        // turns off with one window left.
        QVERIFY(nv::test::scriptWindow(1)->close());
        Ide::flushDeletes();
        QVERIFY(ide.command("SaveAs1")->isEnabled());
        QVERIFY(!ide.command("TBXItem17")->isEnabled());
        QVERIFY(nv::test::scriptWindow(0)->close());
        Ide::flushDeletes();
        // With no window left, all of these, including the step and stop commands, are disabled
        // again.
        for (const char* name : {"SaveAll1", "Save1", "SaveAs1", "TBXItem3", "TBXItem4", "CloseAll1", "TBXItem33",
                                 "Export1", "Print1", "TBXSubmenuItem1", "RunContinue1", "TBXItem14", "StepOver1", "StopReset1"})
            QVERIFY2(!ide.command(name)->isEnabled(), name);
    }
};

// QTEST_MAIN builds main so that it runs every private slot, each row of a _data slot as a
// separate run.
QTEST_MAIN(OpenScriptsTest)
#include "tst_openscripts.moc"
