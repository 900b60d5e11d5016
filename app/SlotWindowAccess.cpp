/*
 * Implements SlotWindows: each call first checks the slot number, then uses its installed hook
 * when set, otherwise a plain-widget fallback mostly built on window(). An out-of-range slot gets
 * a neutral answer: nullptr, the Script page, false, nothing done, or true from close.
 */
#include "app/SlotWindowAccess.h"
#include "platform/ActivationRequest.h"
#include "platform/CloseGuard.h"
#include "app/WorkbenchParts.h"
#include "forms/ScriptWindowPages.h"
#include "editor/ScriptEditor.h"
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace nv {

namespace {

bool validSlot(int slot)
{
    return ScriptSlotTable::isSlotNumber(slot);
}

} // namespace

QWidget* SlotWindows::window(int slot) const
{
    const SlotWindowAccess& a = hooks_;
    // Without a window hook there is no fallback, so nullptr here also empties every fallback
    // below that goes through window().
    return validSlot(slot) && a.window ? a.window(slot) : nullptr;
}

ScriptEditor* SlotWindows::editor(int slot) const
{
    const SlotWindowAccess& a = hooks_;
    if (!validSlot(slot))
        return nullptr;
    if (a.editor)
        return a.editor(slot);
    QWidget* w = window(slot);
    // findChild searches all descendants and returns the first ScriptEditor it meets.
    return w ? w->findChild<ScriptEditor*>() : nullptr;
}

int SlotWindows::pageIndex(int slot) const
{
    const SlotWindowAccess& a = hooks_;
    if (!validSlot(slot))
        return scriptpages::PageScript;
    if (a.pageIndex)
        return a.pageIndex(slot);
    QWidget* w = window(slot);
    // Only a QTabWidget with that object name counts; otherwise the Script page is assumed.
    if (auto* pages = w ? w->findChild<QTabWidget*>(QStringLiteral("PageControl1")) : nullptr)
        return pages->currentIndex();
    return scriptpages::PageScript;
}

bool SlotWindows::scriptModified(int slot) const
{
    const SlotWindowAccess& a = hooks_;
    if (!validSlot(slot))
        return false;
    if (a.scriptModified)
        return a.scriptModified(slot);
    if (QWidget* w = window(slot)) {
        // A valid property wins over the editor: a window whose property reads false reports
        // unmodified whatever its editor says.
        const QVariant v = w->property("ScriptModified");
        if (v.isValid())
            return v.toBool();
    }
    ScriptEditor* e = editor(slot);
    return e && e->isTextModified();
}

void SlotWindows::setStatusText(int slot, int panel, const QString& text) const
{
    const SlotWindowAccess& a = hooks_;
    if (validSlot(slot) && a.setStatusText)
        a.setStatusText(slot, panel, text);
}

bool SlotWindows::hasFocus(int slot) const
{
    const SlotWindowAccess& a = hooks_;
    if (!validSlot(slot))
        return false;
    if (a.hasFocus)
        return a.hasFocus(slot);
    QWidget* w = window(slot);
    return w && w->isActiveWindow();
}

void SlotWindows::giveFocus(int slot) const
{
    const SlotWindowAccess& a = hooks_;
    if (!validSlot(slot))
        return;
    if (a.giveFocus) {
        a.giveFocus(slot);
        return;
    }
    QWidget* w = window(slot);
    if (!w)
        return;
    nv::requestActivation(*w);
}

bool SlotWindows::close(int slot) const
{
    const SlotWindowAccess& a = hooks_;
    // An invalid slot answers true, as if there were nothing left to close.
    if (!validSlot(slot))
        return true;
    if (a.close)
        return a.close(slot);
    QWidget* w = window(slot);
    return CloseGuard::closeWindow(w);
}

} // namespace nv
