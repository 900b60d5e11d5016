#include "app/StripMenus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace nv {

namespace {

class MenuPlacer final : public QObject {
public:
    explicit MenuPlacer(QWidget* strip) : QObject(strip), strip_(strip) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && belongsToStrip(menu))
                place(menu);
        }
        return false;
    }

private:
    // The menu hangs under the strip: from its menu bar, its toolbar or a menu of either.
    bool belongsToStrip(const QWidget* menu) const
    {
        for (const QObject* o = menu->parent(); o; o = o->parent()) {
            if (o == strip_)
                return true;
        }
        return false;
    }

    // The top the menu would have on the whole screen: right under its title in the menu bar, under
    // the toolbar button it drops from, or level with the item of the menu it opens from (its first
    // item beside that item). Nothing for a menu opened otherwise.
    static bool wantedTop(QMenu* menu, int& top)
    {
        QAction* opener = menu->menuAction();
        for (QObject* o : opener->associatedObjects()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->isVisible())
                continue;
            if (auto* bar = qobject_cast<QMenuBar*>(w)) {
                const QRect title = bar->actionGeometry(opener);
                if (!title.isValid())
                    continue;
                top = bar->mapToGlobal(QPoint(title.left(), title.bottom() + 1)).y();
                return true;
            }
            if (auto* parent = qobject_cast<QMenu*>(w)) {
                const QRect item = parent->actionGeometry(opener);
                if (!item.isValid() || parent->activeAction() != opener)
                    continue;
                int firstTop = 0;
                for (QAction* a : menu->actions()) {
                    if (a->isVisible()) {
                        firstTop = menu->actionGeometry(a).top();
                        break;
                    }
                }
                top = parent->mapToGlobal(item.topLeft()).y() - firstTop;
                return true;
            }
            if (auto* button = qobject_cast<QToolButton*>(w); button && button->isDown()) {
                top = button->mapToGlobal(QPoint(0, button->height())).y();
                return true;
            }
        }
        return false;
    }

    static void place(QMenu* menu)
    {
        int top = 0;
        if (!wantedTop(menu, top) || top >= menu->y())
            return;
        QScreen* screen = menu->screen();
        if (!screen)
            return;
        const QRect whole = screen->geometry();
        // Only a move that the work area's edge caused: the place wanted lies above that edge, in the
        // strip's band, and the menu stands at or below it.
        const int edge = screen->availableGeometry().top();
        if (top >= edge || menu->y() < edge || top < whole.top() || top + menu->height() > whole.bottom() + 1)
            return;
        menu->move(menu->x(), top);
    }

    QPointer<QWidget> strip_;
};

} // namespace

void keepMenusAtTheirTitles(QWidget* strip)
{
    if (strip && qApp)
        new MenuPlacer(strip);
}

} // namespace nv
