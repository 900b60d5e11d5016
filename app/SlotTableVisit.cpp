// The visit order: the slots (as slot + 1) in the order their windows were last activated, most recent
// first, 0 for an empty place. It decides which window comes to the front after a close and where
// Window > Last Visited goes.
#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include <QWidget>

namespace {

// The first half of a move to the head: every entry equal to v becomes 0, then the gaps close so the
// remaining values stand together at the front in their order.
void removeAndCompact(std::array<int, TMF_Start::SlotCount>& order, int v)
{
    for (int& entry : order)
        if (entry == v)
            entry = 0;
    const size_t n = order.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        if (order[i] != 0)
            continue;
        size_t j = i + 1;
        while (j < n && order[j] == 0)
            ++j;
        if (j == n)
            break;   // nothing but empty places follows
        order[i] = order[j];
        order[j] = 0;
    }
}

} // namespace

void TMF_Start::MoveToVisitHead(int value)
{
    removeAndCompact(VisitOrder, value);
    for (size_t i = VisitOrder.size() - 1; i > 0; --i)
        VisitOrder[i] = VisitOrder[i - 1];
    VisitOrder[0] = value;
}

void TMF_Start::RemoveFromVisitList(int value)
{
    removeAndCompact(VisitOrder, value);
}

void TMF_Start::ActivatePreviousWindow()
{
    // Nothing that goes wrong on the way is reported: the close that called it has already happened.
    try {
        const int h = VisitOrder[0];
        if (h <= 0 || h > SlotCount)
            return;
        const int s = h - 1;
        QWidget* w = nv::slotwin::window(s);
        if (w && w->isMinimized()) {
            // A minimised window becomes the active script without coming up.
            MoveToVisitHead(h);
            ActivateSlot(s);
            RefreshScriptState(nv::slotwin::pageIndex(s), s);
            return;
        }
        nv::slotwin::giveFocus(s);   // its activation performs the same three calls
    } catch (...) {
    }
}
