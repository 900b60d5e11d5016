#pragma once
// The Projects page of the side panel: the open ".ppr" project in the grid StringGrid1 (row k shows
// record k: " k", the file's name, its folder with a trailing "/"), and its commands: New Project, Open
// Project, Add File into Project, Remove File from Project, the open button with its three modes
// (script, HTML form, query file), "Open in the Current Window", opening a row by a double-click, and
// dragging a row by its number cell into another place (the records follow).
//
// Grid rows here count as the user sees them: row 1 is the first file (the grid's header is row 0).
// A project without files shows one empty row.
//
// The panel starts it as the page is first needed (StartProjectsPage); it lives as the panel's child.
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class TMF_Sub;
class QTableWidget;

namespace nv {

class ProjectsPage final : public QObject {
    Q_OBJECT
public:
    explicit ProjectsPage(TMF_Sub& panel);

    // Loads a project file into the grid and makes it the open project: a missing file reports
    // missingError and changes nothing; one that cannot be opened for reading and writing or read
    // reports readError and leaves no project open.
    void OpenProject(const QString& path, int missingError = 1257, int readError = 1256);

    void NewProjectClick();                // TBXItem26Click: New Project
    void OpenProjectClick();               // TBXItem27Click: Open Project
    void AddFileClick();                   // TBXItem28Click: Add File into Project
    void RemoveFileClick();                // TBXItem29Click: Remove File from Project (the current row, no question)
    void OpenRowClick();                   // TBXSubmenuItem2Click: open the current row in the checked mode
    void StringGrid1DblClick();            // open the current row by its extension
    void OpenModeClick(int item);          // TBXItem31Click .. TBXItem33Click (item 31, 32, 33)
    // The grid has already moved row `from` to `to` (1-based); the records follow.
    void StringGrid1RowMoved(int from, int to);

    // Removes record `row` (1-based) from the open project and its row from the grid.
    void RemoveProjectEntry(int row);
    // " 1", " 2", ... into the number cells.
    void NumberProjectRows();

    // The grid's file rows (0 for an empty project), the current row (1-based, 0 for none) and a
    // row's full path.
    int fileCount() const;
    int currentRow() const;
    QString rowPath(int row) const;
    bool isEmptyProject() const;

    // Told of every open call the page makes: the routine ("OpenScriptFile" or "OpenFromSidePanel"),
    // its mode and the path. For diagnostics and tests; the live main window's side-panel subsystem keeps
    // it (set without a main window, it is dropped).
    using OpenObserver = std::function<void(const QString& routine, int mode, const QString& path)>;
    void setOpenObserver(OpenObserver observer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEnabled(const char* item, bool on);
    void setFileButtons(bool on);           // Remove and the open button
    void emptyGrid();                       // two rows, row 1 emptied
    void setRow(int row, const QString& path);
    void setProjectHint();
    bool projectOpen() const;               // CurrentProjectPath names an existing file
    void openRow(bool byExtension);
    void showCurrentRowPath();
    void showRowPath(int row);

    TMF_Sub& panel_;
    QTableWidget* grid_;
    // The viewport the filter watches, kept for comparison only: asking the view for it while the view is
    // being destroyed would call into a half-destroyed object.
    const QObject* viewport_ = nullptr;
    int dragFrom_ = 0;                      // row whose number cell was pressed, 0 for none
    bool dragging_ = false;
    QPoint pressPos_;
};

// Makes the panel's Projects page and binds its grid (TMF_Sub::ensurePage does, once).
ProjectsPage* StartProjectsPage(TMF_Sub& panel);
// The Projects page of `panel`, made when it was not yet (TMF_Sub::ensurePage); nullptr without a side
// panel.
ProjectsPage* projectsPage(TMF_Sub* panel);
// Binds the page's toolbar commands as the panel is made: each makes the page when it was not yet.
void BindProjectsPageCommands(TMF_Sub& panel);

} // namespace nv
