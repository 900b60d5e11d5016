#include "run/RunSlots.h"
#include "platform/ActivationRequest.h"
#include "run/RunSubsystem.h"

#include "app/WorkbenchParts.h"
#include "forms/ScriptItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "run/RunMonitor.h"
#include "run/RunService.h"
#include "run/ScriptRun.h"
#include "scriptwin/ScriptWindow.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

namespace nv {

TMF_Cod* openWindow(const ScriptSlot& slot)
{
    TMF_Cod* w = slot.SlotInUse ? TMF_Cod::of(slot) : nullptr;
    return w && !w->isClosed() ? w : nullptr;
}

TMF_Cod* openWindow(const ScriptSlot* slot)
{
    return slot ? openWindow(*slot) : nullptr;
}

bool processAlive(const SlotRun& entry)
{
    ChildProcess* p = entry.process();
    return p && p->isAlive();
}

bool processAlive(const SlotRun* entry)
{
    return entry && processAlive(*entry);
}

void ShowStartedRun(RunSubsystem& run, ScriptSlot& slot, const ScriptRun& started, int page)
{
    Q_ASSERT(started.slot() == slot.index());
    if (TMF_Cod* w = openWindow(slot)) {
        // "Std. Error" is in front before the page shows, so the pager's tab is not shown (and made)
        // on the way; the window shows the same at the end of the event.
        if (w->errorTabs())
            w->errorTabs()->setCurrentIndex(TMF_Cod::ErrorStdError);
        w->setPage(page);
        run.enabling().RefreshScriptState(page, slot.index());
        if (Command* asText = w->item(QLatin1String(scriptitem::OutputAsText))) {
            asText->setChecked(true);
            asText->click();
        }
        if (w->enterButton()) {
            w->enterButton()->setEnabled(w->inputMode() == InteractiveIO && w->inputTargetBox()
                                         && w->inputTargetBox()->isChecked());
        }
        nv::requestActivation(*w);
    }
    SetOutputReadOnly(slot, true);
    slot.EditedSinceRun = false;
    if (TMF_Cod* w = openWindow(slot)) {
        if (QsciScintilla* pager = w->SynEdit1.ifBuilt()) {   // a pager not made yet is empty
            pager->setReadOnly(false);
            pager->clear();
            pager->setReadOnly(true);
        }
    }
    FollowRun(run, started, RunState::Running);
    run.monitor().startTimer1();
}

} // namespace nv
