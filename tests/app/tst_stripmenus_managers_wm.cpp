// The main window's menus under a real window manager (openbox, icewm and fluxbox). The main window is
// a strip across the top of the screen that reserves its band there: the work area begins below its
// toolbar, and every menu opened from its title with the pointer opens right under that title, by the
// X server's account, not below the toolbar.
#include <QtTest>
#include "support/WaitBounds.h"

#include "app/MainWindow.h"
#include "support/WmProgram.h"
#include "support/X11Frames.h"

#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QMenuBar>

namespace {

using Program = nv::test::WmProgram;
constexpr int Bound = nv::test::DisplayBound;

// The strip's client area where the X server has it (root coordinates).
QRect x11Client(QWidget* w)
{
    return nv::test::x11FrameGeometry(w).marginsRemoved(nv::test::x11FrameExtents(w));
}

// The point right below a title of the menu bar, where the X server has the strip.
QPoint belowTitle(QMenuBar* bar, QAction* title)
{
    QWidget* strip = bar->window();
    const QRect r = bar->actionGeometry(title);
    return x11Client(strip).topLeft() + bar->mapTo(strip, QPoint(r.left(), r.bottom() + 1));
}

QString text(QPoint p)
{
    return QString("%1,%2").arg(p.x()).arg(p.y());
}

} // namespace

class StripMenusTest : public QObject {
    Q_OBJECT
private slots:
    void menus_openRightUnderTheirTitles()
    {
        Program p;
        QWidget* strip = nv::test::mainWindow();
        QMenuBar* bar = nv::test::mainWindow()->menuBar();
        QVERIFY(bar);
        QList<QAction*> titles;
        for (QAction* a : bar->actions()) {
            if (a->menu() && a->isVisible() && a->isEnabled())
                titles << a;
        }
        QVERIFY(titles.size() >= 3);
        // The strip framed and standing where Qt has it, its band reserved: the work area begins below
        // the place under the titles (so a menu kept inside the work area would not be under its title).
        QVERIFY(Program::framed(strip));
        QTRY_VERIFY_WITH_TIMEOUT(!strip->property("nvSizePending").toBool() && x11Client(strip) == strip->geometry()
                                     && nv::test::x11WorkArea().top() > belowTitle(bar, titles.first()).y(),
                                 Bound);
        QStringList failures;
        for (QAction* title : titles) {
            QMenu* menu = title->menu();
            const QRect r = bar->actionGeometry(title);
            if (!nv::test::x11Click(bar, r.center())) {
                failures << title->text() + ": the click did not reach the title";
                continue;
            }
            if (!QTest::qWaitFor([menu] { return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed(); }, Bound)) {
                failures << title->text() + ": the menu did not open";
                continue;
            }
            // Placed before it was mapped: where the X server has it now is where it opened.
            const QPoint wanted = belowTitle(bar, title);
            const QPoint shown = nv::test::x11FrameGeometry(menu).topLeft();
            if (shown != wanted)
                failures << title->text() + ": opened at " + text(shown) + ", its title's bottom-left is at " + text(wanted);
            if (title == titles.first()) {
                // The picture of the screen's top with the menu open, for a person to look at.
                QDir().mkpath(NORVANE_SCREENSHOT_DIR);
                const QString wm = nv::test::x11WindowManagerName().section(' ', 0, 0).toLower().remove(QRegularExpression("[^a-z0-9]"));
                menu->screen()->grabWindow(0, 0, 0, 700, 400).save(QStringLiteral(NORVANE_SCREENSHOT_DIR "/stripmenus_%1.png").arg(wm));
            }
            menu->hide();
            if (!QTest::qWaitFor([menu] { return !menu->isVisible(); }, Bound))
                failures << title->text() + ": the menu did not close";
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    }
};

QTEST_MAIN(StripMenusTest)
#include "tst_stripmenus_managers_wm.moc"
