#include "editing/FileService.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

namespace nv {

void OpenScriptFile(int mode, const QString& path)
{
    Q_UNUSED(mode);
    showInformation(QStringLiteral("Scripts cannot be opened in this version yet:\r\n") + path);
}

void OpenFromSidePanel(int mode, const QString& path)
{
    OpenScriptFile(mode, path);
}

QStringList LoadReopenList(SettingsStore& store)
{
    QStringList entries;
    const QString key = QStringLiteral("\\File\\ReOpen");
    try {
        if (store.openKey(key)) {
            SettingsBatch batch(store);
            for (int n = 1; n <= 15; ++n) {
                QString v = store.read(key, QStringLiteral("File%1").arg(n));
                if (v.isEmpty()) {
                    v = QStringLiteral("-");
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
    while (entries.size() < 15)
        entries << QStringLiteral("-");
    return entries;
}

void StoreCaretInReopenList(const QString&, int, int, int) {}
void StoreBookmark(const QString&, int, int, int) {}
void ResetSearchState() {}
void SaveScript(int, const QString&) {}
void EnableFileCommands(const QString&) {}
void DisableFileCommands(const QString&) {}
void ApplySavingFormat(int) {}

} // namespace nv
