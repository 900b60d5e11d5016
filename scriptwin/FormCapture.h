#pragma once
// The form page of the "Std. Input" side ("Query from Browser"): the HTML form file shown in the form
// browser CppWebBrowser2, the capture of its submission into CapturedPost / CapturedQuery (which the run
// engine sends in this mode), the "Input data" page that echoes a capture, and the page's source view
// SynEdit3 with Open, Edit, Save, Save As, the history buttons and the request-method menu.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TMF_Cod;

namespace nv {

class HtmlView;
struct TextFileFormat;

// The before-navigate handler of the form browser (CppWebBrowser2BeforeNavigate2): captures a POST body
// (postData, cut at its first NUL byte) or the text after the first "?" of the URL while CaptureArmed is
// set, cancels that navigation and starts Timer1; arms the capture at its end in every case.
void FormBeforeNavigate(TMF_Cod* w, const QString& url, const QByteArray* postData, bool& cancel);

// The lines of the "Input data" page (each is written followed by CR LF).
QStringList InputDataPageFragments(bool post, const QString& query, bool autorun);
// ProgramFolder + "/run1" + slot + ".htm".
QString InputDataPagePath(const TMF_Cod* w);
// Writes and shows the "Input data" page of the last capture, and runs the script when "Autorun" is on.
void WriteInputDataPage(TMF_Cod* w);

// Toolbar handlers of the form page.
void FormOpenClick(TMF_Cod* w);            // TBXItem22Click
void FormEditClick(TMF_Cod* w);            // TBXItem21Click
void FormSaveClick(TMF_Cod* w);            // TBXItem20Click
void FormSaveAsClick(TMF_Cod* w);          // TBXItem19Click
void FormHighlightClick(TMF_Cod* w);       // TBXItem18Click
void FormGoBackClick(TMF_Cod* w);          // TBXItem17Click
void FormGoForwardClick(TMF_Cod* w);       // TBXItem16Click
// "Default" TBXItem45, "GET" TBXItem44, "POST" TBXItem43: one of them is always on.
void RequestMethodClick(TMF_Cod* w, const QString& itemName);

// Opens an HTML file into the form page as Open does once a file is chosen: the request method back to
// "Default"; shown in the source when "Edit" is on, else in the browser with capture armed. False when the
// file could not be read (or, in the browser view, does not exist).
bool OpenFormFile(TMF_Cod* w, const QString& path);
// The encoding and byte order mark of the file the source view holds: what its Save writes back.
void SetFormSourceFormat(TMF_Cod* w, const TextFileFormat& format);

// The form browser as the IDE's view (creating it when needed); nullptr when it is not one.
HtmlView* FormView(TMF_Cod* w);

// Binds the form page's handlers and Timer1 (once per window); ConnectFormBrowser hooks a newly created
// form browser's events to the window.
void AttachFormCapture(TMF_Cod* w);
void ConnectFormBrowser(TMF_Cod* w);

} // namespace nv
