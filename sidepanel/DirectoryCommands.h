#pragma once
// The directory window of the side panel as one object: its listing (DirectoryListing), its folder
// history (FolderHistory) and the commands on the selected item: a double-click enters a folder or
// opens a file by its extension, the open buttons open it as a script, an HTML form or a query file
// (into the active script window while "Open in the Current Window" is on, else into a new one), the
// Delete key deletes it after a question, Shift+F2 lists the folder again and editing a label (F2 or a
// slow second click) renames the item: Return commits the new name and opens nothing, Escape cancels,
// a refused or failed rename is reported and the name stays. Browse picks a folder; the history items
// list their folders.
//
// The panel starts it with the page it shows at start (StartDirectoryWindow); it lives as the panel's child.
#include "sidepanel/DirectoryListing.h"
#include "sidepanel/FolderHistory.h"
#include "sidepanel/OpenByKind.h"

#include <QObject>
#include <QString>
#include <functional>

class QTreeView;
class TMF_Sub;

namespace nv {

class DirectoryWindow final : public QObject {
    Q_OBJECT
public:
    explicit DirectoryWindow(TMF_Sub& panel);

    DirectoryListing& listing() { return *listing_; }
    FolderHistory& history() { return history_; }


    // The commands.
    void lstvwVirtualListDblClick();
    void OpenButtonClick(PanelFileKind kind);   // TBXItem7Click, TBXItem8Click, TBXItem9Click
    void DeleteSelected();                 // the Delete key
    void Rename(const QString& path, const QString& newName);   // a label edited to new text
    // Browse: a folder picker (modal, the other windows disabled meanwhile); OK lists the folder.
    void BrowseClick();   // TBXSubmenuItem1Click
    // History item of place 1..15: lists its folder, or reports and drops a folder that has gone.
    void HistoryItemClick(int place);

    // Told of every open call the directory window makes, after it was made: the routine
    // ("OpenScriptFile" or "OpenFromSidePanel"), its mode and the path. For diagnostics and tests; the
    // live main window's side-panel subsystem keeps it (set without a main window, it is dropped).
    using OpenObserver = PanelOpenObserver;
    void setOpenObserver(OpenObserver observer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindCommands();
    void openFile(const QString& path, PanelFileKind kind);

    TMF_Sub& panel_;
    QTreeView* view_;
    DirectoryListing* listing_;
    FolderHistory history_;
};

// Makes the panel's directory window: loads the folder history, binds the directory toolbar and the
// list's events and shows Computer as the root listing.
DirectoryWindow* StartDirectoryWindow(TMF_Sub& panel);
// The directory window of `panel`, made when it was not yet (TMF_Sub::ensurePage); nullptr without a side
// panel.
DirectoryWindow* directoryWindow(TMF_Sub* panel);

} // namespace nv
