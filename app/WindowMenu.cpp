#include "app/WindowMenu.h"
#include "app/MainWindow.h"
#include "forms/ScriptWindowPages.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>

namespace nv {

namespace {

QSize& screenOverride()
{
    static QSize s;
    return s;
}

bool slotOpen(int slot)
{
    return MF_Start && MF_Start->openSlotAt(slot);
}

// The first open slot after a (step +1) or before it (step -1), cyclically; -1 when a is the only one.
int neighbourSlot(int a, int step)
{
    for (int k = 1; k < TMF_Start::SlotCount; ++k) {
        const int s = ((a + step * k) % TMF_Start::SlotCount + TMF_Start::SlotCount) % TMF_Start::SlotCount;
        if (slotOpen(s))
            return s;
    }
    return -1;
}

// The live main window's slot windows (app/SlotWindowAccess.h); none without a main window.
QWidget* slotWindow(int slot)
{
    return MF_Start ? MF_Start->slotWindows().window(slot) : nullptr;
}

void giveSlotFocus(int slot)
{
    if (MF_Start)
        MF_Start->slotWindows().giveFocus(slot);
}

// A minimised window back in the state it had (a maximised one maximised).
void setNormal(QWidget* w)
{
    if (w)
        restoreWindow(*w);
}

// Ctrl+Tab (+1) and Ctrl+Shift+Tab (-1): the pages 0 "Std. Input", 1 "Script", 2 "Std. Output" in a ring.
void cyclePage(int step)
{
    if (!MF_Start)
        return;
    const int a = MF_Start->ActiveSlot();
    if (a < 0)
        return;
    const SlotWindows& windows = MF_Start->slotWindows();
    if (!windows.hasFocus(a))
        windows.giveFocus(a);
    QWidget* w = windows.window(a);
    setNormal(w);
    const int p = windows.pageIndex(a);
    if (p < scriptpages::PageStdInput || p > scriptpages::PageStdOutput)
        return;
    const int next = (p + step + scriptpages::PageCount) % scriptpages::PageCount;
    auto* pages = w ? w->findChild<QTabWidget*>(QStringLiteral("PageControl1")) : nullptr;
    if (!pages)
        return;
    pages->setCurrentIndex(next);
    MF_Start->RefreshScriptState(next, a);
}


// A window manager maps a window back from its minimised state, or gives a maximised one its normal
// frame, in its own time; the activation the program asked for a window that was not mapped yet is
// made only once it is (Qt holds it back until then), after the focus went to the highest slot. So
// once every restored window is back on screen in its normal frame, however long that takes, the
// highest slot is focused again and the watch lasts until it is the active window: a restored window
// that takes the focus meanwhile hands it back. A newer Cascade, a closed window or the user's own key
// or click ends the watch.
class FocusOnceRestored final : public QObject {
public:
    FocusOnceRestored(QObject* owner, const QList<QWidget*>& restored, int slot) : QObject(owner), slot_(slot)
    {
        delete current().data();
        current() = this;
        for (QWidget* w : restored)
            windows_ << QPointer<QWidget>(w);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { later(); });
        later();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user acts: the focus is theirs from now on.
            if (event->spontaneous())
                deleteLater();
            break;
        case QEvent::Expose:
            if (auto* window = qobject_cast<QWindow*>(watched); window && holds(window))
                later();
            break;
        case QEvent::WindowStateChange:
        case QEvent::DynamicPropertyChange:
        case QEvent::Hide:
            if (watched->isWidgetType() && holds(static_cast<QWidget*>(watched)->windowHandle()))
                later();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static QPointer<FocusOnceRestored>& current()
    {
        static QPointer<FocusOnceRestored> c;
        return c;
    }

    bool holds(const QWindow* window) const
    {
        if (!window)
            return false;
        for (const QPointer<QWidget>& w : windows_) {
            if (w && w->windowHandle() == window)
                return true;
        }
        return false;
    }

    bool allBack() const
    {
        for (const QPointer<QWidget>& w : windows_) {
            if (w->isMinimized() || !w->windowHandle() || !w->windowHandle()->isExposed()
                || w->property("nvLeavingMaximised").toBool())
                return false;
        }
        return true;
    }

