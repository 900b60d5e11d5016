// The menus and toolbar follow the active script: what its page, the editor's focus, selection,
// clipboard, undo state, bookmarks, modified flags and the debugger choice allow. The script windows
// here are plain widgets holding a real editor on a three-page control.
#include <QtTest>
#include "app/CommandEnablingItems.h"
#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "forms/ScriptWindowPages.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/ScriptEditor.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/TestEnv.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A script window as the main window sees it: "PageControl1" with the "Script" page at index 1, the
// editor on it, a field outside the editor, the modified flag and three status panels.
struct FakeScript : QWidget {
    // Parented to this widget, so it is deleted with the FakeScript.
    QTabWidget* pages = new QTabWidget(this);
    // Created in the constructor and added to the page control, which takes it as a page.
    nv::ScriptEditor* editor = nullptr;
    // A focus target outside the editor, for the cases where the editor must not have the focus.
    QLineEdit* other = new QLineEdit(this);
    // The three status panels that setStatusText fills, indexed 0 to 2; they start empty.
    std::array<QString, 3> panels;

    FakeScript()
    {
        // The main window finds the page control by this object name.
        pages->setObjectName("PageControl1");
        pages->addTab(new QWidget, "Std. Input");
        editor = new nv::ScriptEditor;
        pages->addTab(editor, "Script");
        pages->addTab(new QWidget, "Std. Output");
        // Starts on the "Script" page, index 1, the one page where the editing items can be on.
        pages->setCurrentIndex(nv::scriptpages::PageScript);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pages);
        layout->addWidget(other);
        // A dynamic property the main window reads as the script's modified flag; false until a
        // case sets it.
        setProperty("ScriptModified", false);
        resize(500, 300);
    }
};

struct Scripts {
    // One entry per slot; an empty entry means that slot has no window.
    std::array<std::unique_ptr<FakeScript>, TMF_Start::SlotCount> windows;
    // The main window's hooks, replaced for the case (they go with the main window).
    Scripts()
    {
        nv::SlotWindowAccess a;
        // Indexes the array without a bounds check; an empty slot yields nullptr.
        a.window = [this](int slot) { return windows[size_t(slot)].get(); };
        a.setStatusText = [this](int slot, int panel, const QString& text) {
            // Text for a slot with no window is dropped.
            if (FakeScript* w = windows[size_t(slot)].get())
                w->panels[size_t(panel)] = text;
        };
        nv::test::mainWindow()->setSlotWindowAccess(std::move(a));
    }

    // Opens a script into the slot the way the opening commands switch the menus.
    FakeScript* open(int slot, const QString& path, const QString& text = "#!/usr/bin/perl\n\nprint 1;\n")
    {
        // Replaces any window already in the slot, destroying the old one.
        windows[size_t(slot)] = std::make_unique<FakeScript>();
        FakeScript* w = windows[size_t(slot)].get();
        w->editor->loadText(text);
        // Same order as the opening commands: script menus on, slot marked in use, window
        // registered under its path, slot made active, then the state refreshed for the "Script"
        // page.
        nv::test::mainWindow()->EnableScriptMenus();
        nv::test::mainWindow()->scriptSlots()[size_t(slot)].SlotInUse = true;
        nv::test::mainWindow()->RegisterScriptWindow(slot, path);
        nv::test::mainWindow()->ActivateSlot(slot);
        nv::test::mainWindow()->RefreshScriptState(nv::scriptpages::PageScript, slot);
        return w;
    }
};

// nullptr for a name the main command table does not have.
nv::Command* item(const QString& name)
{
    return nv::test::mainWindow()->commands()->command(name);
}

bool enabled(const QString& name)
{
    nv::Command* c = item(name);
    // An unknown name aborts the run, so a misspelt name cannot pass as a disabled item.
    if (!c)
        qFatal("no item %s", qPrintable(name));
    return c->isEnabled();
}

// Shows the window, makes it active and gives the focus to the widget.
bool focus(FakeScript* w, QWidget* target)
{
    w->show();
    w->activateWindow();
    // Activation is asynchronous, so this waits; false if the window never becomes active, which
    // the callers QVERIFY.
    if (!QTest::qWaitForWindowActive(w))
        return false;
    target->setFocus();
    // Waits up to 2000 ms for the focus to arrive.
    return QTest::qWaitFor([target] { return target->hasFocus(); }, 2000);
}

