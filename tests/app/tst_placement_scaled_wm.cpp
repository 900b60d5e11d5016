// The strip, the band it reserves and a maximised script window on a scaled display (the test runs
// with QT_SCALE_FACTOR 2 and 1.5 on a 2560x1600 screen). What the window manager and the X server
// report is in device pixels; the program works in device-independent units: the two must meet.
#include <QtTest>
#include "app/MainWindow.h"
#include "app/TipOfDay.h"
#include "help/HelpSystem.h"
#include "help/HelpWindow.h"
#include "platform/Prompts.h"
#include "settings/OptionsForm.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Waits.h"
#include "scriptwin/ScriptWindow.h"
#include "support/WmProgram.h"
#include "sidepanel/SidePanelService.h"
#include "support/WindowSizeLog.h"
#include "support/X11Frames.h"
#include "support/WaitBounds.h"
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextBrowser>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using nv::test::x11FrameGeometry;

namespace {

using Program = nv::test::WmProgram;

// The screen in device pixels, as the X server has it (the size the test's X server was given).
QRect deviceScreen()
{
    const QStringList size = qEnvironmentVariable("NORVANE_WM_SCREEN", "2560x1600").split('x');
    return QRect(0, 0, size.value(0).toInt(), size.value(1).toInt());
}

qreal scale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The client area of a window as the X server has it (device pixels, root coordinates).
QRect x11Client(QWidget* w)
{
    return x11FrameGeometry(w).marginsRemoved(nv::test::x11FrameExtents(w));
}

// The client area as the X server has it, in device-independent units by Qt's own rule (position and
// size each scaled and rounded).
QRect x11ClientLogical(QWidget* w)
{
    const QRect d = x11Client(w);
    const qreal f = scale();
    return QRect(qRound(d.x() / f), qRound(d.y() / f), qRound(d.width() / f), qRound(d.height() / f));
}

// The window is framed, the program has placed it for its frame and stopped asking (on its way the
// window steps aside, and the step agrees with Qt for a moment too), and the X server has it
// where the program last put it: Qt's window (which holds a request from the moment it is made) and the
// widget (which follows the X server's reports) both agree with the X server.
bool placedForItsFrame(QWidget* w)
{
    return w->isVisible() && nv::test::x11FrameExtents(w).top() > 0 && w->property("nvFramed").toBool()
        && !w->property("nvSizePending").toBool()
        && x11ClientLogical(w) == w->windowHandle()->geometry() && x11ClientLogical(w) == w->geometry();
}

// The window's frame (device pixels) once `wanted` holds for the window; the last one seen when it
// never does within the generous bound, for the failure message.
QRect frameWhen(QWidget* w, const std::function<bool()>& wanted)
{
    (void)QTest::qWaitFor(wanted, nv::test::DisplayBound);
    return x11FrameGeometry(w);
}

// The strip once the window manager framed it and the strip was laid out for that frame (its caption
// height is the frame's) and stands where it was put.
QRect stripFrame()
{
    return frameWhen(nv::test::mainWindow(), [] {
        const QMargins e = nv::test::x11FrameExtents(nv::test::mainWindow());
        // Each edge of the frame in whole units, as Qt converts it.
        return placedForItsFrame(nv::test::mainWindow())
            && nv::test::mainWindow()->captionMetric() == qRound(e.top() / scale()) + qRound(e.bottom() / scale());
    });
}

// Where the frame's top-left corner of a window placed by the program with its frame at `corner`
// (device-independent units) ends up in device pixels: the client area goes to the corner plus the
// frame (each edge rounded to whole units, as Qt has it), the frame around it.
QPoint deviceCornerOf(QWidget* w, QPoint corner)
{
    const QMargins e = nv::test::x11FrameExtents(w);
    const qreal f = scale();
    return QPoint(qRound((corner.x() + qRound(e.left() / f)) * f) - e.left(),
                  qRound((corner.y() + qRound(e.top() / f)) * f) - e.top());
}

QString text(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestScaledPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::primaryScreen()->devicePixelRatio() > 1.0, "run with QT_SCALE_FACTOR set");
    }

    // On a scaled display the window manager may grant sizes only in steps of the window's resize
    // increment (openbox rounds a request down to it: 2 device pixels at a scale of 1.5), and the strip's
    // height of 50 units is 75 device pixels. The placer takes the nearest size on that grid as granted;
    // a placer that kept asking for a size it can never get gives up with this warning.
    void init()
    {
        QTest::failOnWarning(QRegularExpression("the window manager keeps the size"));
    }

    // The start as a user meets it, with the tip of the day: while the tip's modal loop runs, the
    // window manager frames the strip and the side panel, and each is laid out for its frame. No
    // window is ever given a size beyond the screen or its own largest size, the side panel ends at
    // its place below the strip, and the program answers (the tip closes).
    void start_withTheTip_everyWindowKeepsItsSize()
    {
        nv::test::WindowSizeLog sizes;
        Program p(Program::Start{.tip = true});
        bool tipSeen = false;
        bool tipClosed = false;
        QRect panel;
        QTimer poll;
        poll.setInterval(50);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!MF_Tips || !MF_Tips->isVisible())
                return;
            tipSeen = true;
            const bool ready = nv::test::x11FrameExtents(MF_Tips).top() > 0 && placedForItsFrame(nv::test::mainWindow())
                && placedForItsFrame(nv::test::sidePanel()) && !nv::test::sidePanel()->property("nvSizePending").toBool();
            if (!ready && waited.elapsed() < nv::test::DisplayBound)
                return;
            panel = x11FrameGeometry(nv::test::sidePanel());
            poll.stop();
            MF_Tips->close();
            tipClosed = true;
        });
        poll.start();
        QVERIFY(QTest::qWaitFor([&] { return tipClosed; }, nv::test::DisplayBound));
        QVERIFY(tipSeen);
        QVERIFY2(sizes.faults().isEmpty(), qPrintable(sizes.faults().join("; ")));
        // The panel's frame: one unit right of the screen's edge, 205 units wide, below the strip.
        const QRect strip = stripFrame();
        QVERIFY2(panel.top() > strip.bottom(), qPrintable(text(panel) + " strip " + text(strip)));
        QVERIFY2(qAbs(panel.width() / scale() - 205) <= 1, qPrintable(text(panel)));
        QVERIFY2(deviceScreen().contains(panel), qPrintable(text(panel)));
        QVERIFY2(sizes.faults().isEmpty(), qPrintable(sizes.faults().join("; ")));
    }

    void strip_reservesExactlyItsFrame_inDevicePixels()
    {
        Program p;
        const QRect strip = stripFrame();
        QVERIFY2(placedForItsFrame(nv::test::mainWindow()), qPrintable(text(strip) + " client " + text(x11Client(nv::test::mainWindow())) + " Qt "
                                                          + text(nv::test::mainWindow()->windowHandle()->geometry())));
        const QRect screen = deviceScreen();
        QVERIFY2(strip.top() >= screen.top() && strip.top() <= screen.top() + 3, qPrintable(text(strip)));
        QVERIFY2(strip.right() < screen.right() + 1 && strip.width() > screen.width() * 9 / 10, qPrintable(text(strip)));
        // The band maximised windows keep clear of ends where the strip's frame ends.
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::x11StrutTop(nv::test::mainWindow()), strip.bottom() + 1, nv::test::DisplayBound);
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::x11WorkArea().top(), strip.bottom() + 1, nv::test::DisplayBound);
        QCOMPARE(x11FrameGeometry(nv::test::mainWindow()), strip);
    }

    // Started with a script on its command line: the script's window stands at its slot's place from
    // the strip's real frame, its top level with the side panel's, and File > New's next window follows
    // the same figures, however the strip's frame came (this is where a window placed from an early
    // frame stood off the panel).
    void commandLine_firstWindowLevelWithTheSidePanel()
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
        stripFrame();
        const QPoint slotCorner(211, nv::test::mainWindow()->scriptTopBase() + 78);
        QCOMPARE(slotCorner.y(), nv::test::mainWindow()->mainWindowHeight() + 4);
        const QRect frame = frameWhen(w, [w, slotCorner] {
            return placedForItsFrame(w) && x11FrameGeometry(w).topLeft() == deviceCornerOf(w, slotCorner);
        });
        QCOMPARE(frame.topLeft(), deviceCornerOf(w, slotCorner));
        TMF_Sub* panel = nv::test::sidePanel();
        const QRect panelFrame = frameWhen(panel, [panel, frame] {
            return placedForItsFrame(panel) && x11FrameGeometry(panel).top() == frame.top();
        });
        QCOMPARE(panelFrame.top(), frame.top());
        TMF_Cod* second = p.newScript();
        QVERIFY(second);
        const QPoint secondCorner = slotCorner + QPoint(21, 22);
        const QRect secondFrame = frameWhen(second, [second, secondCorner] {
            return placedForItsFrame(second) && x11FrameGeometry(second).topLeft() == deviceCornerOf(second, secondCorner);
        });
        QCOMPARE(secondFrame.topLeft(), deviceCornerOf(second, secondCorner));
        QCOMPARE(x11FrameGeometry(w).topLeft(), frame.topLeft());
    }

    void maximise_staysInsideTheScreenBelowTheStrip_restoreReturns()
    {
        Program p;
        const QRect strip = stripFrame();
        const QRect screen = deviceScreen();
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        // The first window's place by the slot rule, its size included: on its way there the window
        // passes through other sizes, and a window maximised on the way would be restored to one of them.
        const QPoint slotCorner(211, nv::test::mainWindow()->scriptTopBase() + 78);
        const QSizeF slotSize(QGuiApplication::primaryScreen()->geometry().width() - 212, 479);
        // The frame's edges are device pixels that need not fall on whole units: a unit of rounding.
        const auto hasSlotSize = [slotSize](const QRect& frame) {
            return qAbs(frame.width() / scale() - slotSize.width()) <= 1 && qAbs(frame.height() / scale() - slotSize.height()) <= 1;
        };
        // The size the program asks for once the frame is known passes through a step aside (taller):
        // the window is placed once it stopped asking, and then it has its size, not the step's.
        const QRect before = frameWhen(w, [w, slotCorner, hasSlotSize] {
            return placedForItsFrame(w) && x11FrameGeometry(w).topLeft() == deviceCornerOf(w, slotCorner)
                && hasSlotSize(x11FrameGeometry(w)) && !w->property("nvSizePending").toBool();
        });
        QCOMPARE(before.topLeft(), deviceCornerOf(w, slotCorner));
        QVERIFY2(hasSlotSize(before), qPrintable(text(before)));
        QVERIFY2(screen.contains(before), qPrintable(text(before)));
        QVERIFY2(before.top() > strip.bottom(), qPrintable(text(before) + " strip " + text(strip)));

        // Maximised, the window fills the work area the window manager leaves below the strip.
        w->showMaximized();
        const QRect maximised = frameWhen(w, [w] {
            return nv::test::x11Maximised(w) && x11FrameGeometry(w) == nv::test::x11WorkArea();
        });
        QVERIFY2(nv::test::x11Maximised(w), "the window manager no longer shows it maximised");
        QTRY_VERIFY_WITH_TIMEOUT(w->isMaximized(), nv::test::DisplayBound);
        QVERIFY2(screen.contains(maximised), qPrintable(text(maximised)));
        QVERIFY2(maximised.top() > strip.bottom(), qPrintable(text(maximised) + " strip " + text(strip)));
        QVERIFY2(maximised.width() >= screen.width() - 2, qPrintable(text(maximised)));
        // Down to the work area's bottom edge: the screen's, or a panel's top (fluxbox's tool bar).
        QCOMPARE(maximised.bottom(), nv::test::x11WorkArea().bottom());
        QCOMPARE(x11FrameGeometry(nv::test::mainWindow()), strip);

        w->showNormal();
        const QRect restored = frameWhen(w, [w, before] {
            return !nv::test::x11Maximised(w) && x11FrameGeometry(w) == before;
        });
        QVERIFY2(!nv::test::x11Maximised(w), "still maximised");
        QCOMPARE(restored, before);
    }

    // Help opened from a dialog on the scaled screen: placed beside the dialog where there is room, and
    // where the room is smaller than the window can be made, still wholly on the screen.
    void helpFromADialog_staysOnTheScreen()
    {
        Program p;
        nv::installPrompts(nullptr);   // the real Options dialog, shown modally
        const QRect screen = deviceScreen();
        QStringList failures;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            auto* dialog = qobject_cast<TMF_Options*>(QApplication::activeModalWidget());
            if (!dialog) {
                failures << "the Options dialog is not up";
                return;
            }
            const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
            if (!QTest::qWaitFor([dialog] { return nv::test::x11FrameExtents(dialog).top() > 0; }, nv::test::DisplayBound)) {
                failures << "the dialog was never framed";
                return;
            }
            QTest::mouseClick(dialog->Button3, Qt::LeftButton);
            THelpWindow* help = nv::help::window();
            const auto framed = [help] {
                return help && help->isVisible() && nv::test::x11FrameExtents(help).top() > 0;
            };
            if (!QTest::qWaitFor(framed, nv::test::DisplayBound)) {
                failures << "the help window was never framed";
                return;
            }
            // Where the X server finally has it: the program may place it once more for its frame.
            QRect shown;
            if (!QTest::qWaitFor([&] { shown = x11FrameGeometry(help); return screen.contains(shown); }, nv::test::ProcessBound))
                failures << "the help window reaches off the screen: " + text(shown) + " screen " + text(screen);
            nv::help::quit();
        });
        QVERIFY(p.click("Options1"));
        QVERIFY(ran);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    }

    // Help from Go to Line and from Find on the scaled screen (their Help button clicked with the
    // pointer): the help window comes up beside the dialog,
    // covering none of it, at a size still good to read (the page's lines not squeezed to a few
    // letters).
    void helpFromADialog_besideItAtAReadableSize_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Go to Line") << "GotoLine1";
        QTest::newRow("Find") << "Find2";
    }
    void helpFromADialog_besideItAtAReadableSize()
    {
        QFETCH(QString, command);
        Program p;
        stripFrame();
        TMF_Cod* script = p.newScript();
        QVERIFY(script);
        QVERIFY(QTest::qWaitFor([script] { return QApplication::activeWindow() == script; }, nv::test::DisplayBound));
        nv::installPrompts(nullptr);   // the real modal dialogs
        QStringList failures;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                failures << "the dialog is not up";
                return;
            }
            const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
            if (!QTest::qWaitFor([dialog] {
                    return nv::test::x11FrameExtents(dialog).top() > 0 && QApplication::activeWindow() == dialog;
                }, nv::test::DisplayBound)) {
                failures << "the dialog was never framed and active";
                return;
            }
            auto* button = dialog->findChild<QPushButton*>("Button3");
            if (!button || button->text() != "Help" || !nv::test::x11Click(button, button->rect().center())) {
                failures << "the Help button was not clicked";
                return;
            }
            THelpWindow* help = nullptr;
            if (!QTest::qWaitFor([&] {
                    help = nv::help::window();
                    return help && help->isVisible() && nv::test::x11FrameExtents(help).top() > 0
                        && !help->property("nvSizePending").toBool() && x11ClientLogical(help) == help->geometry();
                }, nv::test::DisplayBound)) {
                failures << (help ? QString("the help window was never placed and framed: visible %1, frame %2, "
                                            "size pending %3, X server %4, Qt %5")
                                        .arg(help->isVisible()).arg(nv::test::x11FrameExtents(help).top())
                                        .arg(help->property("nvSizePending").toBool()).arg(text(x11ClientLogical(help)))
                                        .arg(text(help->geometry()))
                                  : QString("Help opened no help window"));
                return;
            }
            // Where the X server finally has it: the program may place it once more for its frame.
            QRect shown;
            if (!QTest::qWaitFor([&] { shown = x11FrameGeometry(help); return deviceScreen().contains(shown); },
                                 nv::test::DisplayBound))
                failures << "the help window reaches off the screen: " + text(shown);
            // Where the screen leaves no room beside the dialog, the dialog moves to an edge: both settle
            // apart (a window manager may move one after the other), or they never do.
            QRect covered;
            (void)QTest::qWaitFor([&] {
                shown = x11FrameGeometry(help);
                covered = x11FrameGeometry(dialog);
                const auto still = [](QWidget* w) {
                    return nv::test::x11FrameExtents(w).top() > 0 && !w->property("nvSizePending").toBool()
                        && x11ClientLogical(w) == w->geometry();
                };
                return !shown.intersects(covered) && still(dialog) && still(help);
            }, nv::test::DeclineBound);
            if (!deviceScreen().contains(covered))
                failures << "the dialog " + text(covered) + " reaches off the screen";
            // The picture of the screen, for a person to look at.
            QDir().mkpath(NORVANE_SCREENSHOT_DIR);
            help->screen()->grabWindow(0).save(QStringLiteral(NORVANE_SCREENSHOT_DIR "/helpfromdialog_%1_%2_%3.png")
                                                   .arg(command, nv::test::x11WindowManagerName().section(' ', 0, 0).toLower())
                                                   .arg(scale()));
            if (shown.intersects(covered))
                failures << "the help window " + text(shown) + " covers the dialog " + text(covered);
            const int letters = help->browser()->viewport()->width() / help->browser()->fontMetrics().averageCharWidth();
            if (letters < 30)
                failures << QString("the page shows %1 letters a line").arg(letters);
            if (help->browser()->viewport()->height() < 8 * help->browser()->fontMetrics().lineSpacing())
                failures << QString("the page shows %1 units of height").arg(help->browser()->viewport()->height());
            nv::help::quit();
        });
        QVERIFY(p.click(command));
        QVERIFY(ran);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    }
};

QTEST_MAIN(TestScaledPlacement)
#include "tst_placement_scaled_wm.moc"
