// The end of the main window: the close question closes every script window in slot order (a refusal
// keeps the program running), then the shutdown stops what the IDE started (the MySQL server, every
// script still running with its whole process group), releases the process table, writes the settings
// the menus hold and closes the help window.
//
// Every wait here stands for a process ending and is bounded: nothing sleeps for a fixed time.
#include "app/PerlDocumentation.h"
#include "help/HelpSystem.h"
#include "app/HandoffQueue.h"
#include "app/MainWindow.h"
#include "forms/MainItems.h"
#include "process/ChildProcess.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/TempFolder.h"
#include "platform/Waits.h"
#include <QCoreApplication>

namespace {

constexpr int MySQLServerEntry = 10;
constexpr int MySQLStopEntry = 11;
constexpr int PodRendererEntry = 12;

constexpr int MySQLStopWaitMs = 2000;
constexpr int HandleCloseWaitMs = 100;
constexpr int HelperCloseWaitMs = 50;

bool alive(nv::ChildProcess* p)
{
    return p && p->isAlive();
}

// Closes a process entry's handles: a process that is still running gets its bounded time to end on
// its own; one that outlives it is ended with its group when the entry is released.
void releaseEntry(std::unique_ptr<nv::ChildProcess>& entry, int waitMs)
{
    if (nv::ChildProcess* p = entry.get(); alive(p))
        nv::waits().waitFor([p] { return !p->isAlive(); }, waitMs);
    entry.reset();
}

} // namespace

bool TMF_Start::CloseAllScripts()
{
    for (int k = 0; k < SlotCount; ++k) {
        if (Slots[size_t(k)].SlotInUse && !slotWindows_.close(k))
            MayClose = false;   // a window that stays open refuses the close, whatever the reason
        if (!MayClose)
            break;
    }
    return MayClose;
}

bool TMF_Start::FormCloseQuery()
{
    // Each pass starts and ends with the flag set: a refusal is answered here and not left behind.
    MayClose = true;
    const bool mayClose = CloseAllScripts();
    MayClose = true;
    return mayClose;
}

void TMF_Start::FormClose()
{
    if (ShutdownDone)
        return;
    ShutdownDone = true;
    // A file handed over from now on is not opened here: the program's end hands it on.
    if (Handoffs)
        Handoffs->hold();

    // A MySQL server the IDE started and that still runs gets the stop command and its time to end.
    if (MySQLServerStarted) {
        nv::ChildProcess* server = ChildProcessTable[MySQLServerEntry].get();
        if (alive(server)) {
            if (nv::Command* stop = Menus ? Menus->command(QLatin1String(nv::mainitem::StopMySqlServer)) : nullptr) {
                // The stop command runs whatever state its menu item shows.
                const bool enabled = stop->isEnabled();
                stop->setEnabled(true);
                stop->click();
                stop->setEnabled(enabled);
            }
            nv::waits().waitFor([server] { return !server->isAlive(); }, MySQLStopWaitMs);
        }
        releaseEntry(ChildProcessTable[MySQLServerEntry], HandleCloseWaitMs);
    }

    // Every script still running is ended with its whole process group, then its pipe and process
    // are released (the run engine's slots).
    emit runEvents_.runsEnding();
    // The stop command and the POD renderer.
    if (MySQLStopStarted)
        releaseEntry(ChildProcessTable[MySQLStopEntry], HelperCloseWaitMs);
    if (PodRendererStarted)
        releaseEntry(ChildProcessTable[PodRendererEntry], HelperCloseWaitMs);

    // Nothing the program made stays in the temporary folder: the runs' files, the pages for the
    // browsers, the POD viewer's files and the function pages.
    // (Another running instance that shares the folder keeps what it uses.)
    emit runEvents_.runFilesReleasing();
    if (nv::tempFolderIsOurs())
        nv::removeOwnTempFiles();

    // Debug sessions' terminals belong to their processes and went with them.

    // The settings the menus hold.
    writeExitSettings();

    // The help and Perl documentation windows go.
    nv::help::quit();
    nv::perldoc::quit();

    // Closing the main window ends the program, whatever other windows (the side panel) are up.
    QCoreApplication::quit();
}

void TMF_Start::FormDestroy()
{
    for (ScriptSlot& slot : Slots)
        slot.StdErrLines.clear();
}