QStringList enabledOf(const QStringList& names)
{
    // Keeps the input order, so the result compares directly with a list.
    QStringList on;
    for (const QString& n : names)
        if (enabled(n))
            on << n;
    return on;
}

} // namespace

class CommandEnablingTest : public QObject {
    Q_OBJECT
    std::optional<nv::test::ProgramFixture> program;
    nv::test::Fakes fakes;

private slots:
    void init()
    {
        program.emplace(nv::test::ProgramFixture::Options{.folder = nv::test::ProgramFixture::Folder::Bare, .runCreation = false});
        fakes = program->fakes;
        // Every case starts from debugger setting "0"; activateSlot_editorFocusRules sets its own.
        nv::test::mainWindow()->settings().Debugger = "0";
        // An empty clipboard, so the paste items start from a known state.
        QApplication::clipboard()->clear();
    }
    void cleanup() { program.reset(); }

    void everySwitchedItem_existsInTheMainMenus()
    {
        using namespace nv::enabling;
        // Gathers every item the enabling rules switch, plus the ones the cases below touch by
        // name; a missing one would abort those cases in enabled().
        QStringList all = saveItems();
        all << selectionOffItems() << editorOnItems() << editorOffItems() << scriptMenuItems() << bookmarkGotoItems();
        all << "Select1" << "All1" << "Bookmark1" << "GotoBookmark1" << "ClearAllBookmark1" << "TBXItem17"
            << "ToggleBreakpoint1" << "ClearallBreakpoint1" << "TBXItem34_W" << "TBXItem35" << "TBXItem37";
        for (const QString& name : all)
            QVERIFY2(item(name), qPrintable(name));
    }

    void otherPages_disableEveryEditingItem_andEmptyThePanels_data()
    {
        QTest::addColumn<int>("page");
        // Pages 0 and 2, the two pages other than "Script" at index 1.
        QTest::newRow("Std. Input") << 0;
        QTest::newRow("Std. Output") << 2;
    }
    void otherPages_disableEveryEditingItem_andEmptyThePanels()
    {
        QFETCH(int, page);
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl");
        QVERIFY(focus(w, w->editor));
        // Caret, selection and clipboard text are set so that the editing items are on, as checked
        // just below.
        w->editor->moveCaret(2, 1);
        w->editor->select(2, 0, 2, 5);
        QApplication::clipboard()->setText("x");
        nv::test::mainWindow()->ActivateSlot(0);
        // Arguments are page, then slot: page 1 is "Script", slot 0.
        nv::test::mainWindow()->RefreshScriptState(1, 0);
        QVERIFY(enabled("Cut1") && enabled("Find2") && enabled("Paste1") && enabled("TBXItem17"));
        // After the "Script" page refresh, panels 0 and 2 hold text; the other page must empty all
        // three.
        QVERIFY(!w->panels[0].isEmpty() && !w->panels[2].isEmpty());

        w->pages->setCurrentIndex(page);
        // The same slot refreshed again, this time for the other page.
        nv::test::mainWindow()->RefreshScriptState(page, 0);
        using namespace nv::enabling;
        QStringList editing = selectionOffItems();
        editing << editorOffItems();
        QCOMPARE(enabledOf(editing), QStringList());
        QCOMPARE(w->panels, (std::array<QString, 3>{}));
        // The file and script menus stay as they were.
        QVERIFY(enabled("Edit1") && enabled("Search1"));
    }

