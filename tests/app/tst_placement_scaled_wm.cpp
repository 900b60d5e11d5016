// The strip, the band it reserves and a maximised script window on a scaled display (the test runs
// with QT_SCALE_FACTOR 2 and 1.5 on a 2560x1600 screen). What the window manager and the X server
// report is in device pixels; the program works in device-independent units: the two must meet.
#include <QtTest>
#include "app/MainWindow.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Waits.h"
#include "scriptwin/ScriptWindow.h"
#include "support/ProgramFixture.h"
#include "support/X11Frames.h"
#include <QScreen>

using nv::test::x11FrameGeometry;

namespace {

struct Program : nv::test::ProgramFixture {
    Program() : ProgramFixture(Options{.sidePanel = true, .start = false})
    {
        nv::installWaits(nullptr);
        fakes.waits = nullptr;
        fakes.settings->write("\\Tips", "DTip", "t");
        start();
        MF_Start->show();
    }

    TMF_Cod* newScript()
    {
        int before = 0;
        while (before < TMF_Start::SlotCount && MF_Cod(before))
            ++before;
        MF_Start->Menus->command("TBXItem1")->click();
        TMF_Cod* w = MF_Cod(before);
        if (w && !framed(w))
            return nullptr;
        return w;
    }

    static bool framed(QWidget* w)
    {
        return QTest::qWaitFor([w] { return w->isVisible() && nv::test::x11FrameExtents(w).top() > 0; }, 30000);
    }
};

// The screen in device pixels, as the X server has it (the size the test's X server was given).
QRect deviceScreen()
{
    const QStringList size = qEnvironmentVariable("NORVANE_WM_SCREEN", "2560x1600").split('x');
    return QRect(0, 0, size.value(0).toInt(), size.value(1).toInt());
}

// Waits until the window's frame (device pixels) has stood still for a few rounds of the window
// manager's answers: each round asks the X server again.
QRect settled(QWidget* w)
{
    QRect last = x11FrameGeometry(w);
    int still = 0;
    for (int i = 0; i < 400 && still < 5; ++i) {
        QTest::qWait(25);
        const QRect now = x11FrameGeometry(w);
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

QRect stripFrame()
{
    if (!Program::framed(MF_Start))
        return {};
    (void)QTest::qWaitFor([] { return x11FrameGeometry(MF_Start).top() > 0 && nv::test::x11StrutTop(MF_Start) > 0; }, 30000);
    return settled(MF_Start);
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

    void strip_reservesExactlyItsFrame_inDevicePixels()
    {
        Program p;
        const QRect strip = stripFrame();
        const QRect screen = deviceScreen();
        QVERIFY2(strip.top() >= screen.top() && strip.top() <= screen.top() + 3, qPrintable(text(strip)));
        QVERIFY2(strip.right() < screen.right() + 1 && strip.width() > screen.width() * 9 / 10, qPrintable(text(strip)));
        // The band maximised windows keep clear of ends where the strip's frame ends.
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::x11StrutTop(MF_Start), strip.bottom() + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(nv::test::x11WorkArea().top(), strip.bottom() + 1, 10000);
    }

    void maximise_staysInsideTheScreenBelowTheStrip_restoreReturns()
    {
        Program p;
        const QRect strip = stripFrame();
        const QRect screen = deviceScreen();
        TMF_Cod* w = p.newScript();
        QVERIFY(w);
        const QRect before = settled(w);
        QVERIFY2(screen.contains(before), qPrintable(text(before)));
        QVERIFY2(before.top() > strip.bottom(), qPrintable(text(before) + " strip " + text(strip)));

        w->showMaximized();
        QVERIFY(QTest::qWaitFor([w] { return nv::test::x11Maximised(w); }, 20000));
        const QRect maximised = settled(w);
        QVERIFY2(nv::test::x11Maximised(w), "the window manager no longer shows it maximised");
        QVERIFY2(screen.contains(maximised), qPrintable(text(maximised)));
        QVERIFY2(maximised.top() > strip.bottom(), qPrintable(text(maximised) + " strip " + text(strip)));
        QVERIFY2(maximised.width() >= screen.width() - 2, qPrintable(text(maximised)));
        QCOMPARE(maximised.bottom(), screen.bottom());
        QCOMPARE(x11FrameGeometry(MF_Start), strip);

        w->showNormal();
        QVERIFY(QTest::qWaitFor([w] { return !nv::test::x11Maximised(w); }, 20000));
        QCOMPARE(settled(w), before);
    }
};

QTEST_MAIN(TestScaledPlacement)
#include "tst_placement_scaled_wm.moc"
