// The export commands of the File menu and the binding of File > Print.
#include "editing/ExportCommands.h"

#include "platform/UserTextFile.h"
#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "editing/EditingSubsystem.h"
#include "editing/ExportConverter.h"
#include "editing/FileService.h"
#include "platform/PathRules.h"
#include "editing/PrintScript.h"
#include "editing/ScriptFileIO.h"
#include "forms/MainItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {

namespace {

// One export format's settings, filled in by htmlKind and rtfKind and read by exportActiveScript:
// the error shown when no script is active, the dialog filter, the name of the stored value, the
// extension added to a bare file name, the run folder in the dialog memory, the settings' getter
// and setter for the dialog folder, and the function that writes the file.
struct ExportKind {
    int noScriptError;
    QString filter;
    QString storedName;          // the value of "\EditorDir" kept from earlier runs
    QString extension;
    QString FileDialogMemory::*runFolder;   // the folder of the last file chosen in this run
    QString (nv::SettingsAndFolders::*dialogFolder)() const;
    void (nv::SettingsAndFolders::*setDialogFolder)(const QString&);
    QString (*exporter)(const ScriptSlot&, const QString&);
};

// Captures the whole text, not only the selection, with the window caption as the title. Returns
// "No script" when the slot has no window or editor; otherwise it returns what writeUserFile
// returns.
QString exportScript(const ScriptSlot& slot, const QString& path, const DocumentConverter& converter)
{
    const TMF_Cod* window = TMF_Cod::of(slot);
    ScriptEditor* editor = window ? window->editor() : nullptr;
    if (!editor)
        return QStringLiteral("No script");
    StyledDocument document = captureStyledText(editor);
    document.title = window->windowTitle();
    return writeUserFile(path, converter.convert(document));   // the one writer of the user's files
}

// Reads the value `name` under the key "\EditorDir". It returns empty when the key cannot be
// opened or the store throws.
QString storedExportFolder(const QString& name)
{
    // A failing store leaves the stored folder empty.
    try {
        SettingsStore& store = settings();
        const QString key = QStringLiteral("\\EditorDir");
        if (!store.openKey(key))
            return {};
        return store.read(key, name);
    } catch (...) {
        return {};
    }
}

// Picks the dialog's starting folder in this order: the folder chosen earlier in this run, then
// the stored value unless it is empty or "-", then the settings' current export folder. The result
// is written back to the settings before the dialog opens. For example, on the first HTML export
// of a run with "Save4" stored as "-", the settings' folder stays as it is.
void exportActiveScript(EditingSubsystem& editing, const ExportKind& kind)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    SettingsAndFolders& folders = editing.settingsAndFolders();
    const ScriptSlot* active = slotTable.activeSlot();
    if (!active) {
        ShowErrorCode(kind.noScriptError);
        return;
    }
    slotTable.FocusSlotByPosition(1);
    const QString stored = storedExportFolder(kind.storedName);
    QString dialogFolder = (folders.*kind.dialogFolder)();
    // A reference, so the assignment after the dialog updates the editing subsystem's dialog
    // memory itself.
    QString& runFolder = editing.dialogs.*kind.runFolder;
    if (!runFolder.isEmpty())
        dialogFolder = runFolder;
    else if (!stored.isEmpty() && stored != QLatin1String("-"))
        dialogFolder = stored;
    (folders.*kind.setDialogFolder)(dialogFolder);

    Prompts::FileRequest request;
    request.folder = dialogFolder;
    request.filter = kind.filter;
    request.confirmOverwrite = false;   // a chosen file is replaced without a question
    const QString chosen = prompts().saveFile(request);
    // A cancelled dialog changes nothing, not even the run folder.
    if (chosen.isEmpty())
        return;
    const QString path = cleanAbsolutePath(chosen);
    // The run folder is remembered before the write, so a failed export still sets the next
    // starting folder.
    runFolder = FolderOfPath(path);
    // A file name with a "." keeps its name; a "." in a folder name (a home folder "john.doe", a
    // hidden folder) does not stop the extension from being added.
    const QString target = FileNameOfPath(path).contains(QLatin1Char('.')) ? path : path + kind.extension;
    const QString error = kind.exporter(*active, target);
    if (!error.isEmpty())
        showError(QStringLiteral("Cannot create file \"") + target + QStringLiteral("\". ") + error);
}

const ExportKind& htmlKind()
{
    // Built once on the first call, so the reference stays valid for the whole run.
    static const ExportKind kind{1294, QStringLiteral("HTML Files (*.html *.htm)"), QStringLiteral("Save4"),
                                 QStringLiteral(".html"), &FileDialogMemory::htmlExportFolder,
                                 &nv::SettingsAndFolders::exportFolderHtml, &nv::SettingsAndFolders::setExportFolderHtml,
                                 &ExportScriptHtml};
    return kind;
}

const ExportKind& rtfKind()
{
    static const ExportKind kind{1296, QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("Save5"),
                                 QStringLiteral(".rtf"), &FileDialogMemory::rtfExportFolder,
                                 &nv::SettingsAndFolders::exportFolderRtf, &nv::SettingsAndFolders::setExportFolderRtf,
                                 &ExportScriptRtf};
    return kind;
}

} // namespace

QString ExportScriptHtml(const ScriptSlot& slot, const QString& path)
{
    return exportScript(slot, path, HtmlConverter());
}

QString ExportScriptRtf(const ScriptSlot& slot, const QString& path)
{
    return exportScript(slot, path, RtfConverter());
}

void HTMLDocument1Click(EditingSubsystem& editing)
{
    exportActiveScript(editing, htmlKind());
}

void RichTextFormat1Click(EditingSubsystem& editing)
{
    exportActiveScript(editing, rtfKind());
}

// With no active script, this shows the error box and returns. Otherwise it restores that script's
// window first, then prints its editor under the slot's path.
void Print1Click(ScriptSlotTable& slotTable)
{
    const ScriptSlot* active = slotTable.activeSlot();
    if (!active) {
        ShowErrorCode(1151);
        return;
    }
    slotTable.RestoreSlotWindow(active->index());
    printFromDialog(TMF_Cod::editorOf(active), slotTable.PathOfSlot(active->index()));
}

void installExportCommands(EditingSubsystem& editing, CommandTable& menus)
{
    // The closures hold the subsystem's address, not a copy, so every command acts on this
    // subsystem's state.
    EditingSubsystem* e = &editing;
    menus.bindItem(mainitem::ExportHtml, [e](Command*) { HTMLDocument1Click(*e); });
    menus.bindItem(mainitem::ExportRtf, [e](Command*) { RichTextFormat1Click(*e); });
    menus.bindItem(mainitem::Print, [e](Command*) { Print1Click(e->slotTable()); });
}

} // namespace nv
