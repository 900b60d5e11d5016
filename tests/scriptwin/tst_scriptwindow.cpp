// The script window's form and its own behaviour: the controls of the three pages with their initial
// state, the caret status rule (a table), the modified marking, the insert/overwrite panel, Enter on a
// blank line, the popup's Delete, the input-line check box, width adjustment, placement and the
// input-line history; screenshots of the three pages.
#include <QtTest>

#include "app/MainWindow.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "editor/ScriptEditor.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include "help/HtmlView.h"

namespace {

// Adds to the program fixture a way to open a script window by clicking TBXItem1 in the main
// window's command table.
struct Program : nv::test::ProgramFixture {
    TMF_Cod* newWindow()
    {
        nv::test::mainWindow()->commands()->command("TBXItem1")->click();
        // Scans slots from SlotCount - 1 down and returns the first occupied one, the window in
        // the highest-numbered slot; the placement case shows windows taking slots 0, 1, 2 in
        // turn, so this is the one just opened. Returns nullptr when no slot holds a window.
        for (int k = TMF_Cod::SlotCount - 1; k >= 0; --k)
            if (nv::test::scriptWindow(k))
                return nv::test::scriptWindow(k);
        return nullptr;
    }
};

// Looks a child up by object name; a missing one logs a warning naming it and yields nullptr, so
// the caller's QVERIFY2 fails under that name.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("missing control %s", name);
    return c;
}

} // namespace

class ScriptWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Every control the logic reaches by what it is carries its system name and sits on the page the
    // page numbers name.
    void controls_areReachedByWhatTheyAre()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QVERIFY(w);
        struct Control {
            QWidget* control;
            const char* name;
            QWidget* page;
        };
        // Each entry pairs an accessor with the object name it must carry and the widget that must
        // contain it, taken through the TMF_Cod page constants, so a control moved to another page
        // fails the isAncestorOf check.
        const Control controls[] = {
            {w->editor(), "DCMemo1", w->pages()->widget(TMF_Cod::PageScript)},
            {w->pages(), "PageControl1", w},
            {w->inputPages(), "PageControl2", w->pages()->widget(TMF_Cod::PageStdInput)},
            {w->outputViews(), "PageControl3", w->pages()->widget(TMF_Cod::PageStdOutput)},
            {w->errorTabs(), "PageControl4", w->outputViews()->widget(TMF_Cod::OutputAsText)},
            {w->queryGrid(), "MLStringGrid1", w->inputPages()->widget(TMF_Cod::InputQueryEditor)},
            {w->queryStringPane(), "MemoEx1", w->inputPages()->widget(TMF_Cod::InputQueryEditor)},
            {w->inputFilesGrid(), "StringGrid3", w->inputPages()->widget(TMF_Cod::InputFiles)},
            {w->inputFilePane(), "SynEdit2", w->inputPages()->widget(TMF_Cod::InputFiles)},
            {w->formSourcePane(), "SynEdit3", w->inputPages()->widget(TMF_Cod::InputHtmlSource)},
            {w->outputPane(), "SynEdit4", w->outputViews()->widget(TMF_Cod::OutputAsText)},
            {w->errorGrid(), "StringGrid1", w->errorTabs()->widget(TMF_Cod::ErrorStdError)},
            {w->pagerPane(), "SynEdit1", w->errorTabs()->widget(TMF_Cod::ErrorPager)},
            {w->inputLine(), "ComboBox1", w->pages()->widget(TMF_Cod::PageStdOutput)},
            {w->inputTargetBox(), "CheckBox1", w->pages()->widget(TMF_Cod::PageStdOutput)},
            {w->enterButton(), "BitBtn1", w->pages()->widget(TMF_Cod::PageStdOutput)},
            {w->statusBar(), "StatusBar1", w},
        };
        for (const Control& c : controls) {
            // A null control or page fails here, before objectName is called on it.
            QVERIFY2(c.control && c.page, c.name);
            QCOMPARE(c.control->objectName(), QString(c.name));
            QVERIFY2(c.page->isAncestorOf(c.control), c.name);
        }
        // These tab pages hold no control from the table, so they are checked by their own object
        // names.
        QCOMPARE(w->inputPages()->widget(TMF_Cod::InputInteractive)->objectName(), QString("TabSheet6"));
        QCOMPARE(w->inputPages()->widget(TMF_Cod::InputFormBrowser)->objectName(), QString("TabSheet4"));
        QCOMPARE(w->outputViews()->widget(TMF_Cod::OutputInBrowser)->objectName(), QString("TabSheet8"));
    }

    void form_holdsEveryPageAndControlInItsInitialState()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QVERIFY(w);
        // Three top pages, five input pages and two output views; the query editor is the current
        // input page.
        QCOMPARE(w->pages()->count(), 3);
        QCOMPARE(w->pages()->tabText(TMF_Cod::PageStdInput), QString("Std. Input"));
        QCOMPARE(w->pages()->tabText(TMF_Cod::PageScript), QString("Script"));
        QCOMPARE(w->pages()->tabText(TMF_Cod::PageStdOutput), QString("Std. Output"));
        QCOMPARE(w->inputPages()->count(), 5);
        QCOMPARE(w->inputPages()->currentIndex(), int(TMF_Cod::InputQueryEditor));
        QCOMPARE(w->outputViews()->count(), 2);
        QCOMPARE(w->errorTabs()->tabText(TMF_Cod::ErrorStdError), QString("Std. Error"));
        QCOMPARE(w->errorTabs()->tabText(TMF_Cod::ErrorPager), QString(" pager "));
        // The pager tab, not Std. Error, is current when the window opens.
        QCOMPARE(w->errorTabs()->currentIndex(), int(TMF_Cod::ErrorPager));

        // The query grid: header row, row numbers 1..100, the " Key" cell of row 1 current.
        QTableWidget* g = w->queryGrid();
        // 100 rows and 4 columns with the current cell at row 0, column 1, the " Key" column, so
        // typing starts on a key.
        QCOMPARE(g->rowCount(), 100);
        QCOMPARE(g->columnCount(), 4);
        QCOMPARE(g->horizontalHeaderItem(0)->text(), QString(" Component"));
        QCOMPARE(g->horizontalHeaderItem(3)->text(), QString(" Comment"));
        QCOMPARE(g->verticalHeaderItem(0)->text(), QString("1"));
        QCOMPARE(g->verticalHeaderItem(99)->text(), QString("100"));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), 1);
        QCOMPARE(w->inputFilesGrid()->horizontalHeaderItem(0)->text(), QString(" File"));
        QCOMPARE(w->inputFilesGrid()->horizontalHeaderItem(1)->text(), QString(" Path"));
        QCOMPARE(w->errorGrid()->rowCount(), 50);
        QCOMPARE(w->errorGrid()->columnCount(), 1);

        // Of these four panes only the form source pane accepts typing.
        QVERIFY(w->queryStringPane()->isReadOnly());
        QVERIFY(w->pagerPane()->isReadOnly());
        QVERIFY(w->inputFilePane()->isReadOnly());
        QVERIFY(!w->formSourcePane()->isReadOnly());
        QCOMPARE(w->Label1->text(), QString("To enter data interactively\nuse the Std. Output page."));
        QVERIFY(w->inputTargetBox()->isChecked());
        QCOMPARE(w->inputTargetBox()->text(), QString("  Interactive I/O:"));
        QVERIFY(!w->enterButton()->isEnabled());
        QCOMPARE(w->enterButton()->text(), QString("Enter"));
        // Timer1 starts stopped with a one-second interval.
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(w->Timer1->interval(), 1000);
        // The browsers come only with their pages.
        QVERIFY(!w->CppWebBrowser1);
        QVERIFY(!w->CppWebBrowser2);
        QVERIFY(w->FormBrowserUnused);

        // Toolbar items and their initial states.
        struct Item { const char* name; bool enabled, checked, visible; };
        // The expected enabled, checked and visible state of each listed toolbar item at creation;
        // TBXItem21 and TBXItem12 are both disabled and hidden.
        const Item items[] = {
            {"TBXItem35", true, true, true},  {"TBXItem36", true, false, true}, {"TBXItem3", false, false, true},
            {"TBXItem11", true, true, true},  {"TBXItem10", true, false, true}, {"TBXItem21", false, false, false},
            {"TBXItem45", true, true, true},  {"TBXItem146", false, false, true}, {"TBXItem46", true, false, false},
            {"TBXItem12", false, false, false}, {"TBXItem5", false, false, true}, {"TBXItem22", true, false, false},
        };
        for (const Item& it : items) {
            nv::Command* c = w->item(it.name);
            QVERIFY2(c, it.name);
            QVERIFY2(c->isEnabled() == it.enabled, it.name);
            QVERIFY2(c->isChecked() == it.checked, it.name);
            QVERIFY2(c->isVisible() == it.visible, it.name);
        }
        // TBXItem23 starts as "Get"; the query-run case shows it reading "Post" after one click.
        QCOMPARE(w->item("TBXItem23")->caption(), QString("Get"));
        QCOMPARE(w->item("Delete3")->caption(), QString("&Delete"));
        for (const char* name : {"TBXToolbar1", "TBXToolbar2", "TBXToolbar3", "TBXToolbar4"})
            QVERIFY2(child<QToolBar>(w, name), name);
        // Popups 1..7 are each named TBXPopupMenu<m> and carry at least one action; asking twice
        // must return the same menu.
        for (int m = 1; m <= 7; ++m) {
            QMenu* popup = w->popupMenu(m);
            QVERIFY(popup);
            QCOMPARE(popup->objectName(), QString("TBXPopupMenu%1").arg(m));
            QVERIFY(!popup->actions().isEmpty());
            QCOMPARE(w->popupMenu(m), popup);   // made once
        }
        // Dialog filters use the ";;" separator of Qt file dialogs.
        QCOMPARE(w->SaveDialog3.filter,
                 QString("Text Files (*.txt);;HTML Files (*.htm *.html *.shtml);;All Files (*)"));
        QCOMPARE(w->OpenDialog1.filter, QString("Input Values (*.mrb)"));
    }

    void toolbarPictures_followThemeAndColourDepth_data()
    {
        QTest::addColumn<bool>("office2000");
        QTest::newRow("Office 2000: the plain list") << true;
        QTest::newRow("another theme: high colour at 24/32 bits") << false;
    }
    void toolbarPictures_followThemeAndColourDepth()
    {
        QFETCH(bool, office2000);
        Program p;
        // The theme switch is set on the main window before newWindow is called.
        nv::test::mainWindow()->commands()->command("TBXItem28")->setChecked(office2000);
        TMF_Cod* w = p.newWindow();
        const int depth = QGuiApplication::primaryScreen()->depth();
        // HighColour only for another theme at 24 or 32 bits per pixel; otherwise Plain.
        const bool high = !office2000 && (depth == 24 || depth == 32);
        const auto expected = high ? nv::ImageList::Variant::HighColour : nv::ImageList::Variant::Plain;
        QCOMPARE(w->Toolbars->imageVariant(), expected);
        QCOMPARE(w->PopupTables[1]->imageVariant(), expected);
        QCOMPARE(w->PopupTables[6]->imageVariant(), expected);
        QCOMPARE(w->PopupTables[3]->imageVariant(), nv::ImageList::Variant::Plain);   // the other popups stay
    }

    void caretStatus_followsTheRule_data()
    {
        QTest::addColumn<int>("line");     // 1-based, as shown
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");   // "" = the panel keeps its previous text
        // The line is right-aligned in six characters, then ": " and the column. The "keeps" rows
        // agree with at most eight digits for line and column together: 9999:3000 has eight and
        // shows, 10000:1000 has nine and keeps; 100000:99 shows, 100000:100 keeps.
        QTest::newRow("1:1") << 1 << 1 << "     1: 1";
        QTest::newRow("9:200") << 9 << 200 << "     9: 200";
        QTest::newRow("12:7") << 12 << 7 << "    12: 7";
        QTest::newRow("100:5") << 100 << 5 << "   100: 5";
        QTest::newRow("9999:3000") << 9999 << 3000 << "  9999: 3000";
        QTest::newRow("99999:999") << 99999 << 999 << " 99999: 999";
        QTest::newRow("10000:1000 keeps") << 10000 << 1000 << "";
        QTest::newRow("100000:42") << 100000 << 42 << "100000: 42";
        QTest::newRow("100000:99") << 100000 << 99 << "100000: 99";
        QTest::newRow("100000:100 keeps") << 100000 << 100 << "";
    }
    void caretStatus_followsTheRule()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, expected);
        // The static window is built on the first data row and deleted after the row tagged
        // "100000:100 keeps", the table's last.
        static Program* p = nullptr;   // one window with a 100000-line text for the whole table
        static TMF_Cod* w = nullptr;
        if (!p) {
            p = new Program;
            w = p->newWindow();
            QStringList lines;
            for (int i = 0; i < 100000; ++i)
                lines << QStringLiteral("x");
            w->editor()->loadText(lines.join('\n'));
        }
        // Moving to 0-based (2,2) first puts a known "     3: 3" in panel 0, so a position that is
        // not shown can be told from one that is.
        w->editor()->moveCaret(2, 2);
        QCOMPARE(w->statusText(0), QString("     3: 3"));
        w->editor()->moveCaret(line - 1, column - 1);   // beyond the line end: virtual space
        QCOMPARE(w->statusText(0), expected.isEmpty() ? QString("     3: 3") : expected);
        if (QByteArray(QTest::currentDataTag()) == "100000:100 keeps") {
            delete p;
            p = nullptr;
        }
    }

    // Each Insert key press flips panel 2 between " Insert" and " Overwrite".
    void insertKey_togglesInsertAndOverwrite()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QCOMPARE(w->statusText(2), QString(" Insert"));
        QTest::keyClick(w->editor(), Qt::Key_Insert);
        QCOMPARE(w->statusText(2), QString(" Overwrite"));
        QTest::keyClick(w->editor(), Qt::Key_Insert);
        QCOMPARE(w->statusText(2), QString(" Insert"));
    }

    // The editor leaves the keys of the main window's commands to them, as the command table carries
    // them now: a key the editor binds itself (Ctrl+D duplicates the line), once given to a command,
    // runs the command in a new window's editor, and does nothing there while the command is disabled.
    void menuShortcut_isNotEatenByTheEditor()
    {
        Program p;
        TMF_Cod* before = p.newWindow();
        before->editor()->loadText(QStringLiteral("ab"));
        before->editor()->moveCaret(0, 2);
        // Before any command owns Ctrl+D the editor duplicates the caret line, so "ab" becomes
        // "ab\nab".
        QTest::keyClick(before->editor(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(before->editor()->wholeText(), QString("ab\nab"));   // the editor's own binding

        nv::Command* cascade = nv::test::mainWindow()->commands()->command(QLatin1String(nv::mainitem::Cascade));
        QVERIFY(cascade);
        // Cascade gets Ctrl+D and a handler that only counts, so a run is seen without cascading
        // any window.
        cascade->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
        int clicks = 0;
        cascade->setHandler([&clicks](nv::Command*) { ++clicks; });
        cascade->setEnabled(true);
        QVERIFY(cascade->isEffectivelyEnabled());

        // The second window is opened after the shortcut is set; it is this window's editor that
        // must pass the key on.
        TMF_Cod* after = p.newWindow();
        QVERIFY(after && after != before);
        after->editor()->loadText(QStringLiteral("ab"));
        after->editor()->moveCaret(0, 2);
        QTest::keyClick(after->editor(), Qt::Key_D, Qt::ControlModifier);
        // The command ran once and the editor did not duplicate the line.
        QCOMPARE(clicks, 1);
        QCOMPARE(after->editor()->wholeText(), QString("ab"));

        cascade->setEnabled(false);
        // Disabled, the key neither runs the handler nor falls back to the editor's own duplicate.
        QTest::keyClick(after->editor(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(clicks, 1);
        QCOMPARE(after->editor()->wholeText(), QString("ab"));
    }

    // setSuppressChange(true) covers one change: the A key leaves the window unmodified, panel 1
    // empty and slot 0's EditedSinceRun false, and clears the flag, so the B key marks the window
    // modified.
    void changeWhileSuppressed_isNoEdit()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        nv::test::mainWindow()->setSuppressChange(true);
        QTest::keyClick(w->editor(), Qt::Key_A);
        QVERIFY(!w->ScriptModified);
        QCOMPARE(w->statusText(1), QString());
        QVERIFY(!nv::test::mainWindow()->scriptSlots()[0].EditedSinceRun);
        QVERIFY(!nv::test::mainWindow()->suppressChange());
        QTest::keyClick(w->editor(), Qt::Key_B);
        QVERIFY(w->ScriptModified);
    }

    // An editor change marks the window modified and sets panel 1 to " Modified" even while the
    // Script page is not shown.
    void changeOnAnotherPage_marksModifiedToo()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->setPage(TMF_Cod::PageStdOutput);
        w->editor()->insertText("z");
        QVERIFY(w->ScriptModified);
        QCOMPARE(w->statusText(1), QString(" Modified"));
    }

    void enterOnBlankLine_keepsTheColumnWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("autoIndent");
        QTest::addColumn<int>("expectedColumn");
        QTest::newRow("on, auto indent") << true << true << 4;
        QTest::newRow("off") << false << true << -1;
        QTest::newRow("on, auto indent unchecked") << true << false << -1;
    }
    void enterOnBlankLine_keepsTheColumnWhenSwitchedOn()
    {
        QFETCH(bool, switchOn);
        QFETCH(bool, autoIndent);
        QFETCH(int, expectedColumn);
        Program p;
        TMF_Cod* w = p.newWindow();
        nv::test::mainWindow()->commands()->command("AutoIndent1")->setChecked(autoIndent);
        nv::test::mainWindow()->setBlankLineIndent(switchOn);
        w->editor()->loadText("      \nnext");
        w->editor()->moveCaret(0, 4);
        QTest::keyClick(w->editor(), Qt::Key_Return);
        QCOMPARE(w->editor()->caretLine(), 1);
        if (expectedColumn >= 0)
            QCOMPARE(w->editor()->caretColumn(), expectedColumn);
        QVERIFY(!nv::test::mainWindow()->blankLineIndentPending());
        QCOMPARE(nv::test::mainWindow()->blankLineIndentColumn(), 0);
    }

    void focus_entersAndLeavesTheEditor_data()
    {
        QTest::addColumn<QString>("debugger");
        QTest::addColumn<bool>("toggleEnabledInside");
        // Debugger codes "0" and "2" let entering the editor enable ToggleBreakpoint1 and
        // TBXItem17; code "1" leaves them disabled.
        QTest::newRow("default debugger") << "0" << true;
        QTest::newRow("perl5db.pl") << "2" << true;
        QTest::newRow("outside debugger") << "1" << false;
    }
    void focus_entersAndLeavesTheEditor()
    {
        QFETCH(QString, debugger);
        QFETCH(bool, toggleEnabledInside);
        Program p;
        nv::test::mainWindow()->settings().Debugger = debugger;
        TMF_Cod* w = p.newWindow();
        nv::Command* toggle = nv::test::mainWindow()->commands()->command("ToggleBreakpoint1");
        nv::Command* toggleButton = nv::test::mainWindow()->commands()->command("TBXItem17");
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Focus starts on the query grid and both commands are disabled by hand, so their state
        // after focusing the editor comes from the editor's focus-in handling.
        w->queryGrid()->setFocus(Qt::OtherFocusReason);
        w->editor()->moveCaret(2, 0);
        toggle->setEnabled(false);
        toggleButton->setEnabled(false);
        w->editor()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(w->editor()->hasFocus());
        QCOMPARE(toggle->isEnabled(), toggleEnabledInside);
        QCOMPARE(toggleButton->isEnabled(), toggleEnabledInside);
        // A caret move onto the first line disables Toggle Breakpoint (not with the outside debugger).
        w->editor()->moveCaret(0, 1);
        QCOMPARE(toggle->isEnabled(), false);
        w->editor()->moveCaret(1, 0);
        QCOMPARE(toggle->isEnabled(), toggleEnabledInside);
        // A selection exists before leaving, so Copy1 and Cut1 being disabled below comes from
        // leaving the editor, not from an empty selection.
        w->editor()->select(1, 0, 1, 1);
        // Leaving the editor disables Toggle Breakpoint, Clear all Breakpoints and the selection commands.
        nv::test::mainWindow()->commands()->command("ClearallBreakpoint1")->setEnabled(true);
        w->queryGrid()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!w->editor()->hasFocus());
        QVERIFY(!toggle->isEnabled());
        QVERIFY(!toggleButton->isEnabled());
        QVERIFY(!nv::test::mainWindow()->commands()->command("ClearallBreakpoint1")->isEnabled());
        QVERIFY(!nv::test::mainWindow()->commands()->command("Copy1")->isEnabled());
        QVERIFY(!nv::test::mainWindow()->commands()->command("Cut1")->isEnabled());
    }

    void popupDelete_deletesStreamOrBlockSelection()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->editor()->loadText("abcdef\nghijkl\nmnopqr");
        w->item("Delete3")->click();   // no selection: nothing
        QCOMPARE(w->editor()->wholeText(), QString("abcdef\nghijkl\nmnopqr"));
        w->editor()->selectBlock(0, 1, 2, 3);
        w->item("Delete3")->click();
        QCOMPARE(w->editor()->wholeText(), QString("adef\ngjkl\nmpqr"));
        QVERIFY(w->ScriptModified);
        // Ctrl+Del in the editor is the popup's shortcut.
        w->editor()->select(0, 0, 0, 2);
        w->show();
        w->editor()->setFocus();
        // On "adef" the stream selection (0,0)-(0,2) covers "ad", so Ctrl+Del leaves "ef".
        QTest::keyClick(w->editor(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(w->editor()->lineText(0), QString("ef"));
    }

    void checkBox1_switchesCaptionAndEmptiesTheInputLine()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->inputLine()->setEditText("print");
        // Each click toggles CheckBox1, switches its caption between "  Interactive I/O:" and "
        // Debugger: |" and empties the input line whatever it held.
        QTest::mouseClick(w->inputTargetBox(), Qt::LeftButton, {}, QPoint(8, w->inputTargetBox()->height() / 2));
        QVERIFY(!w->inputTargetBox()->isChecked());
        QCOMPARE(w->inputTargetBox()->text(), QString("  Debugger: |"));
        QCOMPARE(w->inputLine()->currentText(), QString());
        QVERIFY(!w->enterButton()->isEnabled());   // nothing runs
        w->inputLine()->setEditText("again");
        QTest::mouseClick(w->inputTargetBox(), Qt::LeftButton, {}, QPoint(8, w->inputTargetBox()->height() / 2));
        QCOMPARE(w->inputTargetBox()->text(), QString("  Interactive I/O:"));
        QCOMPARE(w->inputLine()->currentText(), QString());
    }

    void width_movesInputLineAndEnterButton()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->setPage(TMF_Cod::PageStdInput);
        w->resize(700, w->height());
        QCoreApplication::processEvents();
        // With outer width W the input line is W-249 wide, Enter sits at x W-114 and
        // TBXAlignmentPanel2 is W-18 wide; an outer width of 720, for example, gives 471, 606 and
        // 702.
        const int outer = w->frameGeometry().width();   // the rule counts the outer width
        QCOMPARE(w->inputLine()->width(), outer - 249);
        QCOMPARE(w->enterButton()->x(), outer - 114);
        QCOMPARE(w->TBXAlignmentPanel2->width(), outer - 18);
        // 330 or less: the toolbar panel keeps its width, the input line and "Enter" still follow.
        w->FormCanResize(320);
        QCOMPARE(w->TBXAlignmentPanel2->maximumWidth(), outer - 18);
        QCOMPARE(w->inputLine()->width(), 320 - 249);
        QCOMPARE(w->enterButton()->x(), 320 - 114);
        // "Enter" stays 41 pixels inside the input strip's right edge after growing again.
        w->resize(900, w->height());
        QCOMPARE(w->enterButton()->x(), w->frameGeometry().width() - 114);
    }

    void placement_cascadesBySlot()
    {
        Program p;
        // ScriptTopBase is set to 2 on the side panel, when there is one, and on the main window,
        // so each window's top is 2 + 78 + 22c.
        if (nv::test::sidePanel())
            nv::test::sidePanel()->ScriptTopBase = 2;
        nv::test::mainWindow()->setScriptTopBaseForTest(2);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        for (int k = 0; k < 10; ++k) {
            TMF_Cod* w = p.newWindow();
            QCOMPARE(w->SlotIndex, k);
            // Windows cascade in five steps of 21 right and 22 down, and windows 5..9 reuse the
            // places of 0..4; for c 2 that is left 253, top 124 and width screen width - 254.
            // Height is 479 unless the screen is shorter than top + 517, then screen height - top
            // - 37, never below minimumHeight.
            const int c = k % 5;
            QCOMPARE(w->frameGeometry().left(), 211 + 21 * c);
            QCOMPARE(w->frameGeometry().top(), 2 + 78 + 22 * c);
            QCOMPARE(w->frameGeometry().width(), screen.width() - (212 + 21 * c));
            const int top = 80 + 22 * c;
            const int height = screen.height() < top + 517 ? screen.height() - top - 37 : 479;
            QCOMPARE(w->frameGeometry().height(), std::max(height, w->minimumHeight()));
        }
    }

    // A window manager that ignores the band the strip reserves maximises a window over the whole
    // screen (as the offscreen platform does): the window then fills the work area below the strip.
    void maximisedWindow_keepsClearOfTheStrip_data()
    {
        QTest::addColumn<int>("osCode");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("belowStrip");
        QTest::addColumn<bool>("recorded");      // MaximizedHeight recorded (XP only)
        // Only OS code 4 records MaximizedHeight; with FullScreen1 checked a maximised window
        // covers the strip.
        QTest::newRow("other system: below the strip") << 0 << false << true << false;
        QTest::newRow("XP: recorded, below the strip") << 4 << false << true << true;
        QTest::newRow("full screen: covers the strip") << 0 << true << false << false;
    }
    void maximisedWindow_keepsClearOfTheStrip()
    {
        QFETCH(int, osCode);
        QFETCH(bool, fullScreen);
        QFETCH(bool, belowStrip);
        QFETCH(bool, recorded);
        Program p;
        nv::test::mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow()));
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // The first row below the main window's frame; requiring it in the top eighth of the work
        // area confirms the main window is laid out as a strip.
        const int stripBottom = nv::test::mainWindow()->frameGeometry().bottom() + 1;
        QVERIFY(stripBottom < work.height() / 8);
        nv::test::mainWindow()->setOsCodeForTest(osCode);
        // FullScreen1 is set before the script window is made.
        nv::test::mainWindow()->commands()->command("FullScreen1")->setChecked(fullScreen);
        TMF_Cod* w = p.newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->showMaximized();
        if (belowStrip) {
            // Below the strip the maximised window spans from the strip's bottom to the bottom of
            // the work area.
            QTRY_COMPARE(w->frameGeometry().top(), stripBottom);
            QCOMPARE(w->frameGeometry().bottom(), work.bottom());
        } else {
            QTRY_VERIFY(w->isMaximized());
            QTRY_COMPARE(w->frameGeometry().top(), work.top());   // over the strip
            QCoreApplication::processEvents();                    // and it stays there
            QCOMPARE(w->frameGeometry().top(), work.top());
        }
        QCOMPARE(w->MaximizedHeight > 0, recorded);
        // A window that is not maximised is left where the user put it, also over the strip.
        w->showNormal();
        w->setGeometry(QRect(20, 10, 500, 300));
        QTRY_COMPARE(w->geometry(), QRect(20, 10, 500, 300));
        QCoreApplication::processEvents();   // and it stays there
        QCOMPARE(w->geometry(), QRect(20, 10, 500, 300));
    }

    void caretPanel_showsALongPositionWhole_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // pointSize 20 enlarges the window's font; 0 keeps the program's.
        QTest::addColumn<int>("pointSize");   // of the window's font; 0 for the program's
        QTest::newRow("2: 1201") << 2 << 1201 << 0;
        QTest::newRow("9999: 9999") << 9999 << 9999 << 0;
        QTest::newRow("99999: 999") << 99999 << 999 << 0;
        QTest::newRow("1: 999801") << 1 << 999801 << 0;
        QTest::newRow("9: 12345678") << 9 << 12345678 << 0;
        QTest::newRow("9999: 9999999") << 9999 << 9999999 << 0;
        QTest::newRow("1: 2000000000") << 1 << 2000000000 << 0;
        QTest::newRow("1: 999801, a larger font") << 1 << 999801 << 20;
        QTest::newRow("9999: 9999999, a larger font") << 9999 << 9999999 << 20;
    }
    void caretPanel_showsALongPositionWhole()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, pointSize);
        Program p;
        TMF_Cod* w = p.newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (pointSize > 0) {
            QFont font = w->font();
            font.setPointSize(pointSize);
            w->setFont(font);
        }
        // The result is dereferenced without a check, so each row's 0-based position must yield
        // text.
        const QString text = *nv::caretPositionText(line - 1, column - 1);
        const int keep = w->StatusPanels[0]->width();
        w->setStatusText(0, text);
        // With the program's font and a column below 100000000 the panel is already wide enough,
        // so setting the text must not change its width; a nine-digit column or the larger font
        // may widen it.
        if (column < 100000000 && pointSize == 0)
            QCOMPARE(w->StatusPanels[0]->width(), keep);   // sized for it beforehand: no jump
        QLabel* panel = w->StatusPanels[0];
        // In every row the text must fit the panel's contents rect, the panel stays at least 65
        // wide, and panel 2 fits " Overwrite".
        QVERIFY2(panel->fontMetrics().horizontalAdvance(text) <= panel->contentsRect().width(),
                 qPrintable(QString("%1 needs %2, the panel has %3").arg(text).arg(panel->fontMetrics().horizontalAdvance(text))
                                .arg(panel->contentsRect().width())));
        QVERIFY(panel->width() >= 65);
        QVERIFY(w->StatusPanels[2]->fontMetrics().horizontalAdvance(" Overwrite") <= w->StatusPanels[2]->contentsRect().width());
    }

    void stdOutputPage_inputLineBetweenTextAndTabs()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->setPage(TMF_Cod::PageStdOutput);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        // Maps each control's origin to window coordinates, so controls with different parents can
        // be compared.
        auto top = [w](QWidget* c) { return c->mapTo(w, QPoint(0, 0)).y(); };
        QVERIFY(w->Panel1->isVisible() && w->outputPane()->isVisible() && w->errorTabs()->isVisible());
        // Panel1, the strip holding the input line, must start at or below the output pane's
        // bottom and end at or above the error tabs' top.
        QVERIFY2(top(w->Panel1) >= top(w->outputPane()) + w->outputPane()->height(),
                 qPrintable(QString("input line at %1, text pane ends at %2").arg(top(w->Panel1)).arg(top(w->outputPane()) + w->outputPane()->height())));
        QVERIFY2(top(w->Panel1) + w->Panel1->height() <= top(w->errorTabs()),
                 qPrintable(QString("input line ends at %1, tabs start at %2").arg(top(w->Panel1) + w->Panel1->height()).arg(top(w->errorTabs()))));
        // The Enter button stays inside the strip and the window.
        QVERIFY(w->Panel1->rect().contains(w->enterButton()->geometry()));
    }

    void inputHistory_isLoadedWhenShown()
    {
        Program p;
        auto& store = *p.fakes.settings;
        // With an empty store the first window shows one item, "h", and writes back O1 "h" and
        // O2..O50 "-".
        TMF_Cod* first = p.newWindow();   // an empty key: "h" and 49 times "-"
        QCOMPARE(first->inputLine()->count(), 1);
        QCOMPARE(first->inputLine()->itemText(0), QString("h"));
        QCOMPARE(store.read("\\Output", "O1"), QString("h"));
        QCOMPARE(store.read("\\Output", "O50"), QString("-"));
        store.write("\\Output", "O2", "two");
        store.write("\\Output", "O3", "-");
        store.write("\\Output", "O4", "x");
        // Entries holding "-" are skipped on loading, so O2 "two", O3 "-" and O4 "x" give h, two,
        // x.
        TMF_Cod* second = p.newWindow();
        QStringList items;
        for (int i = 0; i < second->inputLine()->count(); ++i)
            items << second->inputLine()->itemText(i);
        QCOMPARE(items, (QStringList{"h", "two", "x"}));
    }

    void pageChange_refreshesTheStatusBar()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        QCOMPARE(w->statusText(2), QString(" Insert"));
        w->show();
        QTest::mouseClick(w->pages()->tabBar(), Qt::LeftButton, {},
                          w->pages()->tabBar()->tabRect(TMF_Cod::PageStdOutput).center());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdOutput));
        QCOMPARE(w->statusText(0), QString());
        QCOMPARE(w->statusText(2), QString());
        QTest::mouseClick(w->pages()->tabBar(), Qt::LeftButton, {},
                          w->pages()->tabBar()->tabRect(TMF_Cod::PageScript).center());
        QCOMPARE(w->statusText(0), QString("     1: 1"));
        QCOMPARE(w->statusText(2), QString(" Insert"));
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshots_ofTheThreePages()
    {
        Program p;
        TMF_Cod* w = p.newWindow();
        w->resize(800, 450);
        w->editor()->moveCaret(1, 0);
        for (const char* line : {"use strict;", "# a comment", "print \"Hello\\n\";"}) {
            QTest::keyClicks(w->editor(), line);
            QTest::keyClick(w->editor(), Qt::Key_Return);
        }
        w->setPage(TMF_Cod::PageScript);
        QVERIFY(!nv::test::saveScreenshot(w, "scriptwindow_script").isEmpty());
        w->setPage(TMF_Cod::PageStdInput);
        QVERIFY(!nv::test::saveScreenshot(w, "scriptwindow_stdinput").isEmpty());
        w->setPage(TMF_Cod::PageStdOutput);
        // The output pane gets its text directly, with CRLF line ends as a CGI response header
        // uses.
        w->outputPane()->setText("Content-type: text/html\r\n\r\n<html><body><b>Hello</b></body></html>\r\n");
        QVERIFY(!nv::test::saveScreenshot(w, "scriptwindow_stdoutput").isEmpty());
    }
#endif
};

// QTEST_MAIN creates a QApplication, which the windows, focus and screen queries here need.
QTEST_MAIN(ScriptWindowTest)
#include "tst_scriptwindow.moc"