    void later()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] {
            pending_ = false;
            settle();
        }, Qt::QueuedConnection);
    }

    void settle()
    {
        QWidget* target = slotOpen(slot_) ? slotWindow(slot_) : nullptr;
        bool gone = !target;
        for (const QPointer<QWidget>& w : windows_)
            gone = gone || !w || !w->isVisible();
        if (gone) {
            deleteLater();
            return;
        }
        if (!allBack())
            return;
        QWidget* active = QApplication::activeWindow();
        if (asked_ && active == target) {
            deleteLater();
            return;
        }
        // Asked once they are all back, and again whenever a restored window took the focus since.
        if (!asked_ || holds(active ? active->windowHandle() : nullptr)) {
            asked_ = true;
            giveSlotFocus(slot_);
        }
    }

    QList<QPointer<QWidget>> windows_;
    int slot_;
    bool asked_ = false;
    bool pending_ = false;
};

} // namespace

namespace windowmenu {

QSize screenSize()
{
    if (screenOverride().isValid())
        return screenOverride();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return {1024, 768};
}

void setScreenSizeOverride(QSize size)
{
    screenOverride() = size;
}

Place cascadePlace(int c, int scriptTopBase, QSize screen)
{
    Place p;
    p.left = 211 + 21 * c;
    p.top = scriptTopBase + 78 + 22 * c;
    p.width = screen.width() - 212 - 21 * c;
    p.height = screen.height() < p.top + 517 ? screen.height() - p.top - 37 : 479;
    return p;
}

void FocusSlotWindow(int slot)
{
    giveSlotFocus(slot);
    setNormal(slotWindow(slot));
}

void NextWindow()
{
    if (!MF_Start)
        return;
    const int a = MF_Start->ActiveSlot();
    if (a < 0)
        return;
    const int s = neighbourSlot(a, +1);
    if (s >= 0)
        FocusSlotWindow(s);
}

void PreviousWindow()
{
    if (!MF_Start)
        return;
    const int a = MF_Start->ActiveSlot();
    if (a < 0)
        return;
    const int s = neighbourSlot(a, -1);
    if (s >= 0)
        FocusSlotWindow(s);
}

void LastVisited()
{
    if (!MF_Start)
        return;
    try {
        if (const ScriptSlot* previous = MF_Start->slotAt(MF_Start->visitOrder()[1]))
            FocusSlotWindow(previous->index());
    } catch (...) {
        // Nothing is reported.
    }
}

void Cascade()
{
    if (!MF_Start)
        return;
    const QSize screen = screenSize();
    const QMargins guess = frameMargins(*MF_Start);
    int n = 0;
    int last = -1;
    QList<QWidget*> restored;
    for (int slot = 0; slot < TMF_Start::SlotCount; ++slot) {
        if (!slotOpen(slot))
            continue;
        QWidget* w = slotWindow(slot);
        const Place p = cascadePlace(n % 5, MF_Start->scriptTopBase(), screen);
        ++n;
        if (!w)
            continue;
        // Normal first, so a minimised or maximised window takes the new bounds as its normal ones (a
        // maximised one for the frame of its normal state).
        const bool back = w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
        setNormalOuterGeometry(*w, QRect(p.left, p.top, p.width, p.height), guess);
        if (back)
            restored << w;
        giveSlotFocus(slot);
        last = slot;
    }
    if (last < 0 || restored.isEmpty())
        return;
    new FocusOnceRestored(MF_Start, restored, last);
}

void MinimizeAll()
{
    for (int slot = 0; slot < TMF_Start::SlotCount; ++slot) {
        if (!slotOpen(slot))
            continue;
        if (QWidget* w = slotWindow(slot))
            minimizeWindow(*w);
    }
}

void RestoreAll()
{
    for (int slot = 0; slot < TMF_Start::SlotCount; ++slot) {
        if (slotOpen(slot))
            setNormal(slotWindow(slot));
    }
}

void NextPage()
{
    cyclePage(+1);
}

void PreviousPage()
{
    cyclePage(-1);
}

} // namespace windowmenu
} // namespace nv
