#pragma once
// The "Std. Input" page's input modes: the four mode items ("Query from Browser" TBXItem36, "Query Editor"
// TBXItem35, "Interactive I/O" TBXItem34, "Input Files" TBXItem33) each show a page of PageControl2 and
// only the toolbar items of their mode. The mode is what the items and pages left behind.
class TMF_Cod;

namespace nv {

enum StdInputMode { BrowserForm = 1, QueryEditor = 2, InteractiveIO = 3, InputFiles = 4, FormSource = 5 };

// Makes the toolbar items of the mode visible and every other item of groups A..E invisible, in one
// toolbar update. A mode outside 1..5 does nothing.
void SetStdInputMode(TMF_Cod* w, int mode);

// The mode handlers, callable directly (after the item toggled itself).
void QueryFromBrowserClick(TMF_Cod* w);   // TBXItem36Click
void QueryEditorClick(TMF_Cod* w);        // TBXItem35Click
void InteractiveIOClick(TMF_Cod* w);      // TBXItem34Click
void InputFilesClick(TMF_Cod* w);         // TBXItem33Click

// Binds the four mode handlers (once per window).
void AttachStdInputModes(TMF_Cod* w);

} // namespace nv