    void activateSlot_editorFocusRules_data()
    {
        QTest::addColumn<bool>("editorFocused");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QString>("debugger");
        QTest::addColumn<bool>("toggleBreakpoint");
        QTest::addColumn<bool>("selectionItems");
        // Columns: editor focus, caret line (0-based), debugger setting, then whether the
        // breakpoint items and the selection items are expected on.
        QTest::newRow("focused, line 3") << true << 2 << "0" << true << true;
        // A caret on the first line keeps the breakpoint toggle off even with the editor focused.
        QTest::newRow("focused, first line") << true << 0 << "0" << false << true;
        QTest::newRow("focused, debugger 2") << true << 2 << "2" << true << true;
        // With debugger setting "1" the breakpoint toggle is off; "0" and "2" leave it on.
        QTest::newRow("focused, outside debugger") << true << 2 << "1" << false << true;
        // Without editor focus both the breakpoint and the selection items are off.
        QTest::newRow("editor not focused") << false << 2 << "0" << false << false;
    }
    void activateSlot_editorFocusRules()
    {
        QFETCH(bool, editorFocused);
        QFETCH(int, caretLine);
        QFETCH(QString, debugger);
        QFETCH(bool, toggleBreakpoint);
        QFETCH(bool, selectionItems);
        nv::test::mainWindow()->settings().Debugger = debugger;
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl");
        // Bookmark 1 is set, so its goto item must be on in every row.
        w->editor->toggleBookmark(1);
        QVERIFY(focus(w, editorFocused ? static_cast<QWidget*>(w->editor) : w->other));
        // The selection puts the caret on caretLine, which the breakpoint toggle depends on.
        w->editor->select(caretLine, 0, caretLine, 3);
        QApplication::clipboard()->setText("pasted");

        nv::test::mainWindow()->ActivateSlot(0);
        nv::test::mainWindow()->RefreshScriptState(1, 0);

        QCOMPARE(enabled("TBXItem17"), toggleBreakpoint);
        QCOMPARE(enabled("ToggleBreakpoint1"), toggleBreakpoint);
        QCOMPARE(enabled("Cut1"), selectionItems);
        QCOMPARE(enabled("TBXItem8"), selectionItems);
        QCOMPARE(enabled("Paste1"), selectionItems);
        QCOMPARE(enabled("Bookmark11"), selectionItems);
        QCOMPARE(enabled("ToggleBookmark1"), selectionItems);
        QCOMPARE(enabled("ToggleComment1"), selectionItems);
        // The "Script" page items come with the page, focused or not.
        for (const char* name : {"Select1", "All1", "Bookmark1", "GotoBookmark1", "Find2", "Replace2", "GotoLine1", "PodViewer1"})
            QVERIFY2(enabled(name), name);
        QVERIFY(enabled("Bookmark12"));   // bookmark 1 is set
        QVERIFY(enabled("ClearAllBookmark1"));
    }

    void editorFocusLeft_disablesWhatFollowsTheFocus()
    {
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl");
        QVERIFY(focus(w, w->editor));
        w->editor->select(2, 0, 2, 3);
        nv::test::mainWindow()->ActivateSlot(0);
        QVERIFY(enabled("Cut1") && enabled("TBXItem17"));
        // Switches off the selection items and the breakpoint items that follow the focus; the
        // search items stay on.
        nv::test::mainWindow()->EditorFocusLeft();
        QCOMPARE(enabledOf(nv::enabling::selectionOffItems()), QStringList());
        QVERIFY(!enabled("TBXItem17") && !enabled("ToggleBreakpoint1") && !enabled("ClearallBreakpoint1"));
        QVERIFY(enabled("Find2"));
    }

