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
    for (int slot = 0; slot < TMF_Start::SlotCount; ++slot) {
        if (!slotOpen(slot))
            continue;
        QWidget* w = slotWindow(slot);
        const Place p = cascadePlace(n % 5, MF_Start->scriptTopBase(), screen);
        ++n;
        if (!w)
            continue;
        // Normal first, so a minimised or maximised window takes the new bounds as its normal ones (a
        // maximised one for the frame of its normal state). The window manager answers the activations
        // and maps the windows brought back in its own time: the window focused last, the highest
        // slot's, is the one kept active (platform/ActivationRequest.h).
        setNormalOuterGeometry(*w, QRect(p.left, p.top, p.width, p.height), guess);
        giveSlotFocus(slot);
    }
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
