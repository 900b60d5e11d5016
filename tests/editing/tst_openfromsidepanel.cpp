// Opening files from the side panel by kind (script, HTML form page, query file) into the active or a
// new script window, and the editor popup's "Open in the Current Window...".
#include "app/ProgramSubsystems.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/Workbench.h"
#include "FileFixture.h"
#include "support/SmallDisk.h"

#include "scriptwin/QueryFile.h"
#include "scriptwin/QueryGrid.h"

#include <Qsci/qsciscintilla.h>
#include <QStackedWidget>
#include <QTabWidget>
#include "help/HtmlView.h"
#include <cerrno>
#include <cstring>

using namespace filetest;
using nv::Prompts;

namespace {

// Index of the active script window as the main window reports it; activeWindow treats a negative
// value as meaning no window.
int activeSlot()
{
    return nv::test::mainWindow()->ActiveSlot();
}

TMF_Cod* activeWindow()
{
    const int s = activeSlot();
    return s >= 0 ? nv::test::scriptWindow(s) : nullptr;
}

// Writes a query file whose first row is a one-line text box with the given key and value "v",
// leaving the other rows as emptyRows makes them; the path is returned so callers can use it in
// one expression.
QString writeQueryFile(const QString& path, const QString& key)
{
    nv::query::QueryRows rows = nv::query::emptyRows();
    rows[0] = {nv::query::OneLineTextBox, key, QStringLiteral("v"), QString()};
    nv::query::writeQueryFile(path, rows);
    return path;
}

QString firstQueryKey(TMF_Cod* w)
{
    // A window without a query grid yields "<no grid>", so a comparison fails with a readable
    // value instead of a null dereference.
    nv::QueryGrid* grid = nv::QueryGrid::of(w);
    return grid ? grid->rows()[0].key : QString("<no grid>");
}

// What the target window shows, in one line: its caption and the Std. Input state the mode left.
QString describe(TMF_Cod* w)
{
    if (!w)
        return "<none>";
    // Built up part by part: caption, page, input page index, then the checked items, for example
    // "Untitled1 input p2 browser".
    QString out = w->windowTitle();
    // Any page other than Std. Input and the script is written as output.
    out += w->pageIndex() == TMF_Cod::PageStdInput ? " input" : w->pageIndex() == TMF_Cod::PageScript ? " script" : " output";
    out += QString(" p%1").arg(w->inputPages()->currentIndex());
    // TBXItem36 and TBXItem35 add their words only when checked, so both, either or neither may
    // appear.
    if (w->item("TBXItem36")->isChecked())
        out += " browser";
    if (w->item("TBXItem35")->isChecked())
        out += " editor";
    return out;
}

} // namespace

