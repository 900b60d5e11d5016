// New untitled script windows (the toolbar's and File menu's New) and the script windows' saved
// dialog folders ("\EditorDir").
#include "scriptwin/NewScriptWindow.h"
#include "platform/NativePath.h"
#include "platform/ActivationRequest.h"

#include "app/SlotEvents.h"
#include "app/WorkbenchParts.h"
#include "app/SidePanelView.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "scriptwin/OpenSlot.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The settings key that holds the six dialog folders, each under its own value name, Open1 to
// Save3.
const QString EditorDirKey = QStringLiteral("\\EditorDir");

bool isFolder(const QString& path)
{
    // "-" is refused before the native check, so it is never loaded or stored as a folder.
    return path != QLatin1String("-") && nv::isNativeFolder(path);
}

} // namespace

namespace nv {

void ScriptWindowSubsystem::newScript(const QString& caption, const QString& text)
{
    const SettingsAndFolders& folders = settingsAndFolders();
    // The event and the cleared RestoringFromReopen flag come before a slot is sought, so both
    // happen even when no slot is free.
    emit slotTable().slotEvents().newScriptStarting();
    if (SidePanelView* sidePanel = windowHost().sidePanel())
        sidePanel->RestoringFromReopen = false;

    const int k = lowestFreeSlot();
    // A negative slot means none is free: the user is told, newWindowFailed_ is set and no window
    // is made.
    if (k < 0) {
        prompts().message(QStringLiteral("At present you can work\r\nwith 10 scripts only."), Prompts::Icon::Information,
                          Prompts::Ok);
        newWindowFailed_ = true;
        return;
    }

    nv::SlotOpening opening;
    opening.caption = caption;
    opening.text = text;
    opening.name = caption;
    opening.dialogFolder = folders.ExecutionDirectory(10);
    // An empty ProgramFolder setting falls back to the executable's folder.
    opening.programFolder =
        folders.settings().ProgramFolder.isEmpty() ? folders.executableFolder() : folders.settings().ProgramFolder;
    TMF_Cod* w = openSlot(k, opening);
    // openSlot gives nullptr when the slot is outside 0..9 or taken, or when the window cannot be
    // made; nothing more is done then.
    if (!w)
        return;

    // The window's status shows the new text's caret; then it is made the active window. Activation
    // under a window manager may come later or not at all, so its handler runs now.
    w->setStatusText(1, QString());
    w->showCaretStatus();
    nv::requestActivation(*w);
    w->editor()->setFocus(Qt::OtherFocusReason);
    w->FormActivate();
}

void ScriptWindowSubsystem::loadDialogFolders(const ScriptSlot& slot, const QString& fallbackIn)
{
    // A fallback that is not a folder becomes empty, and an empty value is never assigned below. A
    // dialog with neither a stored folder nor a usable fallback therefore keeps its current
    // initialDir.
    const QString fallback = isFolder(fallbackIn) ? fallbackIn : QString();
    const char* const names[6] = {"Open1", "Open2", "Open3", "Save1", "Save2", "Save3"};
    QString values[6];
    nv::SettingsStore& store = nv::settings();
    // A settings error stops the reading; the values read before it stay, and the rest go through
    // the fallback like any missing folder.
    try {
        if (store.openKey(EditorDirKey))
            for (int i = 0; i < 6; ++i)
                values[i] = store.read(EditorDirKey, QString::fromLatin1(names[i]));
    } catch (const nv::SettingsError&) {
    }
    for (QString& v : values)
        if (!isFolder(v))
            v = fallback;
    TMF_Cod* w = TMF_Cod::of(slot);
    if (!w)
        return;
    // In the order Save1, Save2, Save3, Open1, Open2, Open3.
    ScriptFileDialog* dialogs[6] = {&w->OpenDialog2, &w->OpenDialog3, &w->OpenDialog4,
                                    &w->SaveDialog2, &w->SaveDialog3, &w->SaveDialog4};
    // values[i] is paired with dialogs[i], so Open1..Open3 go to OpenDialog2..4 and Save1..Save3
    // to SaveDialog2..4.
    for (int i : {3, 4, 5, 0, 1, 2})
        if (!values[i].isEmpty())
            dialogs[i]->initialDir = values[i];
}

} // namespace nv

void SaveDialogFolders(const QString& open1, const QString& open2, const QString& open3, const QString& save1,
                       const QString& save2, const QString& save3)
{
    nv::SettingsStore& store = nv::settings();
    try {
        // Nothing is written when the key cannot be opened, and any SettingsError is swallowed, so
        // the caller never sees it.
        if (!store.openKey(EditorDirKey))
            return;
        const std::pair<const char*, const QString*> values[6] = {{"Open1", &open1}, {"Open2", &open2},
                                                                  {"Open3", &open3}, {"Save1", &save1},
                                                                  {"Save2", &save2}, {"Save3", &save3}};
        // The batch lives until the loop ends, so every write is made while it is held.
        nv::SettingsBatch batch(store);
        for (const auto& [name, value] : values)
            if (isFolder(*value))
                store.write(EditorDirKey, QString::fromLatin1(name), *value);
    } catch (const nv::SettingsError&) {
    }
}
