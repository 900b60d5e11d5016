// A window manager that answers late: the program is up (strip, side panel, the start-up tip open)
// before any frame exists, and the window manager takes the windows over afterwards, as on a busy
// machine or a desktop whose window manager starts after the programs. The strip's title bar must stay
// on the screen before and after the tip closes. And a modal dialog that the window manager lets the
// user minimise comes back, with the window it belongs to. Runs under Xvfb with no window manager;
// the test starts openbox itself.
#include <QtTest>
#include "support/WaitBounds.h"
#include "app/MainWindow.h"
#include "app/TipOfDay.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Prompts.h"
#include "platform/Waits.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/SidePanelService.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"
#include <QProcess>

using nv::test::x11FrameGeometry;

namespace {

using Program = nv::test::WmProgram;

bool framed(QWidget* w)
{
    return Program::framed(w);
}

// The strip's frame at its place: the title bar's corner one pixel inside the screen's corner.
bool stripAtItsPlace()
{
    const QRect f = x11FrameGeometry(nv::test::mainWindow());
    return f.topLeft() == QPoint(1, 1) && nv::test::x11FrameExtents(nv::test::mainWindow()).top() > 0;
}

QString text(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestLateWindowManager : public QObject {
    Q_OBJECT

    QProcess windowManager_;

    // Openbox, once it has taken the screen over: it announced itself with a work area and frames the
    // windows mapped from then on.
    bool startWindowManager()
    {
        windowManager_.start("openbox", {"--sm-disable"});
        if (!windowManager_.waitForStarted(nv::test::DisplayBound))
            return false;
        return QTest::qWaitFor([] { return nv::test::x11WorkArea().isValid(); }, nv::test::DisplayBound)
            && nv::test::x11AwaitWindowManagerServing(nv::test::DisplayBound);
    }

private slots:
    void cleanup()
    {
        if (windowManager_.state() != QProcess::NotRunning) {
            windowManager_.terminate();
            if (!windowManager_.waitForFinished(nv::test::ProcessBound))
                windowManager_.kill();
            windowManager_.waitForFinished(nv::test::DisplayBound);
        }
    }

    void strip_titleBarStaysOnTheScreen_whenTheFramesComeLate_withTheTipOpen()
    {
        QVERIFY2(!nv::test::x11WorkArea().isValid(), "a window manager is already running");
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(nv::test::mainWindow(), nv::test::DisplayBound));
        bool checkedWithTipOpen = false;
        QString failure;
        QTimer::singleShot(0, [&] {
            auto fail = [&](const QString& why) {
                failure = why;
                if (MF_Tips)
                    MF_Tips->close();
            };
            if (!QTest::qWaitFor([] { return MF_Tips && MF_Tips->isVisible(); }, nv::test::DisplayBound))
                return fail("the tip did not open");
            if (!startWindowManager())
                return fail("openbox did not start");
            if (!framed(nv::test::mainWindow()) || !framed(MF_Tips))
                return fail("the window manager framed nothing");
            // Laid out again for the frame that arrived, while the modal tip is still open.
            if (!QTest::qWaitFor(stripAtItsPlace, nv::test::DisplayBound))
                return fail("strip frame at " + text(x11FrameGeometry(nv::test::mainWindow())));
            const QRect strip = x11FrameGeometry(nv::test::mainWindow());
            if (!QTest::qWaitFor([&] { return x11FrameGeometry(MF_Tips).top() > strip.bottom(); }, nv::test::DisplayBound))
                return fail("tip at " + text(x11FrameGeometry(MF_Tips)) + " covers the strip " + text(strip));
            checkedWithTipOpen = true;
            MF_Tips->close();
        });
        nv::installPrompts(nullptr);   // the real modal tip
        nv::ShowTipOfDay(nv::test::mainWindow()->mainWindowHeight());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(checkedWithTipOpen);
        // And after it has closed.
        QTRY_VERIFY_WITH_TIMEOUT(stripAtItsPlace(), nv::test::DisplayBound);
        QVERIFY(framed(nv::test::sidePanel()));
        QTRY_VERIFY_WITH_TIMEOUT(x11FrameGeometry(nv::test::sidePanel()).top() > x11FrameGeometry(nv::test::mainWindow()).bottom(), nv::test::DisplayBound);
    }

    void modalDialog_minimisedByTheWindowManager_comesBackWithItsOwner()
    {
        QVERIFY(startWindowManager());
        Program p;
        QVERIFY(framed(nv::test::mainWindow()));
        bool minimised = false;
        bool back = false;
        QString state;
        QTimer::singleShot(0, [&] {
            // Once the window manager manages the tip: framed, shown, its actions offered.
            if (QTest::qWaitFor([] { return MF_Tips && MF_Tips->isVisible(); }, nv::test::DisplayBound) && framed(MF_Tips)
                && QTest::qWaitFor([] {
                       return MF_Tips && nv::test::x11Shown(MF_Tips).shown()
                           && nv::test::x11AllowedActions(MF_Tips).contains("_NET_WM_ACTION_MINIMIZE");
                   }, nv::test::DisplayBound)) {
                QPointer<QWidget> tip = MF_Tips;
                // Whether the window manager minimised the tip at all: the X server's record of its
                // unmapping, kept however soon the program brings it back.
                nv::test::X11WindowEvents events(tip);
                nv::test::x11Iconify(tip);   // the minimise button the window manager draws
                minimised = QTest::qWaitFor([&] { return events.unmapped(); }, nv::test::DisplayBound);
                // Then both are on screen again by every account of the X server and the window manager.
                back = QTest::qWaitFor([&] {
                    return tip && tip->isVisible() && nv::test::x11Shown(tip).shown()
                        && nv::test::x11Shown(nv::test::mainWindow()).shown() && !nv::test::mainWindow()->isMinimized();
                }, nv::test::DisplayBound);
                if (tip && !back) {
                    const nv::test::X11Shown t = nv::test::x11Shown(tip), m = nv::test::x11Shown(nv::test::mainWindow());
                    state = QString("tip viewable %1 iconic %2 hidden %3; owner viewable %4 iconic %5 hidden %6")
                                .arg(t.viewable).arg(t.iconic).arg(t.hidden).arg(m.viewable).arg(m.iconic).arg(m.hidden);
                }
            }
            if (MF_Tips)
                MF_Tips->close();
        });
        nv::installPrompts(nullptr);
        nv::ShowTipOfDay(nv::test::mainWindow()->mainWindowHeight());
        QVERIFY2(minimised, "the window manager did not minimise the dialog");
        QVERIFY2(back, qPrintable("the dialog or its owner stayed minimised: " + state));
    }
};

QTEST_MAIN(TestLateWindowManager)
#include "tst_latewindowmanager_nowm.moc"
