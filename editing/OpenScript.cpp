// Opening script files into the ten slots: File > Open, the Reopen items, the command line and the
// hand-over of a second instance all come through OpenScriptFile.
#include "app/MainWindow.h"
#include "app/SlotWindowAccess.h"
#include "editing/FileService.h"
#include "editing/PathRules.h"
#include "editing/ReopenList.h"
#include "editing/ScriptFileIO.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "run/RunMonitor.h"
#include "scriptwin/NewScriptWindow.h"
#include "scriptwin/ScriptWindow.h"
#include "settings/EditorAppliers.h"
#include "sidepanel/SidePanelService.h"

#include "platform/NativePath.h"
#include <QFileInfo>

#include <optional>

namespace nv {

namespace {

// The dialog's own memory: the filter and the folder of its last use.
int g_openFilterIndex = 0;
QString g_openDialogFolder;

ScriptEditor* slotEditor(int slot)
{
    if (slot < 0 || slot >= TMF_Cod::SlotCount)
        return nullptr;
    TMF_Cod* window = MF_Cod(slot);
    return window ? window->editor() : nullptr;
}

Command* menuItem(const QString& name)
{
    return MF_Start && MF_Start->Menus ? MF_Start->Menus->command(name) : nullptr;
}

// A path becomes the Reopen mode of the first visible Reopen item that shows it.
OpenMode reopenModeOf(const QString& path)
{
    for (int i = 1; i <= reopen::EntryCount; ++i) {
        const Command* item = menuItem(QStringLiteral("N%1").arg(109 + i));
        if (item && item->isVisible() && item->caption() == path)
            return ReopenEntryMode(i);
    }
    return OpenMode::Path;
}

// The Run/Continue position (1..10) whose visible item shows the path, 0 when none.
int runListPositionOf(const QString& path)
{
    for (int p = RunList::ActivePosition; p <= RunList::LastPosition; ++p) {
        const Command* item = menuItem(nv::mainitem::runListItem(p));
        if (item && item->isVisible() && item->caption() == path)
            return p;
    }
    return RunList::NotListed;
}

bool anyOtherSlotInUse(int slot)
{
    for (int k = 0; k < TMF_Start::SlotCount; ++k)
        if (k != slot && MF_Start->Slots[size_t(k)].SlotInUse)
            return true;
    return false;
}

void restoreView(int slot, const reopen::RestoreRecord& record)
{
    ScriptEditor* editor = slotEditor(slot);
    if (!editor)
        return;
    for (int b = 0; b < reopen::BookmarkCount; ++b)
        if (record.bookmarkLine[size_t(b)] != -1)
            RestoreBookmark(slot, b, record.bookmarkLine[size_t(b)], record.bookmarkColumn[size_t(b)]);
    if (record.line >= 0 && record.line < editor->lineCount()) {
        const int column = editor->lineLength(record.line) >= record.column && record.column >= 0 ? record.column : 0;
        editor->moveCaret(record.line, column);
        editor->setTopLine(record.top);
    }
}

} // namespace

QString& LastOpenFolder()
{
    static QString fallback;
    return MF_Start ? MF_Start->DialogFolders[0] : fallback;
}

QString& LastSaveFolder()
{
    static QString fallback;
    return MF_Start ? MF_Start->DialogFolders[1] : fallback;
}

void OpenScriptFile(OpenMode mode, const QString& givenPath)
{
    if (!MF_Start)
        return;
    StartTimer1();
    if (MF_Sub)
        MF_Sub->RestoringFromReopen = false;
    const QString path = cleanAbsolutePath(givenPath);

    if (mode == OpenMode::Path)
        mode = reopenModeOf(path);
    const int entry = ReopenEntryOf(mode);
    bool restoring = false;
    if (entry) {
        restoring = true;
        if (MF_Sub)
            MF_Sub->RestoringFromReopen = true;
    }
    const QString fallbackFolder = MF_Start->ExecutionDirectory(10);
    std::optional<reopen::RestoreRecord> record;
    if (entry)
        record = reopen::readRestoreRecord(settings(), entry);

    if (path.isEmpty() || !isNativeFile(path)) {
        if (entry) {
            reopen::remove(settings(), entry);
            LoadReopenList();
        }
        showError(QStringLiteral("Cannot open file\r\n") + (path.isEmpty() ? givenPath : path) + QLatin1Char('.'));
        return;
    }

    if (const int position = runListPositionOf(path)) {
        MF_Start->ActivateRunListPosition(position);
        return;
    }

    const QString caption = FileNameOfPath(path);
    EnableFileCommands(QStringLiteral("Open"));

    const int k = LowestFreeSlot();
    if (k < 0) {
        showInformation(QStringLiteral("At present you can work\r\nwith 10 scripts only."));
        return;
    }

    // The file is read before a window is made: a file that cannot be read opens nothing.
    const ScriptFileText file = readScriptFile(path);
    if (!file.ok) {
        showError(QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + file.error);
        return;
    }

    if (k == 0 && MF_Sub && MF_Sub->ScriptTopBase == 0 && MF_Start->CaptionMetric >= 8
        && MF_Start->MenuBarHeight >= 8)
        MF_Sub->ScriptTopBase = MF_Start->CaptionMetric + MF_Start->MenuBarHeight - 48;

    // While a Reopen entry opens, the window is shown only once its caret and bookmarks are back.
    TMF_Cod* window = CreateScriptWindow(k, !restoring);
    if (!window)
        return;
    window->SlotIndex = k;
    window->ProgramFolder = MF_Start->Settings.ProgramFolder;
    ApplySavingFormat(k);
    MF_Start->Slots[size_t(k)].window = window;
    MF_Start->Slots[size_t(k)].SlotInUse = true;
    if (anyOtherSlotInUse(k))
        MF_Start->EnableLastVisited();
    window->setWindowTitle(caption);
    preparePerlEditor(window->editor());   // the highlighter before the text: it then styles as it shows
    window->editor()->loadText(file.text);
    setScriptEncoding(window->editor(), file.encoding);
    setScriptStamp(window->editor(), file.stamp);
    window->ScriptModified = false;
    if (ScriptWindowSettingsAppliers())
        ScriptWindowSettingsAppliers()(k);
    else
        applyAllEditorSettings(window, k, MF_Start->Settings);
    MF_Start->EnableScriptMenus();
    MF_Start->RegisterScriptWindow(k, path);
    MF_Start->AfterWindowCreated(k);
    MF_Start->ExecutionDirectory(k) = FolderOfPath(path);
    MF_Start->ActivateSlot(k);
    if (record)
        restoreView(k, *record);
    PushReopenEntry(path, 0, 0);
    LoadReopenList();
    LoadDialogFolders(k, fallbackFolder);
    MF_Start->RefreshScriptState(TMF_Cod::PageScript, k);
    if (restoring) {
        ShowScriptWindow(window);
        window->move(211 + 21 * (k % 5), window->y());
    }
    // The opened script is where the user looks next: its window comes up with the editor focused,
    // also when the open came from another window (the side panel, a second start).
    slotwin::giveFocus(k);
}

void Open1Click()
{
    Prompts::FileRequest request;
    const QString executionDirectory = MF_Start ? MF_Start->ExecutionDirectory(10) : QString();
    if (!LastOpenFolder().isEmpty())
        request.folder = LastOpenFolder();
    else if (!executionDirectory.isEmpty() && executionDirectory != QLatin1String("-"))
        request.folder = executionDirectory;
    else
        request.folder = g_openDialogFolder;
    request.fileName.clear();
    request.filter = scriptDialogFilter();
    request.filterIndex = g_openFilterIndex;
    const QString chosen = prompts().openFile(request);
    g_openFilterIndex = request.filterIndex;
    if (chosen.isEmpty())
        return;
    const QString path = cleanAbsolutePath(chosen);
    LastOpenFolder() = FolderOfPath(path);
    g_openDialogFolder = LastOpenFolder();
    OpenScriptFile(OpenMode::Path, path);
}

void RestoreBookmark(int slot, int k, int line, int column)
{
    ScriptEditor* editor = slotEditor(slot);
    if (!editor || k < 0 || k >= reopen::BookmarkCount)
        return;
    if (line >= editor->lineCount() || line < 0 || column < 0)
        return;
    const int at = editor->lineLength(line) >= column ? column : 0;
    editor->moveCaret(line, at);
    editor->setBookmark(k + 1, line, at);
}

int CaretLineOfSlot(int slot)
{
    const ScriptEditor* editor = slotEditor(slot);
    return editor ? editor->caretLine() : 0;
}

int CaretColumnOfSlot(int slot)
{
    const ScriptEditor* editor = slotEditor(slot);
    return editor ? editor->caretColumn() : 0;
}

} // namespace nv
