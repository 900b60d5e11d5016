#pragma once
// The query editor of a script window's "Std. Input" page: the grid MLStringGrid1 of up to 100 form
// fields, the query-string pane MemoEx1 under it, their toolbars and popups, the components and the
// drop-down choices, and the Query Files. It attaches to the window's controls and keeps its state in
// the window's fields (QueryFileName, QueryModified, PopupRow, MarkedRow, ...).
#include "platform/TextCodec.h"
#include "platform/UserTextFile.h"
#include "scriptwin/QueryFile.h"
#include "scriptwin/QueryRows.h"
#include "scriptwin/ScriptWindowParts.h"

#include <QAbstractItemView>
#include <QObject>
#include <QString>

class TMF_Cod;
class QTableWidget;
class QPlainTextEdit;
class QKeyEvent;

namespace nv {

class Command;
class QueryCellDelegate;

class QueryGrid final : public QObject {
    Q_OBJECT
public:
    // Grid columns (the row numbers are the grid's row header).
    enum Column { ColComponent = 0, ColKey = 1, ColValue = 2, ColComment = 3 };
    // How the cell editor opens: on every move to a cell, a double-click and a typed key.
    static constexpr auto kEditTriggers = QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed;

    explicit QueryGrid(TMF_Cod* window);

    // Stops watching the grid's events. The window calls it before its controls are destroyed, so that
    // losing the focus then reaches no handler of a window that is going away.
    void detach();

    // The window's query editor (nullptr when none is attached).
    static QueryGrid* of(const TMF_Cod* window);

    // ---- the rows ----
    query::QueryRows rows() const;
    void setRows(const query::QueryRows& rows);      // without any event of the grid
    int rowHeight(int row) const;                    // row 1..100
    void setRowHeight(int row, int height);
    int currentRow() const;                          // 1..100
    void NumberQueryRows();
    void BuildQueryString(bool markModified);
    // The query string as it is sent and saved: the pane's text, or the whole query built from the rows
    // where the pane shows it shortened.
    QString queryText() const;
    bool editingQueryString() const;                 // "Edit Query String" is checked

    // ---- grid events ----
    void MLStringGrid1SetEditText(int row);          // row 1..100
    void MLStringGrid1SelectCell(int row);           // a Component cell was chosen (row 1..100)
    void MLStringGrid1Click();                       // click, double-click, exit: the marker goes
    void MLStringGrid1RowMoved(int from, int to);    // rows 1..100

    // ---- toolbar and popup commands ----
    // The handlers; each is bound under the item's name in the window's table (the comment).
    void DeleteLineClick();          // TBXItem26Click: Delete Line
    void WordWrapClick();            // TBXItem25Click: Word Wrap
    void EditQueryStringClick();     // TBXItem24Click: Edit Query String
    void RequestMethodClick();       // TBXItem23Click: the request method
    void ToggleCheckBoxClick();      // TBXItem28Click: Select/Deselect the Check Box
    void SelectRadioButtonClick();   // TBXItem27Click: Select the Radio Button
    void CheckedUnchecked1Click();
    void OpenQueryStringClick();     // TBXItem3Click: Open Query String (.txt)
    void SaveQueryStringClick();     // TBXItem2Click: Save (.txt); Save As while it has no file
    void SaveQueryStringAsClick();   // TBXItem1Click: Save As (.txt)
    void TBXPopupMenu5Popup();
    void Undo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void SelectAll1Click();

    // ---- components and drop-down choices ----
    // Sets the component of a row (1..100); the twelve component items call it.
    void SetComponent(int row, const QString& component);
    void RepeatComponentClick();     // TBXSubmenuItem3Click: the "Component" button repeats the last component
    void EditDropDownMenuClick();    // TBXSubmenuItem2Click: the "Edit Drop-Down Menu" button opens the editor
    void TBXSubmenuItem2Popup();      // the choices load from the stored current menu
    void ApplyDropDownChoice(int index);   // 0..99

