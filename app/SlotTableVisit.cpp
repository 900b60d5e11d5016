// The visit order: the slots in the order their windows were last activated, most recent first,
// NoSlot for an empty place. It decides which window comes to the front after a close and where
// Window > Last Visited goes.
#include "app/MainWindow.h"
#include <QWidget>

namespace {

constexpr int Empty = TMF_Start::NoSlot;

// The first half of a move to the head: every entry equal to the slot becomes empty, then the gaps
// close so the remaining slots stand together at the front in their order.
void removeAndCompact(std::array<int, TMF_Start::SlotCount>& order, int slot)
{
    for (int& entry : order)
        if (entry == slot)
            entry = Empty;
    const size_t n = order.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        if (order[i] != Empty)
            continue;
        size_t j = i + 1;
        while (j < n && order[j] == Empty)
            ++j;
        if (j == n)
            break;   // nothing but empty places follows
        order[i] = order[j];
        order[j] = Empty;
    }
}

} // namespace

void TMF_Start::MoveToVisitHead(int slot)
{
    if (!slotAt(slot))
        return;
    removeAndCompact(VisitOrder, slot);
    for (size_t i = VisitOrder.size() - 1; i > 0; --i)
        VisitOrder[i] = VisitOrder[i - 1];
    VisitOrder[0] = slot;
}

void TMF_Start::RemoveFromVisitList(int slot)
{
    if (slotAt(slot))
        removeAndCompact(VisitOrder, slot);
}

void TMF_Start::ActivatePreviousWindow()
{
    // Nothing that goes wrong on the way is reported: the close that called it has already happened.
    try {
        const ScriptSlot* head = slotAt(VisitOrder[0]);
        if (!head)
            return;
        const int s = head->index();
        QWidget* w = slotWindows_.window(s);
        if (w && w->isMinimized()) {
            // A minimised window becomes the active script without coming up.
            MoveToVisitHead(s);
            ActivateSlot(s);
            RefreshScriptState(slotWindows_.pageIndex(s), s);
            return;
        }
        slotWindows_.giveFocus(s);   // its activation performs the same three calls
    } catch (...) {
    }
}
