/*
 * Lets a script window capture an HTML form's submission from its embedded browser and turn it
 * into an input-data page, and lets the user open, view, edit and save that form's source.
 * AttachFormCapture binds the window's commands and timer once. ConnectFormBrowser hooks
 * navigation, so that while CaptureArmed is set FormBeforeNavigate takes a submission's query or
 * POST body, cancels the navigation and starts Timer1. The timer's timeout runs
 * WriteInputDataPage, which writes run1<slot>.htm, shows it with capture disarmed and may start
 * the script. FormFileName, FormSourceEncoding and the source pane SynEdit3 are shared by the
 * open, edit and save handlers.
 */
#include "scriptwin/FormCapture.h"

#include "platform/AtomicWrite.h"
#include "platform/NativePath.h"
#include "platform/ErrorBox.h"
#include "forms/ScriptItems.h"
#include "forms/ScriptWindowCommands.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "editor/LongLines.h"
#include "help/HtmlView.h"
#include "platform/Prompts.h"
#include "platform/TextCodec.h"
#include "platform/UrlCodec.h"
#include "platform/UserTextFile.h"
#include "platform/Waits.h"
#include "scriptwin/ScriptWindowServices.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"
#include "scriptwin/StdInputModes.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

namespace nv {
namespace {

// Marks a window as already attached, so a second AttachFormCapture binds nothing twice.
const char* const AttachedProperty = "nvFormCaptureAttached";

Command* item(TMF_Cod* w, const char* name)
{
    // A null window or an unknown item name gives null, which every caller checks.
    return w ? w->item(QLatin1String(name)) : nullptr;
}

bool isChecked(TMF_Cod* w, const char* name)
{
    Command* c = item(w, name);
    return c && c->isChecked();
}

void setEnabled(TMF_Cod* w, const char* name, bool on)
{
    if (Command* c = item(w, name))
        c->setEnabled(on);
}

// 8-bit text of the generated input-data page: Windows-1252 where it fits, else UTF-8.
QByteArray pageBytes(const QString& text)
{
    // The encoding is chosen from the whole text, so one character outside Windows-1252 makes the
    // entire page UTF-8.
    return TextCodec::fitsWindows1252(text) ? TextCodec::toWindows1252(text) : text.toUtf8();
}

// Whether the source pane's file started with a UTF-8 byte order mark (written back with it).
const char* const SourceBomProperty = "nvFormSourceByteOrderMark";

// Writes the form source to path through the one writer, in the encoding it was read in (and its byte
// order mark); asks first where the text no longer fits that encoding.
SaveOutcome saveSource(TMF_Cod* w, const QString& path, QString* reason)
{
    // The byte-order-mark flag travels on the pane as a property, set by SetFormSourceFormat when
    // the file was read.
    TextFileFormat format{w->FormSourceEncoding, w->SynEdit3 && w->SynEdit3->property(SourceBomProperty).toBool()};
    const SaveOutcome outcome = saveUserText(path, w->SynEdit3 ? w->SynEdit3->text() : QString(), &format,
                                             QFileInfo(path).fileName(), reason);
    // The window keeps whatever encoding saveUserText leaves in format, and uses it for the next
    // save.
    w->FormSourceEncoding = format.encoding;
    return outcome;
}

// Shows the page's source in the HTML pane. "" when it was read, else why not.
QString loadSource(TMF_Cod* w, const QString& path)
{
    const UserTextFile source = readUserTextFile(path);
    if (!source.ok)
        return source.error;
    if (!w->SynEdit3)
        return QStringLiteral("No source pane");
    w->SynEdit3->setText(source.text);
    // The loaded text counts as unmodified; the text change can still reach the textChanged link
    // that enables Save, which is why the callers disable Save after loading.
    w->SynEdit3->setModified(false);
    SetFormSourceFormat(w, source.format);
    return {};
}

void navigateForm(TMF_Cod* w, const QString& path)
{
    if (HtmlView* view = FormView(w))
        view->navigate(path);
}

void resetRequestMethod(TMF_Cod* w)
{
    if (Command* c = item(w, scriptitem::FormMethodDefault))
        c->setChecked(true);   // unchecks "GET" and "POST" of the same group
    if (Command* c = item(w, scriptitem::FormMethodGet))
        c->setChecked(false);
    if (Command* c = item(w, scriptitem::FormMethodPost))
        c->setChecked(false);
    if (Command* c = item(w, scriptitem::FormRequestMethod))
        c->setImageIndex(SImgRequestMethod);
}

void cannotOpen(const QString& text)
{
    prompts().message(text, Prompts::Icon::Error, Prompts::Ok);
}

void cannotOpenFile(const QString& path, const QString& reason)
{
    cannotOpen(QStringLiteral("Cannot open file\r\n") + path + QStringLiteral(".\r\n") + reason);
}

// Back from the source view to the browser; `error` is reported when the form file is gone.
void returnToBrowser(TMF_Cod* w, int error)
{
    if (w->PageControl2)
        w->PageControl2->setCurrentIndex(TMF_Cod::InputFormBrowser);
    SetStdInputMode(w, BrowserForm);
    if (Command* edit = item(w, scriptitem::EditForm))
        edit->setImageIndex(SImgEdit);
    // Only a form file that is still a native file is shown again, with capture armed; otherwise
    // the caller's error code is reported and the browser keeps its page.
    if (!w->FormFileName.isEmpty() && isNativeFile(w->FormFileName)) {
        w->CaptureArmed = true;
        navigateForm(w, w->FormFileName);
    } else {
        ShowErrorCode(error);
    }
}

// The local path of a location URL ("file:///..." with the path URL-encoded).
QString locationPath(const QString& location)
{
    const QUrl url(location);
    if (url.isLocalFile())
        return pathOfFileUrl(url);
    return UrlCodec::decode(location).mid(8);
}

// Writes the source to a path chosen in SaveDialog4; `error` when it cannot be written.
void saveThroughDialog(TMF_Cod* w, int error)
{
    Prompts::FileRequest req;
    req.caption = QStringLiteral("Save As");
    req.folder = w->SaveDialog4.initialDir;
    req.filter = w->SaveDialog4.filter;
    req.filterIndex = 0;
    QString path = prompts().saveFile(req);
    if (path.isEmpty())
        return;
    // The chosen folder is kept for the next dialog even when the save then fails or is cancelled.
    w->SaveDialog4.initialDir = QFileInfo(path).absolutePath();
    // A path with no dot gets an extension from the filter index: 1 gives ".txt", any other value
    // ".htm".
    if (!path.contains(QLatin1Char('.')))
        path += req.filterIndex == 1 ? QStringLiteral(".txt") : QStringLiteral(".htm");
    QString reason;
    switch (saveSource(w, path, &reason)) {
    case SaveOutcome::Saved:
        break;
    case SaveOutcome::Cancelled:
        return;
    case SaveOutcome::Failed:
        ShowErrorCode(error, cannotSaveText(path, reason));
        return;
    }
    // The window takes the new path and disables Save only after a successful write.
    setEnabled(w, scriptitem::FormSave, false);
    w->FormFileName = path;
}

// The source pane's popup TBXPopupMenu2.
void bindSourcePopup(TMF_Cod* w)
{
    const auto bind = [w](const char* name, std::function<void()> action) {
        if (Command* c = item(w, name))
            c->setHandler([action](Command*) { action(); });
    };
    bind(scriptitem::FormSourceUndo, [w] {
        QsciScintilla* ed = w->SynEdit3;
        if (ed->isReadOnly())
            return;
        // Each Undo takes up to two steps off the undo stack, and none on a read-only pane.
        for (int step = 0; step < 2 && ed->isUndoAvailable(); ++step)
            ed->undo();
    });
    bind(scriptitem::FormSourceCut, [w] {
        QsciScintilla* ed = w->SynEdit3;
        if (ed->hasSelectedText() && !ed->isReadOnly()) { nv::OpenedUnseen open(ed); ed->cut(); }
    });
    bind(scriptitem::FormSourceCopy, [w] {
        QsciScintilla* ed = w->SynEdit3;
        if (ed->hasSelectedText()) ed->copy();
    });
    bind(scriptitem::FormSourcePaste, [w] {
        QsciScintilla* ed = w->SynEdit3;
        if (!ed->isReadOnly() && ed->SendScintilla(QsciScintilla::SCI_CANPASTE)) { nv::OpenedUnseen open(ed); ed->paste(); }
    });
    bind(scriptitem::FormSourceDelete, [w] {
        QsciScintilla* ed = w->SynEdit3;
        if (ed->hasSelectedText() && !ed->isReadOnly()) { nv::OpenedUnseen open(ed); ed->removeSelectedText(); }
    });
    bind(scriptitem::FormSourceSelectAll, [w] {
        QsciScintilla* ed = w->SynEdit3;
        if (!ed->text().isEmpty()) ed->selectAll();
    });
    // Before it shows, the popup enables what applies to the pane now.
    const auto refresh = [w] {
        QsciScintilla* ed = w->SynEdit3;
        const bool writable = !ed->isReadOnly();
        setEnabled(w, scriptitem::FormSourceUndo, ed->isUndoAvailable() && writable);
        setEnabled(w, scriptitem::FormSourceCut, ed->hasSelectedText() && writable);
        setEnabled(w, scriptitem::FormSourceCopy, ed->hasSelectedText());
        setEnabled(w, scriptitem::FormSourcePaste, writable && ed->SendScintilla(QsciScintilla::SCI_CANPASTE));
        setEnabled(w, scriptitem::FormSourceDelete, ed->hasSelectedText() && writable);
        setEnabled(w, scriptitem::FormSourceSelectAll, !ed->text().isEmpty());
    };
    w->whenBuilt(ScriptPart::HtmlSource, [w, refresh] {   // the pane's popup menu is made with the pane
        if (QMenu* menu = w->popupMenu(2))
            QObject::connect(menu, &QMenu::aboutToShow, w, refresh);
    });
    // The same refresh is bound to the popup table's FormSourcePopup item, so it also runs when
    // that item is triggered.
    if (CommandTable* table = w->PopupTables[2])
        table->bindItem(QLatin1String(scriptitem::FormSourcePopup), [refresh](Command*) { refresh(); });
}

} // namespace

void FormBeforeNavigate(TMF_Cod* w, const QString& url, const QByteArray* postData, bool& cancel)
{
    if (!w)
        return;
    // The URL as a browser sends it: a fragment ("#part") stays in the browser.
    const QString sent = url.left(url.indexOf(QLatin1Char('#')));
    // A request body wins over a query in the URL. The body is cut at its first NUL byte and read
    // as Windows-1252, and it counts as POST unless the GET item is checked.
    if (postData && w->CaptureArmed) {
        const qsizetype nul = postData->indexOf('\0');
        w->CapturedQuery = TextCodec::fromWindows1252(nul < 0 ? *postData : postData->left(nul));
        w->CapturedPost = !isChecked(w, scriptitem::FormMethodGet);
        w->SubmissionCaptured = true;
    } else if (w->CaptureArmed && sent.contains(QLatin1Char('?'))) {
        w->CapturedQuery = sent.mid(sent.indexOf(QLatin1Char('?')) + 1);
        w->CapturedPost = isChecked(w, scriptitem::FormMethodPost);
        w->SubmissionCaptured = true;
    } else {
        w->SubmissionCaptured = false;
    }
    // A captured submission never loads: the navigation is cancelled and Timer1 writes the page
    // later, outside this callback.
    if (w->SubmissionCaptured) {
        w->SubmissionCaptured = false;
        cancel = true;
        if (w->Timer1)
            w->Timer1->start();
    }
    // Capture is re-armed after every navigation, so the disarmed navigation to
    // WriteInputDataPage's own page passes once and the next navigation is watched again.
    w->CaptureArmed = true;
}

QStringList InputDataPageFragments(bool post, const QString& query, bool autorun)
{
    // Builds the page as fragments that WriteInputDataPage joins with CRLF; under autorun the line
    // inviting the user to run the script is left out.
    QStringList lines;
    lines << QStringLiteral("<html>\r\n<head>\r\n<title>Input data</title>\r\n</head>\r\n\r\n<body bgcolor=\"#FFFFFF\">\r\n");
    if (!autorun)
        lines << QStringLiteral("<p><font face=\"Verdana\" size=\"3\" color=\"#000000\"><strong>Now you can run "
                                "script...</strong></font></p>\r\n");
    lines << QStringLiteral("<p><strong><font face=\"Verdana\" size=\"3\" color=\"#000000\">&nbsp;&nbsp;&nbsp;&nbsp;"
                            "&nbsp;&nbsp;&nbsp; </font><font");
    lines << QStringLiteral("face=\"Verdana\" size=\"3\" color=\"#008000\">Input data</font></strong></p>\r\n");
    lines << QStringLiteral("<p><font face=\"Verdana\" size=\"2\"><strong><font color=\"#000000\">Request method: "
                            "</font><font\r\ncolor=\"#000080\">");
    lines << (post ? QStringLiteral("POST") : QStringLiteral("GET"));
    lines << QStringLiteral("</font><font color=\"#000000\"><br>");
    if (post) {
        lines << QStringLiteral("Content length: </font><font color=\"#000080\">");
        // The query's character count before escaping: "a=1&b=2" gives 7, while the page shows
        // "a=1&amp;b=2".
        lines << QString::number(query.size());
        lines << QStringLiteral("</font><font color=\"#000000\"><br>");
        lines << QStringLiteral("STDIN: </font><font color=\"#000080\">");
    } else {
        lines << QStringLiteral("Query string: </font><font color=\"#000080\">");
    }
    // Shown as text: markup in a captured request must neither change nor garble the page ("&not" would
    // show as a sign). The content length stays that of the request itself.
    lines << query.toHtmlEscaped();
    lines << QStringLiteral("</font></strong></font></p>\r\n</body>\r\n</html>\r\n");
    return lines;
}

QString InputDataPagePath(const TMF_Cod* w)
{
    // One page per window slot in the program folder: slot 3 writes "run13.htm".
    return QDir(w->ProgramFolder).filePath(QStringLiteral("run1") + QString::number(w->SlotIndex) + QStringLiteral(".htm"));
}

void WriteInputDataPage(TMF_Cod* w)
{
    if (!w)
        return;
    const bool autorun = isChecked(w, scriptitem::Autorun);
    // With both Autorun and MultipleSteps checked no page is written; the timer is only stopped
    // and the script is started directly.
    if (!(autorun && isChecked(w, scriptitem::MultipleSteps))) {
        w->InputDataPageLines = InputDataPageFragments(w->CapturedPost, w->CapturedQuery, autorun);
        QString text;
        for (const QString& line : w->InputDataPageLines)
            text += line + QStringLiteral("\r\n");
        const QString path = InputDataPagePath(w);
        // A page of the program's own in the user's data folder: private, as every page it writes.
        const bool written = writePrivateFileAtomically(QFile::encodeName(path), pageBytes(text)).isEmpty();
        // The timer is stopped on every path, so one capture writes at most one page.
        if (w->Timer1)
            w->Timer1->stop();
        waits().pause(200);
        // A page that could not be written is reported like a missing one; an older page is not shown.
        if (written && QFileInfo::exists(path)) {
            w->CaptureArmed = false;
            navigateForm(w, path);
        } else {
            ShowErrorCode(1283);
        }
    } else if (w->Timer1) {
        w->Timer1->stop();
    }
    // Under Autorun the script is started whether or not the page could be written.
    if (autorun && w->owner())
        if (const auto& runScript = w->owner()->services().runScript)
            runScript(w, w->SlotIndex);
}

void FormOpenClick(TMF_Cod* w)
{
    Prompts::FileRequest req;
    req.caption = QStringLiteral("Open");
    req.folder = w->OpenDialog3.initialDir;
    req.filter = w->OpenDialog3.filter;
    const QString path = prompts().openFile(req);
    if (path.isEmpty())
        return;
    w->OpenDialog3.initialDir = QFileInfo(path).absolutePath();
    OpenFormFile(w, path);
}

bool OpenFormFile(TMF_Cod* w, const QString& path)
{
    if (!w)
        return false;
    // Every open starts from the default request method, clearing a GET or POST chosen for the
    // form before.
    resetRequestMethod(w);
    // In source-edit mode only the pane is loaded, without the native-file check, and the browser
    // is not touched.
    if (isChecked(w, scriptitem::EditForm)) {
        if (const QString reason = loadSource(w, path); !reason.isEmpty()) {
            cannotOpenFile(path, reason);
            return false;
        }
    } else {
        if (!isNativeFile(path))
            return false;
        // The source is read first: a page the editors cannot hold is refused, and the form shown and
        // its source stay as they were.
        if (const QString reason = loadSource(w, path); !reason.isEmpty()) {
            cannotOpenFile(path, reason);
            return false;
        }
        w->CaptureArmed = true;
        navigateForm(w, path);
    }
    // Save is disabled because the loaded text matches the file, and EditForm becomes available
    // now that a form is known.
    w->FormFileName = path;
    setEnabled(w, scriptitem::FormSave, false);
    setEnabled(w, scriptitem::EditForm, true);
    return true;
}

void FormEditClick(TMF_Cod* w)
{
    Command* edit = item(w, scriptitem::EditForm);
    if (!edit)
        return;
    // Checked here means entering the source view; a refused entry unchecks the item again.
    if (edit->isChecked()) {
        HtmlView* view = FormView(w);
        const QString location = view ? view->locationUrl() : QString();
        // A location of eight characters or fewer, or about:blank, cannot hold a file path.
        if (location.size() <= 8 || location == QLatin1String("about:blank")) {
            cannotOpen(QStringLiteral("Cannot open file."));
            edit->setChecked(false);
            return;
        }
        const QString path = locationPath(location);
        if (const QString reason = loadSource(w, path); !reason.isEmpty()) {
            cannotOpenFile(path, reason);
            edit->setChecked(false);
            return;
        }
        w->FormFileName = path;
        setEnabled(w, scriptitem::FormSave, false);
        if (w->PageControl2)
            w->PageControl2->setCurrentIndex(TMF_Cod::InputHtmlSource);
        SetStdInputMode(w, FormSource);
        edit->setImageIndex(SImgQueryFromBrowser);
        return;
    }
    Command* save = item(w, scriptitem::FormSave);
    // Leaving the source with unsaved edits asks first: Yes saves and returns to the browser, No
    // returns without saving, and Cancel checks Edit again and stays in the source view.
    if (save && save->isEnabled()) {
        const int answer = prompts().message(
            QStringLiteral("Changes will take effect only after you save them.\r\nSave changes?"),
            Prompts::Icon::Question, Prompts::Yes | Prompts::No | Prompts::Cancel);
        if (answer == Prompts::Yes) {
            save->click();
            returnToBrowser(w, 1281);
        } else if (answer == Prompts::No) {
            returnToBrowser(w, 1282);
        } else {
            edit->setChecked(true);
        }
        return;
    }
    returnToBrowser(w, 1280);
}

void FormSaveClick(TMF_Cod* w)
{
    // A known native file is written in place; any other case goes through the Save As dialog.
    if (!w->FormFileName.isEmpty() && isNativeFile(w->FormFileName)) {
        QString reason;
        switch (saveSource(w, w->FormFileName, &reason)) {
        case SaveOutcome::Saved:
            break;
        case SaveOutcome::Cancelled:
            return;
        case SaveOutcome::Failed:
            ShowErrorCode(1278, cannotSaveText(w->FormFileName, reason));
            return;
        }
        setEnabled(w, scriptitem::FormSave, false);
        return;
    }
    saveThroughDialog(w, 1279);
}

void FormSaveAsClick(TMF_Cod* w)
{
    saveThroughDialog(w, 1277);
}

void FormHighlightClick(TMF_Cod* w)
{
    if (!w->SynEdit3)
        return;
    // A checked FormHighlightOff removes the lexer; unchecking it puts the HTML lexer back.
    w->SynEdit3->setLexer(isChecked(w, scriptitem::FormHighlightOff) ? nullptr : w->SynHTMLSyn1);
    w->SynEdit3->viewport()->update();
}

void FormGoBackClick(TMF_Cod* w)
{
    if (HtmlView* view = FormView(w))
        view->goBack();
}

void FormGoForwardClick(TMF_Cod* w)
{
    if (HtmlView* view = FormView(w))
        view->goForward();
}

void RequestMethodClick(TMF_Cod* w, const QString& itemName)
{
    Command* c = w->item(itemName);
    if (!c)
        return;
    // An item found unchecked is checked again and the menu image is left as it is; a checked item
    // gives the menu the image of its method, or the plain request-method image for the default
    // item.
    if (!c->isChecked()) {
        c->setChecked(true);
        return;
    }
    int image = SImgRequestMethod;
    if (itemName == QLatin1String(scriptitem::FormMethodGet))
        image = SImgEditQuery;
    else if (itemName == QLatin1String(scriptitem::FormMethodPost))
        image = SImgTextBox;
    if (Command* menu = item(w, scriptitem::FormRequestMethod))
        menu->setImageIndex(image);
}

HtmlView* FormView(TMF_Cod* w)
{
    return w ? w->formBrowser() : nullptr;
}

void ConnectFormBrowser(TMF_Cod* w)
{
    auto* view = w ? w->CppWebBrowser2 : nullptr;
    if (!view)
        return;
    // A link to another local page goes there, as in a browser (with no query it carries no request);
    // where it cannot, the status line says why the page stays.
    view->followLocalPages();
    // The QPointer guards make the callbacks do nothing once the window or the view is gone.
    QPointer<TMF_Cod> window(w);
    QPointer<HtmlView> guarded(view);
    view->setBeforeNavigate([window, guarded](const QString& url, const QByteArray* postData, bool& cancel) {
        if (window)
            FormBeforeNavigate(window, url, postData, cancel);
        // A page that is shown clears the note of one that was not.
        if (guarded && !cancel && url != QLatin1String("about:blank"))
            guarded->setStatusText(QString());
    });
    view->setCommandStateChange([window](int command, bool enabled) {
        if (!window)
            return;
        if (command == HtmlView::CommandForward)
            setEnabled(window, scriptitem::FormGoForward, enabled);
        else if (command == HtmlView::CommandBack)
            setEnabled(window, scriptitem::FormGoBack, enabled);
    });
}

void AttachFormCapture(TMF_Cod* w)
{
    if (!w || w->property(AttachedProperty).toBool())
        return;
    w->setProperty(AttachedProperty, true);
    const auto bind = [w](const char* name, void (*handler)(TMF_Cod*)) {
        if (Command* c = item(w, name))
            c->setHandler([w, handler](Command*) { handler(w); });
    };
    bind(scriptitem::FormOpen, FormOpenClick);
    bind(scriptitem::EditForm, FormEditClick);
    bind(scriptitem::FormSave, FormSaveClick);
    bind(scriptitem::FormSaveAs, FormSaveAsClick);
    bind(scriptitem::FormHighlightOff, FormHighlightClick);
    bind(scriptitem::FormGoBack, FormGoBackClick);
    bind(scriptitem::FormGoForward, FormGoForwardClick);
    for (const char* name : {scriptitem::FormMethodDefault, scriptitem::FormMethodGet, scriptitem::FormMethodPost})
        if (Command* c = item(w, name))
            c->setHandler([w, name](Command*) { RequestMethodClick(w, QLatin1String(name)); });
    // Each Timer1 timeout writes the input-data page for the last captured submission.
    if (w->Timer1)
        QObject::connect(w->Timer1, &QTimer::timeout, w, [w] { WriteInputDataPage(w); });
    // The source pane is made later, so the textChanged link that enables Save on any edit waits
    // until that part is built.
    w->whenBuilt(ScriptPart::HtmlSource, [w] {
        QObject::connect(w->SynEdit3, &QsciScintilla::textChanged, w, [w] { setEnabled(w, scriptitem::FormSave, true); });
    });
    bindSourcePopup(w);
    // A browser that already exists is hooked here.
    if (w->CppWebBrowser2)
        ConnectFormBrowser(w);
}

void SetFormSourceFormat(TMF_Cod* w, const TextFileFormat& format)
{
    // Keeps the read encoding on the window and the byte-order-mark flag on the pane, where
    // saveSource reads them back.
    w->FormSourceEncoding = format.encoding;
    if (w->SynEdit3)
        w->SynEdit3->setProperty(SourceBomProperty, format.byteOrderMark);
}

} // namespace nv
