#pragma once
// The script window's toolbars and popup menus as command tables, and its image list ImageList1.
// Each window holds one table for its four toolbars and one per popup menu, so that a popup's keys
// answer only while the focus is in its pane (TBXPopupMenu1 in the editor DCMemo1).
#include "platform/ImageList.h"

#include <QString>

namespace nv {

class CommandTable;

// Picture indexes of the script window's list.
enum ScriptImage : int {
    SImgNew = 0, SImgOpen, SImgSave, SImgSaveAs, SImgQueryFromBrowser, SImgQueryEditor, SImgInteractive,
    SImgInputFiles, SImgComponent, SImgDropDownMenu, SImgCheckBox, SImgRadioButton, SImgDeleteLine,
    SImgWordWrap, SImgEditQuery, SImgRequestMethod, SImgEdit, SImgHighlightOff, SImgBack, SImgForward,
    SImgMultipleSteps, SImgAutorun, SImgAddFile, SImgRemoveFile, SImgAsText, SImgInBrowser,
    SImgExternalBrowser, SImgCut, SImgCopy, SImgPaste, SImgDelete, SImgUndo, SImgSelectAll, SImgOptions,
    SImgBookmark, SImgClear, SImgPageInput, SImgPageScript, SImgPageOutput, SImgPageError, SImgPagePager,
    SImgPopupMarker, SImgHiddenField, SImgTextBox, SImgScrollingTextBox, SImgToggleComment,
    SImgNextBracket, SImgPreviousBracket, SImgColumnSelect,
    ScriptImageCount
};

// The script windows' list (created at first use, shared by all ten).
const ImageList& scriptImageList();

// TBXToolbar1 (query string), TBXToolbar2 (input files), TBXToolbar3 (Std. Output),
// TBXToolbar4 (Std. Input) with every item, hidden ones included.
void addScriptToolbarRows(CommandTable& t);
// The editor's popup TBXPopupMenu1.
void addEditorPopupRows(CommandTable& t);
// One pane popup: "TBXPopupMenu2" .. "TBXPopupMenu7" (not 1).
void addPanePopupRows(CommandTable& t, const QString& popup);

// Converts a file-dialog filter of the form "Text (*.txt)|*.TXT|All Files (*.*)|*.*" into the
// dialogs' form "Text (*.txt);;All Files (*)": each description shows its own patterns, "*.*" is "*".
QString dialogFilter(const QString& pairs);

} // namespace nv
