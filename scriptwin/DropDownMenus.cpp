/*
 * Builds the key paths of the drop-down menu tree and reads its numbered entries from a
 * SettingsStore, both from the editor's working copy and from the stored menus. Each reader stops
 * at the first blank entry or after MaxEntries, whichever comes first.
 */
#include "scriptwin/DropDownMenus.h"

#include "platform/SettingsStore.h"
#include "scriptwin/QueryRows.h"

namespace nv::dropdown {

QString listKey(const QString& root, const QString& list)
{
    // The name is escaped into one segment, so a name with a backslash in it still gives a single
    // child key.
    return root + QLatin1Char('\\') + SettingsStore::escapeSegment(list);
}

QString menuKey(const QString& root, const QString& list, const QString& menu)
{
    return listKey(root, list) + QLatin1Char('\\') + SettingsStore::escapeSegment(menu);
}

QStringList readNames(SettingsStore& store, const QString& key)
{
    QStringList names;
    if (!store.openKey(key))
        return names;
    // Numbering starts at 1 and a blank entry ends the read, so names after a gap are never
    // returned.
    for (int n = 1; n <= MaxEntries; ++n) {
        const QString name = store.read(key, QStringLiteral("Name%1").arg(n));
        if (query::isBlank(name))
            break;
        names << name;
    }
    return names;
}

MenuChoices readMenu(SettingsStore& store, const QString& key)
{
    MenuChoices m;
    if (!store.openKey(key))
        return m;
    // Only the exact text "t" means several choices; a missing or any other value reads as single
    // choice.
    m.multiple = store.read(key, QStringLiteral("ms")) == QLatin1String("t");
    for (int n = 1; n <= MaxEntries; ++n) {
        const QString caption = store.read(key, QStringLiteral("Choice%1").arg(n));
        if (query::isBlank(caption))
            break;
        const QString value = store.read(key, QStringLiteral("Value%1").arg(n));
        m.captions << caption;
        m.values << value;
    }
    return m;
}

CurrentMenu readCurrentMenu(SettingsStore& store)
{
    CurrentMenu cur;
    try {
        store.openKey(StoreKey);
        if (!store.openKey(InputKey))
            return cur;
        const QString list = store.read(InputKey, QStringLiteral("CurrList"));
        const QString menu = store.read(InputKey, QStringLiteral("CurrMenu"));
        if (query::isBlank(list) || query::isBlank(menu))
            return cur;
        // recorded is set as soon as both names are non-blank, even when the menu key then cannot
        // be opened and the choices stay empty.
        cur.recorded = true;
        const QString key = menuKey(StoreKey, list, menu);
        if (!store.openKey(key))
            return cur;
        cur.choices.multiple = store.read(key, QStringLiteral("ms")) == QLatin1String("t");
        for (int n = 1; n <= MaxEntries; ++n) {
            const QString caption = store.read(key, QStringLiteral("Choice%1").arg(n));
            if (query::isBlank(caption))
                break;
            const QString value = store.read(key, QStringLiteral("Value%1").arg(n));
            cur.choices.captions << caption;
            cur.choices.values << value;
        }
    } catch (const SettingsError&) {
        // What was read so far stays.
    }
    return cur;
}

} // namespace nv::dropdown
