// Opening script files into the ten slots: File > Open, the Reopen items, the command line and the
// hand-over of a second instance all come through OpenScriptFile.
#include "app/Entry.h"
#include "app/WorkbenchParts.h"
#include "app/SidePanelView.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "platform/PathRules.h"
#include "editing/ReopenList.h"
#include "editing/ScriptFileIO.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/MemoryRelease.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "platform/SettingsStore.h"
#include "scriptwin/OpenSlot.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "settings/EditorAppliers.h"

#include "platform/NativePath.h"
#include <QFileInfo>

#include <optional>

namespace nv {

namespace {

// A file this large leaves megabytes of freed memory behind once it is open.
constexpr qsizetype LargeFileBytes = 1024 * 1024;

Command* menuItem(CommandEnabling& enabling, const QString& name)
{
    return enabling.commands() ? enabling.commands()->command(name) : nullptr;
}

// A path becomes the Reopen mode of the first visible Reopen item that shows it.
OpenMode reopenModeOf(CommandEnabling& enabling, const QString& path)
{
    for (int i = 1; i <= reopen::EntryCount; ++i) {
        const Command* item = menuItem(enabling, mainitem::reopenItem(i));
        if (item && item->isVisible() && item->caption() == path)
            return ReopenEntryMode(i);
    }
    return OpenMode::Path;
}

void restoreView(ScriptEditor* editor, const reopen::RestoreRecord& record)
{
    if (!editor)
        return;
    for (int b = 0; b < reopen::BookmarkCount; ++b)
        if (record.bookmarkLine[size_t(b)] != -1)
            RestoreBookmark(editor, b, record.bookmarkLine[size_t(b)], record.bookmarkColumn[size_t(b)]);
    if (record.line >= 0 && record.line < editor->lineCount()) {
        const int column = editor->lineLength(record.line) >= record.column && record.column >= 0 ? record.column : 0;
        editor->moveCaret(record.line, column);
        editor->setTopLine(record.top);
    }
}

} // namespace

bool ScriptFindsRoom(EditingSubsystem& editing, const QString& givenPath)
{
    const QString path = cleanAbsolutePath(givenPath);
    if (path.isEmpty() || !isNativeFile(path) || editing.slotTable().RunListPositionOf(path))
        return true;
    return editing.scriptWindows().lowestFreeSlot() >= 0;
}

void OpenScriptFile(EditingSubsystem& editing, OpenMode mode, const QString& givenPath)
{
    MainWindowHost& window = editing.window();
    SettingsAndFolders& folders = editing.settingsAndFolders();
    ScriptSlotTable& slotTable = editing.slotTable();
    CommandEnabling& enabling = editing.commandEnabling();
    SidePanelView* sidePanel = window.sidePanel();
    if (sidePanel)
        sidePanel->RestoringFromReopen = false;
    const QString path = cleanAbsolutePath(givenPath);

    if (mode == OpenMode::Path)
        mode = reopenModeOf(enabling, path);
    const int entry = ReopenEntryOf(mode);
    bool restoring = false;
    if (entry) {
        restoring = true;
        if (sidePanel)
            sidePanel->RestoringFromReopen = true;
    }
    const QString fallbackFolder = folders.ExecutionDirectory(10);
    std::optional<reopen::RestoreRecord> record;
    if (entry)
        record = reopen::readRestoreRecord(settings(), entry);

    if (path.isEmpty() || !isNativeFile(path)) {
        if (entry) {
            reopen::remove(settings(), entry);
            LoadReopenList(folders, enabling);
        }
        showError(QStringLiteral("Cannot open file\r\n") + (path.isEmpty() ? givenPath : path) + QStringLiteral(".\r\n")
                  + notAFileReason(path));
        return;
    }

    if (const int position = slotTable.RunListPositionOf(path)) {
        slotTable.ActivateRunListPosition(position);
        return;
    }

    const QString caption = FileNameOfPath(path);
    EnableFileCommands(folders, enabling, QStringLiteral("Open"));

    ScriptWindowSubsystem& scriptWindows = editing.scriptWindows();
    const int k = scriptWindows.lowestFreeSlot();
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

    // Only while the strip has not set it: once it has, 0 is its value (a strip 74 high), and the
    // strip's own figure counts the tool bar row as it is drawn.
    if (k == 0 && sidePanel && sidePanel->ScriptTopBase == 0 && window.mainWindowHeight() == 0
        && window.captionMetric() >= 8 && window.menuBarHeight() >= 8)
        sidePanel->ScriptTopBase = window.captionMetric() + window.menuBarHeight() - 48;

    // While a Reopen entry opens, the window is shown only once its caret and bookmarks are back.
    SlotOpening opening;
    opening.caption = caption;
    opening.utf8 = file.utf8;
    opening.name = path;
    opening.executionFolder = FolderOfPath(path);
    opening.dialogFolder = fallbackFolder;
    opening.programFolder = folders.settings().ProgramFolder;
    opening.show = !restoring;
    // The highlighter before the text: it then styles as it shows.
    opening.beforeText = [](ScriptEditor* editor) { preparePerlEditor(editor); };
    opening.afterText = [&file](ScriptEditor* editor) {
        setScriptFileFormat(editor, {file.encoding, file.byteOrderMark});
        setScriptStamp(editor, file.stamp);
    };
    opening.afterActivation = [&record, &path, &folders, &enabling](const ScriptSlot& slot) {
        if (record)
            restoreView(TMF_Cod::editorOf(&slot), *record);
        PushReopenEntry(path, 0, 0);
        LoadReopenList(folders, enabling);
    };
    TMF_Cod* made = scriptWindows.openSlot(k, opening);
    if (!made)
        return;
    if (restoring) {
        ShowScriptWindow(made);
        made->move(211 + 21 * (k % 5), made->y());
    }
    // The file's bytes, its decoding and its copies are freed once this open is done.
    if (file.utf8.size() >= LargeFileBytes)
        releaseFreedMemorySoon();
    // The opened script is where the user looks next: its window comes up with the editor focused,
    // also when the open came from another window (the side panel, a second start).
    if (TMF_Cod* opened = TMF_Cod::of(slotTable.slotAt(k)))
        opened->takeFocus();
    appendToHandoffLog(QStringLiteral("opened: ") + path);   // a test watching a real process
}

void Open1Click(EditingSubsystem& editing)
{
    FileDialogMemory& memory = editing.dialogs;
    Prompts::FileRequest request;
    const QString executionDirectory = editing.settingsAndFolders().ExecutionDirectory(10);
    if (!LastOpenFolder().isEmpty())
        request.folder = LastOpenFolder();
    else if (!executionDirectory.isEmpty() && executionDirectory != QLatin1String("-"))
        request.folder = executionDirectory;
    else
        request.folder = memory.openFolder;
    request.fileName.clear();
    request.filter = scriptDialogFilter();
    request.filterIndex = memory.openFilterIndex;
    const QString chosen = prompts().openFile(request);
    memory.openFilterIndex = request.filterIndex;
    if (chosen.isEmpty())
        return;
    const QString path = cleanAbsolutePath(chosen);
    setLastOpenFolder(FolderOfPath(path));
    memory.openFolder = LastOpenFolder();
    OpenScriptFile(editing, OpenMode::Path, path);
}

void RestoreBookmark(ScriptEditor* editor, int k, int line, int column)
{
    if (!editor || k < 0 || k >= reopen::BookmarkCount)
        return;
    if (line >= editor->lineCount() || line < 0 || column < 0)
        return;
    const int at = editor->lineLength(line) >= column ? column : 0;
    editor->moveCaret(line, at);
    editor->setBookmark(k + 1, line, at);
}

int CaretLineOf(const ScriptEditor* editor)
{
    return editor ? editor->caretLine() : 0;
}

int CaretColumnOf(const ScriptEditor* editor)
{
    return editor ? editor->caretColumn() : 0;
}

} // namespace nv
