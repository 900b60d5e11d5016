// Where the keys go under a real window manager: whichever way a script window becomes the active one
// (File > Open, Reopen, the command line, a second start's hand-over, the Window menu, Next, Previous
// and Last Visited, closing another window, closing a dialog, the start-up tip closing), the keys the
// user types next land in its editor, and Ctrl+S saves what was typed. Alt+letter typed in a script
// window drops down the main window's menu and types nothing; the letters of that menu's items then
// reach them, from a script window as from the side panel.
#include <QtTest>
#include "support/WaitBounds.h"

#include "app/MainWindowDisplay.h"
#include "support/ProgramFixture.h"
#include "app/TipOfDay.h"
#include "editing/FileFixture.h"
#include "platform/ActivationRequest.h"
#include "platform/Prompts.h"
#include "sidepanel/SidePanelService.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

using filetest::Ide;

namespace {

constexpr int ActivationTimeout = nv::test::DisplayBound;

struct Program : Ide {
    Program()
    {
        nv::test::mainWindow()->settings().TipsOff = true;
        nv::test::createSidePanel();
        nv::test::mainWindow()->show();
        if (!QTest::qWaitForWindowExposed(nv::test::mainWindow(), nv::test::DisplayBound))
            qWarning("the main window did not appear");
    }

    // A script file in the user's folder.
    QString script(const QString& name) { return write(name, "print 1;\n"); }
    nv::Command* windowMenuEntry(const QString& caption)
    {
        for (int k = 0; k <= 9; ++k)
            if (nv::Command* c = command(QStringLiteral("N10%1").arg(k) + QLatin1Char('1')); c && c->caption() == caption)
                return c;
        return nullptr;
    }
};

// The window has become the active one and its editor holds the keyboard focus.
bool editorHasTheKeys(TMF_Cod* w)
{
    if (!w)
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ActivationTimeout) {
        // Once the window manager has answered every activation the program asked for (a late one
        // could still take the window away).
        if (QApplication::activeWindow() == w && QApplication::focusWidget() == w->editor() && !nv::activationSettling())
            return true;
        QTest::qWait(10);
    }
    qWarning() << "active window" << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : "none")
               << "focus" << QApplication::focusWidget();
    return false;
}

// Types into whatever has the keyboard focus, then saves with Ctrl+S the same way.
void typeAndSave(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
}

} // namespace

