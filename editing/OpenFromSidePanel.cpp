// Opening a file chosen in the side panel by kind (a script into the active window, an HTML form page or
// a query file into the active or a new window), and the editor popup's "Open in the Current Window...".
// A script loaded into the active window replaces that window's script: the window keeps its slot, its
// Run/Continue position and its Window-menu entry, and takes the new file's name, folder and text.
#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "editing/EditingSubsystem.h"
#include "editing/FileService.h"
#include "editing/Recovery.h"
#include "platform/PathRules.h"
#include "editing/ScriptFileIO.h"
#include "forms/MainItems.h"
#include "forms/ScriptItems.h"
#include "forms/ScriptWindowCommands.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/NativePath.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"
#include "app/SlotEvents.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "scriptwin/FormCapture.h"
#include "scriptwin/QueryGrid.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "scriptwin/StdInputModes.h"

#include <Qsci/qsciscintilla.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
#include <QUrl>
#include "help/HtmlView.h"

namespace nv {

namespace {

Command* mainItem(CommandEnabling& enabling, const QString& name)
{
    return enabling.commands() ? enabling.commands()->command(name) : nullptr;
}

Command* windowItem(TMF_Cod* w, const char* name)
{
    return w->item(QLatin1String(name));
}

// The toolbar's New: a new "Untitled" window from the file template in the lowest free slot.
void clickNew(EditingSubsystem& editing)
{
    if (Command* item = mainItem(editing.commandEnabling(), QLatin1String(mainitem::NewButton)))
        item->click();
    else
        editing.scriptWindows().newUntitledScript();
}

// The save question of a modified script: false when the user cancelled.
// The save question before the window's script is replaced. Yes goes on only once the script is saved:
// a cancelled Save As or a failed write keeps the window's text (as closing the window does), since
// going on would replace it.
bool askToSaveScript(EditingSubsystem& editing, ScriptSlot& slot, TMF_Cod* w)
{
    if (!w->ScriptModified)
        return true;
    const int answer = prompts().message(QStringLiteral("Save changes to ") + w->windowTitle() + QLatin1Char('?'),
                                         Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
    if (answer == Prompts::Yes)
        return SaveSlot(editing, slot);
    return answer == Prompts::No;
}

// Loads the script at path into the active window, the one of the slot, with the numbers to report a
// missing Window-menu entry and a missing Run/Continue item.
void loadScriptIntoActiveWindow(EditingSubsystem& editing, ScriptSlot& slot, const QString& path, int windowMenuError,
                                int runListError)
{
    ScriptSlotTable& slotTable = editing.slotTable();
    CommandEnabling& enabling = editing.commandEnabling();
    TMF_Cod* w = TMF_Cod::of(slot);
    if (!w)
        return;
    if (const int position = slotTable.RunListPositionOf(path)) {
        slotTable.ActivateRunListPosition(position);
        return;
    }
    // The file is read first: a file that cannot be read leaves the window as it was.
    const ScriptFileText file = readScriptFile(path);
    if (!file.ok) {
        showError(QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + file.error);
        return;
    }
    const Command* first = mainItem(enabling, QLatin1String(mainitem::RunListFirst));
    const QString oldPath = first ? first->caption() : QString();

    w->setWindowTitle(ScriptSlotTable::FileNameOfPath(path));
    EditorTypingState& typing = editing.typingState();
    const bool suppressed = typing.suppressChange();
    typing.setSuppressChange(true);
    w->editor()->loadUtf8(file.utf8);
    typing.setSuppressChange(suppressed);
    setScriptFileFormat(w->editor(), {file.encoding, file.byteOrderMark});
    setScriptStamp(w->editor(), file.stamp);

    editing.settingsAndFolders().setExecutionDirectory(slot.index(), FolderOfPath(path));
    emit slotTable.slotEvents().slotFolderChanged(slot);

    w->ScriptModified = false;
    w->setStatusText(1, QString());
    discardRecoveryCopy(editing, slot);   // the window holds another file's text now

    bool entryFound = false;
    for (int e = 0; e < ScriptSlotTable::SlotCount && !entryFound; ++e) {
        Command* entry = mainItem(enabling, nv::mainitem::windowEntryItem(e));
        Command* twin = mainItem(enabling, nv::mainitem::windowPathItem(e));
        if (entry && twin && entry->isVisible() && twin->caption() == oldPath) {
            twin->setCaption(path);
            entry->setCaption(ScriptSlotTable::FileNameOfPath(path));
            entryFound = true;
        }
    }
    if (!entryFound)
        ShowErrorCode(windowMenuError);

    if (Command* item = mainItem(enabling, QLatin1String(mainitem::RunListFirst)); item && item->isVisible())
        item->setCaption(path);
    else
        ShowErrorCode(runListError);

    for (const char* name : {mainitem::ClearAllBreakpoints, mainitem::ClearAllBookmarks, mainitem::UndoButton,
                             mainitem::Undo, mainitem::RedoButton, mainitem::Redo})
        if (Command* c = mainItem(enabling, QLatin1String(name)))
            c->setEnabled(false);
    for (int b = 1; b <= 9; ++b) {
        if (Command* toggle = mainItem(enabling, nv::mainitem::toggleBookmarkItem(b)))
            toggle->setChecked(false);
        if (Command* go = mainItem(enabling, nv::mainitem::gotoBookmarkItem(b)))
            go->setEnabled(false);
    }
    ResetSearchState(editing);
    enabling.UpdateSaveCommands(false);
    PushReopenEntry(path, 0, 0);
    LoadReopenList(editing.settingsAndFolders(), enabling);
}

// Modes 3 and 4: the HTML form page (read before: decoded) goes to the window's form page.
void openHtmlForm(CommandEnabling& enabling, const ScriptSlot& slot, const QString& path, const UserTextFile& decoded)
{
    TMF_Cod* w = TMF_Cod::of(slot);
    if (!w)
        return;
    const QString& source = decoded.text;
    if (Command* fromBrowser = windowItem(w, scriptitem::QueryFromBrowser))
        fromBrowser->setChecked(true);   // without its click handler
    w->setPage(TMF_Cod::PageStdInput);
    enabling.RefreshScriptState(TMF_Cod::PageStdInput, slot.index());
    w->FormBrowserUnused = false;
    if (Command* c = windowItem(w, scriptitem::FormMethodDefault))
        c->setChecked(true);
    for (const char* name : {scriptitem::FormMethodGet, scriptitem::FormMethodPost})
        if (Command* c = windowItem(w, name))
            c->setChecked(false);
    if (Command* method = windowItem(w, scriptitem::FormRequestMethod))
        method->setImageIndex(SImgRequestMethod);

    Command* edit = windowItem(w, scriptitem::EditForm);
    if (edit && edit->isChecked()) {
        // The form page shows its HTML source: only the source pane takes the file.
        edit->setImageIndex(SImgQueryFromBrowser);
        SetStdInputMode(w, FormSource);
        w->inputPages()->setCurrentIndex(TMF_Cod::InputHtmlSource);
    } else {
        if (edit)
            edit->setImageIndex(SImgEdit);
        SetStdInputMode(w, BrowserForm);
        w->inputPages()->setCurrentIndex(TMF_Cod::InputFormBrowser);
        w->CaptureArmed = true;
        if (nv::HtmlView* browser = w->formBrowser())
            browser->setUrl(fileUrl(path));
    }
    w->formSourcePane()->setText(source);
    w->FormFileName = path;
    SetFormSourceFormat(w, decoded.format);   // the source is written back so
    if (Command* save = windowItem(w, scriptitem::FormSave))
        save->setEnabled(false);
    if (edit)
        edit->setEnabled(true);
}

// Modes 5 and 6: the query file (read before: contents) goes to the window's query editor.
void openQueryFile(CommandEnabling& enabling, const ScriptSlot& slot, const QString& path,
                   const query::QueryFileContents& contents)
{
    TMF_Cod* w = TMF_Cod::of(slot);
    if (!w)
        return;
    w->setPage(TMF_Cod::PageStdInput);
    enabling.RefreshScriptState(TMF_Cod::PageStdInput, slot.index());
    SetStdInputMode(w, QueryEditor);
    if (Command* editor = windowItem(w, scriptitem::QueryEditor))
        editor->click();
    w->inputPages()->setCurrentIndex(TMF_Cod::InputQueryEditor);

    if (w->QueryModified) {
        const int answer = prompts().message(QStringLiteral("Save changes?"), Prompts::Icon::Warning,
                                             Prompts::Yes | Prompts::No | Prompts::Cancel);
        if (answer != Prompts::Yes && answer != Prompts::No)
            return;   // the rows stay; the page has already switched
        if (answer == Prompts::Yes) {
            Prompts::FileRequest request;
            request.filter = w->SaveDialog1.filter;
            const QString input = w->ProgramFolder + QStringLiteral("/Input");
            request.folder = QFileInfo(input).isDir() ? input : w->SaveDialog1.initialDir;
            request.fileName.clear();
            const QString chosen = prompts().saveFile(request);
            // The rows are replaced only once they are saved: a cancelled save dialog or a failed write
            // keeps them (as the query editor's own New and Open do).
            if (chosen.isEmpty() || !SaveQueryFile(w, chosen))
                return;
            // A save may have written the very file being opened: it is then read again.
            LoadQueryFile(w, path);
            return;
        }
    }
    ShowQueryFile(w, path, contents);
}

} // namespace

void OpenFromSidePanel(EditingSubsystem& editing, SidePanelOpen mode, const QString& givenPath)
{
    if (mode < SidePanelOpen::Script || mode > SidePanelOpen::QueryInNew)
        return;
    ScriptSlotTable& slotTable = editing.slotTable();
    CommandEnabling& enabling = editing.commandEnabling();
    ScriptWindowSubsystem& scriptWindows = editing.scriptWindows();
    const QString path = cleanAbsolutePath(givenPath);
    const bool formPage = mode == SidePanelOpen::FormInActive || mode == SidePanelOpen::FormInNew;
    const bool queryFile = mode == SidePanelOpen::QueryInActive || mode == SidePanelOpen::QueryInNew;
    // A form page or a query file is read and checked before a window is made or changed: a file that
    // is refused (too large, of another size, unreadable) is reported and opens nothing.
    UserTextFile page;
    if (formPage) {
        page = readUserTextFile(path);
        if (!page.ok) {
            showError(QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + page.error);
            return;
        }
    }
    query::QueryFileContents queryContents;
    if (queryFile && !ReadQueryFileForOpen(path, queryContents))
        return;
    const bool newWindow = mode == SidePanelOpen::FormInNew || mode == SidePanelOpen::QueryInNew;
    if (newWindow) {
        scriptWindows.setNewWindowFailed(false);
        clickNew(editing);
        if (scriptWindows.newWindowFailed()) {
            scriptWindows.setNewWindowFailed(false);   // the ten-scripts message has been shown
            return;
        }
        scriptWindows.setNewWindowFailed(false);
    }
    ScriptSlot* active = slotTable.activeSlot();
    if (!active) {
        if (mode == SidePanelOpen::Script) {
            OpenScriptFile(editing, OpenMode::Path, path);
            return;
        }
        if (newWindow)
            return;
        clickNew(editing);
        active = slotTable.activeSlot();
        if (!active) {
            ShowErrorCode(1288);
            return;
        }
    }
    slotTable.RestoreSlotWindow(active->index());
    TMF_Cod* w = TMF_Cod::of(*active);
    if (!w)
        return;
    switch (mode) {
    case SidePanelOpen::Script:
        w->setPage(TMF_Cod::PageScript);
        enabling.RefreshScriptState(TMF_Cod::PageScript, active->index());
        if (!askToSaveScript(editing, *active, w))
            return;
        loadScriptIntoActiveWindow(editing, *active, path, 1286, 1287);
        break;
    case SidePanelOpen::FormInActive:
    case SidePanelOpen::FormInNew:
        openHtmlForm(enabling, *active, path, page);
        break;
    default:
        openQueryFile(enabling, *active, path, queryContents);
        break;
    }
}

void OpenInCurrentWindowClick(EditingSubsystem& editing)
{
    ScriptSlot* active = editing.slotTable().activeSlot();
    TMF_Cod* w = TMF_Cod::of(active);
    if (!w) {
        ShowErrorCode(1191);
        return;
    }
    if (!askToSaveScript(editing, *active, w))
        return;
    Prompts::FileRequest request;
    const QString executionDirectory = editing.settingsAndFolders().ExecutionDirectory(10);
    if (!LastOpenFolder().isEmpty())
        request.folder = LastOpenFolder();
    else if (!executionDirectory.isEmpty() && executionDirectory != QLatin1String("-"))
        request.folder = executionDirectory;
    request.fileName.clear();
    request.filter = scriptDialogFilter();
    const QString chosen = prompts().openFile(request);
    if (chosen.isEmpty())
        return;
    const QString path = cleanAbsolutePath(chosen);
    if (const QString reason = notAFileReason(path); !reason.isEmpty()) {
        showError(QStringLiteral("Cannot open file\r\n") + chosen + QStringLiteral(".\r\n") + reason);
        return;
    }
    setLastOpenFolder(FolderOfPath(path));
    loadScriptIntoActiveWindow(editing, *active, path, 1192, 1193);
}

} // namespace nv
