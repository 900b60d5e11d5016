// The IDE's windows under a real window manager, read back from X11 as it reports them: the strip's
// title bar on the screen, the side panel and new script windows below the strip's frame, a
// maximised script window below the strip and its restore to the same place, Cascade with a minimised
// window, and fixed dialogs that offer no maximise. Runs once per screen size (1600x1000, 1366x768,
// 1024x600): nothing may end up off the screen or under the strip.
#include <QtTest>
#include "support/WaitBounds.h"
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/MainWindowDisplay.h"
#include "app/WindowMenu.h"
#include "platform/Command.h"
#include "platform/ActivationRequest.h"
#include "platform/CommandTable.h"
#include "platform/EnvModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/OsInfo.h"
#include "platform/Prompts.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "platform/WindowFrame.h"
#include "platform/Waits.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/TestEnv.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QScreen>
#include <QTabWidget>
#include <functional>

using nv::test::x11FrameGeometry;

namespace {

using Program = nv::test::WmProgram;

QRect screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// The window's frame once the window manager framed it, the program stopped asking for its place and
// size, the X server has it where the program last put it (Qt's window, which holds a request from the
// moment it is made, and the widget, which follows the X server's reports, both agree with the X
// server's client area) and, where given, the frame is the one the test expects: the program may ask
// twice for one place (a step aside on the way), and the window manager's answer to the
// first request agrees with Qt for a moment too.
bool isSettled(QWidget* w, const std::function<bool(const QRect&)>& wanted = {})
{
    const QRect frame = x11FrameGeometry(w);
    const QRect client = frame.marginsRemoved(nv::test::x11FrameExtents(w));
    return w->isVisible() && nv::test::x11FrameExtents(w).top() > 0 && !w->property("nvSizePending").toBool()
        && client == w->geometry() && client == w->windowHandle()->geometry() && (!wanted || wanted(frame));
}

QRect settled(QWidget* w, const std::function<bool(const QRect&)>& wanted = {})
{
    (void)QTest::qWaitFor([w, &wanted] { return isSettled(w, wanted); }, nv::test::DisplayBound);
    return x11FrameGeometry(w);
}

QRect settledAt(QWidget* w, const QRect& expected)
{
    // A new window asks for its size once its frame is known, by a step aside and back; a window
    // manager may answer the wanted size before the step (fluxbox): the frame that counts is the one
    // after the program stopped asking.
    return settled(w, [expected](const QRect& frame) { return frame == expected; });
}

// The first script window's frame by the slot rule on this screen.
QRect firstSlotFrame()
{
    const int top = nv::test::mainWindow()->mainWindowHeight() + 4;
    const int height = screen().height() < top + 517 ? screen().height() - top - 37 : 479;
    return QRect(211, top, screen().width() - 212, height);
}

// The strip's frame once the window manager framed it and the strip was laid out for that frame.
QRect stripFrame()
{
    Program::framed(nv::test::mainWindow());
    (void)QTest::qWaitFor([] {
        const QRect f = x11FrameGeometry(nv::test::mainWindow());
        return f.topLeft() == QPoint(1, 1) && f.width() == screen().width() - 2
            && f.height() == nv::test::mainWindow()->mainWindowHeight();
    }, nv::test::DisplayBound);
    return settled(nv::test::mainWindow());
}

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void strip_titleBarOnTheScreen_acrossItsWidth()
    {
        Program p;
        const QRect strip = stripFrame();
        QCOMPARE(strip.topLeft(), QPoint(1, 1));                 // the title bar (move, close) is reachable
        QCOMPARE(strip.width(), screen().width() - 2);
        QVERIFY(nv::test::x11FrameExtents(nv::test::mainWindow()).top() > 0);
        // The strip's height is the one the program works with: the side panel and the script
        // windows are placed from it.
        QCOMPARE(strip.height(), nv::test::mainWindow()->mainWindowHeight());
        // Its toolbar shows whole: its buttons end inside the strip.
        auto* toolBar = nv::test::mainWindow()->findChild<QWidget*>("TBXToolbar1");
        QVERIFY(toolBar && toolBar->geometry().bottom() < nv::test::mainWindow()->height());
    }

