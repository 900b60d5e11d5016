// The Window menu: Next, Previous and Last Visited follow the slot order and the visit order, Cascade
// places the open windows on its five places, Minimize All and Restore All, and Ctrl+Tab /
// Ctrl+Shift+Tab cycle the pages of the active script window. The script windows here are plain
// windows with the page control "PageControl1"; their activation does what a script window's does
// (head of the visit order, active script).
#include <QtTest>

#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "app/WindowMenu.h"
#include "forms/ScriptWindowPages.h"
#include "platform/CommandTable.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/TestEnv.h"

#include <QMenuBar>
#include <QToolBar>

#include <QTabWidget>

namespace {

struct Fixture : nv::test::ProgramFixture {
    TMF_Start* main = nullptr;
    // Indexed by slot, one entry per slot the fixture can open; an entry stays null until open()
    // fills it, and the destructor deletes every entry, null ones included.
    std::array<QWidget*, 10> windows{};
    // Counts each giveFocus call, so a test can take a snapshot after its opens and check that a
    // command gave the focus to no window.
    int focusCalls = 0;

    Fixture() : ProgramFixture(Options{.folder = Folder::Bare})
    {
        main = nv::test::mainWindow();
        // Every cascade place is measured from this base: with 100 the first place's top is 100 +
        // 78 = 178 and each later place is 22 lower.
        main->setScriptTopBaseForTest(100);
        nv::SlotWindowAccess a;
        a.window = [this](int slot) { return windows[size_t(slot)]; };
        // The visit order and the active slot are updated at once here, so a test can read
        // ActiveSlot right after a click; only QApplication::activeWindow, which waits on the
        // window system, needs QTRY.
        a.giveFocus = [this](int slot) {
            ++focusCalls;
            QWidget* w = windows[size_t(slot)];
            w->raise();
            w->activateWindow();
            // What the script window's activation handler does.
            nv::test::mainWindow()->MoveToVisitHead(slot);
            nv::test::mainWindow()->ActivateSlot(slot);
        };
        // Focus is judged by Qt's active window, not by the active slot.
        a.hasFocus = [this](int slot) { return QApplication::activeWindow() == windows[size_t(slot)]; };
        main->setSlotWindowAccess(std::move(a));
    }
    // Clearing every slot's SlotInUse leaves no slot counted as in use once its window is deleted.
    ~Fixture()
    {
        for (QWidget* w : windows)
            delete w;
        for (ScriptSlot& s : main->scriptSlots())
            s.SlotInUse = false;
    }

    // Opens a script window in the slot and activates it, as a new script window does.
    QWidget* open(int slot)
    {
        // The widget's names follow the slot: for slot 3 the object name is "MF_Cod_13" and the
        // title "script3.pl".
        auto* w = new QWidget;
        w->setObjectName(QString("MF_Cod_1%1").arg(slot));
        w->setWindowTitle(QString("script%1.pl").arg(slot));
        auto* pages = new QTabWidget(w);
        pages->setObjectName("PageControl1");
        // The Ctrl+Tab cases expect forward cycling from Script to reach Std. Output and then wrap
        // to Std. Input, so the three tabs are added in this order.
        pages->addTab(new QWidget, "Std. Input");
        pages->addTab(new QWidget, "Script");
        pages->addTab(new QWidget, "Std. Output");
        pages->setCurrentIndex(nv::scriptpages::PageScript);
        w->resize(400, 300);
        windows[size_t(slot)] = w;
        // The slot is marked in use and registered before the window gets the focus, so the Window
        // menu commands see it at once.
        main->scriptSlots()[size_t(slot)].SlotInUse = true;
        main->RegisterScriptWindow(slot, QString("/tmp/script%1.pl").arg(slot));
        w->show();
        // This goes through the main window's slot access and so reaches the giveFocus lambda
        // above: each open adds one to focusCalls and puts the new slot at the head of the visit
        // order.
        main->slotWindows().giveFocus(slot);
        main->EnableScriptMenus();
        // Last Visited is enabled only once two or more slots are in use; with one script open its
        // command does nothing.
        if (std::count_if(main->scriptSlots().begin(), main->scriptSlots().end(), [](const ScriptSlot& s) { return s.SlotInUse; }) >= 2)
            main->EnableLastVisited();
        return w;
    }
    int page(int slot) { return windows[size_t(slot)]->findChild<QTabWidget*>("PageControl1")->currentIndex(); }
    // The command is looked up by its name in the main window's command table, and click's result
    // is passed back unchanged.
    bool click(const char* name) { return main->commands()->command(QLatin1String(name))->click(); }
};

} // namespace

class WindowMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Slots 1, 7 and 4 are opened, leaving 4 active. Next goes to the next higher slot in use and
    // wraps: 4 to 7, 7 to 1, 1 to 4. Previous runs the other way: 4 to 1, 1 to 7.
    void nextAndPrevious_followTheSlotsCyclically()
    {
        Fixture f;
        f.open(1);
        f.open(7);
        f.open(4);
        QCOMPARE(f.main->ActiveSlot(), 4);
        QVERIFY(f.click("TBXItem31"));
        QCOMPARE(f.main->ActiveSlot(), 7);
        QTRY_COMPARE(QApplication::activeWindow(), f.windows[7]);
        f.click("TBXItem31");
        QCOMPARE(f.main->ActiveSlot(), 1);
        f.click("TBXItem31");
        QCOMPARE(f.main->ActiveSlot(), 4);
        f.click("TBXItem34");
        QCOMPARE(f.main->ActiveSlot(), 1);
        f.click("TBXItem34");
        QCOMPARE(f.main->ActiveSlot(), 7);
        QTRY_COMPARE(QApplication::activeWindow(), f.windows[7]);
    }

    // With one script open, Next and Previous find no other slot and call giveFocus not at all.
    void nextAndPrevious_withOneScript_doNothing()
    {
        Fixture f;
        f.open(3);
        const int calls = f.focusCalls;
        f.click("TBXItem31");
        f.click("TBXItem34");
        QCOMPARE(f.focusCalls, calls);
        QCOMPARE(f.main->ActiveSlot(), 3);
    }

    // Next restores a minimised window to its normal state but leaves a maximised one maximised.
    void next_restoresAMinimisedWindowAndLeavesAMaximisedOne()
    {
        Fixture f;
        f.open(0);
        f.open(1);
        f.open(2);
        f.windows[1]->showMinimized();
        f.windows[2]->showMaximized();
        f.click("TBXItem31");   // 2 -> 0
        f.click("TBXItem31");   // 0 -> 1, minimised
        QCOMPARE(f.main->ActiveSlot(), 1);
        QVERIFY(!f.windows[1]->isMinimized());
        QVERIFY(!f.windows[1]->isMaximized());
        f.click("TBXItem31");   // 1 -> 2, maximised
        QCOMPARE(f.main->ActiveSlot(), 2);
        QVERIFY(f.windows[2]->isMaximized());
    }

    // Opening 5 and then 2 makes the visit order 2, 5. Last Visited swaps the head with the second
    // entry: 5 becomes active and heads the order, and a second click brings back 2.
    void lastVisited_swapsTheTwoMostRecentWindows()
    {
        Fixture f;
        f.open(5);
        f.click("TBXItem37");   // disabled with one script, and nothing to go back to
        QCOMPARE(f.main->ActiveSlot(), 5);
        f.open(2);
        QCOMPARE(f.main->ActiveSlot(), 2);
        QVERIFY(f.click("TBXItem37"));
        QCOMPARE(f.main->ActiveSlot(), 5);
        QCOMPARE(f.main->visitOrder()[0], 5);
        QCOMPARE(f.main->visitOrder()[1], 2);
        f.click("TBXItem37");
        QCOMPARE(f.main->ActiveSlot(), 2);
        QTRY_COMPARE(QApplication::activeWindow(), f.windows[2]);
    }

    void lastVisited_withAnEmptySecondEntry_doesNothing()
    {
        Fixture f;
        f.open(4);
        { auto order = f.main->visitOrder(); order[1] = TMF_Start::NoSlot; f.main->setVisitOrderForTest(order); }
        const int calls = f.focusCalls;
        nv::windowmenu::LastVisited();
        QCOMPARE(f.focusCalls, calls);
    }

    // A window's place comes from its position among the open windows, taken modulo five, not from
    // its slot number. Slot 8 is third and takes place 2; the sixth and seventh of seven windows
    // wrap to places 0 and 1.
    void cascade_placesOpenWindowsByTheirCount_data()
    {
        QTest::addColumn<QList<int>>("opened");
        QTest::addColumn<QList<int>>("places");
        QTest::newRow("opened 0, 3, 8") << QList<int>{0, 3, 8} << QList<int>{0, 1, 2};
        QTest::newRow("seven windows") << QList<int>{0, 1, 2, 3, 4, 6, 9} << QList<int>{0, 1, 2, 3, 4, 0, 1};
    }
    void cascade_placesOpenWindowsByTheirCount()
    {
        QFETCH(QList<int>, opened);
        QFETCH(QList<int>, places);
        Fixture f;
        // A fixed screen size keeps the expected numbers independent of the display the tests run
        // on.
        nv::windowmenu::setScreenSizeOverride(QSize(1280, 1024));
        for (int s : opened)
            f.open(s);
        // The first window is maximised and the last minimised, so Cascade has to bring both back
        // to the normal state before placing them.
        f.windows[size_t(opened.first())]->showMaximized();
        f.windows[size_t(opened.last())]->showMinimized();
        QVERIFY(f.click("Cascade1"));
        for (int i = 0; i < opened.size(); ++i) {
            QWidget* w = f.windows[size_t(opened[i])];
            const int c = places[i];
            QVERIFY(!w->isMinimized() && !w->isMaximized());
            // For place 2: x = 211 + 42 = 253, y = 178 + 44 = 222.
            QCOMPARE(w->pos(), QPoint(211 + 21 * c, 100 + 78 + 22 * c));
            // Outer sizes: the frame is part of the place.
            QCOMPARE(w->frameGeometry().width(), 1280 - 212 - 21 * c);
            // 479 is the full height, since 1024 is at least the top plus 517 for every place.
            QCOMPARE(w->frameGeometry().height(), 479);
        }
        // The window of the highest open slot is focused last.
        QCOMPARE(f.main->ActiveSlot(), opened.last());
    }

    // On an 800x600 screen the top plus 517 exceeds 600, so each height is the screen height less
    // the top less 37: place 0 at top 178 gets 385, place 1 at top 200 gets 363.
    void cascade_onALowScreen_shortensTheWindows()
    {
        Fixture f;
        nv::windowmenu::setScreenSizeOverride(QSize(800, 600));
        f.open(0);
        f.open(1);
        f.click("Cascade1");
        QCOMPARE(f.windows[0]->frameGeometry().height(), 600 - 178 - 37);
        QCOMPARE(f.windows[1]->frameGeometry().height(), 600 - 200 - 37);
        // At the boundary the full height is kept: 1024x695 gives 479. At 694 the short formula
        // gives 694 - 178 - 37 = 479 as well, so the height does not jump at the threshold.
        const auto place = nv::windowmenu::cascadePlace(0, 100, QSize(1024, 695));
        QCOMPARE(place.height, 479);   // 695 = 178 + 517: not less, the full height
        QCOMPARE(nv::windowmenu::cascadePlace(0, 100, QSize(1024, 694)).height, 694 - 178 - 37);
    }

    // Minimize All leaves the active slot at 9. Restore All brings back only minimised windows, so
    // slot 9, maximised again, keeps that state while slot 0 returns to normal.
    void minimizeAllAndRestoreAll()
    {
        Fixture f;
        f.open(0);
        f.open(5);
        f.open(9);
        f.windows[9]->showMaximized();
        QVERIFY(f.click("MinimizeAll1"));
        for (int s : {0, 5, 9})
            QVERIFY(f.windows[size_t(s)]->isMinimized());
        QCOMPARE(f.main->ActiveSlot(), 9);
        f.windows[9]->showMaximized();   // one is maximised again before Restore All
        QVERIFY(f.click("RestoreAll1"));
        QVERIFY(!f.windows[0]->isMinimized() && !f.windows[0]->isMaximized());
        QVERIFY(!f.windows[5]->isMinimized());
        QVERIFY(f.windows[9]->isMaximized());
        QCOMPARE(f.main->ActiveSlot(), 9);
    }

    // Ctrl+Tab cycles forward Script, Std. Output, Std. Input and back to Script, and
    // Ctrl+Shift+Tab walks the same ring backwards. Only the active window's pages change.
    void ctrlTab_cyclesThePagesOfTheActiveWindow()
    {
        Fixture f;
        f.open(2);
        QWidget* w = f.open(6);
        QCOMPARE(f.page(6), nv::scriptpages::PageScript);
        QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.page(6), nv::scriptpages::PageStdOutput);
        QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.page(6), nv::scriptpages::PageStdInput);
        QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.page(6), nv::scriptpages::PageScript);
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.page(6), nv::scriptpages::PageStdInput);
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.page(6), nv::scriptpages::PageStdOutput);
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.page(6), nv::scriptpages::PageScript);
        QCOMPARE(f.page(2), nv::scriptpages::PageScript);   // the other window keeps its page
    }

    // Pressed in another window of the program, Ctrl+Tab restores and activates the active script,
    // here minimised slot 8, and moves it on one page from Script to Std. Output.
    void ctrlTab_fromAnotherWindow_bringsTheActiveScriptForward()
    {
        Fixture f;
        f.open(3);
        f.open(8);
        f.windows[8]->showMinimized();
        QWidget side;
        side.setObjectName("MF_Sub");
        side.show();
        side.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&side));
        QTest::keyClick(&side, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::activeWindow(), f.windows[8]);
        QVERIFY(!f.windows[8]->isMinimized());
        QCOMPARE(f.page(8), nv::scriptpages::PageStdOutput);
    }

    // The status is set again before each bar, so each bar, the menu bar and every toolbar alike,
    // must clear it by itself.
    void mouseOverTheMainBars_clearsTheSidePanelStatus()
    {
        Fixture f;
        TMF_Sub* side = nv::test::createSidePanel();
        QVERIFY(side);
        QList<QWidget*> bars{f.main->menuBar()};
        for (QToolBar* bar : f.main->findChildren<QToolBar*>())
            bars << bar;
        QVERIFY(bars.size() >= 2);
        for (QWidget* bar : bars) {
            side->SetStatusText("Directory Window");
            // The move carries the bar-local point (5, 5) and the same point in global
            // coordinates.
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &move);
            QCOMPARE(side->StatusText(), QString());
        }
        nv::test::destroySidePanel();
    }

    // With no script open, the page commands and Next find no window and give the focus to none.
    void pageCommands_withoutAScript_doNothing()
    {
        Fixture f;
        nv::windowmenu::NextPage();
        nv::windowmenu::PreviousPage();
        nv::windowmenu::NextWindow();
        QCOMPARE(f.focusCalls, 0);
    }
};

QTEST_MAIN(WindowMenuTest)
#include "tst_windowmenu.moc"
