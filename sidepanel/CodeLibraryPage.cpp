// The Code Library page of the side panel and the main window's "Add to Code Library" command.
#include "sidepanel/CodeLibraryPage.h"

#include "platform/ErrorBox.h"
#include "app/WorkbenchParts.h"
#include "forms/MainItems.h"
#include "forms/SidePanelItems.h"
#include "forms/ScriptWindowPages.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "scriptwin/ScriptWindow.h"
#include "sidepanel/CodeLibraryAddDialog.h"
#include "sidepanel/CodeLibraryEditDialog.h"
#include "sidepanel/SidePanelService.h"
#include "sidepanel/SidePanelSubsystem.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTreeWidget>

namespace nv {

namespace {

// The eighth line ends the preview.
constexpr int PreviewLines = 8;

// Joins the lines with '\n' and no final break, stopping at the eighth line (index 7), which gets
// "..." even when it is the last one: three lines "a","b","c" give "a\nb\nc", while eight or more
// lines give the first eight with "..." after the eighth.
QString previewText(const QStringList& lines)
{
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        if (i == PreviewLines - 1) {
            text += lines.at(i) + QStringLiteral("...");
            break;
        }
        text += lines.at(i);
        if (i + 1 < lines.size())
            text += QLatin1Char('\n');
    }
    return text;
}

Command* panelItem(TMF_Sub& panel, const char* name)
{
    // Returns nullptr when the panel has no command table.
    return panel.Commands ? panel.Commands->command(QLatin1String(name)) : nullptr;
}

} // namespace

// The page is a child of the panel, so the panel owns it, and it works on the panel's existing
// tree named "TreeView1".
CodeLibraryPage::CodeLibraryPage(TMF_Sub& panel)
    : QObject(&panel)
    , panel_(panel)
{
    setObjectName(QStringLiteral("CodeLibraryPage"));
    library_.tree = panel.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    QTreeWidget* t = library_.tree;
    t->setIconSize(QSize(16, 16));
    t->setExpandsOnDoubleClick(true);
    t->setToolTip(QString());
    library_.connectPictures();
    // The tree reports a null current item when it is cleared or emptied, so only a real item is
    // passed on.
    connect(t, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            TreeView1Change(current);
    });
    connect(t, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    // Mouse tracking on both the tree and its viewport makes moves arrive with no button held; the
    // filter watches the viewport because the moves over the items land there.
    t->setMouseTracking(true);
    t->viewport()->setMouseTracking(true);
    viewport_ = t->viewport();
    t->viewport()->installEventFilter(this);
}

void BindCodeLibraryCommands(TMF_Sub& panel)
{
    // Each command reaches the page through codeLibraryPage, which makes it when it was not yet.
    CommandTable& c = *panel.Commands;
    // The lambdas keep only the panel pointer, so the page is looked up, and made if needed, at
    // each click.
    TMF_Sub* p = &panel;
    c.bindItem(panelitem::LibraryPasteAtCursor, [p](Command*) { codeLibraryPage(p)->PasteAtCursorClick(); });
    c.bindItem(panelitem::LibraryCopy, [p](Command*) { codeLibraryPage(p)->CopySnippetClick(); });
    c.bindItem(panelitem::LibraryEdit, [p](Command*) { codeLibraryPage(p)->EditCodeLibraryClick(); });
}

QString CodeLibraryPage::programFolder(const SettingsAndFolders* main)
{
    if (!main)
        return {};
    // A set ProgramFolder wins; an empty one falls back to the executable's folder.
    return main->settings().ProgramFolder.isEmpty() ? main->executableFolder() : main->settings().ProgramFolder;
}

void CodeLibraryPage::BuildCodeLibraryTree()
{
    library_.build(CodeLibraryFolder(programFolder(panel_.settingsAndFolders())));
}

void CodeLibraryPage::setTooltip(bool on)
{
    TooltipOn = on;
    library_.tree->setToolTip(on ? TooltipText : QString());
}

void CodeLibraryPage::TreeView1Change(QTreeWidgetItem* item)
{
    // While build clears the tree, TreeLoaded is false, so the selection changes fired then are
    // ignored.
    if (!library_.TreeLoaded)
        return;
    const int index = library_.indexOf(item);
    // An item with no index, or an index past the lists, does nothing.
    if (index < 0 || index >= library_.NodeFiles.size())
        return;
    const QString file = library_.NodeFiles.at(index);
    Command* paste = panelItem(panel_, panelitem::LibraryPasteAtCursor);
    Command* copy = panelItem(panel_, panelitem::LibraryCopy);
    if (file.isEmpty()) {
        // A category: the preview keeps its text, only its tooltip goes.
        paste->setEnabled(false);
        copy->setEnabled(false);
        setTooltip(false);
        return;
    }
    // Clearing first means a failed read leaves both lists empty, while TooltipText keeps the
    // earlier preview.
    SnippetLines.clear();
    MemoLines.clear();
    bool ok = false;
    QString why;
    const QStringList lines = ReadSnippetLines(file, &ok, &why);
    if (ok) {
        SnippetLines = lines;
        MemoLines = lines;
        TooltipText = previewText(SnippetLines);
    } else {
        ShowErrorCode(1258, QStringLiteral("Cannot open file\r\n") + file + QStringLiteral(".\r\n") + why);
    }
    setTooltip(true);
    // Paste at Cursor is switched on only while the main window's Select All command is enabled;
    // nothing here switches it off for a snippet.
    if (SidePanelSubsystem* side = panel_.subsystem()) {
        if (Command* all = side->commands().command(QLatin1String(mainitem::SelectAll)); all && all->isEnabled())
            paste->setEnabled(true);
    }
    // An empty file gives no lines and a single empty line [""] counts as empty, so neither
    // enables Copy; ["",""] holds two lines and does.
    if (!MemoLines.join(QString()).isEmpty() || MemoLines.size() > 1)
        copy->setEnabled(true);
}

