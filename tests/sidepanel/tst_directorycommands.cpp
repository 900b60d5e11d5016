// The directory window's commands with the real main window and script windows: double-clicking
// folders and files, the open buttons and "Open in the Current Window", the folder history they feed,
// project files, Delete (after a question), Shift+F2, renaming by editing a label, and Browse.
#include <QtTest>

#include "editing/FileFixture.h"
#include "support/ProgramFixture.h"
#include "sidepanel/DirectoryCommands.h"
#include "sidepanel/SidePanelService.h"
#include "platform/UserTextFile.h"
#include "scriptwin/QueryFile.h"
#include "scriptwin/ScriptWindow.h"

#include <QLineEdit>
#include <QTreeView>

#include <optional>
#include <cerrno>
#include <cstring>

using filetest::Ide;

namespace {

// A folder picker that notes whether the other windows were disabled while it was open.
class PickerPrompts final : public nv::Prompts {
public:
    // Folder that folder() returns; the Cancel row of the Browse test leaves it empty.
    QString answer;
    // Each flag is set inside folder(), so each one records the state of the windows while the
    // picker is open, not after it closes.
    bool mainDisabled = false, scriptDisabled = false, panelEnabled = false;
    // Every prompt other than folder() answers at once without waiting for a user; a message
    // counts as Ok.
    int message(const QString&, Icon, int, const QString&) override { return Ok; }
    bool input(const QString&, const QString&, QString&) override { return false; }
    QString openFile(FileRequest&) override { return {}; }
    QStringList openFiles(FileRequest&) override { return {}; }
    QString saveFile(FileRequest&) override { return {}; }
    QString folder(const QString&, const QString&, std::optional<QPoint>) override
    {
        mainDisabled = !nv::test::mainWindow()->isEnabled();
        // There may be no script window; in that case scriptDisabled stays false instead of
        // dereferencing a null pointer.
        scriptDisabled = nv::test::scriptWindow(0) && !nv::test::scriptWindow(0)->isEnabled();
        panelEnabled = nv::test::sidePanel()->isEnabled();
        return answer;
    }
    bool font(QFont&) override { return false; }
    bool color(QColor&) override { return false; }
    bool print(QPrinter&) override { return false; }
    int execDialog(QWidget*) override { return 0; }
};

// Builds the side panel, switches it to the directory page and records every open call that the
// directory window reports, on top of the file and prompt helpers inherited from Ide.
struct Fixture : Ide {
    // Only the file name is kept, not the full path, so the expected strings do not depend on the
    // test's folder.
    QStringList opened;   // "routine mode name" of every open call

    Fixture()
    {
        nv::test::createSidePanel();
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::DirectoryPage);
        // The observer is called instead of, or alongside, the real open; the mode is recorded as
        // a plain number so the data rows can compare it textually.
        nv::directoryWindow(nv::test::sidePanel())->setOpenObserver([this](const QString& routine, int mode, const QString& path) {
            opened << QString("%1 %2 %3").arg(routine).arg(mode).arg(QFileInfo(path).fileName());
        });
    }
    // The observer captures this, so it is cleared before the fixture dies; otherwise a later open
    // would append to a destroyed list.
    ~Fixture()
    {
        if (nv::DirectoryWindow* window = nv::directoryWindow(nv::test::sidePanel()))
            window->setOpenObserver({});
    }
    nv::DirectoryWindow& dir() { return *nv::directoryWindow(nv::test::sidePanel()); }
    nv::DirectoryListing& listing() { return dir().listing(); }
    QTreeView* view() { return listing().view(); }
    nv::Command* panelItem(const QString& name) { return nv::test::sidePanel()->Commands->command(name); }
    // A failing QVERIFY in a helper returns only from the helper, so the test itself carries on;
    // the failure is still recorded.
    void list(const QString& folder) { QVERIFY(listing().NavigateToPath(folder)); }
    // The name is passed as the failure message so a missing entry is identified in the test log.
    void select(const QString& name) { QVERIFY2(listing().selectName(name), qPrintable(name)); }
    // Returns an empty string when nothing is selected, so comparisons fail readably instead of
    // crashing.
    QString selected()
    {
        const nv::ShellItem* item = listing().selectedItem();
        return item ? item->DisplayName : QString();
    }
    QStringList names()
    {
        QStringList out;
        for (const nv::ShellItem& item : listing().model()->items())
            out << item.DisplayName;
        return out;
    }
    // Selects the item first, so the double-click always lands on the item that is already
    // current. This is the case in which a click on a selected item may also start a label edit.
    void doubleClick(const QString& name)
    {
        select(name);
        QWidget* vp = view()->viewport();
        const QPointF at = view()->visualRect(view()->currentIndex()).center();
        // A real double-click arrives as press and release, then press, double-click and release.
        // The first click supplies the opening pair, and the three events below supply the rest.
        QTest::mouseClick(vp, Qt::LeftButton, {}, at.toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &press);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &dbl);
        // On release no button is held any more, hence NoButton as the button state.
        QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(vp, &release);
    }
    void key(int k, Qt::KeyboardModifiers mods = {})
    {
        // Makes the view the focus widget, as it would be for a real key press, before the key is
        // delivered.
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key(k), mods);
    }
    // Place 1 is the most recently recorded folder; it is empty while nothing has been recorded.
    QString history(int place) { return dir().history().folder(place); }
    // Mouse tests need a shown, exposed window, since visualRect and viewport positions are only
    // meaningful once it is laid out.
    void show()
    {
        nv::test::sidePanel()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::sidePanel()));
    }
};

