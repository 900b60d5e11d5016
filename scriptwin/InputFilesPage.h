#pragma once
// The "Input Files" page of a script window's "Std. Input" side: the numbered list of files that a run,
// debug session or syntax check in the "Input Files" mode hands the script as arguments (StringGrid3),
// the commands that add and remove files, and the pane under the grid (SynEdit2) in which one listed
// file can be viewed, changed and saved back.
//
// The list lives only in the grid: grid row r (1..n) is item row r - 1 of StringGrid3, its number cell
// is the vertical header label (" 1", " 2", ...), its " File" cell column 0 and its " Path" cell (the
// folder with its trailing '/') column 1. An empty list is one row whose three cells are blank.
#include <QString>
#include <QStringList>

class TMF_Cod;

namespace nv {

// Binds the page's handlers to the window's items and controls (once per window; later calls do nothing).
void AttachInputFilesPage(TMF_Cod* w);

// Writes the number cells of every row: " 1", " 2", ...
void NumberInputFileRows(TMF_Cod* w);
// True when the number cell of row 1 is empty (and so the list holds no file).
bool InputFileListEmpty(const TMF_Cod* w);
// The full paths of the listed files, first to last (empty for an empty list).
QStringList InputFilePaths(const TMF_Cod* w);
// The selected grid row, 1..n; 0 when no row is selected.
int SelectedInputFileRow(const TMF_Cod* w);

// The handlers, callable directly (the items' own enabled state is checked by their clicks).
void AddInputFileClick(TMF_Cod* w);      // TBXItem13Click, "Add Input File"
void RemoveInputFileClick(TMF_Cod* w);   // TBXItem12Click, "Remove Input File"
void EditInputFileClick(TMF_Cod* w);     // TBXItem5Click, "Edit Input File"
void SaveInputFileClick(TMF_Cod* w);     // TBXItem4Click, "Save"
void InputFilesGridDblClick(TMF_Cod* w); // StringGrid3DblClick
void InputFilePanePopup(TMF_Cod* w);     // TBXPopupMenu4Popup

// Longest path the list takes.
inline constexpr int MaxInputFilePathLength = 1024;

} // namespace nv