    void caretPanel_data()
    {
        QTest::addColumn<int>("line");     // 0-based
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        // 1-based and right-aligned to six characters: line index 11 shows "    12" and column
        // index 4 shows 5.
        QTest::newRow("line 12, column 5") << 11 << 4 << "    12: 5";
        QTest::newRow("line 123456, column 50") << 123455 << 49 << "123456: 50";
        // At column index 499 the panel is left untouched, still reading "before".
        QTest::newRow("line 123456, column 500 keeps the text") << 123455 << 499 << "before";
    }
    void caretPanel()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, expected);
        Scripts scripts;
        // line + 1 newlines give line + 2 lines, so the caret line exists: 123456 newlines for
        // line index 123455.
        FakeScript* w = scripts.open(0, "/p/a.pl", QString("\n").repeated(line + 1));
        w->panels[0] = "before";
        w->editor->moveCaret(line, column);
        // Confirms the editor took the caret position before the panel is judged.
        QCOMPARE(w->editor->caretLine(), line);
        nv::test::mainWindow()->RefreshScriptState(1, 0);
        QCOMPARE(w->panels[0], expected);
    }

    void statusPanels_modifiedAndInsertMode()
    {
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl");
        // Panel 1 carries the modified marker and panel 2 the insert or overwrite mode.
        QCOMPARE(w->panels[1], QString());
        QCOMPARE(w->panels[2], QString(" Insert"));
        // TBXItem3 goes with Save1, as saveCommands shows; the refresh shows " Modified" from this
        // item while the window's property is still false.
        item("TBXItem3")->setEnabled(true);
        // The overwrite mode is static on ScriptEditor, so it is switched back right after the
        // refresh to keep the other cases in insert mode.
        nv::ScriptEditor::setOverwrite(true);
        nv::test::mainWindow()->RefreshScriptState(1, 0);
        nv::ScriptEditor::setOverwrite(false);
        QCOMPARE(w->panels[1], QString(" Modified"));
        QCOMPARE(w->panels[2], QString(" Overwrite"));
        // Activation shows " Modified" by the window's own flag, on the "Script" page only.
        w->setProperty("ScriptModified", true);
        nv::test::mainWindow()->ActivateSlot(0);
        QCOMPARE(w->panels[1], QString(" Modified"));
        // Activating on the "Std. Output" page clears the marker even though the property is still
        // true.
        w->pages->setCurrentIndex(nv::scriptpages::PageStdOutput);
        nv::test::mainWindow()->ActivateSlot(0);
        QCOMPARE(w->panels[1], QString());
    }

    void saveCommands_data()
    {
        QTest::addColumn<bool>("activeModified");
        QTest::addColumn<bool>("otherModified");
        QTest::addColumn<bool>("otherInUse");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("saveAll");
        // Save follows only the active window's flag; Save All follows any modified window whose
        // slot is in use.
        QTest::newRow("nothing modified") << false << false << true << false << false;
        QTest::newRow("active saved, other modified") << false << true << true << false << true;
        QTest::newRow("active modified") << true << false << true << true << true;
        QTest::newRow("both modified") << true << true << true << true << true;
        // A modified window whose slot is no longer in use counts for nothing.
        QTest::newRow("modified window of a released slot") << false << true << false << false << false;
    }
    void saveCommands()
    {
        QFETCH(bool, activeModified);
        QFETCH(bool, otherModified);
        QFETCH(bool, otherInUse);
        QFETCH(bool, save);
        QFETCH(bool, saveAll);
        Scripts scripts;
        FakeScript* other = scripts.open(3, "/p/other.pl");
        FakeScript* active = scripts.open(5, "/p/active.pl");
        other->setProperty("ScriptModified", otherModified);
        active->setProperty("ScriptModified", activeModified);
        // Slot 3 is opened in use, then marked released or not for the row.
        nv::test::mainWindow()->scriptSlots()[3].SlotInUse = otherInUse;
        nv::test::mainWindow()->ActivateSlot(5);
        QCOMPARE(enabled("Save1"), save);
        QCOMPARE(enabled("TBXItem3"), save);
        QCOMPARE(enabled("SaveAll1"), saveAll);
        QCOMPARE(enabled("TBXItem4"), saveAll);
        // EnableSaveCommands switches every save item on, whatever the modified flags say.
        nv::test::mainWindow()->EnableSaveCommands();
        QCOMPARE(enabledOf(nv::enabling::saveItems()), nv::enabling::saveItems());
    }

    void bookmarks_2and7()
    {
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl", QString("line\n").repeated(20));
        // Only bookmarks 2 and 7 are set.
        w->editor->setBookmark(2, 4, 0);
        w->editor->setBookmark(7, 9, 1);
        nv::test::mainWindow()->EnableBookmarkCommands(0);
        for (int b = 1; b <= 9; ++b) {
            const bool set = b == 2 || b == 7;
            // For bookmark b, "Bookmark<b>1" is checked when b is set and always enabled, while
            // "Bookmark<b>2" is enabled only when b is set; for b = 2 these are Bookmark21 and
            // Bookmark22.
            QCOMPARE(item(QString("Bookmark%1").arg(b) + "1")->isChecked(), set);
            QVERIFY(item(QString("Bookmark%1").arg(b) + "1")->isEnabled());
            QCOMPARE(item(QString("Bookmark%1").arg(b) + "2")->isEnabled(), set);
        }
        QVERIFY(enabled("ClearAllBookmark1"));

        // No bookmark: the refresh leaves "Clear all Bookmarks" disabled; EnableBookmarkCommands
        // never disables it.
        w->editor->clearAllBookmarks();
        nv::test::mainWindow()->RefreshScriptState(1, 0);
        QVERIFY(!enabled("ClearAllBookmark1"));
        QVERIFY(!item("Bookmark21")->isChecked());
        item("ClearAllBookmark1")->setEnabled(true);
        nv::test::mainWindow()->EnableBookmarkCommands(0);
        QVERIFY(enabled("ClearAllBookmark1"));
    }

    void updateBookmarkItem_outOfRange_changesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("slot");
        // Bookmark indexes run from 0, so -1 and 9 fall outside, as do slots -1 and 10.
        QTest::newRow("index -1") << -1 << 0;
        QTest::newRow("index 9") << 9 << 0;
        QTest::newRow("slot 10") << 0 << 10;
        QTest::newRow("slot -1") << 0 << -1;
    }
    void updateBookmarkItem_outOfRange_changesNothing()
    {
        QFETCH(int, index);
        QFETCH(int, slot);
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl");
        w->editor->setBookmark(1, 0, 0);
        item("Bookmark11")->setChecked(false);
        // An out-of-range call returns false and changes nothing; index 0 of slot 0 is bookmark 1,
        // which is set, so the in-range call checks Bookmark11.
        QVERIFY(!nv::test::mainWindow()->UpdateBookmarkItem(index, slot));
        QVERIFY(!item("Bookmark11")->isChecked());
        QVERIFY(nv::test::mainWindow()->UpdateBookmarkItem(0, 0));
        QVERIFY(item("Bookmark11")->isChecked());
    }

    void undoRedo_followTheEditor()
    {
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl");
        // Freshly loaded text has nothing to undo or redo.
        nv::test::mainWindow()->UpdateUndoRedo(0);
        QVERIFY(!enabled("TBXItem5") && !enabled("Undo1") && !enabled("TBXItem6") && !enabled("Redo1"));
        w->editor->insertText("my $x;");
        nv::test::mainWindow()->UpdateUndoRedo(0);
        QVERIFY(enabled("TBXItem5") && enabled("Undo1"));
        QVERIFY(!enabled("TBXItem6") && !enabled("Redo1"));
        // After one undo, undo is off again and redo is on.
        w->editor->undo();
        nv::test::mainWindow()->UpdateUndoRedo(0);
        QVERIFY(!enabled("Undo1"));
        QVERIFY(enabled("TBXItem6") && enabled("Redo1"));
    }

    void selectionAndClipboard_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("clipboardText");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("paste");
        // Cut and every other selection item need a selection on the "Script" page, and paste
        // needs clipboard text there; on the output page both are off.
        QTest::newRow("script page, selection, text") << 1 << true << true << true << true;
        QTest::newRow("script page, no selection, text") << 1 << false << true << false << true;
        QTest::newRow("script page, selection, empty clipboard") << 1 << true << false << true << false;
        QTest::newRow("output page, selection, text") << 2 << true << true << false << false;
    }
    void selectionAndClipboard()
    {
        QFETCH(int, page);
        QFETCH(bool, selection);
        QFETCH(bool, clipboardText);
        QFETCH(bool, cut);
        QFETCH(bool, paste);
        Scripts scripts;
        FakeScript* w = scripts.open(0, "/p/a.pl");
        if (selection)
            w->editor->select(0, 0, 0, 5);
        if (clipboardText)
            QApplication::clipboard()->setText("text");
        w->pages->setCurrentIndex(page);
        nv::test::mainWindow()->UpdateSelectionCommands(0);
        for (const QString& name : nv::enabling::selectionItems())
            QCOMPARE(enabled(name), cut);
        QCOMPARE(enabled("TBXItem9"), paste);
        QCOMPARE(enabled("Paste1"), paste);
    }

    void executionDirectoryCaption_data()
    {
        QTest::addColumn<bool>("byActiveScript");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        // The caption shows the script's folder only when TBXItem35 is checked and the folder is
        // neither empty nor "-"; otherwise it shows the configured execution directory.
        QTest::newRow("follows the script") << true << "/home/u/cgi" << "/home/u/cgi";
        QTest::newRow("not following") << false << "/home/u/cgi" << "/srv/exec";
        QTest::newRow("untitled script") << true << "" << "/srv/exec";
        QTest::newRow("dash") << true << "-" << "/srv/exec";
    }
    void executionDirectoryCaption()
    {
        QFETCH(bool, byActiveScript);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        Scripts scripts;
        scripts.open(0, "/p/a.pl");
        nv::test::mainWindow()->settings().menu.executionDirectory = "/srv/exec";
        item("TBXItem35")->setChecked(byActiveScript);
        nv::test::mainWindow()->setExecutionDirectory(0, folder);
        nv::test::mainWindow()->ActivateSlot(0);
        QCOMPARE(item("TBXItem34_W")->caption(), expected);
    }

    void scriptMenus_enableAndDisable()
    {
        const QStringList items = nv::enabling::scriptMenuItems();
        QCOMPARE(enabledOf(items), QStringList());
        nv::test::mainWindow()->EnableScriptMenus();
        QCOMPARE(enabledOf(items), items);
        // The caption must match exactly, trailing spaces included.
        QCOMPARE(item("TBXItem34")->caption(), QString("&Previous          "));
        nv::test::mainWindow()->DisableScriptMenus();
        QCOMPARE(enabledOf(items), QStringList());
    }

    void sidePanelPasteAtCursor_followsTheCodeLibraryCopy_data()
    {
        QTest::addColumn<bool>("copyEnabled");
        QTest::newRow("snippet selected") << true;
        QTest::newRow("no snippet") << false;
    }
    void sidePanelPasteAtCursor_followsTheCodeLibraryCopy()
    {
        QFETCH(bool, copyEnabled);
        // A real side panel made for this case and destroyed at its end.
        TMF_Sub* panel = nv::test::createSidePanel();
        QVERIFY(panel && panel->Commands);
        Scripts scripts;
        scripts.open(0, "/p/a.pl");
        nv::Command* paste = panel->Commands->command("TBXItem34");
        nv::Command* chars = panel->Commands->command("TBXItem40");
        // After EnableBookmarkCommands, the panel's TBXItem34 follows the enabled state of its
        // TBXItem35, while TBXItem40 is on regardless.
        panel->Commands->command("TBXItem35")->setEnabled(copyEnabled);
        nv::test::mainWindow()->EnableBookmarkCommands(0);
        QCOMPARE(paste->isEnabled(), copyEnabled);
        QVERIFY(chars->isEnabled());
        // DisablePasteAtCursor switches both panel items off.
        nv::test::mainWindow()->DisablePasteAtCursor();
        QVERIFY(!paste->isEnabled() && !chars->isEnabled());
        nv::test::destroySidePanel();
    }

    void slotOutsideTheTable_doesNothing()
    {
        Scripts scripts;
        scripts.open(0, "/p/a.pl");
        item("Cut1")->setEnabled(true);
        // Out-of-range slots change nothing; slot 0 stays active and Cut1 stays on.
        nv::test::mainWindow()->ActivateSlot(10);
        nv::test::mainWindow()->UpdateSelectionCommands(-1);
        nv::test::mainWindow()->UpdateUndoRedo(12);
        QVERIFY(enabled("Cut1"));
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 0);
        // The slot-independent part of the refresh still runs.
        item("Find2")->setEnabled(false);
        // Slot 10 is ignored, but the part of the refresh that does not depend on the slot still
        // turns Find2 back on.
        nv::test::mainWindow()->RefreshScriptState(1, 10);
        QVERIFY(enabled("Find2"));
    }
};

QTEST_MAIN(CommandEnablingTest)
#include "tst_commandenabling.moc"
