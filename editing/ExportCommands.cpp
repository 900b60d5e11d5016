// The export commands of the File menu and the binding of File > Print.
#include "editing/ExportCommands.h"

#include "platform/ErrorBox.h"
#include "app/Workbench.h"
#include "editing/ExportConverter.h"
#include "editing/FileService.h"
#include "platform/PathRules.h"
#include "editing/PrintScript.h"
#include "editing/ScriptFileIO.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"

namespace nv {

namespace {

struct ExportKind {
    int noScriptError;
    QString filter;
    QString storedName;          // the value of "\EditorDir" kept from earlier runs
    QString extension;
    QString& (*runFolder)();
    QString (nv::SettingsAndFolders::*dialogFolder)() const;
    void (nv::SettingsAndFolders::*setDialogFolder)(const QString&);
    QString (*exporter)(int, const QString&);
};

ScriptEditor* slotEditor(int slot)
{
    if (slot < 0 || slot >= TMF_Cod::SlotCount || !MF_Cod(slot))
        return nullptr;
    return MF_Cod(slot)->editor();
}

QString exportScript(int slot, const QString& path, const DocumentConverter& converter)
{
    ScriptEditor* editor = slotEditor(slot);
    if (!editor)
        return QStringLiteral("No script");
    StyledDocument document = captureStyledText(editor);
    document.title = MF_Cod(slot)->windowTitle();
    return writeFileAtomically(path, converter.convert(document));
}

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

void exportActiveScript(const ExportKind& kind)
{
    if (!nv::workbench())
        return;
    const int slot = nv::workbench()->ActiveSlot();
    if (slot < 0) {
        ShowErrorCode(kind.noScriptError);
        return;
    }
    nv::workbench()->FocusSlotByPosition(1);
    const QString stored = storedExportFolder(kind.storedName);
    QString dialogFolder = (nv::workbench()->*kind.dialogFolder)();
    if (!kind.runFolder().isEmpty())
        dialogFolder = kind.runFolder();
    else if (!stored.isEmpty() && stored != QLatin1String("-"))
        dialogFolder = stored;
    (nv::workbench()->*kind.setDialogFolder)(dialogFolder);

    Prompts::FileRequest request;
    request.folder = dialogFolder;
    request.filter = kind.filter;
    request.confirmOverwrite = false;   // a chosen file is replaced without a question
    const QString chosen = prompts().saveFile(request);
    if (chosen.isEmpty())
        return;
    const QString path = cleanAbsolutePath(chosen);
    kind.runFolder() = FolderOfPath(path);
    // A file name with a "." keeps its name; a "." in a folder name (a home folder "john.doe", a
    // hidden folder) does not stop the extension from being added.
    const QString target = FileNameOfPath(path).contains(QLatin1Char('.')) ? path : path + kind.extension;
    const QString error = kind.exporter(slot, target);
    if (!error.isEmpty())
        showError(QStringLiteral("Cannot create file \"") + target + QStringLiteral("\". ") + error);
}

const ExportKind& htmlKind()
{
    static const ExportKind kind{1294, QStringLiteral("HTML Files (*.html *.htm)"), QStringLiteral("Save4"),
                                 QStringLiteral(".html"), &LastHtmlExportFolder, &nv::SettingsAndFolders::exportFolderHtml,
                                 &nv::SettingsAndFolders::setExportFolderHtml,
                                 &ExportScriptHtml};
    return kind;
}

const ExportKind& rtfKind()
{
    static const ExportKind kind{1296, QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("Save5"),
                                 QStringLiteral(".rtf"), &LastRtfExportFolder, &nv::SettingsAndFolders::exportFolderRtf,
                                 &nv::SettingsAndFolders::setExportFolderRtf,
                                 &ExportScriptRtf};
    return kind;
}

} // namespace

QString& LastHtmlExportFolder()
{
    return fileDialogMemory().htmlExportFolder;
}

QString& LastRtfExportFolder()
{
    return fileDialogMemory().rtfExportFolder;
}

QString ExportScriptHtml(int slot, const QString& path)
{
    return exportScript(slot, path, HtmlConverter());
}

QString ExportScriptRtf(int slot, const QString& path)
{
    return exportScript(slot, path, RtfConverter());
}

void HTMLDocument1Click()
{
    exportActiveScript(htmlKind());
}

void RichTextFormat1Click()
{
    exportActiveScript(rtfKind());
}

void Print1Click()
{
    if (!nv::workbench())
        return;
    const int slot = nv::workbench()->ActiveSlot();
    if (slot < 0) {
        ShowErrorCode(1151);
        return;
    }
    nv::workbench()->RestoreSlotWindow(slot);
    printFromDialog(slotEditor(slot), nv::workbench()->PathOfSlot(slot));
}

void installExportCommands(CommandTable& menus)
{
    menus.bindHandler(QStringLiteral("HTMLDocument1Click"), [](Command*) { HTMLDocument1Click(); });
    menus.bindHandler(QStringLiteral("RichTextFormat1Click"), [](Command*) { RichTextFormat1Click(); });
    menus.bindHandler(QStringLiteral("Print1Click"), [](Command*) { Print1Click(); });
}

} // namespace nv