class OpenFromSidePanelTest : public QObject {
    Q_OBJECT
private slots:
    void modes_data()
    {
        // mode is the integer value of nv::SidePanelOpen passed to OpenFromSidePanel.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("file");
        // windowOpen tells whether File > New (TBXItem1) made Untitled1 before the open; windows
        // is how many windows the Ide counts afterwards.
        QTest::addColumn<bool>("windowOpen");
        QTest::addColumn<int>("windows");
        QTest::addColumn<QString>("target");
        // A script read into the active window replaces Untitled1 there, so one window titled b.pl
        // remains.
        QTest::newRow("2 script, active window") << 2 << "b.pl" << true << 1 << "b.pl script p0 editor";
        QTest::newRow("2 script, no window") << 2 << "b.pl" << false << 1 << "b.pl script p0 editor";
        // Modes 3 and 5 load into the active window, or make Untitled1 when none is open.
        QTest::newRow("3 form, active window") << 3 << "form.htm" << true << 1 << "Untitled1 input p2 browser";
        QTest::newRow("3 form, no window") << 3 << "form.htm" << false << 1 << "Untitled1 input p2 browser";
        // Modes 4 and 6 make a new window, Untitled2 when Untitled1 already exists; with no window
        // open both end in Untitled1.
        QTest::newRow("4 form, new window") << 4 << "form.htm" << true << 2 << "Untitled2 input p2 browser";
        QTest::newRow("4 form, no window") << 4 << "form.htm" << false << 1 << "Untitled1 input p2 browser";
        // A query file leaves the window on Std. Input page 0 with the editor item checked, while
        // a form leaves it on page 2 with the browser item checked.
        QTest::newRow("5 query, active window") << 5 << "q.mrb" << true << 1 << "Untitled1 input p0 editor";
        QTest::newRow("5 query, no window") << 5 << "q.mrb" << false << 1 << "Untitled1 input p0 editor";
        QTest::newRow("6 query, new window") << 6 << "q.mrb" << true << 2 << "Untitled2 input p0 editor";
        QTest::newRow("6 query, no window") << 6 << "q.mrb" << false << 1 << "Untitled1 input p0 editor";
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, file);
        QFETCH(bool, windowOpen);
        QFETCH(int, windows);
        QFETCH(QString, target);
        Ide ide;
        const QString script = ide.write("b.pl", "print 'b';\n");
        const QString form = ide.write("form.htm", "<html><body><form action=\"x.cgi\"></form></body></html>\n");
        const QString query = writeQueryFile(ide.files + "/q.mrb", "fromfile");
        // Picks the written file that matches the row's file column.
        const QString path = file == "b.pl" ? script : file == "form.htm" ? form : query;
        if (windowOpen) {
            QVERIFY(ide.click("TBXItem1"));
            // TBXItem1 makes a new untitled window, which becomes active.
            QCOMPARE(activeWindow()->windowTitle(), QString("Untitled1"));
        }
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen(mode), path);
        QCOMPARE(ide.openCount(), windows);
        TMF_Cod* w = activeWindow();
        QCOMPARE(describe(w), target);
        // On failure the unexpected messages are printed, joined by "|".
        QVERIFY2(ide.prompts().messageTexts().isEmpty(), qPrintable(ide.prompts().messageTexts().join('|')));
        if (file == "b.pl") {
            QCOMPARE(w->editor()->text(), QString("print 'b';\n"));
            // TBXItem18 and the first reopen entry carry the script's full path, and the slot's
            // execution directory is the script's folder.
            QCOMPARE(ide.command("TBXItem18")->caption(), script);
            QCOMPARE(ide.reopenMenu().value(0), script);
            QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(activeSlot()), ide.files);
            QVERIFY(!w->ScriptModified);
        } else if (file == "form.htm") {
            QCOMPARE(w->FormFileName, form);
            // A loaded form arms capture and loads the page into the browser from the local file.
            QVERIFY(w->CaptureArmed);
            QVERIFY(!w->FormBrowserUnused);
            QVERIFY(w->formSourcePane()->text().contains("<form action"));
            QVERIFY(w->CppWebBrowser2);
            QCOMPARE(w->CppWebBrowser2->url(), QUrl::fromLocalFile(form));
            // After a form is loaded, TBXItem20 is disabled, TBXItem21 is enabled and TBXItem45 is
            // checked.
            QVERIFY(!w->item("TBXItem20")->isEnabled());
            QVERIFY(w->item("TBXItem21")->isEnabled());
            QVERIFY(w->item("TBXItem45")->isChecked());
            QVERIFY(w->item("TBXItem22")->isVisible());   // the form page's toolbar
            QVERIFY(!w->item("TBXItem32")->isVisible());  // not the query editor's
        } else {
            // The grid's first key comes from the file, and the freshly loaded rows are not marked
            // modified.
            QCOMPARE(w->QueryFileName, query);
            QCOMPARE(firstQueryKey(w), QString("fromfile"));
            QVERIFY(!w->QueryModified);
            QVERIFY(w->item("TBXItem32")->isVisible());
        }
    }

    void script_replacesActiveScriptKeepingItsSlot()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "print 'a';\n");
        const QString b = ide.write("b.pl", "print 'b';\n");
        ide.open(a);
        const int slot = activeSlot();
        // The script is edited and marked modified, so loading b must first ask whether to save a.
        Ide::type(slot, "# edited");
        nv::test::scriptWindow(slot)->ScriptModified = true;
        // No answers the save question: a stays as it is on disk, and b is loaded anyway.
        ide.prompts().pushMessageAnswer(Prompts::No);
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::Script, b);
        // The question is the only message, and it names a by its file name.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Save changes to a.pl?"});
        // b takes over a's slot instead of opening a new window.
        QCOMPARE(activeSlot(), slot);
        QCOMPARE(nv::test::scriptWindow(slot)->windowTitle(), QString("b.pl"));
        QCOMPARE(nv::test::scriptWindow(slot)->editor()->text(), QString("print 'b';\n"));
        QCOMPARE(Ide::bytesOf(a), QByteArray("print 'a';\n"));   // No: not saved
        // The Window-menu entry TBXItem39 now shows b's full path, and N1001 shows its file name.
        QCOMPARE(ide.command("TBXItem39")->caption(), b);      // the Window-menu entry follows
        QCOMPARE(ide.command("N1001")->caption(), QString("b.pl"));
        // The reopen list has b first, then a.
        QCOMPARE(ide.reopenMenu().mid(0, 2), (QStringList{b, a}));
        // Each named command must be disabled for the newly loaded script.
        for (const char* name : {"TBXItem5", "TBXItem6", "ClearAllBookmark1", "ClearallBreakpoint1", "Bookmark12"})
            QVERIFY2(!ide.command(QLatin1String(name))->isEnabled(), name);
        QVERIFY(!nv::test::scriptWindow(slot)->ScriptModified);
        // Status field 1 is cleared.
        QCOMPARE(nv::test::scriptWindow(slot)->statusText(1), QString());
    }

    // The Perl menu's execution directory item shows the folder of the file read into the active window
    // when it follows the active script, else the chosen folder.
    void script_intoActiveWindow_executionDirectoryFollows_data()
    {
        QTest::addColumn<bool>("byActiveScript");
        QTest::newRow("by active script") << true;
        QTest::newRow("chosen folder") << false;
    }
    void script_intoActiveWindow_executionDirectoryFollows()
    {
        QFETCH(bool, byActiveScript);
        Ide ide;
        const QString a = ide.write("a.pl", "print 'a';\n");
        const QString b = ide.write("other/b.pl", "print 'b';\n");
        ide.open(a);
        const int slot = activeSlot();
        // TBXItem35 here is the command that makes the execution directory follow the active
        // script; clicking it toggles its check.
        nv::Command* followsActive = ide.command("TBXItem35");
        QVERIFY(followsActive);
        // Clicked only when its state differs from the row, so the state ends as the row asks
        // either way.
        if (followsActive->isChecked() != byActiveScript)
            QVERIFY(followsActive->click());   // checks or unchecks itself
        QCOMPARE(followsActive->isChecked(), byActiveScript);
        // Seeded with "/before" so the check below sees what the open wrote into the caption.
        ide.command("TBXItem34_W")->setCaption("/before");
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::Script, b);
        QCOMPARE(activeSlot(), slot);
        QCOMPARE(nv::test::scriptWindow(slot)->windowTitle(), QString("b.pl"));
        // With either setting, the slot's own execution directory becomes b's folder.
        QCOMPARE(nv::test::mainWindow()->ExecutionDirectory(slot), ide.files + "/other");
        // The caption shows b's folder only when it follows the active script; otherwise it must
        // equal ExecutionDirectory(10).
        QCOMPARE(ide.command("TBXItem34_W")->caption(),
                 byActiveScript ? ide.files + "/other" : nv::test::mainWindow()->ExecutionDirectory(10));
    }

    void script_saveQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("savedA");
        // Cancel keeps the title a.pl and leaves a untouched on disk; Yes saves a with the typed
        // "#X" before its first line, then loads b.
        QTest::newRow("Cancel keeps the script") << int(Prompts::Cancel) << "a.pl" << QByteArray("print 'a';\n");
        QTest::newRow("Yes saves first") << int(Prompts::Yes) << "b.pl" << QByteArray("#Xprint 'a';\n");
    }
    void script_saveQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, caption);
        QFETCH(QByteArray, savedA);
        Ide ide;
        const QString a = ide.write("a.pl", "print 'a';\n");
        const QString b = ide.write("b.pl", "print 'b';\n");
        ide.open(a);
        const int slot = activeSlot();
        // "#X" is typed at the caret, at the start of the text, and that alone marks the script
        // modified.
        Ide::type(slot, "#X");
        QVERIFY(nv::test::scriptWindow(slot)->ScriptModified);
        ide.prompts().pushMessageAnswer(answer);
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::Script, b);
        QCOMPARE(nv::test::scriptWindow(slot)->windowTitle(), caption);
        QCOMPARE(Ide::bytesOf(a), savedA);
    }

    // Yes without a save (the Save As dialog cancelled, a write that fails on a full disk) keeps the
    // window's script: going on would replace the text the user asked to save.
    void script_yesWithoutASave_keepsTheScript_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("untitled, Save As cancelled") << false;
        QTest::newRow("the write fails") << true;
    }
    void script_yesWithoutASave_keepsTheScript()
    {
        QFETCH(bool, fullDisk);
        nv::test::SmallDisk disk;
        // Skips the row when no small disk can be set up for it.
        if (fullDisk)
            SMALL_DISK_OR_SKIP(disk);
        Ide ide;
        const QString b = ide.write("b.pl", "print 'b';\n");
        QString caption = "Untitled1";
        if (fullDisk) {
            // A 20001-byte file on the small disk is opened, then the disk is filled so that
            // saving it fails.
            QVERIFY(disk.fill("s.pl", QByteArray(20000, 'a') + "\n"));
            ide.open(disk.path() + "/s.pl");
            disk.fillUp();
            caption = "s.pl";
        } else {
            // Otherwise an untitled window is used, where Yes leads to Save As.
            QVERIFY(ide.click("TBXItem1"));
        }
        const int slot = activeSlot();
        Ide::type(slot, "x");
        // The text before both tries; each try must leave it unchanged.
        const QString text = Ide::editor(slot)->wholeText();
        // The same case is run once through the side panel and once through the popup's Open1
        // item.
        for (const bool sidePanel : {true, false}) {
            ide.prompts().pushMessageAnswer(Prompts::Yes);
            // An empty file name stands for a cancelled Save As dialog.
            if (!fullDisk)
                ide.prompts().pushSaveFile(QString());   // the Save As dialog is cancelled
            if (sidePanel) {
                nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::Script, b);
            } else {
                ide.prompts().pushFile(b);   // not asked for: the command ends at the save
                QVERIFY(nv::test::scriptWindow(slot)->item("Open1")->click());
            }
            QCOMPARE(nv::test::scriptWindow(slot)->windowTitle(), caption);
            QCOMPARE(Ide::editor(slot)->wholeText(), text);
            QVERIFY(nv::test::scriptWindow(slot)->ScriptModified);
        }
        // Neither try added a window.
        QCOMPARE(ide.openCount(), 1);
        if (fullDisk)
            QCOMPARE(ide.prompts().messageTexts().filter("Cannot save file").size(), 2);
    }

    void script_alreadyOpen_onlyBringsItsWindowToFront()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "print 'a';\n");
        const QString b = ide.write("b.pl", "print 'b';\n");
        ide.open(a);
        const int slotA = activeSlot();
        ide.open(b);
        const int slotB = activeSlot();
        QVERIFY(slotA != slotB);
        // a is already open in slotA, so that window becomes active and b's window keeps its
        // title.
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::Script, a);
        QCOMPARE(activeSlot(), slotA);
        QCOMPARE(nv::test::scriptWindow(slotB)->windowTitle(), QString("b.pl"));
        // Still two windows: no second copy of a was opened.
        QCOMPARE(ide.openCount(), 2);
    }

    void query_modifiedRows_askSaveChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveChosen");   // with Yes: a file chosen in the save dialog, else cancelled
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("savedCopy");
        // Cancel keeps the typed rows; No drops them and loads the file; Yes with a file chosen
        // saves the rows there first; Yes with the dialog cancelled keeps them.
        QTest::newRow("Cancel keeps the rows") << int(Prompts::Cancel) << false << "typed" << false;
        QTest::newRow("No loads") << int(Prompts::No) << false << "fromfile" << false;
        QTest::newRow("Yes saves, then loads") << int(Prompts::Yes) << true << "fromfile" << true;
        QTest::newRow("Yes, save dialog cancelled, keeps the rows") << int(Prompts::Yes) << false << "typed" << false;
    }
    void query_modifiedRows_askSaveChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveChosen);
        QFETCH(QString, key);
        QFETCH(bool, savedCopy);
        Ide ide;
        const QString query = writeQueryFile(ide.files + "/q.mrb", "fromfile");
        QVERIFY(ide.click("TBXItem1"));
        TMF_Cod* w = activeWindow();
        nv::query::QueryRows rows = nv::query::emptyRows();
        // The typed key differs from the file's, so the result shows which set of rows the grid
        // holds.
        rows[0] = {nv::query::OneLineTextBox, "typed", "1", ""};
        nv::QueryGrid::of(w)->setRows(rows);
        w->QueryModified = true;
        w->item("TBXItem33")->click();   // the window shows its input files
        ide.prompts().pushMessageAnswer(answer);
        const QString copy = ide.files + "/copy.mrb";
        // A save file is queued only for Yes; an empty name stands for a cancelled dialog.
        if (answer == Prompts::Yes)
            ide.prompts().pushSaveFile(saveChosen ? copy : QString());
        // QueryInActive loads into the active window, which first asks whether to save its
        // modified rows.
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::QueryInActive, query);
        QCOMPARE(ide.prompts().messages().value(0).text, QString("Save changes?"));
        QCOMPARE(ide.prompts().messages().value(0).icon, Prompts::Icon::Warning);
        QCOMPARE(firstQueryKey(w), key);
        // Whatever the answer, the window has switched to its query editor.
        QCOMPARE(describe(w), QString("Untitled1 input p0 editor"));
        // The copy exists only in the row that saved it, and it holds the typed rows, not the
        // file's.
        QCOMPARE(QFileInfo::exists(copy), savedCopy);
        if (savedCopy) {
            nv::query::QueryFileContents saved;
            QVERIFY(nv::query::readQueryFile(copy, saved) == nv::query::ReadStatus::Ok);
            QCOMPARE(saved.rows[0].key, QString("typed"));
        }
    }

    void form_inEditView_goesToSourcePaneOnly()
    {
        Ide ide;
        const QString form = ide.write("form.htm", "<form></form>\n");
        QVERIFY(ide.click("TBXItem1"));
        TMF_Cod* w = activeWindow();
        // With TBXItem21 checked, the form is read only into the source pane.
        w->item("TBXItem21")->setChecked(true);   // the form page shows its source
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::FormInActive, form);
        QCOMPARE(w->inputPages()->currentIndex(), int(TMF_Cod::InputHtmlSource));
        QCOMPARE(w->formSourcePane()->text(), QString("<form></form>\n"));
        QCOMPARE(w->FormFileName, form);
        QVERIFY(!w->CaptureArmed);
        // The browser either does not exist or has loaded nothing.
        QVERIFY(!w->CppWebBrowser2 || w->CppWebBrowser2->url().isEmpty());
        // TBXItem20 is shown and TBXItem17 hidden, as for the source view.
        QVERIFY(w->item("TBXItem20")->isVisible());   // the source view's Save
        QVERIFY(!w->item("TBXItem17")->isVisible());  // not the browser's Go Back
    }

    void form_unreadable_isReportedAndChangesNothing()
    {
        Ide ide;
        QVERIFY(ide.click("TBXItem1"));
        TMF_Cod* w = activeWindow();
        // A folder with an .htm name cannot be read as a page.
        const QString folder = ide.files + "/not-a-page.htm";
        QVERIFY(QDir().mkpath(folder));
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen::FormInActive, folder);
        QCOMPARE(ide.prompts().messages().size(), 1);
        // Only the start is compared; the rest is the system's error text.
        QVERIFY(ide.prompts().messageTexts().first().startsWith("Cannot open file\r\n" + folder + ".\r\n"));
        // Nothing in the window changes: no form name, capture stays off, and it is still on the
        // script page with TBXItem35 checked.
        QVERIFY(w->FormFileName.isEmpty());
        QVERIFY(!w->CaptureArmed);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
        QVERIFY(w->item("TBXItem35")->isChecked());
    }

    void newWindowModes_withAllSlotsTaken_doNothingMore_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("form") << 4;
        QTest::newRow("query") << 6;
    }
    void newWindowModes_withAllSlotsTaken_doNothingMore()
    {
        QFETCH(int, mode);
        Ide ide;
        const QString path = mode == 4 ? ide.write("f.htm", "<form></form>") : writeQueryFile(ide.files + "/q.mrb", "k");
        // Ten new windows fill every slot the program allows.
        for (int i = 0; i < 10; ++i)
            QVERIFY(ide.click("TBXItem1"));
        TMF_Cod* w = activeWindow();
        nv::OpenFromSidePanel(nv::test::ProgramFixture::editing(), nv::SidePanelOpen(mode), path);
        // The limit message is the only one, and it must match word for word, CR LF included.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"At present you can work\r\nwith 10 scripts only."});
        // The refusal does not leave the subsystem's newWindowFailed flag set.
        QVERIFY(!nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newWindowFailed());
        // The last window stays active, and nothing is loaded into it.
        QCOMPARE(activeWindow(), w);
        QVERIFY(w->FormFileName.isEmpty());
        QVERIFY(w->QueryFileName.isEmpty());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));
    }

    void openInCurrentWindow_popupItem()
    {
        Ide ide;
        const QString a = ide.write("a.pl", "print 'a';\n");
        const QString b = ide.write("sub/b.pl", "print 'b';\n");
        ide.open(a);
        const int slot = activeSlot();
        // Answers the file dialog that Open1 shows with b.
        ide.prompts().pushFile(b);
        QVERIFY(nv::test::scriptWindow(slot)->item("Open1")->click());
        // The dialog starts in the folder of the last file that File > Open read, which is a's
        // folder.
        QCOMPARE(ide.prompts().last().request.folder, ide.files);   // the folder of File > Open's last file
        QCOMPARE(nv::test::scriptWindow(slot)->windowTitle(), QString("b.pl"));
        // After loading, the last open folder is b's folder, sub.
        QCOMPARE(nv::LastOpenFolder(), ide.files + "/sub");
        QCOMPARE(ide.openCount(), 1);
        // A chosen file that does not exist.
        ide.prompts().pushFile(ide.files + "/gone.pl");
        QVERIFY(nv::test::scriptWindow(slot)->item("Open1")->click());
        // The message names the path and ends with the system's text for a missing file.
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"Cannot open file\r\n" + ide.files + "/gone.pl.\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT))});
        // The failed open keeps b.pl in the window.
        QCOMPARE(nv::test::scriptWindow(slot)->windowTitle(), QString("b.pl"));
    }

    void openInCurrentWindow_noActiveScript_reports1191()
    {
        Ide ide;
        // Called directly while no script window is open.
        nv::OpenInCurrentWindowClick(nv::test::ProgramFixture::editing());
        QCOMPARE(ide.prompts().messageTexts(), QStringList{"\r\n   Error: 1191     "});
    }
};

// QTEST_MAIN runs the slots above; the .moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(OpenFromSidePanelTest)
#include "tst_openfromsidepanel.moc"
