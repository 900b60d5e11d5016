// The side panel's pages: its page buttons and the main window's View > Additional Window items choose
// the page, the caption, the checked button and the menu mark; the status line follows the pointer.
#include <QtTest>

#include "app/MainWindow.h"
#include "app/WindowMenu.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/OsInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "sidepanel/CharTable.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Screenshot.h"
#include "support/TestEnv.h"

#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// Drives the side panel through its page buttons, the main window's View > Additional Window
// submenu and direct calls, then checks that the page index, caption, checked button and menu mark
// all agree. The three lists below run in parallel: position k names a panel button, its menu item
// and its page index, so the data rows carry only k. The Running fixture shows the panel next to a
// second top-level window that can take activation away. Status-line tests move the pointer over
// buttons, docks and the status bar and wait for the text to settle. Pages other than the
// directory window are made only when first shown or used.
const QStringList ButtonNames = {"TBXItem5", "TBXItem4", "TBXItem3", "TBXItem2", "TBXItem1"};
// Position k matches ButtonNames[k]; these names are looked up in the main window's command table,
// not the panel's.
const QStringList MenuItems = {"DirectoryWindow1", "CodeLibrary2", "Project1", "Help2", "N18"};
// Page index of each button / menu item, in the order above.
const QList<int> PagesInOrder = {0, 2, 1, 4, 5};

// The main window and the side panel of a running program, with fakes.
struct Running : nv::test::ProgramFixture {
    QWidget other;   // another top-level window to take the activation
    // Bare program folder with the side panel made. The panel and the other window are placed at
    // fixed spots and both must be exposed before a test starts, so pointer moves and activation
    // land on mapped windows.
    Running() : ProgramFixture(Options{.folder = Folder::Bare, .sidePanel = true})
    {
        // The fixed spot keeps the pointer coordinates used by the tests on the panel and away
        // from the other window at (400, 300).
        nv::test::sidePanel()->move(1, 80);
        nv::test::sidePanel()->show();
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::sidePanel()));
        other.setObjectName("other");
        other.setGeometry(400, 300, 200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
    }
};

// Searches the whole panel, page toolbars included, so it also finds page toolbar buttons;
// findChild gives null when no child has that name, for example on a page not made yet.
QToolButton* panelButton(const QString& name)
{
    return nv::test::sidePanel()->findChild<QToolButton*>(name);
}

// Lists each button whose command is checked, and adds a " (view differs)" entry for any button
// whose widget check disagrees with its command. A single plain name in the result therefore
// proves both that exactly one page is checked and that the widgets follow their commands.
QStringList checkedButtons()
{
    QStringList out;
    for (const QString& b : ButtonNames) {
        if (nv::test::sidePanel()->Commands->command(b)->isChecked())
            out << b;
        if (panelButton(b)->isChecked() != nv::test::sidePanel()->Commands->command(b)->isChecked())
            out << b + " (view differs)";
    }
    return out;
}

// The View > Additional Window items that carry the page mark (image 31).
QStringList markedItems()
{
    QStringList out;
    for (const QString& m : MenuItems) {
        const int image = nv::test::mainWindow()->commands()->command(m)->imageIndex();
        // Items without a picture report -1 and are left out; any other picture index is listed
        // with its number, so an unexpected image appears in the failure output.
        if (image == 31)
            out << m;
        else if (image != -1)
            out << m + QString(" (image %1)").arg(image);
    }
    return out;
}

// Chooses View > Additional Window > item with the mouse, as a user does.
void chooseViewItem(const QString& item)
{
    // N16 is the Additional Window submenu of the main window.
    auto* submenu = nv::test::mainWindow()->findChild<QMenu*>("N16");
    QVERIFY(submenu);
    QAction* action = nullptr;
    for (QAction* a : submenu->actions()) {
        // An action matches either by its own object name or by being one of the views of the
        // command of that name, so actions not named after their command are found as well.
        if (a->objectName() == item || nv::test::mainWindow()->commands()->command(item)->views().contains(a))
            action = a;
    }
    QVERIFY2(action, qPrintable(item));
    // The submenu pops up on its own at a fixed point and is clicked at the action's centre, which
    // goes through the menu's real trigger path. The menu closes after a triggered click, and the
    // wait confirms that before the caller checks the result.
    submenu->popup(QPoint(300, 100));
    QVERIFY(QTest::qWaitForWindowExposed(submenu));
    QTest::mouseClick(submenu, Qt::LeftButton, {}, submenu->actionGeometry(action).center());
    QTRY_VERIFY(!submenu->isVisible());
}

} // namespace