// The prompts of a user who reads a message box for a while before answering it; the answers and the
// record are the scripted prompts' it holds.
class SlowReaderPrompts final : public nv::Prompts {
public:
    // Holds the answers and the record; the test points its fake prompts at this object so
    // f.prompts() still reads it.
    nv::test::ScriptedPrompts scripted;
    int message(const QString& text, Icon icon, int buttons, const QString& caption) override
    {
        // The wait outlasts the double-click interval by 150 ms, so anything timed against that
        // interval runs while the message is still being "read".
        QTest::qWait(QApplication::doubleClickInterval() + 150);
        return scripted.message(text, icon, buttons, caption);
    }
    // Every other prompt is passed straight to the scripted prompts without delay.
    bool input(const QString& c, const QString& p, QString& v) override { return scripted.input(c, p, v); }
    QString openFile(FileRequest& r) override { return scripted.openFile(r); }
    QStringList openFiles(FileRequest& r) override { return scripted.openFiles(r); }
    QString saveFile(FileRequest& r) override { return scripted.saveFile(r); }
    QString folder(const QString& c, const QString& s, std::optional<QPoint> p) override { return scripted.folder(c, s, p); }
    bool font(QFont& f) override { return scripted.font(f); }
    bool color(QColor& c) override { return scripted.color(c); }
    bool print(QPrinter& p) override { return scripted.print(p); }
    int execDialog(QWidget* d) override { return scripted.execDialog(d); }
};