class KeyFocusTest : public QObject {
    Q_OBJECT
private slots:
    void openedScript_takesTheKeys_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("File > Open") << "open";
        QTest::newRow("File > Reopen") << "reopen";
        QTest::newRow("command line") << "command line";
        QTest::newRow("handed over by a second start") << "hand-off";
        QTest::newRow("already open, opened again") << "open again";
    }
    void openedScript_takesTheKeys()
    {
        QFETCH(QString, route);
        Program p;
        const QString path = p.script("a.pl");
        const QString other = p.script("b.pl");
        if (route == "reopen") {
            p.open(path);
            QVERIFY(nv::test::scriptWindow(0));
            nv::test::scriptWindow(0)->close();
            Ide::flushDeletes();
            QVERIFY(p.click("N110"));   // the first Reopen entry: a.pl
        } else if (route == "command line") {
            nv::openCommandLineFile(path);
        } else if (route == "hand-off") {
            nv::test::mainWindow()->activateWindow();
            nv::test::mainWindow()->ReceiveHandoff(QFile::encodeName(path));
        } else if (route == "open again") {
            p.open(path);
            p.open(other);
            QVERIFY(editorHasTheKeys(nv::test::scriptWindow(1)));
            p.open(path);
        } else {
            p.open(path);
        }
        TMF_Cod* w = nv::test::scriptWindow(Ide::slotOf("a.pl"));
        QVERIFY(editorHasTheKeys(w));
        typeAndSave("zq");
        QCOMPARE(Ide::bytesOf(path), QByteArray("zqprint 1;\n"));
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageScript));   // Right or Left never reached the page tabs
    }

    void switchedToWindow_takesTheKeys_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("Window menu entry") << "window menu";
        QTest::newRow("Next (Ctrl+W)") << "next";
        QTest::newRow("Previous (Ctrl+Shift+W)") << "previous";
        QTest::newRow("Last Visited (Ctrl+F12)") << "last visited";
        QTest::newRow("closing the other window (Ctrl+F4)") << "close other";
    }
    void switchedToWindow_takesTheKeys()
    {
        QFETCH(QString, route);
        Program p;
        const QString a = p.script("a.pl");
        const QString b = p.script("b.pl");
        p.open(a);
        p.open(b);
        TMF_Cod* wa = nv::test::scriptWindow(Ide::slotOf("a.pl"));
        TMF_Cod* wb = nv::test::scriptWindow(Ide::slotOf("b.pl"));
        QVERIFY(editorHasTheKeys(wb));
        QWidget* focus = QApplication::focusWidget();
        if (route == "window menu") {
            nv::Command* entry = p.windowMenuEntry("a.pl");
            QVERIFY(entry);
            QVERIFY(entry->click());
        } else if (route == "next") {
            QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
        } else if (route == "previous") {
            QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (route == "last visited") {
            QTest::keyClick(focus, Qt::Key_F12, Qt::ControlModifier);
        } else {
            QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
            Ide::flushDeletes();
            QCOMPARE(p.openCount(), 1);
        }
        QVERIFY(editorHasTheKeys(wa));
        typeAndSave("zq");
        QCOMPARE(Ide::bytesOf(a), QByteArray("zqprint 1;\n"));
        QCOMPARE(Ide::bytesOf(b), QByteArray("print 1;\n"));
    }

    void windowOnAnotherPage_givesTheKeysToThatPage()
    {
        Program p;
        p.open(p.script("a.pl"));
        p.open(p.script("b.pl"));
        TMF_Cod* wa = nv::test::scriptWindow(0);
        wa->setPage(TMF_Cod::PageStdInput);
        QVERIFY(editorHasTheKeys(nv::test::scriptWindow(1)));
        QVERIFY(p.windowMenuEntry("a.pl")->click());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(wa), ActivationTimeout);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(wa->TabSheet1->isAncestorOf(focus), qPrintable(focus->objectName()));
        QCOMPARE(wa->pageIndex(), int(TMF_Cod::PageStdInput));
    }

    void closingADialog_givesTheKeysBack_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Go To Line, a dialog of the script window") << "goto";
        QTest::newRow("Options, a dialog of the main window") << "options";
        QTest::newRow("an error box") << "message";
        QTest::newRow("File > Save As chosen on the main bar") << "saveas";
    }
    void closingADialog_givesTheKeysBack()
    {
        QFETCH(QString, dialog);
        Program p;
        const QString a = p.script("a.pl");
        p.open(a);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(editorHasTheKeys(w));
        // The real dialogs, closed by Escape once they are the active window.
        nv::installPrompts(nullptr);
        bool closed = false;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || QApplication::activeWindow() != modal)
                return;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
            closed = true;
            closer.stop();
        });
        closer.start();
        QWidget* focus = QApplication::focusWidget();
        if (dialog == "saveas") {
            // The user's click on the main bar made the main window the active one; the command asks
            // for the script window's activation and opens its dialog before the window manager answers.
            nv::test::mainWindow()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(nv::test::mainWindow(), ActivationTimeout));
            QVERIFY(p.command(QStringLiteral("SaveAs1"))->click());
        } else if (dialog == "goto")
            QTest::keyClick(focus, Qt::Key_G, Qt::ControlModifier);
        else if (dialog == "options")
            QTest::keyClick(focus, Qt::Key_F11, Qt::ControlModifier);
        else
            nv::showError(QStringLiteral("Cannot open file\r\nx.pl."));
        QVERIFY(closed);
        QVERIFY(editorHasTheKeys(w));
        typeAndSave("zq");
        QCOMPARE(Ide::bytesOf(a), QByteArray("zqprint 1;\n"));
    }

    void tipClosing_givesTheKeysToTheScript()
    {
        Program p;
        const QString a = p.script("a.pl");
        nv::openCommandLineFile(a);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(editorHasTheKeys(w));
        p.prompts().setDialogHook([](QWidget* d) {
            auto* tips = qobject_cast<TMF_Tips*>(d);
            if (!tips || !QTest::qWaitForWindowActive(tips, nv::test::DisplayBound))
                return int(QDialog::Rejected);
            QTest::mouseClick(tips->closeButton(), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        nv::ShowTipOfDay(nv::test::mainWindow()->mainWindowHeight());
        QVERIFY(editorHasTheKeys(w));
        typeAndSave("zq");
        QCOMPARE(Ide::bytesOf(a), QByteArray("zqprint 1;\n"));
    }

    void altF_inTheEditor_dropsDownTheFileMenu_andTypesNothing()
    {
        Program p;
        const QString a = p.script("a.pl");
        p.open(a);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(editorHasTheKeys(w));
        QTest::keyClicks(QApplication::focusWidget(), "zq");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("File1"));
        // V chooses "Save All" in the open menu, which saves the script typed in.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_V);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(Ide::bytesOf(a), QByteArray("zqprint 1;\n"));
        QVERIFY(!w->ScriptModified);
        QVERIFY(editorHasTheKeys(w));
    }

    // Alt and a menu's letter, typed in a script window or in the side panel, drops down that menu
    // itself, never a submenu of its first item; the letters of the menu's items then reach them:
    // a command runs, a submenu opens.
    void altLetter_dropsDownThatMenu_whoseItemsAnswerTheirLetters_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("itemKey");
        QTest::addColumn<QString>("submenu");   // the menu the item opens; empty: the item is a command
        QTest::newRow("script window: Alt+V, L (Line Numbers)") << "script" << int(Qt::Key_V) << "View1"
                                                                 << int(Qt::Key_L) << "";
        QTest::newRow("script window: Alt+V, A (Additional Window)") << "script" << int(Qt::Key_V) << "View1"
                                                                      << int(Qt::Key_A) << "N16";
        QTest::newRow("script window: Alt+V, T (Themes)") << "script" << int(Qt::Key_V) << "View1"
                                                           << int(Qt::Key_T) << "TBXSubmenuItem2";
        QTest::newRow("script window: Alt+E, K (Bookmarks)") << "script" << int(Qt::Key_E) << "Edit1"
                                                              << int(Qt::Key_K) << "Bookmark1";
        QTest::newRow("script window: Alt+P, X (Execution Directory)") << "script" << int(Qt::Key_P) << "Perl1"
                                                                        << int(Qt::Key_X) << "TBXSubmenuItem3";
        QTest::newRow("script window: Alt+R, W (-w)") << "script" << int(Qt::Key_R) << "Run1" << int(Qt::Key_W)
                                                      << "";
        QTest::newRow("side panel: Alt+V, L (Line Numbers)") << "side panel" << int(Qt::Key_V) << "View1"
                                                              << int(Qt::Key_L) << "";
        QTest::newRow("side panel: Alt+V, A (Additional Window)") << "side panel" << int(Qt::Key_V) << "View1"
                                                                   << int(Qt::Key_A) << "N16";
    }
    void altLetter_dropsDownThatMenu_whoseItemsAnswerTheirLetters()
    {
        QFETCH(QString, window);
        QFETCH(int, menuKey);
        QFETCH(QString, menu);
        QFETCH(int, itemKey);
        QFETCH(QString, submenu);
        Program p;
        QApplication::clipboard()->clear();   // Alt+V is Paste while the clipboard holds text
        const QString a = p.script("a.pl");
        p.open(a);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(editorHasTheKeys(w));
        if (window == "side panel") {
            QVERIFY(nv::test::sidePanel());
            nv::test::sidePanel()->activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(nv::test::sidePanel()), ActivationTimeout);
        }
        const bool lineNumbers = w->editor()->lineNumbersVisible();
        const bool warnings = p.command("wWarnings1")->isChecked();

        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(focus, Qt::Key(menuKey), Qt::AltModifier);
        QWidget* open = QApplication::activePopupWidget();
        QVERIFY(open);
        QCOMPARE(open->objectName(), menu);
        auto* dropped = qobject_cast<QMenu*>(open);
        QVERIFY(dropped);
        QVERIFY(dropped->activeAction());   // the first item is highlighted, as in the bar's own window
        QVERIFY(!dropped->activeAction()->menu() || !dropped->activeAction()->menu()->isVisible());

        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(itemKey));
        if (!submenu.isEmpty()) {
            QWidget* sub = QApplication::activePopupWidget();
            QVERIFY(sub);
            QCOMPARE(sub->objectName(), submenu);
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), nv::test::DisplayBound);
            QCOMPARE(w->editor()->lineNumbersVisible(), lineNumbers);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), nv::test::DisplayBound);
        if (menu == "View1")
            QCOMPARE(w->editor()->lineNumbersVisible(), !lineNumbers);
        else
            QCOMPARE(p.command("wWarnings1")->isChecked(), !warnings);
        QCOMPARE(Ide::bytesOf(a), QByteArray("print 1;\n"));   // no letter was typed into the script
        QVERIFY(!w->ScriptModified);
    }

    void altLetter_thenEscape_leavesNothingOfTheMenuBehind()
    {
        Program p;
        const QString a = p.script("a.pl");
        p.open(a);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(editorHasTheKeys(w));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("Help1"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        auto* bar = nv::test::mainWindow()->findChild<QMenuBar*>();
        QVERIFY(bar);
        QTRY_VERIFY_WITH_TIMEOUT(!bar->activeAction(), nv::test::DisplayBound);   // no item left highlighted in the main window's bar
        QVERIFY(editorHasTheKeys(w));
        typeAndSave("zq");
        QCOMPARE(Ide::bytesOf(a), QByteArray("zqprint 1;\n"));
    }
};

QTEST_MAIN(KeyFocusTest)
#include "tst_keyfocus_wm.moc"
