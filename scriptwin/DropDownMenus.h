#pragma once
// The drop-down menus in the settings store. "\DDMenu" holds the lists (values Name1..Name100), each
// list a key with its menus (Name1..Name100), each menu a key with "ms" ("t": several choices may be
// selected) and Choice1/Value1 .. Choice100/Value100. "\DDMenuTemp" is the editor's working copy of
// the same tree; "\Input" holds "CurrList" and "CurrMenu", the current list and menu.
// A list or menu name is stored as typed in its Name value; its key is that name escaped into one key
// segment, so no name can address another key, and names differing only in case stay apart.
#include <QString>
#include <QStringList>

namespace nv {
class SettingsStore;
}

namespace nv::dropdown {

inline const QString StoreKey = QStringLiteral("\\DDMenu");
inline const QString WorkKey = QStringLiteral("\\DDMenuTemp");
inline const QString InputKey = QStringLiteral("\\Input");
// Where OK puts the finished copy before it replaces the stored menus.
inline const QString StagingKey = QStringLiteral("\\DDMenuNew");
inline constexpr int MaxEntries = 100;

// "\DDMenu\<list>" and "\DDMenu\<list>\<menu>" below a tree root (StoreKey or WorkKey).
QString listKey(const QString& root, const QString& list);
QString menuKey(const QString& root, const QString& list, const QString& menu);

// Name1, Name2, ... of a key up to the first blank one or Name100.
QStringList readNames(SettingsStore& store, const QString& key);

struct MenuChoices {
    bool multiple = false;
    QStringList captions;   // up to the first blank caption
    QStringList values;     // one per caption
};
// Reads a menu key (created when missing).
MenuChoices readMenu(SettingsStore& store, const QString& key);

// The current menu as the query editor offers it: read from the store (never the working copy) when
// "CurrList" and "CurrMenu" are both non-blank. `recorded` is false when they are not. Errors of the
// store end the reading; what was read stays.
struct CurrentMenu {
    bool recorded = false;
    MenuChoices choices;
};
CurrentMenu readCurrentMenu(SettingsStore& store);

} // namespace nv::dropdown
