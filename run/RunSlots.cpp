#include "run/RunSlots.h"
#include "run/RunSubsystem.h"

#include "app/Workbench.h"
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

TMF_Cod* openWindow(RunSubsystem& run, int slot)
{
    TMF_Cod* w = TMF_Cod::of(run.window().openSlotAt(slot));
    return w && !w->isClosed() ? w : nullptr;
}

bool processAlive(RunSubsystem& run, int slot)
{
    const SlotRun* r = run.runs().at(slot);
    ChildProcess* p = r ? r->process() : nullptr;
    return p && p->isAlive();
}

void ShowStartedRun(RunSubsystem& run, const ScriptRun& started, int page)
{
    const int slot = started.slot();
    if (TMF_Cod* w = openWindow(run, slot)) {
        // "Std. Error" is in front before the page shows, so the pager's tab is not shown (and made)
        // on the way; the window shows the same at the end of the event.
        if (w->errorTabs())
            w->errorTabs()->setCurrentIndex(TMF_Cod::ErrorStdError);
        w->setPage(page);
        run.window().RefreshScriptState(page, slot);
        if (Command* asText = w->item(QLatin1String(scriptitem::OutputAsText))) {
            asText->setChecked(true);
            asText->click();
        }
        if (w->enterButton()) {
            w->enterButton()->setEnabled(w->inputMode() == InteractiveIO && w->inputTargetBox()
                                         && w->inputTargetBox()->isChecked());
        }
        w->raise();
        w->activateWindow();
    }
    SetOutputReadOnly(run, slot, true);
    if (ScriptSlot* s = run.window().slotAt(slot))
        s->EditedSinceRun = false;
    if (TMF_Cod* w = openWindow(run, slot)) {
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
