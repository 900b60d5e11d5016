#include "run/ExecutionDirectory.h"

#include "app/Workbench.h"
#include "app/LastFolders.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "run/RunStart.h"

#include <QFileInfo>

namespace nv {
namespace {

Command* item(const QString& name)
{
    return nv::workbench() && nv::workbench()->commands() ? nv::workbench()->commands()->command(name) : nullptr;
}

Command* recent(int k)
{
    return item(RecentDirectoryItemName(k));
}

bool isVisible(Command* c)
{
    return c && c->isVisible();
}

void setShown(const QString& folder)
{
    if (Command* shown = item(QLatin1String(mainitem::ExecutionDirectory)))
        shown->setCaption(folder);
}

// Entry 10 and, with an active script, that slot's entry become `folder`.
void takeFolder(const QString& folder)
{
    nv::workbench()->setExecutionDirectory(10, folder);
    const int active = ActiveScriptSlot();
    if (active >= 0)
        nv::workbench()->setExecutionDirectory(active, folder);
}

// Registry failures here are ignored: the menu and the folders are already updated.
void storeChosen(const QString& folder, bool fillDialogFolders)
{
    try {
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

void ShowExecutionDirectory(int slot)
{
    if (!nv::workbench())
        return;
    Command* byActive = item(QLatin1String(nv::mainitem::ExecutionDirectoryByActiveScript));
    QString folder = nv::workbench()->ExecutionDirectory(10);
    if (byActive && byActive->isChecked() && slot >= 0 && slot < nv::Workbench::SlotCount) {
        const QString own = nv::workbench()->ExecutionDirectory(slot);
        if (!own.isEmpty() && own != QLatin1String("-"))
            folder = own;
    }
    setShown(folder);
}

QString ExecutionDirectoryInEffect()
{
    Command* shown = item(QLatin1String(mainitem::ExecutionDirectory));
    return shown ? shown->caption() : QString();
}

void SelectExecutionDirectoryClick()
{
    if (!nv::workbench())
        return;
    // The picker is modal: the other windows take no input while it is open.
    const QString d = prompts().folder(QStringLiteral("Select Execution Directory"), QString());
    if (d.isEmpty())
        return;
    setShown(d);
    for (int k = 9; k >= 1; --k) {
        Command* from = recent(k);
        Command* to = recent(k + 1);
        if (isVisible(from) && to) {
            to->setCaption(from->caption());
            to->setVisible(true);
        }
    }
    if (Command* first = recent(1)) {
        first->setCaption(d);
        first->setVisible(true);
    }
    if (Command* separator = item(QLatin1String(nv::mainitem::RecentDirectoriesSeparator)))
        separator->setVisible(true);
    takeFolder(d);
    LastOpenFolder() = d;
    LastSaveFolder() = d;
    storeChosen(d, true);
}

void RecentExecutionDirectoryClick(int k)
{
    if (!nv::workbench() || k < 1 || k > 10)
        return;
    Command* clicked = recent(k);
    if (!clicked)
        return;
    const QString d = clicked->caption();
    if (!d.isEmpty() && QFileInfo(d).isDir()) {
        setShown(d);
        for (int j = k - 1; j >= 1; --j)
            recent(j + 1)->setCaption(recent(j)->caption());
        recent(1)->setCaption(d);
        takeFolder(d);
        storeChosen(nv::workbench()->ExecutionDirectory(10), false);
        return;
    }
    const QString question = QStringLiteral("Directory '") + d
                             + QStringLiteral("' does not exist.\r\nRemove directory from list?");
    if (prompts().message(question, Prompts::Icon::Question, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return;
    int last = k;
    for (int j = k; j < 10 && isVisible(recent(j + 1)); ++j) {
        recent(j)->setCaption(recent(j + 1)->caption());
        last = j + 1;
    }
    recent(last)->setCaption(QString());
    recent(last)->setVisible(false);
    if (last == 1)
        if (Command* separator = item(QLatin1String(nv::mainitem::RecentDirectoriesSeparator)))
            separator->setVisible(false);
}

void SetByActiveScriptClick()
{
    ShowExecutionDirectory(ActiveScriptSlot());
}

} // namespace nv
