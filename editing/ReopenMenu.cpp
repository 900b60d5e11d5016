// File > Reopen: the menu over the stored list, the move-to-head writer and the close-time writers.
#include "app/WorkbenchParts.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "platform/PathRules.h"
#include "editing/ReopenList.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/SettingsStore.h"

namespace nv {

namespace {

// Returns the command for Reopen item i (1..15), or null when no command table is attached or it
// has no such item; every caller checks for null.
Command* reopenItem(CommandEnabling& enabling, int i)
{
    return enabling.commands() ? enabling.commands()->command(mainitem::reopenItem(i)) : nullptr;
}

// The entry whose menu item shows the path: the first visible item with that caption, 0 when none.
int entryShowing(CommandEnabling& enabling, const QString& path)
{
    // An empty path never matches, so a script without a file stores no caret or bookmark.
    if (path.isEmpty())
        return 0;
    // Item i shows entry i, so the loop index is the entry number that reopen::storeCaret and
    // storeBookmark take; hidden items stand for empty entries and are skipped, and a path shown
    // twice resolves to the lower number.
    for (int i = 1; i <= reopen::EntryCount; ++i) {
        const Command* item = reopenItem(enabling, i);
        if (item && item->isVisible() && item->caption() == path)
            return i;
    }
    return 0;
}

// A store failure reads as "", the same as a path whose bytes are its UTF-8 form, so entryPathOf
// falls back to the stored path.
QString storedBytes(SettingsStore& store, int n)
{
    try {
        return store.read(reopen::key(), QStringLiteral("FileBytes%1").arg(n));
    } catch (const SettingsError&) {
        return {};
    }
}

} // namespace

// Returns the fifteen "File"+n values in entry order; a missing value is written back as "-" so
// the next read finds it.
QStringList LoadReopenList(SettingsStore& store)
{
    QStringList entries;
    const QString key = reopen::key();
    try {
        // When the key cannot be opened nothing is read and the padding below makes every entry
        // "-".
        if (store.openKey(key)) {
            SettingsBatch batch(store);
            for (int n = 1; n <= reopen::EntryCount; ++n) {
                QString v = store.read(key, QStringLiteral("File%1").arg(n));
                if (v.isEmpty()) {
                    v = QStringLiteral("-");
                    // A failed repair write is ignored; the entry is still "-" in the returned
                    // list.
                    try {
                        store.write(key, QStringLiteral("File%1").arg(n), v);
                    } catch (const SettingsError&) {
                    }
                }
                entries << v;
            }
        }
    } catch (const SettingsError&) {
    }
    // Pads after a failure partway: a store error at entry 6 leaves five entries read plus ten
    // "-", so the result always has EntryCount items.
    while (entries.size() < reopen::EntryCount)
        entries << QStringLiteral("-");
    return entries;
}

void LoadReopenList(SettingsAndFolders& folders, CommandEnabling& enabling)
{
    const QStringList stored = LoadReopenList(settings());
    QStringList shown;
    for (qsizetype n = 0; n < stored.size(); ++n) {
        // A name that is not UTF-8 opens by its bytes, also after a restart.
        const QString path = reopen::entryPathOf(stored[n], storedBytes(settings(), int(n + 1)));
        // An entry that names no path is shown as "-", the value the item loop below treats as
        // empty.
        shown << (path.isEmpty() ? QStringLiteral("-") : path);
    }
    folders.setReopenList(shown);
    if (!enabling.commands())
        return;
    for (int i = 1; i <= reopen::EntryCount; ++i) {
        Command* item = enabling.commands()->command(mainitem::reopenItem(i));
        if (!item)
            continue;
        const QString path = shown.value(i - 1);
        if (path != QLatin1String("-")) {
            // Any entry that is not empty enables the Reopen menu.
            if (Command* menu = enabling.commands()->command(QLatin1String(mainitem::ReopenMenu)))
                menu->setEnabled(true);
            item->setVisible(true);
            item->setCaption(path);
        } else {
            item->setVisible(false);
        }
    }
}

void PushReopenEntry(const QString& path, int line, int column)
{
    // Only the store changes here; the menu shows the new order once LoadReopenList runs, as the
    // save routines do right after.
    reopen::push(settings(), path, line, column);
}

void StoreCaretInReopenList(CommandEnabling& enabling, const QString& path, int line, int topLine, int column)
{
    // The entry is found by the menu caption, not by reading the store; arguments are passed on
    // reordered as line, column, top line.
    if (const int n = entryShowing(enabling, path))
        reopen::storeCaret(settings(), n, line, column, topLine);
}

void StoreBookmark(CommandEnabling& enabling, const QString& path, int bookmark, int column, int line)
{
    // The caller's column and line are passed on swapped into the line, column order that
    // storeBookmark takes.
    if (const int n = entryShowing(enabling, path))
        reopen::storeBookmark(settings(), n, bookmark, line, column);
}

void ReopenItemClick(EditingSubsystem& editing, int item)
{
    // The item's caption is the path it opens, the same path entryShowing matches.
    if (const Command* c = reopenItem(editing.commandEnabling(), item))
        OpenScriptFile(editing, ReopenEntryMode(item), c->caption());
}

} // namespace nv
