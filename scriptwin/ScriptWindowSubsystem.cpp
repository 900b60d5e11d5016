/*
 * Creates the script windows of one main window and gives the main window its hooks to them. The
 * constructor installs the slot-window hooks and binds both New items. createWindow makes at most
 * one window per slot and records it both in the slot and in `made_`. detachWindows undoes both
 * links: it cuts every window from its owner, then empties the hooks.
 */
#include "scriptwin/ScriptWindowSubsystem.h"

#include "app/SlotWindowAccess.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "platform/CommandTable.h"
#include "scriptwin/ScriptWindow.h"


#include <algorithm>
#include <utility>

namespace nv {

ScriptWindowSubsystem::ScriptWindowSubsystem(const ScriptWorkParts& parts, CommandTable& commands) : parts_(parts)
{
    installSlotWindowAccess();   // the script windows as the slot table reaches them
    commands.bindItem(QLatin1String(mainitem::NewButton), [this](Command*) { newUntitledScript(); });
    commands.bindItem(QLatin1String(mainitem::New), [this](Command*) { newUntitledScript(); });
}

ScriptWindowSubsystem::~ScriptWindowSubsystem() = default;

void ScriptWindowSubsystem::detachWindows()
{
    // Windows are reached both through the slots and through `made_`, so a window that is still
    // alive but no longer held by a slot also loses its owner.
    for (int k = 0; k < TMF_Cod::SlotCount; ++k)
        if (TMF_Cod* w = window(k))
            w->detachFromOwner();
    for (const QPointer<TMF_Cod>& w : made_)
        if (w)
            w->detachFromOwner();
    made_.clear();
    // The hooks are emptied last, so the main window reaches no window of this subsystem after the
    // windows lose their owner.
    parts_.slotTable.setSlotWindowAccess({});
}

void ScriptWindowSubsystem::newUntitledScript()
{
    // The counter is raised before use: from the starting 0 the first New gives "Untitled1", the
    // next "Untitled2". A New that fails still uses up its number.
    ++untitledCounter_;
    const QString caption = QStringLiteral("Untitled") + QString::number(untitledCounter_);
    newScript(caption, parts_.config.settings().New);
}

TMF_Cod* ScriptWindowSubsystem::window(int slot) const
{
    const ScriptSlot* s = parts_.slotTable.slotAt(slot);
    return s ? TMF_Cod::of(*s) : nullptr;
}

int ScriptWindowSubsystem::lowestFreeSlot() const
{
    // A slot counts as free only when it is not marked in use and also holds no window. The first
    // such slot in the table's order is returned.
    for (const ScriptSlot& s : parts_.slotTable.scriptSlots())
        if (!s.SlotInUse && !window(s.index()))
            return s.index();
    return -1;
}

TMF_Cod* ScriptWindowSubsystem::createWindow(ScriptSlot& slot, bool show)
{
    // A slot that already has a window gets no second one, and the caller receives nullptr.
    if (TMF_Cod::of(slot))
        return nullptr;
    auto* w = new TMF_Cod(slot, this);
    // Entries whose window has gone are dropped before the new one is added, so `made_` does not
    // grow with closed windows.
    made_.erase(std::remove_if(made_.begin(), made_.end(), [](const QPointer<TMF_Cod>& p) { return !p; }), made_.end());
    made_.push_back(w);
    slot.setWindow(w);
    if (const auto& installPopup = services_.installEditorPopup)
        installPopup(*w);   // the editor popup's open handler and mirrored items
    // The service is looked up at click time, so an `openInCurrentWindow` set after this window
    // was made still takes effect. Unset, the item does nothing.
    w->PopupTables[1]->bindItem(QLatin1String(scriptitem::EditorOpen), [this](Command*) {
        if (const auto& open = services_.openInCurrentWindow)
            open();
    });
    if (show)
        ShowScriptWindow(w);
    return w;
}

void ScriptWindowSubsystem::installSlotWindowAccess()
{
    SlotWindowAccess access;
    access.window = [this](int slot) -> QWidget* { return window(slot); };
    access.editor = [this](int slot) -> ScriptEditor* { return window(slot) ? window(slot)->editor() : nullptr; };
    // A slot without a window reads as page 1 and as not modified.
    access.pageIndex = [this](int slot) { return window(slot) ? window(slot)->pageIndex() : 1; };
    access.scriptModified = [this](int slot) { return window(slot) ? window(slot)->ScriptModified : false; };
    access.setStatusText = [this](int slot, int panel, const QString& text) {
        if (TMF_Cod* w = window(slot))
            w->setStatusText(panel, text);
    };
    access.hasFocus = [this](int slot) {
        TMF_Cod* w = window(slot);
        return w && w->isFrontWindow();
    };
    access.giveFocus = [this](int slot) {
        if (TMF_Cod* w = window(slot))
            w->takeFocus();
    };
    access.close = [this](int slot) {
        TMF_Cod* w = window(slot);
        // A slot without a window counts as closed.
        if (!w)
            return true;
        return w->requestClose();
    };
    parts_.slotTable.setSlotWindowAccess(std::move(access));
}

} // namespace nv
