// Window > Minimize All and Restore All under a real window manager (openbox, and again under icewm
// and fluxbox): ten script windows, two of them maximised. Minimize All takes every one of them off
// the screen, the maximised ones too, as the X server and the window manager report it; Restore All
// gives each back in the state it had: the two maximised again, the others normal where they were.
#include <QtTest>
#include "support/WaitBounds.h"

#include "app/MainWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"

#include <vector>

namespace {

using Program = nv::test::WmProgram;
constexpr int Bound = nv::test::DisplayBound;

QString describe(const std::vector<TMF_Cod*>& windows)
{
    QStringList parts;
    for (size_t i = 0; i < windows.size(); ++i) {
        const nv::test::X11Shown s = nv::test::x11Shown(windows[i]);
        parts << QString("%1: viewable %2 iconic %3 hidden %4 maximised %5 (Qt: minimised %6 maximised %7)")
                     .arg(i).arg(s.viewable).arg(s.iconic).arg(s.hidden).arg(nv::test::x11Maximised(windows[i]))
                     .arg(windows[i]->isMinimized()).arg(windows[i]->isMaximized());
    }
    return parts.join("; ");
}

// A new script window, framed and at the place and size the program gave it (the window manager has
// answered every request of its placing).
TMF_Cod* placedScript(Program& p)
{
    TMF_Cod* w = p.newScript();
    if (w && !QTest::qWaitFor([w] { return !w->property("nvSizePending").toBool(); }, Bound))
        return nullptr;
    return w;
}

} // namespace

class MinimizeAllTest : public QObject {
    Q_OBJECT
private slots:
    void minimizeAll_takesMaximisedToo_restoreAll_givesEachItsState()
    {
        Program p;
        std::vector<TMF_Cod*> windows;
        for (int i = 0; i < 10; ++i) {
            TMF_Cod* w = placedScript(p);
            QVERIFY2(w, qPrintable(QString("script window %1 was not placed").arg(i)));
            windows.push_back(w);
        }
        const std::vector<size_t> maximised = {2, 7};
        for (size_t k : maximised)
            windows[k]->showMaximized();
        QVERIFY2(QTest::qWaitFor([&] {
                     for (size_t k : maximised)
                         if (!nv::test::x11Maximised(windows[k]) || !windows[k]->isMaximized())
                             return false;
                     return true;
                 }, Bound),
                 qPrintable("not maximised: " + describe(windows)));
        // The normal windows' places, to find them there again.
        std::vector<QRect> places;
        for (TMF_Cod* w : windows)
            places.push_back(nv::test::x11FrameGeometry(w));

        QVERIFY(p.click("MinimizeAll1"));
        const auto allMinimised = [&] {
            for (TMF_Cod* w : windows)
                if (!nv::test::x11Shown(w).minimised() || !w->isMinimized())
                    return false;
            return true;
        };
        QVERIFY2(QTest::qWaitFor(allMinimised, Bound), qPrintable("still shown: " + describe(windows)));

        QVERIFY(p.click("RestoreAll1"));
        const auto allBack = [&] {
            for (size_t i = 0; i < windows.size(); ++i) {
                TMF_Cod* w = windows[i];
                const bool wantMaximised = std::find(maximised.begin(), maximised.end(), i) != maximised.end();
                // Exposed: Qt has read the window manager's report of the window back on screen (it
                // comes before the window is drawn), not only taken its own request for done.
                if (!nv::test::x11Shown(w).shown() || w->isMinimized() || !w->windowHandle()->isExposed())
                    return false;
                if (nv::test::x11Maximised(w) != wantMaximised || w->isMaximized() != wantMaximised)
                    return false;
            }
            return true;
        };
        QVERIFY2(QTest::qWaitFor(allBack, Bound), qPrintable("not back as they were: " + describe(windows)));
        for (size_t i = 0; i < windows.size(); ++i) {
            if (std::find(maximised.begin(), maximised.end(), i) != maximised.end())
                continue;
            QTRY_COMPARE_WITH_TIMEOUT(nv::test::x11FrameGeometry(windows[i]), places[i], Bound);
        }

        // Minimised once more and given back by Restore All again: the maximised ones stay maximised.
        QVERIFY(p.click("MinimizeAll1"));
        QVERIFY2(QTest::qWaitFor(allMinimised, Bound), qPrintable("still shown the second time: " + describe(windows)));
        QVERIFY(p.click("RestoreAll1"));
        QVERIFY2(QTest::qWaitFor(allBack, Bound), qPrintable("not back the second time: " + describe(windows)));
    }

    // A maximised window the user minimised from its frame comes back maximised too.
    void restoreAll_givesBackMaximised_aWindowMinimisedFromItsFrame()
    {
        Program p;
        TMF_Cod* a = placedScript(p);
        TMF_Cod* b = placedScript(p);
        QVERIFY(a && b);
        b->showMaximized();
        QVERIFY(QTest::qWaitFor([&] { return nv::test::x11Maximised(b) && b->isMaximized(); }, Bound));
        nv::test::x11Iconify(b);   // as the frame's minimise button does
        QVERIFY2(QTest::qWaitFor([&] { return nv::test::x11Shown(b).minimised() && b->isMinimized(); }, Bound),
                 qPrintable(describe({a, b})));
        QVERIFY(p.click("RestoreAll1"));
        QVERIFY2(QTest::qWaitFor([&] { return nv::test::x11Shown(b).shown() && nv::test::x11Maximised(b) && b->isMaximized(); }, Bound),
                 qPrintable(describe({a, b})));
        QVERIFY(nv::test::x11Shown(a).shown() && !nv::test::x11Maximised(a));
    }
};

QTEST_MAIN(MinimizeAllTest)
#include "tst_minimizeall_managers_wm.moc"
