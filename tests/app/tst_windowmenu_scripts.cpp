// The Window menu with real script windows: new windows opened through the File > New path, switched
// with Next, Previous and Last Visited, cascaded, and their pages cycled with Ctrl+Tab.
#include <QtTest>

#include "app/ProgramSubsystems.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "app/WindowMenu.h"
#include "platform/CommandTable.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"
#include "support/TestEnv.h"

#include <QTabWidget>

namespace {

// A bare-folder program whose main window is shown, with the script top base set to 40, so cascade
// places start at 40 + 78 = 118.
struct Program : nv::test::ProgramFixture {
    TMF_Start* main = nullptr;
    Program() : ProgramFixture(Options{.folder = Folder::Bare})
    {
        main = nv::test::mainWindow();
        main->show();
        main->setScriptTopBaseForTest(40);
    }
    void newScripts(int count)
    {
        // Each call opens a window in the next free slot and activates it, so after three calls
        // slots 0 to 2 are filled and slot 2 is active.
        for (int i = 0; i < count; ++i)
            nv::ProgramSubsystems::of(nv::test::mainWindow())->scriptWindows->newScript(QString("Untitled%1").arg(i + 1), "print 1;\n");
    }
    bool click(const char* name) { return main->commands()->command(QLatin1String(name))->click(); }
    // The page control is found in the real window of the given slot.
    QTabWidget* pages(int slot) { return nv::test::mainWindow()->slotWindows().window(slot)->findChild<QTabWidget*>("PageControl1"); }
};

} // namespace

class WindowMenuScriptsTest : public QObject {
    Q_OBJECT
private slots:
    // Next from 2 wraps to 0, then goes to 1; Previous goes back to 0. The visit order is then 0,
    // 1, so Last Visited goes to 1 and then back to 0.
    void nextPreviousAndLastVisited_overRealScriptWindows()
    {
        Program p;
        p.newScripts(3);
        QCOMPARE(p.main->ActiveSlot(), 2);
        QVERIFY(p.main->commands()->command("TBXItem31")->isEffectivelyEnabled());
        QVERIFY(p.click("TBXItem31"));
        QCOMPARE(p.main->ActiveSlot(), 0);
        p.click("TBXItem31");
        QCOMPARE(p.main->ActiveSlot(), 1);
        p.click("TBXItem34");
        QCOMPARE(p.main->ActiveSlot(), 0);
        QVERIFY(p.click("TBXItem37"));   // back to slot 1, the one visited before
        QCOMPARE(p.main->ActiveSlot(), 1);
        p.click("TBXItem37");
        QCOMPARE(p.main->ActiveSlot(), 0);
    }

    // For k = 1 the window sits at (232, 140) with an outer size of 1047x479, because 1280 - 212 -
    // 21 = 1047.
    void cascade_placesRealScriptWindows()
    {
        Program p;
        nv::windowmenu::setScreenSizeOverride(QSize(1280, 1024));
        p.newScripts(2);
        QVERIFY(p.click("Cascade1"));
        for (int k = 0; k < 2; ++k) {
            QWidget* w = nv::test::mainWindow()->slotWindows().window(k);
            QCOMPARE(w->pos(), QPoint(211 + 21 * k, 40 + 78 + 22 * k));
            QCOMPARE(w->frameGeometry().size(), QSize(1280 - 212 - 21 * k, 479));   // outer size
        }
        // The windows are given the focus in slot order, so the highest slot ends up active.
        QCOMPARE(p.main->ActiveSlot(), 1);
    }

    // On the real window, Ctrl+Tab and Ctrl+Shift+Tab move through the three pages in the same
    // order as on the plain windows.
    void ctrlTab_cyclesTheRealPages()
    {
        Program p;
        p.newScripts(1);
        QWidget* w = nv::test::mainWindow()->slotWindows().window(0);
        QCOMPARE(p.pages(0)->currentIndex(), int(TMF_Cod::PageScript));
        QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(p.pages(0)->currentIndex(), int(TMF_Cod::PageStdOutput));
        QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(p.pages(0)->currentIndex(), int(TMF_Cod::PageStdInput));
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p.pages(0)->currentIndex(), int(TMF_Cod::PageStdOutput));
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p.pages(0)->currentIndex(), int(TMF_Cod::PageScript));
    }

    // Restore All brings both minimised windows back from the minimised state.
    void minimizeAllAndRestoreAll_overRealScriptWindows()
    {
        Program p;
        p.newScripts(2);
        QVERIFY(p.click("MinimizeAll1"));
        QVERIFY(nv::test::mainWindow()->slotWindows().window(0)->isMinimized() && nv::test::mainWindow()->slotWindows().window(1)->isMinimized());
        QVERIFY(p.click("RestoreAll1"));
        QVERIFY(!nv::test::mainWindow()->slotWindows().window(0)->isMinimized() && !nv::test::mainWindow()->slotWindows().window(1)->isMinimized());
    }
};

QTEST_MAIN(WindowMenuScriptsTest)
#include "tst_windowmenu_scripts.moc"
