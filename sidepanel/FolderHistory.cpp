// The folder history of the directory window and its store.
#include "sidepanel/FolderHistory.h"

#include "forms/SidePanelItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/SettingsStore.h"

#include <exception>

namespace nv {

namespace {
const QString DirListKey = QStringLiteral("\\Additional\\DirList");

QString valueName(int place)
{
    return QStringLiteral("Dir%1").arg(place);
}
} // namespace

FolderHistory::FolderHistory(CommandTable& commands)
    : commands_(commands)
{
    // Every place starts empty through setPlace, so each history item is hidden with the caption
    // "+" until Load or an addition fills it.
    for (int place = 1; place <= Places; ++place)
        setPlace(place, QString());
}

QString FolderHistory::itemName(int place)
{
    return nv::panelitem::folderHistoryItem(place);
}

QString FolderHistory::folder(int place) const
{
    if (place < 1 || place > Places)
        return {};
    return places_[size_t(place - 1)];
}

bool FolderHistory::isEmpty() const
{
    for (const QString& p : places_) {
        if (!p.isEmpty())
            return false;
    }
    return true;
}

void FolderHistory::setPlace(int place, const QString& folder)
{
    // place must be 1..Places: every caller either checks the range or loops within it. A command
    // missing from the table leaves only the stored folder changed.
    places_[size_t(place - 1)] = folder;
    if (Command* item = commands_.command(itemName(place))) {
        // An "&" in a path is shown as itself (the item's caption is plain), not as an access key.
        item->setCaption(folder.isEmpty() ? QStringLiteral("+") : folder);
        item->setVisible(!folder.isEmpty());
    }
}

void FolderHistory::Load(SettingsStore& store)
{
    try {
        // When the key cannot be opened, the places keep the empty state the constructor gave
        // them.
        if (!store.openKey(DirListKey))
            return;
        for (int n = 1; n <= Places; ++n) {
            const QString value = store.read(DirListKey, valueName(n));
            // An empty value is marked "-" in the store and its place stays empty; "-" itself also
            // means an empty place.
            if (value.isEmpty())
                store.write(DirListKey, valueName(n), QStringLiteral("-"));
            else if (value != QLatin1String("-"))
                setPlace(n, value);
        }
    } catch (const std::exception&) {
    }
}

void FolderHistory::AddToFolderHistory(const QString& path)
{
    if (places_[0] == path)
        return;
    int found = 0;
    for (int f = 1; f <= Places; ++f) {
        if (places_[size_t(f - 1)] == path) {
            found = f;
            break;
        }
    }
    // The shift starts at the place before the one to be freed. Path found at place 4 gives from
    // 3, so places 3, 2 and 1 move to 4, 3 and 2, overwriting the old copy. Path not found gives
    // from 14, so place 15 is overwritten and dropped.
    const int from = found ? found - 1 : Places - 1;
    for (int p = from; p >= 1; --p) {
        if (!folder(p).isEmpty())
            setPlace(p + 1, folder(p));
    }
    setPlace(1, path);
    Save();
}

void FolderHistory::RemoveFromFolderHistory(int place)
{
    if (place < 1 || place > Places)
        return;
    setPlace(place, QString());
    // Closes the gap: removing place 2 of a, b, c moves c to place 2 and empties place 3.
    for (int p = place + 1; p <= Places; ++p) {
        if (!folder(p).isEmpty()) {
            setPlace(p - 1, folder(p));
            setPlace(p, QString());
        }
    }
    Save();
}

void FolderHistory::Save()
{
    try {
        // Saves into the settings() store, not into a store passed in as Load takes it.
        SettingsStore& store = settings();
        if (!store.openKey(DirListKey))
            return;
        for (int n = 1; n <= Places; ++n) {
            const QString& f = places_[size_t(n - 1)];
            store.write(DirListKey, valueName(n), f.isEmpty() ? QStringLiteral("-") : f);
        }
    } catch (const std::exception&) {
    }
}

void FolderHistory::TBXSubmenuItem1Popup()
{
    if (Command* empty = commands_.command(QLatin1String(panelitem::BrowseEmpty)))
        empty->setVisible(isEmpty());
}

} // namespace nv
