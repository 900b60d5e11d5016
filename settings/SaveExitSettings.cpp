#include "settings/SaveExitSettings.h"
#include "platform/SettingsStore.h"
#include <QFileInfo>

namespace nv {
namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("t") : QStringLiteral("f");
}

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
        withKey(store, QStringLiteral("\\File\\Format"), [&] {
            store.write(QStringLiteral("\\File\\Format"), QStringLiteral("Out"), MenuSettings::savingFormatText(m.savingFormat));
        });
        withKey(store, QStringLiteral("\\View\\Screen"), [&] {
            store.write(QStringLiteral("\\View\\Screen"), QStringLiteral("Full"), flag(m.fullScreen));
        });
        withKey(store, QStringLiteral("\\View\\XP"), [&] {
            store.write(QStringLiteral("\\View\\XP"), QStringLiteral("St"), MenuSettings::themeText(m.theme));
        });
        withKey(store, QStringLiteral("\\View\\Editor"), [&] {
            for (EditorFlag f : {EditorFlag::AutoIndent, EditorFlag::LineNumbers, EditorFlag::SyntaxHighlighting,
                                 EditorFlag::WordWrap})
                store.write(QStringLiteral("\\View\\Editor"), QStringLiteral("Op%1").arg(int(f)), flag(s.op(f)));
        });
        withKey(store, QStringLiteral("\\Run"), [&] {
            store.write(QStringLiteral("\\Run"), QStringLiteral("Warn"), flag(s.Warn));
        });
        withKey(store, QStringLiteral("\\EditorDir"), [&] {
            if (!folders.html.isEmpty() && QFileInfo(folders.html).isDir())
                store.write(QStringLiteral("\\EditorDir"), QStringLiteral("Save4"), folders.html);
            if (!folders.rtf.isEmpty() && QFileInfo(folders.rtf).isDir())
                store.write(QStringLiteral("\\EditorDir"), QStringLiteral("Save5"), folders.rtf);
        });
        withKey(store, QStringLiteral("\\View\\Dir"), [&] {
            const QString key = QStringLiteral("\\View\\Dir");
            store.write(key, QStringLiteral("SetByAS"), flag(m.setByActiveScript));
            store.write(key, QStringLiteral("Set"), m.executionDirectory);
            for (int i = 0; i < IdeSettings::RecentDirectoryCount; ++i)
                store.write(key, QStringLiteral("Set%1").arg(i),
                            i < m.recentDirectoryItems.size() ? m.recentDirectoryItems.at(i) : QStringLiteral("-"));
        });
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace nv
