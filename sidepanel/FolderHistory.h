#pragma once
// The directory window's folder history: fifteen folders, newest first, shown as the drop-down menu of
// the Browse button (place 1 is TBXItem25, place 15 TBXItem11; "Empty List" TBXItem42 below them) and
// kept as "Dir1" .. "Dir15" of "\Additional\DirList" ("-" for an empty place). The history grows only
// when the directory window opens a file; every change is written at once.
#include <QString>
#include <array>

namespace nv {

class CommandTable;
class SettingsStore;

class FolderHistory final {
public:
    static constexpr int Places = 15;

    // Works on the drop-down items of the panel's command table.
    explicit FolderHistory(CommandTable& commands);

    // The menu item of a place 1..15 ("TBXItem25" .. "TBXItem11").
    static QString itemName(int place);
    // The folder of a place 1..15; "" for an empty place or a place out of range.
    QString folder(int place) const;
    bool isEmpty() const;

    // Loading at the panel's creation: each place from its own value; an empty value is written back
    // as "-". A key that cannot be opened leaves every place empty; store failures are swallowed.
    void Load(SettingsStore& store);
    // Puts path in place 1 (moving it up when it is already listed, else pushing the others down and
    // dropping place 15), then saves. Nothing at all when place 1 already holds exactly path.
    void AddToFolderHistory(const QString& path);
    // Drops the folder of a place 1..15; the folders after it move up one place. Then saves.
    void RemoveFromFolderHistory(int place);
    // Writes "Dir1" .. "Dir15"; failures are ignored.
    void Save();
    // The drop-down is about to open: "Empty List" shows exactly when every place is empty.
    void TBXSubmenuItem1Popup();

private:
    void setPlace(int place, const QString& folder);

    CommandTable& commands_;
    std::array<QString, Places> places_{};
};

} // namespace nv
