#pragma once
// The side panel's Code Library page: the tree of the library's snippets and categories (TreeView1)
// under the toolbar "Paste at Cursor" (TBXItem34), "Copy" (TBXItem35) and "Edit Code Library"
// (TBXItem36). Selecting a snippet loads it (the first eight lines become the tree's tooltip); Copy puts
// it on the clipboard, Paste at Cursor and a double-click insert its lines at the caret of the active
// script while that shows its "Script" page. The main window's Edit > "A&dd to Code Library..."
// (CodeLibrary1, Ctrl+L) hands the active script's selection to the Add to Code Library dialog.
#include "sidepanel/CodeLibraryStore.h"

#include <QObject>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class TMF_Sub;

namespace nv {

class MainWindowHost;
class ScriptEditor;
class ScriptSlotTable;
class SettingsAndFolders;

class CodeLibraryPage final : public QObject {
    Q_OBJECT
public:
    explicit CodeLibraryPage(TMF_Sub& panel);

    QTreeWidget* tree() const { return library_.tree; }
    const LibraryTree& library() const { return library_; }

    // Reads the library folder of the program folder into the tree.
    void BuildCodeLibraryTree();
    // After a dialog changed the library: rebuilds the tree, forgets the previewed snippet, switches
    // the tooltip off and disables Paste at Cursor and Copy.
    void ReloadCodeLibrary();

    // The handlers of the page.
    void TreeView1Change(QTreeWidgetItem* item);
    void CopySnippetClick();       // TBXItem35Click: Copy
    void PasteAtCursorClick();     // TBXItem34Click: Paste at Cursor
    void EditCodeLibraryClick();   // TBXItem36Click: Edit Code Library
    void TreeView1DblClick();

    // The previewed snippet: its lines (SnippetLines, the tooltip's source) and the hidden memo's text.
    QStringList SnippetLines;
    QStringList MemoLines;
    // The tooltip's text and whether the tree shows it.
    QString TooltipText;
    bool TooltipOn = false;

    // The program folder of `main` (its executable's folder when none is set), whose "Code Library" is
    // the library in use; "" without a main window.
    static QString programFolder(const SettingsAndFolders* main);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTooltip(bool on);
    TMF_Sub& panel_;
    LibraryTree library_;
    // The viewport the filter watches, kept for comparison only: asking the view for it while the view is
    // being destroyed would call into a half-destroyed object.
    const QObject* viewport_ = nullptr;
};

// Makes the panel's Code Library page and builds its tree (TMF_Sub::ensurePage does, once).
CodeLibraryPage* StartCodeLibrary(TMF_Sub& panel);
// The Code Library page of `panel`, made when it was not yet (TMF_Sub::ensurePage); nullptr without a side
// panel.
CodeLibraryPage* codeLibraryPage(TMF_Sub* panel);
// Binds the page's toolbar commands as the panel is made: each makes the page when it was not yet.
void BindCodeLibraryCommands(TMF_Sub& panel);

// Edit > "A&dd to Code Library...": the active script's selection into the Add to Code Library dialog
// (bound by the side panel's subsystem, sidepanel/SidePanelSubsystem.h). A changed library is reloaded
// into the Code Library page of `panel`, the side panel serving that main window (none when null).
void CodeLibrary1Click(MainWindowHost& window, ScriptSlotTable& table, const SettingsAndFolders& folders, TMF_Sub* panel);
// The bytes of a new snippet made of the editor's selection: its lines, each followed by CR LF, in UTF-8.
QByteArray SnippetBytes(const ScriptEditor& editor);

} // namespace nv