    void sidePanel_belowTheStripsFrame()
    {
        Program p;
        const QRect strip = stripFrame();
        QVERIFY(Program::framed(nv::test::sidePanel()));
        const int panelTop = strip.top() - 1 + nv::test::mainWindow()->mainWindowHeight() + 4;
        const QRect panel = settled(nv::test::sidePanel(), [panelTop](const QRect& f) {
            return f.left() == 1 && f.top() == panelTop && f.width() == 205;
        });
        QCOMPARE(panel.left(), 1);
        QCOMPARE(panel.top(), strip.top() - 1 + nv::test::mainWindow()->mainWindowHeight() + 4);
        QVERIFY2(panel.top() > strip.bottom(), qPrintable(QString("panel %1, strip bottom %2").arg(panel.top()).arg(strip.bottom())));
        QVERIFY2(panel.bottom() < screen().height(), qPrintable(QString("panel bottom %1").arg(panel.bottom())));
        QCOMPARE(panel.width(), 205);
        // Its smallest size, 200 x 320, counts the frame whatever borders the window manager draws.
        QCOMPARE(nv::test::sidePanel()->minimumSize(), QSize(200, 320).shrunkBy(nv::test::x11FrameExtents(nv::test::sidePanel())));
    }

    void newScriptWindow_belowTheStrip_insideTheScreen()
    {
        Program p;
        const QRect strip = stripFrame();
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        const QRect frame = settledAt(w, firstSlotFrame());
        const int height = screen().height() < nv::test::mainWindow()->mainWindowHeight() + 4 + 517
            ? screen().height() - (nv::test::mainWindow()->mainWindowHeight() + 4) - 37 : 479;
        QCOMPARE(frame, QRect(211, nv::test::mainWindow()->mainWindowHeight() + 4, screen().width() - 212, height));
        QVERIFY(frame.top() > strip.bottom());
        QVERIFY(frame.right() < screen().width() - 1);   // one pixel before the screen's right edge
        QVERIFY(frame.bottom() < screen().height());
        // The fifth window's cascade place is on the screen too.
        for (int k = 1; k < 5; ++k)
            QVERIFY(p.newScript());
        const QRect fifth = settled(nv::test::scriptWindow(4));
        QVERIFY(fifth.top() > strip.bottom());
        QVERIFY2(QRect(QPoint(0, 0), screen().size()).contains(fifth), qPrintable(QString("%1,%2 %3x%4").arg(fifth.x()).arg(fifth.y()).arg(fifth.width()).arg(fifth.height())));
    }

