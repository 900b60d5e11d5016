/*
 * Writes the settings kept at exit into the store inside one batch. Rows are written in groups,
 * and each group's key is opened once; a group whose key fails to open is skipped. Export folders
 * are written only when they name an existing directory, and every recent-directory slot is
 * written. The result is false when a std::exception escapes the writes, otherwise true.
 */
#include "settings/SaveExitSettings.h"
#include "platform/SettingsStore.h"
#include "settings/SettingsTable.h"
#include <QFileInfo>

namespace nv {
namespace {

// Writes the values of one key; a key that cannot be opened is skipped.
template <typename Fn>
void withKey(SettingsStore& store, const QString& key, Fn&& write)
{
    if (store.openKey(key))
        write();
}

} // namespace

bool SaveExitSettings(SettingsStore& store, const IdeSettings& s, const ExportFolders& folders)
{
    const MenuSettings& m = s.menu;
    SettingsBatch batch(store);
    try {
        // The rows of one key, each from its member; a key that cannot be opened is skipped.
        auto members = [&](std::initializer_list<SettingId> ids) {
            // Only the first id's key is opened, so each group must list rows of that one key.
            withKey(store, settingRow(*ids.begin()).key, [&] {
                for (SettingId id : ids) writeSetting(store, id, s);
            });
        };
        members({SettingId::Out});
        members({SettingId::Full});
        members({SettingId::St});
        members({editorFlagSetting(ViewMenuFlags[0]), editorFlagSetting(ViewMenuFlags[1]),
                 editorFlagSetting(ViewMenuFlags[2]), editorFlagSetting(ViewMenuFlags[3])});
        members({SettingId::Warn});
        withKey(store, settingRow(SettingId::Save4).key, [&] {
            // An empty folder, or one that is no longer a directory, is not written, leaving the
            // stored value as it was.
            if (!folders.html.isEmpty() && QFileInfo(folders.html).isDir())
                writeSetting(store, SettingId::Save4, folders.html);
            if (!folders.rtf.isEmpty() && QFileInfo(folders.rtf).isDir())
                writeSetting(store, SettingId::Save5, folders.rtf);
        });
        withKey(store, settingRow(SettingId::SetByAS).key, [&] {
            writeSetting(store, SettingId::SetByAS, s);
            writeSetting(store, SettingId::Set, s);
            // Every slot is written, so entries from a longer earlier list are overwritten. With 3
            // items, slots 3 onward get "-".
            for (int i = 0; i < IdeSettings::RecentDirectoryCount; ++i)
                writeSetting(store, recentDirectorySetting(i),
                             i < m.recentDirectoryItems.size() ? m.recentDirectoryItems.at(i) : QStringLiteral("-"));
        });
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace nv