// The label editor open in the directory list, nullptr when none is.
QLineEdit* openLabelEditor(Fixture& f)
{
    // Only a visible editor counts, so an editor that has closed but is still a child of the view
    // is not reported as open.
    for (QLineEdit* e : f.view()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

class DirectoryCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Double-clicking a script opens it through OpenScriptFile in mode 2. The folder it came from
    // becomes the newest history entry and is also stored as Dir1 under the DirList key.
    void doubleClickScript_opensScriptWindowAndKeepsFolder()
    {
        Fixture f;
        f.show();
        f.write("hello.pl", "print \"hi\\n\";\n");
        f.list(f.files);
        f.doubleClick("hello.pl");
        QCOMPARE(f.openCount(), 1);
        QCOMPARE(nv::test::scriptWindow(0)->windowTitle(), QString("hello.pl"));
        QVERIFY(f.editor(0)->text().startsWith("print \"hi\\n\";"));
        QCOMPARE(f.opened, QStringList{"OpenScriptFile 2 hello.pl"});
        QCOMPARE(f.history(1), f.files);
        QCOMPARE(f.store().read("\\Additional\\DirList", "Dir1"), f.files);
    }

    // Entering a folder lists its contents but records nothing in the history and opens no window.
    void doubleClickFolder_entersIt_historyUnchanged()
    {
        Fixture f;
        f.show();
        f.write("sub/x.pl", "1;\n");
        f.list(f.files);
        f.doubleClick("sub");
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, f.files + "/sub");
        QCOMPARE(f.names(), QStringList{"x.pl"});
        QCOMPARE(f.history(1), QString());
        QCOMPARE(f.openCount(), 0);
    }

    // Extensions match case-sensitively against exact spellings. ".HTM" and ".htm" open as a form
    // page and ".MRB" and ".mrb" as a query, but mixed case such as ".Htm" or ".Mrb" falls back to
    // a script, as does a name without an extension.
    void doubleClick_opensByExactExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("currentWindow");
        QTest::addColumn<QString>("call");
        // When the same kind of file is opened into the current window, the mode is one lower than
        // for a new window: a page goes from 4 to 3 and a query from 6 to 5.
        QTest::newRow(".HTM new window") << "page.HTM" << false << "OpenFromSidePanel 4 page.HTM";
        QTest::newRow(".htm current window") << "page.htm" << true << "OpenFromSidePanel 3 page.htm";
        QTest::newRow(".shtml") << "p.shtml" << false << "OpenFromSidePanel 4 p.shtml";
        QTest::newRow(".Htm is a script") << "page.Htm" << false << "OpenScriptFile 2 page.Htm";
        QTest::newRow(".MRB new window") << "q.MRB" << false << "OpenFromSidePanel 6 q.MRB";
        QTest::newRow(".mrb current window") << "q.mrb" << true << "OpenFromSidePanel 5 q.mrb";
        QTest::newRow(".Mrb is a script") << "q.Mrb" << false << "OpenScriptFile 2 q.Mrb";
        // A script in the current window goes through OpenFromSidePanel with mode 2 instead of
        // OpenScriptFile.
        QTest::newRow("script into the current window") << "s.pl" << true << "OpenFromSidePanel 2 s.pl";
        QTest::newRow("no extension") << "README" << false << "OpenScriptFile 2 README";
    }
    void doubleClick_opensByExactExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, currentWindow);
        QFETCH(QString, call);
        Fixture f;
        f.show();
        f.write(name, "x\n");
        f.list(f.files);
        // Clicking TBXItem10 checks it; the next line confirms its state in both rows before the
        // double-click.
        if (currentWindow)
            QVERIFY(f.panelItem("TBXItem10")->click());
        QCOMPARE(f.panelItem("TBXItem10")->isChecked(), currentWindow);
        f.doubleClick(name);
        QCOMPARE(f.opened, QStringList{call});
        QCOMPARE(f.history(1), f.files);
    }

    // The buttons ignore the extension: list.ppr, which a double-click would treat as a project,
    // opens as a script with TBXItem7, as a form with TBXItem8 and as a query with TBXItem9.
    void openButtons_openAsTheirKindWhateverTheExtension_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("currentWindow");
        QTest::addColumn<QString>("call");
        QTest::newRow("script") << "TBXItem7" << false << "OpenScriptFile 2 list.ppr";
        QTest::newRow("script, current") << "TBXItem7" << true << "OpenFromSidePanel 2 list.ppr";
        QTest::newRow("form") << "TBXItem8" << false << "OpenFromSidePanel 4 list.ppr";
        QTest::newRow("form, current") << "TBXItem8" << true << "OpenFromSidePanel 3 list.ppr";
        QTest::newRow("query") << "TBXItem9" << false << "OpenFromSidePanel 6 list.ppr";
        QTest::newRow("query, current") << "TBXItem9" << true << "OpenFromSidePanel 5 list.ppr";
    }
    void openButtons_openAsTheirKindWhateverTheExtension()
    {
        QFETCH(QString, button);
        QFETCH(bool, currentWindow);
        QFETCH(QString, call);
        Fixture f;
        f.write("list.ppr", "x\n");
        f.write("folder/y", "");
        f.list(f.files);
        // Sets the state directly, since this test never shows the panel and needs no click.
        f.panelItem("TBXItem10")->setChecked(currentWindow);
        f.select("folder");
        // With a folder selected the button still reports a successful click, but no open call is
        // made.
        QVERIFY(f.panelItem(button)->click());   // a folder: nothing
        QCOMPARE(f.opened, QStringList());
        f.select("list.ppr");
        QVERIFY(f.panelItem(button)->click());
        QCOMPARE(f.opened, QStringList{call});
        // Unlike a double-click on a project file, the buttons leave the panel on the directory
        // page.
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::DirectoryPage));
        QCOMPARE(f.history(1), f.files);
    }

    // A double-click on a form page or a query file that is refused (larger than an editor holds, a query
    // file of another size) shows the refusal and opens nothing: no new "Untitled" window, and an open
    // window stays as it was.
    void doubleClickOnARefusedFile_showsTheRefusalAndOpensNoWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("currentWindow");
        QTest::addColumn<bool>("windowOpen");
        // 2200 × 1024 × 1024 = 2,306,867,200 bytes, more than a 32-bit signed int holds. The
        // qint64 cast makes the multiplication 64-bit so it does not overflow.
        const qint64 huge = qint64(2200) * 1024 * 1024;   // sparse
        // Two window modes times two open states times three files give twelve rows.
        for (bool current : {false, true}) {
            for (bool open : {false, true}) {
                const QString where = QString(current ? "current window" : "new window") + (open ? ", a window open" : "");
                // One byte over the exact size a query file must have.
                QTest::addRow("query file one byte too long, %s", qPrintable(where)) << "q.mrb" << nv::query::FileSize + 1 << current << open;
                QTest::addRow("query file of 2.2 GB, %s", qPrintable(where)) << "big.MRB" << huge << current << open;
                QTest::addRow("page of 2.2 GB, %s", qPrintable(where)) << "page.html" << huge << current << open;
            }
        }
    }
    void doubleClickOnARefusedFile_showsTheRefusalAndOpensNoWindow()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, currentWindow);
        QFETCH(bool, windowOpen);
        Fixture f;
        f.show();
        const QString path = f.write(name, "");
        {
            QFile file(path);
            QVERIFY(file.resize(size));
        }
        f.list(f.files);
        if (windowOpen)
            QVERIFY(f.click("TBXItem1"));
        const int windows = f.openCount();
        TMF_Cod* before = windowOpen ? nv::test::scriptWindow(0) : nullptr;
        f.panelItem("TBXItem10")->setChecked(currentWindow);
        // Earlier prompts are cleared so the comparison below sees only what the double-click
        // showed.
        f.prompts().clearShown();
        f.doubleClick(name);
        // A page gets the generic too-large reason for its size; a query file gets a message
        // quoting its actual byte count.
        const QString reason = name.endsWith(".html")
            ? "Cannot open file\r\n" + path + ".\r\n" + nv::fileTooLargeReason(size)
            : "Cannot open query file\r\n" + path + ".\r\nThe file is " + QString::number(size)
                  + " bytes; a query file has 106900 (or 77000 in the older layout).";
        QCOMPARE(f.prompts().messageTexts(), QStringList{reason});
        QCOMPARE(f.prompts().last().icon, nv::Prompts::Icon::Error);
        QCOMPARE(f.openCount(), windows);
        // The window that was already open must still be an untitled script page with no form or
        // query file name attached.
        if (before) {
            QCOMPARE(before->windowTitle(), QString("Untitled1"));
            QCOMPARE(before->pageIndex(), int(TMF_Cod::PageScript));
            QVERIFY(before->FormFileName.isEmpty());
            QVERIFY(before->QueryFileName.isEmpty());
        }
        // The next new window is still the first of its name.
        QVERIFY(f.click("TBXItem1"));
        // If a refused open had created a window and then dropped it, the counter would have
        // advanced and this title would be one number higher.
        QCOMPARE(nv::test::scriptWindow(windowOpen ? 1 : 0)->windowTitle(), QString(windowOpen ? "Untitled2" : "Untitled1"));
    }

    // The file is deleted after it has been listed, so the list still shows a file that no longer
    // exists on disk.
    void fileGoneSinceListing_reportsAndLeavesHistory()
    {
        Fixture f;
        f.show();
        const QString path = f.write("gone.pl", "1;\n");
        f.list(f.files);
        QVERIFY(QFile::remove(path));
        f.doubleClick("gone.pl");
        // The reason is the platform's own text for a missing file in the local 8-bit encoding, so
        // the expectation follows the system locale.
        QCOMPARE(f.prompts().messageTexts(), QStringList{"Cannot open file\r\n" + path + ".\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))});
        // Only an Ok button is offered; there is nothing to retry.
        QCOMPARE(f.prompts().last().buttons, int(nv::Prompts::Ok));
        f.select("gone.pl");
        QVERIFY(f.panelItem("TBXItem7")->click());
        // The open button fails the same way, adding a second message.
        QCOMPARE(f.prompts().messageTexts().size(), 2);
        QCOMPARE(f.opened, QStringList());
        QCOMPARE(f.history(1), QString());
        QCOMPARE(f.openCount(), 0);
    }

    // An upper-case ".PPR" is treated as a project. The panel switches to the projects page,
    // checks TBXItem3 and records the full path, and the folder still enters the history.
    void doubleClickProject_showsProjectsPage()
    {
        Fixture f;
        f.show();
        const QString path = f.write("site.PPR", "");
        f.list(f.files);
        f.doubleClick("site.PPR");
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::ProjectsPage));
        QVERIFY(f.panelItem("TBXItem3")->isChecked());
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Projects"));
        QCOMPARE(nv::test::sidePanel()->CurrentProjectPath, path);
        QCOMPARE(f.history(1), f.files);
        QCOMPARE(f.opened, QStringList());
    }

    // Delete asks first. Answering No keeps the file. Shift held with Delete still deletes after
    // Yes, and selection then moves to the remaining entry.
    void deleteFile_asksFirst()
    {
        Fixture f;
        const QString path = f.write("old.pl", "1;\n");
        f.write("keep.pl", "1;\n");
        f.list(f.files);
        f.select("old.pl");
        f.prompts().pushMessageAnswer(nv::Prompts::No);
        f.key(Qt::Key_Delete);
        QVERIFY(QFile::exists(path));
        QCOMPARE(f.prompts().last().text, "Delete file\r\n" + path + "?");
        f.select("old.pl");
        f.prompts().pushMessageAnswer(nv::Prompts::Yes);
        f.key(Qt::Key_Delete, Qt::ShiftModifier);   // whatever modifiers are held
        QVERIFY(!QFile::exists(path));
        QCOMPARE(f.names(), QStringList{"keep.pl"});
        QCOMPARE(f.selected(), QString("keep.pl"));
    }

    // A folder with contents is refused with an error even after Yes; an empty folder is removed
    // and disappears from the list.
    void deleteFolder_onlyWhenEmpty()
    {
        Fixture f;
        f.write("full/x.txt", "x");
        QDir(f.files).mkdir("empty");
        f.list(f.files);
        f.select("full");
        f.prompts().pushMessageAnswer(nv::Prompts::Yes);
        f.key(Qt::Key_Delete);
        QVERIFY(QFileInfo(f.files + "/full").isDir());
        QCOMPARE(f.prompts().messageTexts().last(),
                 "Cannot delete directory\r\n" + f.files + "/full.\r\nThe folder should be empty.");
        QCOMPARE(f.prompts().last().icon, nv::Prompts::Icon::Error);
        f.select("empty");
        f.prompts().pushMessageAnswer(nv::Prompts::Yes);
        f.key(Qt::Key_Delete);
        QVERIFY(!QFileInfo::exists(f.files + "/empty"));
        QCOMPARE(f.names(), QStringList{"full"});
    }

    // Deleting a symbolic link to a folder removes only the link; the target folder and its file
    // remain.
    void deleteLink_removesTheLinkNotTheFolder()
    {
        Fixture f;
        f.write("target/x.txt", "x");
        QVERIFY(QFile::link(f.files + "/target", f.files + "/link"));
        f.list(f.files);
        f.select("link");
        f.prompts().pushMessageAnswer(nv::Prompts::Yes);
        f.key(Qt::Key_Delete);
        QVERIFY(!QFileInfo(f.files + "/link").isSymLink());
        QVERIFY(QFile::exists(f.files + "/target/x.txt"));
    }

    void deleteFile_failureIsReported()
    {
        Fixture f;
        const QString path = f.write("ro/locked.txt", "x");
        f.list(f.files + "/ro");
        // Read and execute only: the folder can still be listed, but nothing inside it can be
        // removed.
        QVERIFY(QFile::setPermissions(f.files + "/ro", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        {
            filetest::WithoutFolderOverride noOverride;
            f.select("locked.txt");
            f.prompts().pushMessageAnswer(nv::Prompts::Yes);
            f.key(Qt::Key_Delete);
        }
        // Write permission is restored before any check, because a failing QVERIFY returns at once
        // and would otherwise leave the folder locked.
        QFile::setPermissions(f.files + "/ro", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QFile::exists(path));
        // The failure message names the file and gives no system reason.
        QCOMPARE(f.prompts().messageTexts().last(), "Cannot delete file\r\n" + path + ".");
    }

    // A new fixture starts at "::Computer", where Delete shows no prompt and the first entry is
    // not editable.
    void computerEntries_areNeitherDeletedNorRenamed()
    {
        Fixture f;
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, QString("::Computer"));
        f.key(Qt::Key_Delete);
        QCOMPARE(f.prompts().shown().size(), 0);
        QVERIFY(!(f.listing().model()->flags(f.listing().model()->index(0)) & Qt::ItemIsEditable));
        // The home folder still exists, confirming the key press removed nothing.
        QVERIFY(QFileInfo(QDir::homePath()).isDir());
    }

    // At "::Computer" Shift+F2 does nothing. In a folder it lists again, picking up a.pl written
    // after the first listing, even with Ctrl also held.
    void shiftF2_listsAgain_onlyForFolders()
    {
        Fixture f;
        f.key(Qt::Key_F2, Qt::ShiftModifier);   // Computer: nothing
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, QString("::Computer"));
        f.write("b.pl", "");
        f.list(f.files);
        f.write("a.pl", "");
        QCOMPARE(f.names(), QStringList{"b.pl"});
        f.key(Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(f.names(), (QStringList{"a.pl", "b.pl"}));
        // After listing again, the first entry in the list is selected.
        QCOMPARE(f.selected(), QString("a.pl"));
    }

    void rename_byEditingTheLabel()
    {
        Fixture f;
        f.show();
        f.write("old.pl", "1;\n");
        f.list(f.files);
        f.select("old.pl");
        // F2 opens an editor on the selected label; committing it renames the file on disk.
        f.key(Qt::Key_F2);   // starts the label editor
        auto* editor = f.view()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "new name.cgi");
        QTest::keyClick(editor, Qt::Key_Return);
        // Waited for, as the rename may complete after the key press returns; a name with a space
        // is accepted without any prompt.
        QTRY_VERIFY(QFile::exists(f.files + "/new name.cgi"));
        QVERIFY(!QFile::exists(f.files + "/old.pl"));
        QCOMPARE(f.names(), QStringList{"new name.cgi"});
        QCOMPARE(f.prompts().shown().size(), 0);
    }

    // Each row calls Rename directly. The message names only the old path, with the test folder
    // substituted for %1.
    void rename_refusals_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        QTest::newRow("onto an existing file") << "a.pl" << "b.pl" << "Cannot rename file\r\n%1/a.pl.";
        QTest::newRow("into another folder") << "a.pl" << "../a.pl" << "Cannot rename file\r\n%1/a.pl.";
        QTest::newRow("empty") << "a.pl" << "" << "Cannot rename file\r\n%1/a.pl.";
        // A folder uses the folder wording of the same message.
        QTest::newRow("folder to ..") << "dir" << ".." << "Cannot rename folder\r\n%1/dir.";
    }
    void rename_refusals()
    {
        QFETCH(QString, item);
        QFETCH(QString, newName);
        QFETCH(QString, message);
        Fixture f;
        f.write("a.pl", "a");
        f.write("b.pl", "b");
        QDir(f.files).mkdir("dir");
        f.list(f.files);
        const QStringList before = f.names();
        f.dir().Rename(f.files + "/" + item, newName);
        QCOMPARE(f.prompts().messageTexts(), QStringList{message.arg(f.files)});
        QCOMPARE(f.names(), before);
        // b.pl still holds "b", so renaming onto it did not overwrite it.
        QCOMPARE(Ide::bytesOf(f.files + "/b.pl"), QByteArray("b"));
        QVERIFY(QFile::exists(f.files + "/" + item));
    }

    // Browse lists the chosen folder, uses the caption "Select Directory" and, unlike opening a
    // file, records nothing in the history.
    void browse_listsChosenFolder_andReenablesWindows()
    {
        Fixture f;
        f.write("sub/s.pl", "");
        f.prompts().pushFolder(f.files + "/sub");
        QVERIFY(f.panelItem("TBXSubmenuItem1")->click());
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, f.files + "/sub");
        QVERIFY(nv::test::mainWindow()->isEnabled());
        QCOMPARE(f.prompts().last().kind, nv::test::ScriptedPrompts::Kind::Folder);
        QCOMPARE(f.prompts().last().caption, QString("Select Directory"));
        QCOMPARE(f.history(1), QString());
        // Cancel changes nothing.
        f.list(f.files);
        // No folder is queued for this second click, so the picker returns nothing and the listing
        // stays where it was.
        QVERIFY(f.panelItem("TBXSubmenuItem1")->click());
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, f.files);
        QVERIFY(nv::test::mainWindow()->isEnabled());
    }

    // Return in the label editor only commits the new name; it neither opens the file nor enters
    // the folder.
    void rename_returnCommitsAndOpensNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("a file") << "old.pl";
        QTest::newRow("a folder") << "olddir";
    }
    void rename_returnCommitsAndOpensNothing()
    {
        QFETCH(QString, item);
        Fixture f;
        f.show();
        // For a folder row, writing a file inside creates the folder.
        f.write(item.endsWith(".pl") ? item : item + "/inside.pl", "1;\n");
        f.list(f.files);
        f.select(item);
        f.key(Qt::Key_F2);
        QLineEdit* editor = openLabelEditor(f);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "renamed");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QFileInfo::exists(f.files + "/renamed"));
        QVERIFY(!QFileInfo::exists(f.files + "/" + item));
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, f.files);   // a folder is not entered
        QCOMPARE(f.names(), QStringList{"renamed"});
        // The renamed entry stays selected and the editor is closed afterwards.
        QCOMPARE(f.selected(), QString("renamed"));
        QCOMPARE(f.opened, QStringList());
        QCOMPARE(f.openCount(), 0);
        QCOMPARE(f.prompts().shown().size(), 0);
        QVERIFY(!openLabelEditor(f));
    }

    // Escape closes the editor without renaming; the disk and the list both keep the old name.
    void rename_escapeCancels()
    {
        Fixture f;
        f.show();
        f.write("keep.pl", "1;\n");
        f.list(f.files);
        f.select("keep.pl");
        f.key(Qt::Key_F2);
        QLineEdit* editor = openLabelEditor(f);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "other.pl");
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!openLabelEditor(f));
        // Any queued commit runs here before the disk is checked, so a late rename would be
        // caught.
        QCoreApplication::processEvents();
        QVERIFY(QFile::exists(f.files + "/keep.pl"));
        QVERIFY(!QFile::exists(f.files + "/other.pl"));
        QCOMPARE(f.names(), QStringList{"keep.pl"});
        QCOMPARE(f.opened, QStringList());
        QCOMPARE(f.prompts().shown().size(), 0);
    }

    // Both paths end in the same message: a rename onto an existing name is refused, and a rename
    // in a folder without write permission fails in the system.
    void rename_refusedOrFailedInTheEditor_isReportedAndKeepsTheName_data()
    {
        QTest::addColumn<QString>("folder");    // under the user's folder
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("onto an existing name") << "f" << "b.pl" << false;
        QTest::newRow("the system refuses (folder without write permission)") << "f" << "c.pl" << true;
    }
    void rename_refusedOrFailedInTheEditor_isReportedAndKeepsTheName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, newName);
        QFETCH(bool, readOnlyFolder);
        Fixture f;
        f.show();
        f.write(folder + "/a.pl", "a");
        f.write(folder + "/b.pl", "b");
        const QString dir = f.files + "/" + folder;
        f.list(dir);
        // Emplaced only for the read-only row and reset before the permissions are restored.
        std::optional<filetest::WithoutFolderOverride> noOverride;
        if (readOnlyFolder) {
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
            noOverride.emplace();
        }
        f.select("a.pl");
        f.key(Qt::Key_F2);
        QLineEdit* editor = openLabelEditor(f);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, newName);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waited for, since the editor commits after the Return key has been handled.
        QTRY_COMPARE(f.prompts().messageTexts(), QStringList{"Cannot rename file\r\n" + dir + "/a.pl."});
        noOverride.reset();
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The list, both files' contents and the absence of c.pl show that nothing changed on disk
        // or on screen.
        QCOMPARE(f.names(), (QStringList{"a.pl", "b.pl"}));
        QCOMPARE(Ide::bytesOf(dir + "/a.pl"), QByteArray("a"));
        QCOMPARE(Ide::bytesOf(dir + "/b.pl"), QByteArray("b"));
        QVERIFY(!QFile::exists(dir + "/c.pl"));
        QCOMPARE(f.opened, QStringList());
        QCOMPARE(f.openCount(), 0);
    }

    // A single click on the item that is already selected opens the label editor after a delay.
    // The panel must be the active window for that to happen.
    void slowSecondClick_onTheSelectedItem_startsTheLabelEditor()
    {
        Fixture f;
        f.show();
        f.write("a.pl", "1;\n");
        f.list(f.files);
        QApplication::setActiveWindow(nv::test::sidePanel());
        QVERIFY(QTest::qWaitForWindowActive(nv::test::sidePanel()));
        f.select("a.pl");
        const QPoint at = f.view()->visualRect(f.view()->currentIndex()).center();
        QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(openLabelEditor(f));
        // The editor starts with the current name as its text.
        QCOMPARE(openLabelEditor(f)->text(), QString("a.pl"));
        QTest::keyClick(openLabelEditor(f), Qt::Key_Escape);
        QTRY_VERIFY(!openLabelEditor(f));
        QCOMPARE(f.names(), QStringList{"a.pl"});
    }

    // A double-click whose first click lands on the selected folder must not leave a label editor
    // behind, whether the folder is entered or cannot be read.
    void doubleClickOnTheSelectedFolder_leavesNoLabelEditor_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("the folder is entered") << false;
        QTest::newRow("the folder cannot be read") << true;
    }
    void doubleClickOnTheSelectedFolder_leavesNoLabelEditor()
    {
        QFETCH(bool, unreadable);
        Fixture f;
        f.show();
        f.write("sub/x.pl", "1;\n");
        f.list(f.files);
        std::optional<filetest::WithoutFolderOverride> noOverride;
        if (unreadable) {
            // Write-only: the folder exists but cannot be listed, so entering it fails with a
            // message.
            QVERIFY(QFile::setPermissions(f.files + "/sub", QFile::WriteOwner));
            noOverride.emplace();
            // The slow reader keeps its message open past the double-click interval, so a pending
            // label edit timer would fire while the message is up.
            auto reader = std::make_unique<SlowReaderPrompts>();
            // Set before the pointer is moved away, so f.prompts() keeps reading the record of the
            // installed prompts.
            f.fakes.prompts = &reader->scripted;
            nv::installPrompts(std::move(reader));
        }
        f.doubleClick("sub");   // the folder is already the selected item when the double-click starts
        // Waits past the double-click interval so any delayed label editor would have appeared by
        // now.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        noOverride.reset();
        QFile::setPermissions(f.files + "/sub", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!openLabelEditor(f));
        // An unreadable folder leaves the listing where it was and produces exactly one message.
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, unreadable ? f.files : f.files + "/sub");
        QCOMPARE(f.prompts().messageTexts().size(), unreadable ? 1 : 0);
        QVERIFY(QFile::exists(f.files + "/sub/x.pl"));
        if (unreadable)
            f.fakes = nv::test::installFakes();
    }

    void ctrlA_inTheLabelEditor_selectsTheName_notTheScript()
    {
        Fixture f;
        f.show();
        const QString script = f.write("s.pl", "print 1;\n");
        f.open(script);
        QVERIFY(nv::test::scriptWindow(0));
        // The script window's Select All is enabled, so Ctrl+A would reach it if the label editor
        // did not keep the key.
        QVERIFY(f.command("All1")->isEnabled());   // Select All of the script would take Ctrl+A
        f.write("old.pl", "1;\n");
        f.list(f.files);
        QApplication::setActiveWindow(nv::test::sidePanel());
        f.select("old.pl");
        f.key(Qt::Key_F2);
        QLineEdit* editor = openLabelEditor(f);
        QVERIFY(editor);
        // End clears the editor's initial selection, so the selection seen after Ctrl+A comes from
        // Ctrl+A itself.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(editor->selectedText(), QString("old.pl"));
        QVERIFY(!f.editor(0)->hasSelectedText());
        QTest::keyClicks(editor, "new.pl");   // replaces the selected name, not the script
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(f.files + "/new.pl"));
        // The script's text is unchanged and no extra window opened, so the keys reached only the
        // label editor.
        QCOMPARE(f.editor(0)->text(), QString("print 1;\n"));
        QCOMPARE(f.openCount(), 1);
    }

    // In both rows the main and script windows are disabled only while the picker is open, and the
    // side panel stays usable.
    void browse_disablesTheOtherWindowsWhileOpen_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void browse_disablesTheOtherWindowsWhileOpen()
    {
        QFETCH(bool, choose);
        Fixture f;
        QVERIFY(f.click("TBXItem1"));   // a new script window
        QVERIFY(nv::test::scriptWindow(0));
        f.write("sub/s.pl", "");
        auto picker = std::make_unique<PickerPrompts>();
        PickerPrompts* p = picker.get();
        // An empty answer stands for Cancel, which leaves the listing at "::Computer".
        p->answer = choose ? f.files + "/sub" : QString();
        nv::installPrompts(std::move(picker));
        QVERIFY(f.panelItem("TBXSubmenuItem1")->click());
        QVERIFY(p->mainDisabled);
        QVERIFY(p->scriptDisabled);
        QVERIFY(p->panelEnabled);
        QVERIFY(nv::test::mainWindow()->isEnabled());
        QVERIFY(nv::test::scriptWindow(0)->isEnabled());
        QCOMPARE(nv::test::sidePanel()->CurrentFolderPath, choose ? f.files + "/sub" : QString("::Computer"));
        // The picker replaced the fixture's prompts, so fresh fakes are installed again.
        f.fakes = nv::test::installFakes();
    }
};

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the test class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(DirectoryCommandsTest)
#include "tst_directorycommands.moc"