void CodeLibraryPage::CopySnippetClick()
{
    // An empty snippet copies as "*". The last line break is not copied.
    if (MemoLines.isEmpty() || (MemoLines.size() == 1 && MemoLines.first().isEmpty()))
        MemoLines = QStringList{QStringLiteral("*")};
    // The lines "a","b" go to the clipboard as "a\nb"; because MemoLines itself becomes "*" for an
    // empty snippet, a later paste inserts "*" too.
    QApplication::clipboard()->setText(MemoLines.join(QLatin1Char('\n')));
}

void CodeLibraryPage::PasteAtCursorClick()
{
    ScriptSlotTable* table = panel_.slotTable();
    const ScriptSlot* active = table ? table->activeSlot() : nullptr;
    if (!active) {
        panel_.ShowErrorCode(1208);
        return;
    }
    // The slot's window is restored before its page is checked; a window showing another page, or
    // no editor, inserts nothing.
    table->RestoreSlotWindow(active->index());
    const TMF_Cod* window = TMF_Cod::of(*active);
    if (window && window->pageIndex() != scriptpages::PageScript)
        return;
    if (ScriptEditor* editor = window ? window->editor() : nullptr)
        EditorInsertLines(*editor, MemoLines);
}

void CodeLibraryPage::TreeView1DblClick()
{
    Command* paste = panelItem(panel_, panelitem::LibraryPasteAtCursor);
    // A double-click pastes only under the same conditions that enable the toolbar's Paste at
    // Cursor.
    if (paste && paste->isEnabled())
        PasteAtCursorClick();
}

void CodeLibraryPage::EditCodeLibraryClick()
{
    // A modal dialog on the stack, so it is gone once the page has read LibraryChanged.
    TMF_EditCodeLibrary dialog(panel_.settingsAndFolders(), &panel_);
    prompts().execDialog(&dialog);
    if (dialog.LibraryChanged)
        ReloadCodeLibrary();
}

void CodeLibraryPage::ReloadCodeLibrary()
{
    SnippetLines.clear();
    // The rebuild leaves nothing selected, so the preview state is emptied and both commands are
    // disabled after it.
    BuildCodeLibraryTree();
    SnippetLines.clear();
    MemoLines.clear();
    TooltipText.clear();
    setTooltip(false);
    panelItem(panel_, panelitem::LibraryPasteAtCursor)->setEnabled(false);
    panelItem(panel_, panelitem::LibraryCopy)->setEnabled(false);
}

bool CodeLibraryPage::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer moving over the tree empties the status line.
    if (event->type() == QEvent::MouseMove && watched == viewport_)
        panel_.SetStatusText(QString());
    // The base result is returned, so the move still reaches the viewport.
    return QObject::eventFilter(watched, event);
}

CodeLibraryPage* StartCodeLibrary(TMF_Sub& panel)
{
    auto* page = new CodeLibraryPage(panel);
    page->BuildCodeLibraryTree();
    return page;
}

CodeLibraryPage* codeLibraryPage(TMF_Sub* panel)
{
    if (!panel)
        return nullptr;
    panel->ensurePage(TMF_Sub::CodeLibraryPage);
    // Found as a direct child by the object name the constructor set.
    return panel->findChild<CodeLibraryPage*>(QStringLiteral("CodeLibraryPage"), Qt::FindDirectChildrenOnly);
}

QByteArray SnippetBytes(const ScriptEditor& editor)
{
    // The selected lines, each followed by CR LF. A selection that ends at the start of a line (whole
    // lines selected) holds no part of that line: it adds no empty line.
    QStringList lines = editor.selectionLines();
    // Whole lines "a","b" selected up to the start of a third line read as ["a","b",""] and become
    // "a\r\nb\r\n"; a block selection keeps every line, and a lone empty line still gives "\r\n".
    if (!editor.isBlockSelection() && lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text.toUtf8();
}

void CodeLibrary1Click(MainWindowHost& window, ScriptSlotTable& table, const SettingsAndFolders& folders, TMF_Sub* panel)
{
    const ScriptSlot* active = table.activeSlot();
    // Without an active script, error 1056 is shown and no dialog opens.
    if (!active) {
        ShowErrorCode(1056);
        return;
    }
    TMF_AddCodeLibrary dialog(window.mainWindow());
    // The slot's window is restored before its selection is read; without a selection,
    // SelectionStream keeps the dialog's own value.
    table.RestoreSlotWindow(active->index());
    if (ScriptEditor* editor = TMF_Cod::editorOf(active); editor && EditorHasSelection(*editor))
        dialog.SelectionStream = SnippetBytes(*editor);
    // The dialog gets the same program folder the page reads the library from, so both work on one
    // library folder.
    dialog.ProgramFolder = CodeLibraryPage::programFolder(&folders);
    dialog.Main = &folders;
    prompts().execDialog(&dialog);
    // A page not made yet reads the library as it is made.
    if (dialog.LibraryChanged && panel && panel->pageMade(TMF_Sub::CodeLibraryPage))
        codeLibraryPage(panel)->ReloadCodeLibrary();
}

} // namespace nv
