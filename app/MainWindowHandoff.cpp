// A path handed over by a second instance.
#include "app/Entry.h"
#include "app/HandoffQueue.h"
#include "app/MainWindow.h"
#include "app/FileAccess.h"
#include "platform/NativePath.h"
#include "app/SidePanelView.h"
#include <QFile>

void TMF_Start::QueueHandoff(const QByteArray& path, int outerLoopLevel)
{
    if (!Handoffs)
        Handoffs = new nv::HandoffQueue([this](const QByteArray& p) { ReceiveHandoff(p); }, outerLoopLevel, this);
    if (ShutdownDone)
        Handoffs->hold();   // kept for the program's end to hand on
    Handoffs->enqueue(path);
}

void TMF_Start::ReceiveHandoff(const QByteArray& path)
{
    // Windows NT 3.51, NT 4.0 and 95 drop every hand-off.
    if (OsCode == 1 || OsCode == 2 || OsCode == 5)
        return;
    HandoffBuffer = nv::pathFromNativeBytes(path);   // a name that is not UTF-8 is opened by its bytes
    nv::appendToHandoffLog(QStringLiteral("path: ") + HandoffBuffer);
    // The buffer is empty after every name, whatever the opening did; the batch ends with the last
    // hand-over that waited (those arriving while its box was up are of it).
    struct Clear {
        QString& buffer;
        bool& fullTold;
        const nv::HandoffQueue* queue;
        ~Clear()
        {
            buffer.clear();
            if (!queue || queue->pending() == 0)
                fullTold = false;
        }
    } clear{HandoffBuffer, HandoffFullTold, Handoffs};
    // The opening may show boxes; it works on its own copy of the name, never on the shared buffer.
    const QString name = HandoffBuffer;

    switch (nv::fileKindOf(name)) {
    case nv::FileKind::Script: {
        BringToFront();
        // A batch of hand-overs with every slot taken (a file manager handing over thirty scripts, a
        // script handing over thousands) says so once: one box, not one after the other per file.
        const bool full = !nv::files::scriptFindsRoom(name);
        if (full && HandoffFullTold) {
            nv::appendToHandoffLog(QStringLiteral("no free slot: ") + name);
            break;
        }
        nv::files::openScript(name);
        if (full)
            HandoffFullTold = true;
        break;
    }
    case nv::FileKind::Project:
        BringToFront();
        if (nv::SidePanelView* sidePanel = this->sidePanel()) {
            sidePanel->panelWidget()->setFocus();
            sidePanel->SelectPanelPage(nv::SidePanelView::ProjectsPage);
        }
        OpenProjectInSidePanel(name, 1273, 1272);
        break;
    case nv::FileKind::Other:
        break;
    }
}