    // The first script window takes its slot's place whichever way it comes: the place does not depend
    // on how soon after the open the window manager frames it.
    void firstScriptWindow_atTheSlotPlace_fromEveryRoute_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("File > Open") << "open";
        QTest::newRow("File > Reopen") << "reopen";
        QTest::newRow("command line") << "command line";
        QTest::newRow("handed over by a second start") << "hand-off";
    }
    void firstScriptWindow_atTheSlotPlace_fromEveryRoute()
    {
        QFETCH(QString, route);
        Program p;
        stripFrame();
        const QString path = p.root.path() + "/first.pl";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("print 1;\n");
        }
        if (route == "reopen") {
            QVERIFY(p.openScript(path));
            QVERIFY(Program::framed(nv::test::scriptWindow(0)));
            nv::test::scriptWindow(0)->close();
            Program::flushDeletes();
            QVERIFY(!nv::test::scriptWindow(0));
            QVERIFY(p.click("N110"));   // the first Reopen entry: first.pl
        } else if (route == "command line") {
            nv::openCommandLineFile(path);
        } else if (route == "hand-off") {
            nv::test::mainWindow()->ReceiveHandoff(QFile::encodeName(path));
        } else {
            QVERIFY(p.openScript(path));
        }
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w);
        QVERIFY(Program::framed(w));
        const QRect expected = firstSlotFrame();
        const QRect frame = settledAt(w, expected);
        QCOMPARE(frame, expected);
    }

    // Started with a script named on its command line (`norvane a.pl`, or xdg-open with no program
    // running): the window takes its slot's place from the strip's real frame, however late the window
    // manager frames the strip.
    void commandLine_atStart_firstWindowAtTheSlotPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/a.pl";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("print 1;\n") > 0);
        }
        Program p(Program::Start{.commandLineFile = path});
        QVERIFY(QTest::qWaitFor([] { return nv::test::scriptWindow(0) != nullptr; }, nv::test::DisplayBound));
        TMF_Cod* w = nv::test::scriptWindow(0);
        QCOMPARE(w->windowTitle(), QStringLiteral("a.pl"));
        QVERIFY(Program::framed(w));
        stripFrame();
        const QRect expected = firstSlotFrame();
        const QRect frame = settledAt(w, expected);
        QCOMPARE(frame, expected);
    }

    // The strip's frame may come, or change, after the first window was placed (a window manager that
    // reports a provisional frame first, or one that redecorates the strip): the window opened at the
    // start follows the strip's new edge to its slot's place, beside the side panel and where File >
    // New puts a window; a window the user has moved stays where it is.
    void firstWindow_followsTheStripsLaterFrame()
    {
        Program p;
        stripFrame();
        const QString path = p.root.path() + "/first.pl";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("print 1;\n");
        }
        nv::openCommandLineFile(path);
        TMF_Cod* w = nv::test::scriptWindow(0);
        QVERIFY(w && Program::framed(w));
        QCOMPARE(settledAt(w, firstSlotFrame()), firstSlotFrame());
        const int heightBefore = nv::test::mainWindow()->mainWindowHeight();

        // The strip loses its title bar: its frame, and so its height and the places below it, change.
        const auto restore = qScopeGuard([] { nv::test::x11SetTitleBar(nv::test::mainWindow(), true); });
        nv::test::x11SetTitleBar(nv::test::mainWindow(), false);
        if (!QTest::qWaitFor([&] { return nv::test::mainWindow()->mainWindowHeight() != heightBefore; }, nv::test::DeclineBound))
            QSKIP("this window manager keeps the strip's title bar");
        settled(nv::test::mainWindow());
        const QRect expected = firstSlotFrame();
        QCOMPARE(settledAt(w, expected), expected);
        // The side panel below the strip's new edge, at the window's height.
        QTRY_COMPARE_WITH_TIMEOUT(x11FrameGeometry(nv::test::sidePanel()).top(), expected.top(), nv::test::DisplayBound);
        // And File > New's window for the slot after it, from the same figures.
        TMF_Cod* second = p.newScript();
        QVERIFY(second);
        QCOMPARE(settled(second, [&](const QRect& f) { return f.top() == expected.top() + 22; }).top(), expected.top() + 22);

        // Moved by the user: the title bar back changes the strip again, and the window stays.
        const QPoint moved = x11FrameGeometry(w).topLeft() + QPoint(-40, 30);   // inside the screen
        nv::moveOuter(*w, moved);
        QTRY_COMPARE_WITH_TIMEOUT(x11FrameGeometry(w).topLeft(), moved, nv::test::DisplayBound);
        const int heightNow = nv::test::mainWindow()->mainWindowHeight();
        nv::test::x11SetTitleBar(nv::test::mainWindow(), true);
        QVERIFY(QTest::qWaitFor([&] { return nv::test::mainWindow()->mainWindowHeight() != heightNow; }, nv::test::DisplayBound));
        settled(nv::test::mainWindow());
        QTRY_COMPARE_WITH_TIMEOUT(x11FrameGeometry(nv::test::sidePanel()).top(), firstSlotFrame().top(), nv::test::DisplayBound);
        QCOMPARE(x11FrameGeometry(w).topLeft(), moved);
    }

    void maximise_fillsTheWorkAreaBelowTheStrip_restoreReturns_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Script page") << int(TMF_Cod::PageScript);
        QTest::newRow("Std. Output page") << int(TMF_Cod::PageStdOutput);
        QTest::newRow("Std. Input page") << int(TMF_Cod::PageStdInput);
    }
    void maximise_fillsTheWorkAreaBelowTheStrip_restoreReturns()
    {
        QFETCH(int, page);
        Program p;
        const QRect strip = stripFrame();
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        w->setPage(page);
        const QRect before = settledAt(w, firstSlotFrame());
        // The size it asks for once its frame is known passes through a step aside: it is placed once it
        // stopped asking (a maximise on the way is followed by the same size again).
        QVERIFY(QTest::qWaitFor([w] { return !w->property("nvSizePending").toBool(); }, nv::test::DisplayBound));
        QCOMPARE(settled(w), before);
        // The window manager takes the band the strip reserves into its work area in its own time
        // (fluxbox a moment after the strip's last change). The band of this strip, not one left from an
        // earlier frame of it: a later change of the work area re-lays a maximised window.
        (void)QTest::qWaitFor([strip] {
            return nv::test::x11StrutTop(nv::test::mainWindow()) == strip.bottom() + 1
                && nv::test::x11WorkArea().top() == strip.bottom() + 1;
        }, nv::test::DisplayBound);

        w->showMaximized();
        // Maximised, it fills the work area the window manager leaves below the strip: the frame is the
        // work area, or only its borders reach beyond it. Read once the program has the window manager's
        // last answer (each reading is several requests; the window manager may be between steps).
        (void)QTest::qWaitFor([w] { return nv::test::x11MaximisedPlaceFault(w).isEmpty() && isSettled(w); }, nv::test::DisplayBound);
        const QString fault = nv::test::x11MaximisedPlaceFault(w);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QRect maximised = settled(w);
        const QRect work = nv::test::x11WorkArea();
        const QRect client = maximised.marginsRemoved(nv::test::x11FrameExtents(w));
        QVERIFY2(work.top() > strip.bottom() && client.top() > strip.bottom()
                     && maximised.top() + nv::test::x11FrameExtents(w).bottom() > strip.bottom(),
                 qPrintable(QString("maximised top %1, strip bottom %2, extents top %3, work area top %4, band %5")
                           .arg(maximised.top()).arg(strip.bottom()).arg(nv::test::x11FrameExtents(w).top())
                           .arg(work.top()).arg(nv::test::x11StrutTop(nv::test::mainWindow()))));
        // Down to the screen's bottom edge where no panel of the window manager's holds that edge.
        if (work.bottom() == screen().height() - 1)
            QVERIFY(maximised.bottom() >= screen().height() - 1);
        QVERIFY(maximised.bottom() >= work.bottom());
        QVERIFY(maximised.width() >= screen().width() - 2);
        QVERIFY(nv::test::x11Maximised(w));
        QCOMPARE(x11FrameGeometry(nv::test::mainWindow()), strip);   // the strip itself stays where it was

        w->showNormal();
        (void)QTest::qWaitFor([w, before] { return !nv::test::x11Maximised(w) && x11FrameGeometry(w) == before; }, nv::test::DisplayBound);
        QVERIFY(!nv::test::x11Maximised(w));
        QCOMPARE(settled(w), before);
        QCOMPARE(w->pageIndex(), page);
    }

    void fullScreen_maximisedWindowCoversTheStrip()
    {
        Program p;
        const QRect strip = stripFrame();
        // The band is reserved before Full Screen and given up with it: the work area starts at the
        // screen's top once the window manager took that in (in its own time, as a user sees the
        // change only after it). Maximised windows then fill the screen.
        QTRY_VERIFY_WITH_TIMEOUT(nv::test::x11WorkArea().top() > strip.bottom(), nv::test::DisplayBound);
        nv::test::mainWindow()->commands()->command("FullScreen1")->click();
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::x11StrutTop(nv::test::mainWindow()), 0, nv::test::DisplayBound);
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::x11WorkArea().top(), 0, nv::test::DisplayBound);
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        // Placed first: the size it asks for once its frame is known is not to cross the maximise.
        QVERIFY(QTest::qWaitFor([w] { return !w->property("nvSizePending").toBool(); }, nv::test::DisplayBound));
        w->showMaximized();
        // The same generous bound as the other waits for the window manager: on a machine busy on every
        // core it may answer late.
        QVERIFY(QTest::qWaitFor([w] { return nv::test::x11Maximised(w); }, nv::test::DisplayBound));
        // It covers the strip: its title bar on the screen, a border at most above it.
        (void)QTest::qWaitFor([w] { return nv::test::x11MaximisedPlaceFault(w).isEmpty() && isSettled(w); }, nv::test::DisplayBound);
        const QString fault = nv::test::x11MaximisedPlaceFault(w);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QRect maximised = settled(w, [](const QRect& frame) { return frame.top() <= 0; });
        QVERIFY2(maximised.top() <= 0,
                 qPrintable(QString("maximised top %1, strip bottom %2").arg(maximised.top()).arg(strip.bottom())));
        QCOMPARE(nv::test::x11WorkArea().top(), 0);
    }

    void cascade_withAMinimisedWindow_activatesTheHighestSlot()
    {
        Program p;
        stripFrame();
        for (int k = 0; k < 3; ++k)
            QVERIFY(p.newScript());
        nv::test::scriptWindow(1)->showMinimized();
        QVERIFY(QTest::qWaitFor([] { return !nv::test::scriptWindow(1)->windowHandle()->isExposed(); }, nv::test::DisplayBound));

        nv::windowmenu::Cascade();
        QTRY_VERIFY_WITH_TIMEOUT(!nv::test::scriptWindow(1)->isMinimized(), nv::test::DisplayBound);
        // The highest slot is the active window and the active script, and stays so once the window
        // manager has mapped the restored window.
        // The restored window is on screen by the X server's and the window manager's account (mapped,
        // in its normal state): the window manager has handled its mapping, and with it any focus it
        // would give that window. Then the highest slot is the active window, for the window manager
        // and for the program.
        QTRY_VERIFY_WITH_TIMEOUT(nv::test::x11Shown(nv::test::scriptWindow(1)).shown(), nv::test::DisplayBound);
        QTRY_VERIFY_WITH_TIMEOUT(!nv::activationSettling() && nv::test::x11Active(nv::test::scriptWindow(2))
                                     && QApplication::activeWindow() == nv::test::scriptWindow(2), nv::test::DisplayBound);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 2);
        // Each at its cascade place, below the strip.
        for (int k = 0; k < 3; ++k) {
            const QPoint corner(211 + 21 * k, nv::test::mainWindow()->mainWindowHeight() + 4 + 22 * k);
            const QRect f = settled(nv::test::scriptWindow(k), [corner](const QRect& r) { return r.topLeft() == corner; });
            QCOMPARE(f.topLeft(), QPoint(211 + 21 * k, nv::test::mainWindow()->mainWindowHeight() + 4 + 22 * k));
            QCOMPARE(f.width(), screen().width() - 212 - 21 * k);
        }
    }

    // A maximised window among them: Cascade gives it its normal state back and places it for the
    // frame of that state (a window manager may frame a maximised window without side borders), as
    // exactly as the others.
    void cascade_withAMaximisedWindow_everyWindowAtItsPlace()
    {
        Program p;
        stripFrame();
        for (int k = 0; k < 3; ++k)
            QVERIFY(p.newScript());
        for (int k = 0; k < 3; ++k) {
            TMF_Cod* w = nv::test::scriptWindow(k);
            QVERIFY(QTest::qWaitFor([w] { return !w->property("nvSizePending").toBool(); }, nv::test::DisplayBound));
        }
        TMF_Cod* maximised = nv::test::scriptWindow(1);
        maximised->showMaximized();
        QVERIFY(QTest::qWaitFor([maximised] {
            return nv::test::x11Maximised(maximised) && nv::test::x11MaximisedPlaceFault(maximised).isEmpty();
        }, nv::test::DisplayBound));
        settled(maximised);

        nv::windowmenu::Cascade();
        for (int k = 0; k < 3; ++k) {
            const int top = nv::test::mainWindow()->mainWindowHeight() + 4 + 22 * k;
            const int height = screen().height() < top + 517 ? screen().height() - top - 37 : 479;
            const QRect expected(211 + 21 * k, top, screen().width() - 212 - 21 * k, height);
            const QRect frame = settledAt(nv::test::scriptWindow(k), expected);
            QVERIFY2(frame == expected, qPrintable(QString("slot %1: %2,%3 %4x%5").arg(k).arg(frame.x()).arg(frame.y())
                                                       .arg(frame.width()).arg(frame.height())));
        }
        QVERIFY(!nv::test::x11Maximised(maximised));
        QVERIFY(!maximised->isMaximized());
        // The window manager answers the activations of the three windows in its own time, and may
        // activate an earlier one late: the highest slot is the active one once it has answered them all.
        QTRY_VERIFY_WITH_TIMEOUT(!nv::activationSettling() && nv::test::x11Active(nv::test::scriptWindow(2))
                                     && QApplication::activeWindow() == nv::test::scriptWindow(2), nv::test::DisplayBound);
        QCOMPARE(nv::test::mainWindow()->ActiveSlot(), 2);
    }

    void folderPicker_besideTheSidePanel()
    {
        Program p;
        stripFrame();
        QVERIFY(Program::framed(nv::test::sidePanel()));
        const QRect panel = settled(nv::test::sidePanel());
        nv::installPrompts(nullptr);   // the real picker
        QRect picker;
        bool framed = false;
        QTimer::singleShot(0, [&] {
            QFileDialog* dlg = nullptr;
            (void)QTest::qWaitFor([&] {
                dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dlg && dlg->isVisible();
            }, nv::test::DisplayBound);
            if (!dlg)
                return;
            framed = Program::framed(dlg);
            picker = settled(dlg);
            dlg->reject();
        });
        nv::test::sidePanel()->Commands->command("TBXSubmenuItem1")->click();
        QVERIFY(framed);
        const QRect work = nv::test::x11WorkArea();
        QCOMPARE(picker.left(), panel.right() + 1 + 5);
        // At the panel's top, unless the picker would then reach below the work area.
        if (panel.top() + picker.height() <= work.bottom() + 1)
            QCOMPARE(picker.top(), panel.top());
        QVERIFY2(work.contains(picker), qPrintable(QString("%1,%2 %3x%4").arg(picker.x()).arg(picker.y()).arg(picker.width()).arg(picker.height())));
    }

    void fixedDialog_offersNoMaximise()
    {
        Program p;
        stripFrame();
        auto* about = new TMF_About(nv::test::mainWindow());
        about->show();
        QVERIFY(Program::framed(about));
        QTRY_VERIFY_WITH_TIMEOUT(!nv::test::x11AllowedActions(about).isEmpty(), nv::test::DisplayBound);
        const QStringList actions = nv::test::x11AllowedActions(about);
        QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ"), qPrintable(actions.join(' ')));
        QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE_VERT"), qPrintable(actions.join(' ')));
        // The size is fixed by the window's own hints. Some window managers (icewm) list the resize
        // action for every window and honour the hints when the user drags a border.
        QVERIFY(nv::test::x11SizeFixedByHints(about));
        if (!nv::test::x11WindowManagerName().contains("icewm", Qt::CaseInsensitive))
            QVERIFY2(!actions.contains("_NET_WM_ACTION_RESIZE"), qPrintable(actions.join(' ')));
        QVERIFY(actions.contains("_NET_WM_ACTION_CLOSE"));
        about->close();
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement_screens_wm.moc"