    // ---- Query Files ----
    void NewQueryFileClick();        // TBXItem32Click: New
    void OpenQueryFileClick();       // TBXItem31Click: Open
    void SaveQueryFileClick();       // TBXItem30Click: Save
    void SaveQueryFileAsClick();     // TBXItem29Click: Save As
    // Reads a file into the rows (error number for an unreadable file); false when nothing changed.
    bool readInto(const QString& path, int errorNumber);
    // Reads a query file whole and checks it, showing a refusal (a file of another size with its size,
    // one that cannot be read with errorNumber and the reason); false when the file is not taken.
    static bool readReporting(const QString& path, query::QueryFileContents& contents, int errorNumber);
    // Puts a file read so into the rows: it becomes the window's query file, unmodified.
    void takeContents(const QString& path, const query::QueryFileContents& contents);
    // Writes the rows; false (after reporting) on failure.
    bool writeTo(const QString& path, int createError, int writeError);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindCommands();
    void attachGrid();   // the grid's and the pane's own set-up, once they are made
    void forwardKey(QKeyEvent* key);
    bool editorOpen() const;
    bool handleGridKey(QKeyEvent* key);
    void onCurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void openComponentPopup(int row);
    void setMarkedRow(int row);
    void setCell(int row, int column, const QString& text);   // row 1..100, without events
    QString cell(int row, int column) const;
    bool takesLineBreak(int row, int column, bool shifted) const;   // Enter in the cell starts a new line
    void growRowForEnter(int row, int column);
    QString queryFolder(bool forOpen) const;
    bool askSaveChanges(int createError, int writeError, bool* cancelled);
    QString chooseSavePath();
    // Save As of the query string: asks for a path (".txt" added to a name without a dot), writes the
    // pane there (writeError on failure) and makes it the query string's file.
    void saveQueryStringAs(int writeError);
    // The pane shows the long query built from the rows shortened (query::shownText).
    bool paneShowsShortened() const;
    // Edit Query String: the pane takes the text to edit; a long one is held whole beside it and shown
    // shortened, and the keys that replace, copy or cut it take it whole (filterPaneKey).
    void setEditedQuery(const QString& text);
    // The user's replacement of the whole edited query string (a key or a paste over a long one, a
    // paste that makes it long): one step that Ctrl+Z and the popup's Undo take back.
    void replaceEditedQuery(const QString& text);
    // The pane's own last step, else the last query string replaced whole comes back; false: nothing.
    bool undoPaneStep();
    bool paneCanUndo() const;
    bool filterPaneKey(QEvent* event);

    TMF_Cod* w_;
    // The window's grid and query-string pane: made when first asked for (the commands are bound at
    // once; the grid's own set-up runs when it is made, attachGrid).
    const ScriptPartControl<QTableWidget>& grid_;
    const QObject* viewport_ = nullptr;   // compared only, never asked for while the grid is destroyed
    const ScriptPartControl<QPlainTextEdit>& pane_;
    QueryCellDelegate* delegate_ = nullptr;
    int updating_ = 0;
    bool redirecting_ = false;
    Encoding fileEncoding_ = Encoding::Utf8;
    TextFileFormat paneFormat_;   // of the query-string file the pane holds
    QString query_;   // the last query string built from the rows
    // Query strings replaced whole while editing it, that Ctrl+Z can bring back (the latest last; each
    // may be megabytes). The pane's own steps are always the newer ones: a pane given a new text
    // forgets its own.
    static constexpr qsizetype MaxReplacedKept = 16;
    QStringList replacedQueries_;
};

// Attaches the query editor to a script window (once; later calls do nothing).
QueryGrid* AttachQueryGrid(TMF_Cod* window);

// Main-window routines on the query rows of a script window (false for none).
// Writes them to path (extension rule applied; errors 1289, 1290); changes neither file name nor flag.
bool SaveQueryFile(TMF_Cod* window, const QString& path);
// Reads path as it is (error 1291); on success the window's QueryFileName is the path and the rows
// count as unmodified.
bool LoadQueryFile(TMF_Cod* window, const QString& path);
// The same in two steps, so that an opener can refuse a file before it makes or changes a window:
// ReadQueryFileForOpen reads and checks path, showing a refusal (error 1291); ShowQueryFile puts what
// was read into the window's rows.
bool ReadQueryFileForOpen(const QString& path, query::QueryFileContents& contents);
bool ShowQueryFile(TMF_Cod* window, const QString& path, const query::QueryFileContents& contents);

} // namespace nv
