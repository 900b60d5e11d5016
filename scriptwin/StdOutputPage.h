#pragma once
// The "Std. Output" page of a script window: the two views of the output text ("As Text", "In Browser"),
// the copy in the external browser, saving the output text, the colouring switch, the popup menus of the
// output and pager panes, the error grid's column width and the keys of the input line.
#include <QString>
#include <QStringList>

class TMF_Cod;

namespace nv {

// Binds the page's handlers to the window's items and controls (once per window; later calls do nothing).
void AttachStdOutputPage(TMF_Cod* w);

// Hooks a newly made output browser (CppWebBrowser1) to the window: a link or a form followed in the
// page goes to a local file as a browser goes there; where it cannot, the view's status line says why.
void ConnectOutputBrowser(TMF_Cod* w);

// The handlers, callable directly.
void StdOutputAsTextClick(TMF_Cod* w);          // TBXItem11Click
void StdOutputInBrowserClick(TMF_Cod* w);       // TBXItem10Click
void StdOutputExternalBrowserClick(TMF_Cod* w); // TBXItem6Click
void StdOutputHighlightClick(TMF_Cod* w);       // TBXItem7Click
void StdOutputSaveAsClick(TMF_Cod* w);          // TBXItem8Click
void StdOutputSaveClick(TMF_Cod* w);            // TBXItem9Click
void StdOutputInputLineChange(TMF_Cod* w);      // ComboBox1Change

// The path Save As writes: ".htm" appended with the HTML filter (index 1) and ".txt" otherwise, only when
// no "." occurs anywhere in the path (folder names count).
QString OutputSavePath(QString path, int filterIndex);
// The lines of the output pane SynEdit4.
QStringList OutputPaneLines(TMF_Cod* w);

} // namespace nv
