#include "app/SlotWindowAccess.h"
#include "app/MainWindow.h"
#include "forms/ScriptWindowPages.h"
#include "editor/ScriptEditor.h"
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace nv {

SlotWindowAccess& slotWindowAccess()
{
    static SlotWindowAccess access;
    return access;
}

namespace slotwin {
namespace {

bool validSlot(int slot)
{
    return ScriptSlotTable::isSlotNumber(slot);
}

} // namespace

QWidget* window(int slot)
{
    const SlotWindowAccess& a = slotWindowAccess();
    return validSlot(slot) && a.window ? a.window(slot) : nullptr;
}

ScriptEditor* editor(int slot)
{
    const SlotWindowAccess& a = slotWindowAccess();
    if (!validSlot(slot))
        return nullptr;
    if (a.editor)
        return a.editor(slot);
    QWidget* w = window(slot);
    return w ? w->findChild<ScriptEditor*>() : nullptr;
}

int pageIndex(int slot)
{
    const SlotWindowAccess& a = slotWindowAccess();
    if (!validSlot(slot))
        return scriptpages::PageScript;
    if (a.pageIndex)
        return a.pageIndex(slot);
    QWidget* w = window(slot);
    if (auto* pages = w ? w->findChild<QTabWidget*>(QStringLiteral("PageControl1")) : nullptr)
        return pages->currentIndex();
    return scriptpages::PageScript;
}

bool scriptModified(int slot)
{
    const SlotWindowAccess& a = slotWindowAccess();
    if (!validSlot(slot))
        return false;
    if (a.scriptModified)
        return a.scriptModified(slot);
    if (QWidget* w = window(slot)) {
        const QVariant v = w->property("ScriptModified");
        if (v.isValid())
            return v.toBool();
    }
    ScriptEditor* e = editor(slot);
    return e && e->isTextModified();
}

void setStatusText(int slot, int panel, const QString& text)
{
    const SlotWindowAccess& a = slotWindowAccess();
    if (validSlot(slot) && a.setStatusText)
        a.setStatusText(slot, panel, text);
}

bool hasFocus(int slot)
{
    const SlotWindowAccess& a = slotWindowAccess();
    if (!validSlot(slot))
        return false;
    if (a.hasFocus)
        return a.hasFocus(slot);
    QWidget* w = window(slot);
    return w && w->isActiveWindow();
}

void giveFocus(int slot)
{
    const SlotWindowAccess& a = slotWindowAccess();
    if (!validSlot(slot))
        return;
    if (a.giveFocus) {
        a.giveFocus(slot);
        return;
    }
    QWidget* w = window(slot);
    if (!w)
        return;
    w->raise();
    w->activateWindow();
}

bool close(int slot)
{
    const SlotWindowAccess& a = slotWindowAccess();
    if (!validSlot(slot))
        return true;
    if (a.close)
        return a.close(slot);
    QWidget* w = window(slot);
    return !w || w->close();
}

} // namespace slotwin
} // namespace nv
