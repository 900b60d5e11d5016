/*
 * Keeps the execution-directory menu items, the main window's folder entries and the stored
 * settings in step. Each handler finds its menu commands by name through run.commands(), updates
 * their captions and visibility, then writes the folder into config entry 10 and the active slot's
 * entry. The recent items 1..10 form a newest-first list. Picking a folder pushes it onto the
 * front of that list. Clicking an existing recent folder moves it to the front; clicking a missing
 * one offers to remove it and close the gap. ShowExecutionDirectory decides which folder the shown
 * item's caption holds.
 */
#include "run/ExecutionDirectory.h"
#include "run/RunSubsystem.h"

#include "app/WorkbenchParts.h"
#include "app/LastFolders.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/NativePath.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "run/RunStart.h"


namespace nv {
namespace {

Command* item(RunSubsystem& run, const QString& name)
{
    return run.commands().command(name);
}

Command* recent(RunSubsystem& run, int k)
{
    return item(run, RecentDirectoryItemName(k));
}

// A missing command counts as hidden.
bool isVisible(Command* c)
{
    return c && c->isVisible();
}

void setShown(RunSubsystem& run, const QString& folder)
{
    if (Command* shown = item(run, QLatin1String(mainitem::ExecutionDirectory)))
        shown->setCaption(folder);
}

// Entry 10 and, with an active script, that slot's entry become `folder`.
void takeFolder(RunSubsystem& run, const QString& folder)
{
    run.config().setExecutionDirectory(10, folder);
    if (const ScriptSlot* active = ActiveScriptSlot(run))
        run.config().setExecutionDirectory(active->index(), folder);
}

// Registry failures here are ignored: the menu and the folders are already updated.
void storeChosen(const QString& folder, bool fillDialogFolders)
{
    try {
        // With fillDialogFolders, only Open/Save entries that are empty receive the folder;
        // entries already set are kept.
        SettingsStore& store = settings();
        store.openKey(QStringLiteral("\\View\\Dir"));
        store.write(QStringLiteral("\\View\\Dir"), QStringLiteral("Set"), folder);
        if (!fillDialogFolders)
            return;
        const QString key = QStringLiteral("\\EditorDir");
        store.openKey(key);
        for (const char* name : {"Open1", "Open2", "Open3", "Save1", "Save2", "Save3", "Save4", "Save5"})
            if (store.read(key, QLatin1String(name)).isEmpty())
                store.write(key, QLatin1String(name), folder);
    } catch (...) {
    }
}

} // namespace

QString RecentDirectoryItemName(int k)
{
    return nv::mainitem::recentDirectoryItem(k);
}

void ShowExecutionDirectory(RunSubsystem& run, const ScriptSlot* slot)
{
    Command* byActive = item(run, QLatin1String(nv::mainitem::ExecutionDirectoryByActiveScript));
    // Entry 10, the chosen folder, is the default whenever the slot's own folder does not apply.
    QString folder = run.config().ExecutionDirectory(10);
    if (byActive && byActive->isChecked() && slot) {
        const QString own = run.config().ExecutionDirectory(slot->index());
        // An empty entry or "-" means the slot has no folder of its own.
        if (!own.isEmpty() && own != QLatin1String("-"))
            folder = own;
    }
    setShown(run, folder);
}

void SelectExecutionDirectoryClick(RunSubsystem& run)
{
    // The picker is modal: the other windows take no input while it is open.
    const QString d = prompts().folder(QStringLiteral("Select Execution Directory"), QString());
    if (d.isEmpty())
        return;
    setShown(run, d);
    // Items are copied from 9 down to 1 so that each caption moves before it is overwritten. For
    // example, items A, B, C, followed by picking D, give D, A, B, C. Item 10's old caption drops
    // off the end.
    for (int k = 9; k >= 1; --k) {
        Command* from = recent(run, k);
        Command* to = recent(run, k + 1);
        // Hidden items are not copied, so the visible list grows by at most one item.
        if (isVisible(from) && to) {
            to->setCaption(from->caption());
            to->setVisible(true);
        }
    }
    if (Command* first = recent(run, 1)) {
        first->setCaption(d);
        first->setVisible(true);
    }
    if (Command* separator = item(run, QLatin1String(nv::mainitem::RecentDirectoriesSeparator)))
        separator->setVisible(true);
    takeFolder(run, d);
    setLastOpenFolder(d);
    setLastSaveFolder(d);
    storeChosen(d, true);
}

void RecentExecutionDirectoryClick(RunSubsystem& run, int k)
{
    // Only items 1..10 exist.
    if (k < 1 || k > 10)
        return;
    Command* clicked = recent(run, k);
    if (!clicked)
        return;
    const QString d = clicked->caption();
    if (isNativeFolder(d)) {
        setShown(run, d);
        // Items 1..k-1 move down one place and the clicked folder goes first. For example, with A,
        // B, C, clicking item 3 gives C, A, B.
        for (int j = k - 1; j >= 1; --j)
            recent(run, j + 1)->setCaption(recent(run, j)->caption());
        recent(run, 1)->setCaption(d);
        takeFolder(run, d);
        // takeFolder has just set entry 10 to d. Dialog folders are not filled on this path.
        storeChosen(run.config().ExecutionDirectory(10), false);
        return;
    }
    const QString question = QStringLiteral("Directory '") + d
                             + QStringLiteral("' does not exist.\r\nRemove directory from list?");
    if (prompts().message(question, Prompts::Icon::Question, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return;
    int last = k;
    // Later visible items move up one place and the last one is hidden. For example, with A, B, C,
    // removing item 2 gives A, C.
    for (int j = k; j < 10 && isVisible(recent(run, j + 1)); ++j) {
        recent(run, j)->setCaption(recent(run, j + 1)->caption());
        last = j + 1;
    }
    recent(run, last)->setCaption(QString());
    recent(run, last)->setVisible(false);
    // The separator is hidden only when the removed folder was the only item left in the list.
    if (last == 1)
        if (Command* separator = item(run, QLatin1String(nv::mainitem::RecentDirectoriesSeparator)))
            separator->setVisible(false);
}

void SetByActiveScriptClick(RunSubsystem& run)
{
    // The item's check has already toggled, so this refreshes the shown caption for the active
    // slot.
    ShowExecutionDirectory(run, ActiveScriptSlot(run));
}

} // namespace nv
