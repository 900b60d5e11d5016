// The side panel under a real window manager is never lost: a close request (the window manager's
// close box, Alt+F4 while the panel has the focus) leaves it on the screen, and after it was minimised
// from its frame View > Additional Window brings it back, in front, on the page chosen.
#include <QtTest>
#include "support/WaitBounds.h"

#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "sidepanel/SidePanelService.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTabWidget>

namespace {

using Program = nv::test::WmProgram;
constexpr int Bound = nv::test::DisplayBound;

// Counts the close requests that reach a window.
struct CloseCounter : QObject {
    int closes = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

TMF_Sub* panel() { return nv::test::sidePanel(); }

// Framed and taken over by the window manager (it lists the panel among its clients): a request about
// the window reaches the window manager's handling of it from now on.
bool managed()
{
    return Program::framed(panel())
        && QTest::qWaitFor([] { return nv::test::x11StackingIndex(panel()) >= 0; }, Bound);
}

bool activeWindow(QWidget* w)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, Bound);
}

// The panel is on the screen as the user sees it: shown, mapped, not minimised, framed.
bool onScreen()
{
    return panel()->isVisible() && !panel()->isMinimized() && !nv::test::x11Hidden(panel())
        && nv::test::x11FrameExtents(panel()).top() > 0;
}

} // namespace

class SidePanelWindowTest : public QObject {
    Q_OBJECT
private slots:
    void closeRequest_leavesThePanel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the window manager's close box") << "close box";
        QTest::newRow("Alt+F4 with the panel active") << "alt+f4";
    }
    void closeRequest_leavesThePanel()
    {
        QFETCH(QString, how);
        Program p;
        QVERIFY(managed());
        if (how == "alt+f4" && nv::test::x11WindowManagerName() != "Openbox")
            QSKIP("Alt+F4 is the window manager's own key binding: openbox's is known");
        CloseCounter counter;
        panel()->installEventFilter(&counter);
        if (how == "close box") {
            QVERIFY(nv::test::x11RequestClose(qEnvironmentVariable("DISPLAY"), quint32(panel()->winId())));
        } else {
            panel()->activateWindow();
            QVERIFY(activeWindow(panel()));
            // The keys go where the window manager has put the focus: the panel, as it says.
            QVERIFY(QTest::qWaitFor([] {
                QProcess active;
                active.start("xdotool", {"getactivewindow"});
                return active.waitForFinished(Bound) && active.readAllStandardOutput().trimmed().toULongLong() == panel()->winId();
            }, Bound));
            // Typed on the keyboard: the window manager's own binding of Alt+F4.
            QCOMPARE(QProcess::execute("xdotool", {"key", "--clearmodifiers", "alt+F4"}), 0);
        }
        QVERIFY(QTest::qWaitFor([&] { return counter.closes > 0; }, Bound));
        QVERIFY(QTest::qWaitFor(onScreen, Bound));
        // View > Additional Window still shows it, on the page chosen.
        QVERIFY(p.click("CodeLibrary2"));
        QTRY_COMPARE_WITH_TIMEOUT(panel()->PageIndex(), int(TMF_Sub::CodeLibraryPage), Bound);
        QVERIFY(activeWindow(panel()));
        QVERIFY(onScreen());
        panel()->removeEventFilter(&counter);
    }

    // Minimised from its frame (the panel asks for no minimise button; a window manager may offer one
    // all the same, or minimise it from its window menu): View > Additional Window > Directory Window
    // brings it back in front with that page, and the other items do the same with theirs.
    void minimised_viewAdditionalWindowBringsItBack_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::newRow("Directory Window") << "DirectoryWindow1" << int(TMF_Sub::DirectoryPage);
        QTest::newRow("Table of Characters") << "N18" << int(TMF_Sub::CharactersPage);
    }
    void minimised_viewAdditionalWindowBringsItBack()
    {
        QFETCH(QString, item);
        QFETCH(int, page);
        Program p;
        QVERIFY(managed());
        if (page == TMF_Sub::DirectoryPage)
            panel()->SelectPanelPage(TMF_Sub::ProjectsPage);
        // openbox keeps to the panel's word: it offers no minimising and does none.
        if (nv::test::x11WindowManagerName() == "Openbox"
            && QTest::qWaitFor([] { return !nv::test::x11AllowedActions(panel()).isEmpty(); }, Bound)
            && !nv::test::x11AllowedActions(panel()).contains("_NET_WM_ACTION_MINIMIZE"))
            QSKIP("this window manager does not minimise the panel");
        // Asked again now and then: a window manager may pass over a request that comes while it is
        // still settling the window in.
        QElapsedTimer asked;
        const auto minimised = [&] {
            if (!asked.isValid() || asked.elapsed() > 2000) {
                nv::test::x11Iconify(panel());
                asked.start();
            }
            return nv::test::x11Hidden(panel()) && panel()->isMinimized();
        };
        if (!QTest::qWaitFor(minimised, nv::test::DeclineBound)) {
            // openbox keeps to the panel's word: no minimising at all.
            QVERIFY(!nv::test::x11AllowedActions(panel()).contains("_NET_WM_ACTION_MINIMIZE"));
            QSKIP("this window manager does not minimise the panel");
        }
        QVERIFY(p.click(item));
        QVERIFY(QTest::qWaitFor(onScreen, Bound));
        QVERIFY(activeWindow(panel()));
        QCOMPARE(panel()->PageIndex(), page);
        QCOMPARE(nv::test::mainWindow()->commands()->command(item)->imageIndex(), 31);
    }

    // The panel asks the window manager for neither a close nor a minimise button.
    void panel_asksForNoCloseOrMinimiseButton()
    {
        Program p;
        QVERIFY(managed());
        const std::vector<uint32_t> hints = nv::test::x11MotifHints(panel());
        QVERIFY(hints.size() >= 3);
        QVERIFY(hints[0] & 1u);                     // the functions are given
        QCOMPARE(hints[1] & (1u | 8u | 32u), 0u);   // neither all, nor minimise, nor close
        QVERIFY(hints[1] & 4u);                     // it may be moved
        QCOMPARE(hints[2] & (1u | 32u), 0u);        // no minimise button drawn
    }
};

QTEST_MAIN(SidePanelWindowTest)
#include "tst_sidepanelwindow_screens_wm.moc"
