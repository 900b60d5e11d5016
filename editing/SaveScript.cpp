// Saving scripts: File > Save, Save As and Save All with their toolbar buttons, and the routines they
// share. Every write goes through one routine (writeSlotFile) and a temporary file that is renamed into
// place; a failed write shows the system's reason and leaves the script as it was, modified.
#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "platform/PathRules.h"
#include "editing/Recovery.h"
#include "editing/ScriptFileIO.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"

#include "platform/NativePath.h"
#include <sys/stat.h>

namespace nv {

namespace {

bool isExistingFile(const QString& path)
{
    return isNativeFile(path);
}

// The execution-directory item shows the folder in effect (the active script's folder when the
// menu says so and the folder is known, else the chosen execution directory).
void showExecutionDirectory(const SettingsAndFolders& folders, CommandEnabling& enabling, const ScriptSlot& slot)
{
    CommandTable* commands = enabling.commands();
    Command* shown = commands ? commands->command(QLatin1String(nv::mainitem::ExecutionDirectory)) : nullptr;
    if (!shown)
        return;
    const Command* byActive = commands->command(QLatin1String(nv::mainitem::ExecutionDirectoryByActiveScript));
    const QString folder = folders.ExecutionDirectory(slot.index());
    if (byActive && byActive->isChecked() && !folder.isEmpty() && folder != QLatin1String("-"))
        shown->setCaption(folder);
    else
        shown->setCaption(folders.ExecutionDirectory(10));
}

// Writing over the script's own file when another program changed it since it was read or saved asks
// first, before anything of the script is touched; No leaves file and script as they are.
bool mayOverwrite(const ScriptSlotTable& slotTable, const ScriptSlot& slot, const QString& path)
{
    TMF_Cod* window = TMF_Cod::of(slot);
    return window && window->editor()
        && (path != slotTable.PathOfSlot(slot.index()) || ConfirmOverwriteOfChangedFile(window->editor(), path));
}

// Writes the slot's script to path: every save comes here. Asks first where the write would overwrite
// another program's change or change the file's encoding; then trims the caret line and writes the
// text in the script's encoding and line-end format. On failure an error box gives the system's reason
// and nothing of the script changes but the trim.
bool writeSlotFile(const ScriptSlotTable& slotTable, const ScriptSlot& slot, const QString& path)
{
    TMF_Cod* window = TMF_Cod::of(slot);
    if (!window || !window->editor() || !mayOverwrite(slotTable, slot, path))
        return false;
    // The question every editor asks before its file's encoding changes; No leaves file and script
    // as they are.
    TextFileFormat format = scriptFileFormat(window->editor());
    if (!confirmSaveEncoding(window->windowTitle(), window->editor()->wholeText(), &format))
        return false;
    TrimCaretLineEnd(window->editor());
    ScriptEditor* editor = window->editor();
    const QByteArray bytes = scriptBytes(editor->wholeText(), format, editor->lineEndFormat());
    FileLeft left = FileLeft::Untouched;
    const QString error = writeUserFile(path, bytes, &left);
    if (!error.isEmpty()) {
        // A failed write into the file itself moved its time, or left part of the new text in it: that was
        // this save, and the next one must not take it for another program's change.
        if (left != FileLeft::Untouched && path == slotTable.PathOfSlot(slot.index())) {
            FileStamp now = fileStamp(path);
            now.digest = left == FileLeft::OldBytes ? scriptStamp(editor).digest : QByteArray();
            setScriptStamp(editor, now);
        }
        showError(cannotSaveText(path, error));
        return false;
    }
    setScriptFileFormat(editor, format);
    FileStamp written = fileStamp(path);
    written.digest = contentDigest(bytes);
    setScriptStamp(editor, written);
    return true;
}

void markSaved(EditingSubsystem& editing, const ScriptSlot& slot)
{
    discardRecoveryCopy(editing, slot);   // the file holds the text now
    TMF_Cod* window = TMF_Cod::of(slot);
    window->ScriptModified = false;
    window->editor()->setTextModified(false);
    window->setStatusText(1, QString());
    editing.commandEnabling().UpdateSaveCommands(false);
}

// Writes a script that is on disk under its own path, then puts it at the head of the Reopen list.
bool saveInPlace(EditingSubsystem& editing, ScriptSlot& slot, const QString& path)
{
    if (!writeSlotFile(editing.slotTable(), slot, path))
        return false;
    markSaved(editing, slot);
    const ScriptEditor* editor = TMF_Cod::editorOf(&slot);
    PushReopenEntry(path, CaretLineOf(editor), CaretColumnOf(editor));
    LoadReopenList(editing.settingsAndFolders(), editing.commandEnabling());
    return true;
}

// True when the slot's script was changed in the editor since it was read or saved.
bool isEdited(const TMF_Cod* window)
{
    return window && (window->ScriptModified || (window->editor() && window->editor()->isTextModified()));
}

// True when the slot's script was read from or written to a file (a new script has none).
bool hadFile(const TMF_Cod* window)
{
    return window && window->editor() && scriptStamp(window->editor()).valid;
}

// The script's own file is no longer there as a file. Gone: the user says whether to write it there
// again (No chooses another name, Cancel keeps things as they are). Something else in its place (a
// folder) is never replaced: it is reported and another name is asked for.
bool saveWhereTheFileWas(EditingSubsystem& editing, ScriptSlot& slot, const QString& path)
{
    struct stat st {};
    if (::stat(nativePath(path).constData(), &st) == 0) {
        const QString what = S_ISDIR(st.st_mode) ? QStringLiteral(" is now a folder.") : QStringLiteral(" is no longer a file.");
        prompts().message(path + what + QStringLiteral("\r\nThe script is not saved there: choose another name for it."),
                          Prompts::Icon::Warning, Prompts::Ok);
        return SaveScriptAs(editing, slot);
    }
    const int answer = prompts().message(path + QStringLiteral(" no longer exists. Save it again there?"),
                                         Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
    if (answer == Prompts::Yes)
        return saveInPlace(editing, slot, path);
    if (answer == Prompts::No)
        return SaveScriptAs(editing, slot);
    return false;
}

} // namespace

bool SaveSlot(EditingSubsystem& editing, ScriptSlot& slot)
{
    TMF_Cod* window = TMF_Cod::of(slot);
    if (!window)
        return false;
    const QString path = editing.slotTable().PathOfSlot(slot.index());
    if (isExistingFile(path)) {
        if (!window->ScriptModified)
            return true;
        return saveInPlace(editing, slot, path);
    }
    // A file deleted or replaced since it was opened: asked whether modified or not (the text is only
    // in the editor now).
    if (hadFile(window))
        return saveWhereTheFileWas(editing, slot, path);
    // A new script.
    if (window->ScriptModified)
        return SaveScriptAs(editing, slot);
    return true;
}

void TrimCaretLineEnd(ScriptEditor* editor)
{
    if (!editor)
        return;
    const int line = editor->caretLine();
    const int column = editor->caretColumn();
    if (line < 0 || column < 0)
        return;
    const QString text = editor->lineText(line);
    qsizetype keep = text.size();
    while (keep > 0 && text.at(keep - 1).unicode() <= 32)
        --keep;
    if (keep == text.size())
        return;
    editor->moveCaret(line, int(keep));
    editor->deleteToLineEnd();
    if (column < keep)
        editor->moveCaret(line, column);
}

bool SaveScript(EditingSubsystem& editing, ScriptSlot& slot, const QString& path)
{
    TMF_Cod* window = TMF_Cod::of(slot);
    if (!window || !writeSlotFile(editing.slotTable(), slot, path))
        return false;
    editing.settingsAndFolders().setExecutionDirectory(slot.index(), FolderOfPath(path));
    showExecutionDirectory(editing.settingsAndFolders(), editing.commandEnabling(), slot);
    window->setWindowTitle(FileNameOfPath(path));
    markSaved(editing, slot);
    editing.slotTable().RenameScriptEntries(slot.index(), path);
    return true;
}

bool SaveScriptAs(EditingSubsystem& editing, ScriptSlot& slot)
{
    if (!TMF_Cod::of(slot))
        return false;
    FileDialogMemory& memory = editing.dialogs;
    Prompts::FileRequest request;
    const QString executionDirectory = editing.settingsAndFolders().ExecutionDirectory(10);
    if (!LastSaveFolder().isEmpty())
        request.folder = LastSaveFolder();
    else if (!executionDirectory.isEmpty() && executionDirectory != QLatin1String("-"))
        request.folder = executionDirectory;
    else
        request.folder = memory.saveFolder;
    request.caption = memory.saveTitle;
    request.confirmOverwrite = false;   // asked below, for the name with its extension
    request.filter = scriptDialogFilter();

    QString finalPath;
    for (;;) {
        request.fileName.clear();
        request.filterIndex = memory.saveFilterIndex;
        const QString chosen = prompts().saveFile(request);
        memory.saveFilterIndex = request.filterIndex;
        if (chosen.isEmpty())
            return false;
        const QString path = cleanAbsolutePath(chosen);
        setLastSaveFolder(FolderOfPath(path));
        memory.saveFolder = LastSaveFolder();
        request.folder = LastSaveFolder();
        finalPath = withScriptExtension(path, request.filterIndex);
        if (!nativeExists(finalPath))
            break;
        const int answer = prompts().message(finalPath + QStringLiteral(" already exists. Replace it?"),
                                             Prompts::Icon::Warning, Prompts::Yes | Prompts::No);
        if (answer == Prompts::Yes)
            break;
    }
    if (!SaveScript(editing, slot, finalPath))
        return false;
    const ScriptEditor* editor = TMF_Cod::editorOf(&slot);
    PushReopenEntry(finalPath, CaretLineOf(editor), CaretColumnOf(editor));
    LoadReopenList(editing.settingsAndFolders(), editing.commandEnabling());
    return true;
}

bool Save1Click(EditingSubsystem& editing)
{
    ScriptSlot* active = editing.slotTable().activeSlot();
    if (!active) {
        ShowErrorCode(1137);
        return false;
    }
    editing.slotTable().FocusSlotByPosition(1);
    return SaveSlot(editing, *active);
}

void SaveAs1Click(EditingSubsystem& editing)
{
    ScriptSlot* active = editing.slotTable().activeSlot();
    if (!active) {
        ShowErrorCode(1226);
        return;
    }
    editing.slotTable().FocusSlotByPosition(1);
    SaveScriptAs(editing, *active);
}

void SaveAll1Click(EditingSubsystem& editing)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    CommandTable* commands = editing.commandEnabling().commands();
    if (!commands)
        return;
    for (int position = 1; position <= 10; ++position) {
        const Command* item = commands->command(nv::mainitem::runListItem(position));
        if (!item || !item->isVisible())
            continue;
        const QString path = item->caption();
        ScriptSlot* listed = nullptr;
        for (const ScriptSlot& k : slotTable.scriptSlots())
            if (!listed && k.RunListPosition == position)
                listed = slotTable.slotAt(k.index());
        if (!listed || !TMF_Cod::of(*listed)) {
            ShowErrorCode(1139 + position);
            return;
        }
        ScriptSlot& slot = *listed;
        if (isExistingFile(path)) {
            // Only a script somebody edited is written: the file of an untouched one already holds
            // its bytes, whatever they are. A failure is reported and the others still go.
            if (isEdited(TMF_Cod::of(slot)))
                saveInPlace(editing, slot, path);
        } else {
            editing.dialogs.saveTitle = QStringLiteral("Save: ") + TMF_Cod::of(slot)->windowTitle();
            if (hadFile(TMF_Cod::of(slot)))
                saveWhereTheFileWas(editing, slot, path);
            else
                SaveScriptAs(editing, slot);
            editing.dialogs.saveTitle.clear();
        }
    }
}

} // namespace nv