class SidePanelPagesTest : public QObject {
    Q_OBJECT
private slots:
    // The fixture only shows the panel and never selects a page, so the caption is still empty
    // while the Code Library button and page come from the design state; the tab bar stays hidden.
    void designState_beforeAnyPageIsSelected()
    {
        Running r;
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString());
        QCOMPARE(checkedButtons(), QStringList{"TBXItem4"});
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::CodeLibraryPage));
        QVERIFY(!nv::test::sidePanel()->PageControl1->tabBar()->isVisible());
    }

    void pageButton_click_data()
    {
        // The button column is the index k into the three parallel lists; the caption is also the
        // expected tooltip of that button.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Directory Window") << 0 << "Directory Window";
        QTest::newRow("Code Library") << 1 << "Code Library";
        QTest::newRow("Projects") << 2 << "Projects";
        QTest::newRow("Perl Functions") << 3 << "Perl Functions";
        QTest::newRow("Table of Characters") << 4 << "Table of Characters";
    }
    void pageButton_click()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        Running r;
        // Start from another page than the one clicked.
        nv::test::sidePanel()->SelectPanelPage(button == 4 ? TMF_Sub::DirectoryPage : TMF_Sub::CharactersPage);
        QTest::mouseClick(panelButton(ButtonNames[button]), Qt::LeftButton);
        // Page indexes skip 3, the empty page: for example button 3 (Perl Functions) expects
        // PagesInOrder[3] = 4.
        QCOMPARE(nv::test::sidePanel()->PageIndex(), PagesInOrder[button]);
        // The sheet's name is the page index plus one: button 1 (Code Library) shows page 2, which
        // is TabSheet3.
        QCOMPARE(nv::test::sidePanel()->PageControl1->currentWidget()->objectName(),
                 QString("TabSheet%1").arg(QList<int>{1, 3, 2, 5, 6}[button]));
        QCOMPARE(nv::test::sidePanel()->windowTitle(), caption);
        QCOMPARE(checkedButtons(), QStringList{ButtonNames[button]});
        QCOMPARE(markedItems(), QStringList{MenuItems[button]});
        QCOMPARE(panelButton(ButtonNames[button])->toolTip(), caption);
    }

    void pageButton_ofShownPage_changesNothing()
    {
        Running r;
        // The first click makes Projects the shown page, and the caption check confirms it before
        // the stray mark is set.
        QTest::mouseClick(panelButton("TBXItem3"), Qt::LeftButton);
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Projects"));
        // Put a stray mark on the menu: a click on the shown page's button must not touch the marks.
        nv::test::mainWindow()->commands()->command("N18")->setImageIndex(31);
        QTest::mouseClick(panelButton("TBXItem3"), Qt::LeftButton);
        QCOMPARE(checkedButtons(), QStringList{"TBXItem3"});
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::ProjectsPage));
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Projects"));
        // Both the Project1 mark and the stray N18 mark are still there, so a second click on the
        // checked button skips the mark update altogether.
        QCOMPARE(markedItems(), (QStringList{"Project1", "N18"}));
    }

    void selectPanelPage_fromCode()
    {
        Running r;
        // SelectPanelPage also takes a plain int; PerlFunctionsPage is page 4, shown by TBXItem2
        // and marked on Help2.
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::PerlFunctionsPage);
        QCOMPARE(nv::test::sidePanel()->PageIndex(), 4);
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Perl Functions"));
        QCOMPARE(checkedButtons(), QStringList{"TBXItem2"});
        QCOMPARE(markedItems(), QStringList{"Help2"});
        // The empty fourth sheet has no button: nothing changes.
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::EmptyPage);
        // Index 9 lies past every page and, like the empty page, leaves the page, the checked
        // button and the marks as they were.
        nv::test::sidePanel()->SelectPanelPage(9);
        QCOMPARE(nv::test::sidePanel()->PageIndex(), 4);
        QCOMPARE(checkedButtons(), QStringList{"TBXItem2"});
        // The shell's older name.
        nv::test::sidePanel()->ShowPage(TMF_Sub::ProjectsPage);
        // ShowPage updates the caption and moves the mark the same way SelectPanelPage does,
        // clearing Help2.
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Projects"));
        QCOMPARE(markedItems(), QStringList{"Project1"});
    }

    void viewItem_choosesPage_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caption");
        // The row tags are the menu captions with their & access-key markers, because the test
        // compares each command's caption to the tag.
        QTest::newRow("&Directory Window") << 0 << "Directory Window";
        QTest::newRow("&Code Library") << 1 << "Code Library";
        QTest::newRow("&Projects") << 2 << "Projects";
        QTest::newRow("P&erl Functions") << 3 << "Perl Functions";
        QTest::newRow("&Table of Characters") << 4 << "Table of Characters";
    }
    void viewItem_choosesPage()
    {
        QFETCH(int, item);
        QFETCH(QString, caption);
        Running r;
        // The current data tag doubles as the expected caption, so "&Code Library" must match the
        // caption of MenuItems[1] exactly.
        QCOMPARE(nv::test::mainWindow()->commands()->command(MenuItems[item])->caption(), QString(QTest::currentDataTag()));
        // Characters is the starting page except for item 4, whose own page it is, so each choice
        // is a real change.
        nv::test::sidePanel()->SelectPanelPage(item == 4 ? TMF_Sub::DirectoryPage : TMF_Sub::CharactersPage);
        // A non-empty status text set beforehand shows that choosing a menu item empties the
        // status line.
        nv::test::sidePanel()->SetStatusText("Table of Characters");
        chooseViewItem(MenuItems[item]);
        QCOMPARE(nv::test::sidePanel()->PageIndex(), PagesInOrder[item]);
        QCOMPARE(nv::test::sidePanel()->windowTitle(), caption);
        QCOMPARE(checkedButtons(), QStringList{ButtonNames[item]});
        QCOMPARE(markedItems(), QStringList{MenuItems[item]});
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString());
    }

    void viewItem_ofShownPage_focusesPanelAndEmptiesStatus()
    {
        Running r;
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::CodeLibraryPage);
        // Activation moves to the other window first, so the later check proves that choosing the
        // shown page's item activates the panel instead of finding it already active.
        r.other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &r.other);
        nv::test::sidePanel()->SetStatusText("Code Library");
        chooseViewItem("CodeLibrary2");
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(nv::test::sidePanel()));
        // Even with no page change, the status text is emptied and the page, the button and the
        // mark stay as they were.
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString());
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::CodeLibraryPage));
        QCOMPARE(checkedButtons(), QStringList{"TBXItem4"});
        QCOMPARE(markedItems(), QStringList{"CodeLibrary2"});
    }

    void viewItem_byAccessKey()
    {
        Running r;
        // Starting from the directory page makes the page chosen by key a real change.
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::DirectoryPage);
        auto* submenu = nv::test::mainWindow()->findChild<QMenu*>("N16");
        QVERIFY(submenu);
        submenu->popup(QPoint(300, 100));
        QVERIFY(QTest::qWaitForWindowExposed(submenu));
        // The key goes to the open submenu, which triggers the item that has E as its access key.
        QTest::keyClick(submenu, Qt::Key_E);   // "P&erl Functions"
        QTRY_VERIFY(!submenu->isVisible());
        QCOMPARE(nv::test::sidePanel()->PageIndex(), int(TMF_Sub::PerlFunctionsPage));
        QCOMPARE(nv::test::sidePanel()->windowTitle(), QString("Perl Functions"));
        QCOMPARE(checkedButtons(), QStringList{"TBXItem2"});
        QCOMPARE(markedItems(), QStringList{"Help2"});
    }

    void viewItem_withoutSidePanel_doesNothing()
    {
        Running r;
        // The panel is destroyed before the click, so the command runs with no panel present.
        nv::test::destroySidePanel();
        // The click still reports success, and no new panel is made to show the Projects page.
        QVERIFY(nv::test::mainWindow()->commands()->command("Project1")->click());
        QVERIFY(!nv::test::sidePanel());
    }

    void statusLine_pageButtonsWhenHot_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("TBXItem5") << 0 << "Directory Window";
        QTest::newRow("TBXItem4") << 1 << "Code Library";
        QTest::newRow("TBXItem3") << 2 << "Projects";
        QTest::newRow("TBXItem2") << 3 << "Perl Functions";
        QTest::newRow("TBXItem1") << 4 << "Table of Characters";
    }
    void statusLine_pageButtonsWhenHot()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        Running r;
        QToolButton* b = panelButton(ButtonNames[button]);
        // The pointer rests on the status bar first, so the later move to the button is a fresh
        // enter. The preset text shows that the button writes its own caption.
        QTest::mouseMove(nv::test::sidePanel()->StatusBar1, QPoint(100, 5));
        nv::test::sidePanel()->SetStatusText("something else");
        QTest::mouseMove(b);
        QTRY_COMPARE(nv::test::sidePanel()->StatusText(), text);
        // Stops being hot: the same text again. (The pointer leaves for another window: the panes of
        // the pages, the code library's tree among them, empty the line themselves.)
        nv::test::sidePanel()->SetStatusText("something else");
        QTest::mouseMove(&r.other, QPoint(50, 50));
        // Leaving for the other window keeps the button's text, because nothing in the panel
        // empties it in that case.
        QTRY_COMPARE(nv::test::sidePanel()->StatusText(), text);
    }

    void statusLine_emptiedOverDock()
    {
        Running r;
        QTest::mouseMove(panelButton("TBXItem1"));
        QTRY_COMPARE(nv::test::sidePanel()->StatusText(), QString("Table of Characters"));
        // The free room right of the buttons belongs to the dock.
        QWidget* panel = nv::test::sidePanel()->findChild<QWidget*>("TBXAlignmentPanel1");
        // Three pixels from the right edge, at mid height, lies past the last button in the
        // alignment panel's free room.
        QTest::mouseMove(panel, QPoint(panel->width() - 3, panel->height() / 2));
        QTRY_COMPARE(nv::test::sidePanel()->StatusText(), QString());
    }

    void statusLine_pageToolbarButtonsWhenHot_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        // The page column is a raw page index, not a button index: 1 is Projects and 2 is the code
        // library. The disabled Paste at Cursor button still writes its hint.
        QTest::newRow("Browse") << 0 << "TBXSubmenuItem1" << "Browse";
        QTest::newRow("Up One Level") << 0 << "TBXSubmenuItem3" << "Up One Level";
        QTest::newRow("Open as HTML Form") << 0 << "TBXItem8" << "Open as HTML Form";
        QTest::newRow("New Project") << 1 << "TBXItem26" << "New Project";
        QTest::newRow("Paste at Cursor (disabled)") << 2 << "TBXItem34" << "Paste at Cursor";
        QTest::newRow("Edit Code Library") << 2 << "TBXItem36" << "Edit Code Library...";
        QTest::newRow("Display") << 4 << "TBXItem39" << "Display";
        QTest::newRow("Copy a character") << 5 << "TBXItem41" << "Copy Character to the Clipboard";
    }
    void statusLine_pageToolbarButtonsWhenHot()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, text);
        Running r;
        // Selecting the page makes it, so its toolbar buttons exist and panelButton can find them
        // by name.
        nv::test::sidePanel()->SelectPanelPage(page);
        QTest::mouseMove(nv::test::sidePanel()->StatusBar1, QPoint(100, 5));
        nv::test::sidePanel()->SetStatusText("something else");
        QTest::mouseMove(panelButton(button));
        QTRY_COMPARE(nv::test::sidePanel()->StatusText(), text);
    }

    void statusLine_overPageDocks_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("dock");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("text");
        // Only the directory dock over a file-system folder writes that folder's path. A
        // "::Computer" path, and every other dock including the characters page's Panel5, empty
        // the line.
        QTest::newRow("directory dock, folder") << 0 << "TBDock2" << "/srv/www" << "/srv/www";
        QTest::newRow("directory dock, Computer") << 0 << "TBDock2" << "::Computer" << "";
        QTest::newRow("projects dock") << 1 << "TBDock3" << "/srv/www" << "";
        QTest::newRow("code library dock") << 2 << "TBDock4" << "/srv/www" << "";
        QTest::newRow("Perl functions dock") << 4 << "TBDock5" << "/srv/www" << "";
        QTest::newRow("characters dock") << 5 << "TBDock6" << "/srv/www" << "";
        QTest::newRow("choice panel") << 5 << "Panel5" << "/srv/www" << "";
    }
    void statusLine_overPageDocks()
    {
        QFETCH(int, page);
        QFETCH(QString, dock);
        QFETCH(QString, folder);
        QFETCH(QString, text);
        Running r;
        nv::test::sidePanel()->SelectPanelPage(page);
        // CurrentFolderPath is set directly, without browsing, to choose between the path case and
        // the Computer case.
        nv::test::sidePanel()->CurrentFolderPath = folder;
        QTest::mouseMove(nv::test::sidePanel()->StatusBar1, QPoint(100, 5));
        // "Copy" is a leftover text, so an empty expected text proves the dock cleared the line
        // rather than leaving it alone.
        nv::test::sidePanel()->SetStatusText("Copy");
        auto* w = nv::test::sidePanel()->findChild<QWidget*>(dock);
        QVERIFY(w);
        QTest::mouseMove(w, QPoint(w->width() - 3, w->height() / 2));
        QTRY_COMPARE(nv::test::sidePanel()->StatusText(), text);
    }

    void statusLine_emptiedWhenPanelIsDeactivated()
    {
        Running r;
        // The panel must really be the active window first, or the later deactivation would not
        // happen.
        nv::test::sidePanel()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(nv::test::sidePanel()));
        nv::test::sidePanel()->SetStatusText("Projects");
        r.other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &r.other);
        // Activation has already moved, so the status line is checked at once and not polled.
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString());
    }

    void statusLine_overStatusBar_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("status");   // before the move
        QTest::addColumn<QString>("expectedStatus");
        QTest::addColumn<QString>("expectedTip");
        QTest::addColumn<bool>("tipEnabled");
        // Over the status bar, a file-system folder on the directory page becomes both the text
        // and the tooltip. Texts already written by the projects page and by the HTML-symbol and
        // escape tables stay and become the tooltip. "::Computer", the character table at index 0,
        // the code library and the Perl functions pages empty both, and the tooltip stays off.
        QTest::newRow("directory, file-system folder") << 0 << "/home/user/cgi-bin" << 0 << "Browse"
                                                       << "/home/user/cgi-bin" << "/home/user/cgi-bin" << true;
        QTest::newRow("directory, Computer") << 0 << "::Computer" << 0 << "Browse" << "" << "" << false;
        QTest::newRow("projects") << 1 << "/tmp" << 0 << "/home/user/a/very/long/path/script.cgi"
                                  << "/home/user/a/very/long/path/script.cgi"
                                  << "/home/user/a/very/long/path/script.cgi" << true;
        QTest::newRow("HTML symbols") << 5 << "/tmp" << 1 << "&nbsp; non-breaking space"
                                      << "&nbsp; non-breaking space" << "&nbsp; non-breaking space" << true;
        QTest::newRow("escape sequences") << 5 << "/tmp" << 2 << "\\t tab" << "\\t tab" << "\\t tab" << true;
        QTest::newRow("ANSI characters") << 5 << "/tmp" << 0 << "Copy" << "" << "" << false;
        QTest::newRow("code library") << 2 << "/tmp" << 0 << "Copy" << "" << "" << false;
        QTest::newRow("Perl functions") << 4 << "/tmp" << 0 << "Display" << "" << "" << false;
    }
    void statusLine_overStatusBar()
    {
        QFETCH(int, page);
        QFETCH(QString, folder);
        QFETCH(int, table);
        QFETCH(QString, status);
        QFETCH(QString, expectedStatus);
        QFETCH(QString, expectedTip);
        QFETCH(bool, tipEnabled);
        Running r;
        nv::test::sidePanel()->SelectPanelPage(page);
        nv::test::sidePanel()->CurrentFolderPath = folder;
        // ComboBox2 chooses the character table, which only matters on page 5.
        nv::test::sidePanel()->ComboBox2()->setCurrentIndex(table);
        // A stale tooltip shows that the move over the status bar either sets the tip or clears
        // it.
        nv::test::sidePanel()->StatusBar1->setToolTip("stale");
        // The pointer starts over the page control, so the move to the status bar is a fresh
        // enter.
        QTest::mouseMove(nv::test::sidePanel()->PageControl1, QPoint(20, 60));
        nv::test::sidePanel()->SetStatusText(status);
        QTest::mouseMove(nv::test::sidePanel()->StatusBar1, QPoint(60, nv::test::sidePanel()->StatusBar1->height() / 2));
        QTRY_COMPARE(nv::test::sidePanel()->StatusText(), expectedStatus);
        QCOMPARE(nv::test::sidePanel()->StatusBar1->toolTip(), expectedTip);
        // The tooltip shows only while it is enabled.
        QToolTip::hideText();
        // A hand-made tooltip help event at the same spot asks the status bar to show its tip, and
        // QToolTip::isVisible then reports whether the tip was enabled for this row.
        QHelpEvent help(QEvent::ToolTip, QPoint(60, 5), nv::test::sidePanel()->StatusBar1->mapToGlobal(QPoint(60, 5)));
        QCoreApplication::sendEvent(nv::test::sidePanel()->StatusBar1, &help);
        QCOMPARE(QToolTip::isVisible(), tipEnabled);
        QToolTip::hideText();
    }

    void statusLine_clearedByOthers()
    {
        Running r;
        nv::test::sidePanel()->SetStatusText("Projects");
        // ClearSidePanelStatus takes the main window, not the panel, and still empties the panel's
        // status text.
        nv::ClearSidePanelStatus(nv::test::mainWindow());
        QCOMPARE(nv::test::sidePanel()->StatusText(), QString());
    }

    void pages_areMadeWhenFirstShown_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("toolbar");
        // Each row gives the object names of a page's content widget and its toolbar, which must
        // not exist before the page is shown.
        QTest::newRow("Code Library") << 1 << "TreeView1" << "TBXToolbar4";
        QTest::newRow("Projects") << 2 << "StringGrid1" << "TBXToolbar3";
        QTest::newRow("Perl Functions") << 3 << "ListBox1" << "TBXToolbar5";
        QTest::newRow("Table of Characters") << 4 << "StringGrid2" << "TBXToolbar6";
    }
    void pages_areMadeWhenFirstShown()
    {
        QFETCH(int, button);
        QFETCH(QString, content);
        QFETCH(QString, toolbar);
        // The plain fixture is used instead of Running, so the panel is inspected before it is
        // ever shown.
        nv::test::ProgramFixture f(nv::test::ProgramFixture::Options{.folder = nv::test::ProgramFixture::Folder::Bare,
                                                                     .sidePanel = true});
        TMF_Sub* panel = nv::test::sidePanel();
        const int page = PagesInOrder[button];
        // Made with the panel: the directory window only.
        QVERIFY(panel->pageMade(TMF_Sub::DirectoryPage));
        QVERIFY(panel->findChild<QWidget*>("lstvwVirtualList"));
        QVERIFY(panel->findChild<QToolBar*>("TBXToolbar2"));
        // The page under test, its content and its toolbar are all absent until the page is first
        // shown.
        QVERIFY(!panel->pageMade(page));
        QVERIFY(!panel->findChild<QWidget*>(content));
        QVERIFY(!panel->findChild<QToolBar*>(toolbar));

        // Its button shows it, made whole: its content, its toolbar and its commands.
        panel->SelectPanelPage(TMF_Sub::DirectoryPage);
        panel->move(1, 80);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // The click both makes the page and shows it; the content must sit inside the current tab
        // sheet and be visible, with its toolbar.
        QTest::mouseClick(panelButton(ButtonNames[button]), Qt::LeftButton);
        QVERIFY(panel->pageMade(page));
        QCOMPARE(panel->PageIndex(), page);
        auto* shown = panel->findChild<QWidget*>(content);
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QVERIFY(panel->PageControl1->currentWidget()->isAncestorOf(shown));
        QVERIFY(panel->findChild<QToolBar*>(toolbar)->isVisible());

        // Shown again later, it is the same page.
        QTest::mouseClick(panelButton(ButtonNames[0]), Qt::LeftButton);
        QTest::mouseClick(panelButton(ButtonNames[button]), Qt::LeftButton);
        // Going to the directory page and back reuses the page already made: one content widget
        // and one toolbar, the same objects as before.
        QCOMPARE(panel->findChildren<QWidget*>(content).size(), 1);
        QCOMPARE(panel->findChildren<QToolBar*>(toolbar).size(), 1);
        QCOMPARE(panel->findChild<QWidget*>(content), shown);
    }

    // A command of a page not made yet finds its page made.
    void pageCommand_ofPageNotMade_makesIt_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::newRow("Copy (table of characters)") << "TBXItem41" << int(TMF_Sub::CharactersPage);
        QTest::newRow("Display (Perl functions)") << "TBXItem39" << int(TMF_Sub::PerlFunctionsPage);
        QTest::newRow("Open in the Current Window (projects)") << "TBXItem30" << -1;
    }
    void pageCommand_ofPageNotMade_makesIt()
    {
        QFETCH(QString, item);
        QFETCH(int, page);
        nv::test::ProgramFixture f(nv::test::ProgramFixture::Options{.folder = nv::test::ProgramFixture::Folder::Bare,
                                                                     .sidePanel = true});
        TMF_Sub* panel = nv::test::sidePanel();
        // The clipboard is preset, so the copy check below cannot pass on leftover text.
        QApplication::clipboard()->setText("before");
        // Row -1 also asks pageMade(-1), which must report false.
        QVERIFY(!panel->pageMade(page));
        QVERIFY(panel->Commands->command(item)->click());
        if (page < 0) {
            // A toggle that only keeps its own check: nothing is made for it.
            QVERIFY(!panel->pageMade(TMF_Sub::ProjectsPage));
            return;
        }
        QVERIFY(panel->pageMade(page));
        // Copying from a freshly made characters table puts the text of its first row on the
        // clipboard.
        if (page == TMF_Sub::CharactersPage)
            QCOMPARE(QApplication::clipboard()->text(), nv::characterTable(panel)->rowText(0));
    }

    void pageToolbars_carryTheirButtons()
    {
        Running r;
        // ensurePage makes each page without showing it, so every page toolbar and button exists
        // for the checks below.
        for (int page : {TMF_Sub::ProjectsPage, TMF_Sub::CodeLibraryPage, TMF_Sub::PerlFunctionsPage,
                         TMF_Sub::CharactersPage})
            QVERIFY(nv::test::sidePanel()->ensurePage(page));
        // The buttons the main window switches start disabled.
        for (const char* name : {"TBXItem34", "TBXItem35", "TBXItem40"}) {
            // Each button must also exist as a widget, and each starts with its command disabled.
            QVERIFY2(!nv::test::sidePanel()->Commands->command(name)->isEnabled(), name);
            QVERIFY2(nv::test::sidePanel()->findChild<QToolButton*>(name), name);
        }
        QCOMPARE(nv::test::sidePanel()->Commands->command("TBXItem34")->hint(), QString("Paste at Cursor"));
        QCOMPARE(nv::test::sidePanel()->Commands->command("TBXItem40")->hint(), QString("Paste at Cursor"));
        QCOMPARE(nv::test::sidePanel()->Commands->command("TBXItem35")->hint(), QString("Copy"));
        // All six page toolbars, TBXToolbar1 to TBXToolbar6, stay fixed in place: none can be
        // moved or floated.
        for (int k = 1; k <= 6; ++k) {
            auto* bar = nv::test::sidePanel()->findChild<QToolBar*>(QString("TBXToolbar%1").arg(k));
            QVERIFY(bar);
            QVERIFY(!bar->isMovable());
            QVERIFY(!bar->isFloatable());
        }
        // High-colour pictures for all six toolbars, and back.
        nv::test::sidePanel()->SetHighColourImages(true);
        // The picture variant is read back from the panel's command table after each switch.
        QCOMPARE(nv::test::sidePanel()->Commands->imageVariant(), nv::ImageList::Variant::HighColour);
        nv::test::sidePanel()->SetHighColourImages(false);
        QCOMPARE(nv::test::sidePanel()->Commands->imageVariant(), nv::ImageList::Variant::Plain);
    }

#ifdef NORVANE_SCREENSHOT_TOOL
    void screenshots()
    {
        Running r;
        const QList<QPair<int, QString>> shots = {{0, "sidepanel_directory"}, {1, "sidepanel_projects"},
                                                  {2, "sidepanel_codelibrary"}, {4, "sidepanel_perlfunctions"},
                                                  {5, "sidepanel_characters"}};
        // Raw page indexes skip the empty page 3; each shot shows its page's own name in the
        // status line.
        for (const auto& [page, name] : shots) {
            nv::test::sidePanel()->SelectPanelPage(page);
            nv::test::sidePanel()->SetStatusText(TMF_Sub::PageName(page));
            QVERIFY(!nv::test::saveScreenshot(nv::test::sidePanel(), name).isEmpty());
        }
    }
#endif
};

QTEST_MAIN(SidePanelPagesTest)
#include "tst_sidepanelpages.moc"
