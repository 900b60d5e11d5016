#include "scriptwin/StdOutputPage.h"

#include "editor/LongLines.h"
#include "platform/ErrorBox.h"
#include "platform/AtomicWrite.h"
#include "app/RunAccess.h"
#include "forms/ScriptItems.h"
#include "platform/Command.h"
#include "platform/CommandTable.h"
#include "platform/NativePath.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/TempFolder.h"
#include "scriptwin/ScriptWindow.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QLocale>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>
#include "help/HtmlView.h"

namespace nv {
namespace {

// The page for the external browser is made in the temporary folder and goes with it.
const bool externalPageRegistered = registerTempFileNames({QStringLiteral("OutExt.htm")});

const char* const AttachedProperty = "nvStdOutputAttached";

Command* item(TMF_Cod* w, const char* name)
{
    static const char* const textPopup[] = {scriptitem::OutputUndo,  scriptitem::OutputCut,
                                            scriptitem::OutputCopy,  scriptitem::OutputPaste,
                                            scriptitem::OutputDelete, scriptitem::OutputSelectAll};
    static const char* const pagerPopup[] = {scriptitem::PagerCopy, scriptitem::PagerSelectAll, scriptitem::PagerClear};
    // Popup items come from their own popup's table; the rest are the toolbars' items.
    for (const char* n : textPopup)
        if (qstrcmp(n, name) == 0)
            return w->PopupTables[3] ? w->PopupTables[3]->command(QLatin1String(name)) : nullptr;
    for (const char* n : pagerPopup)
        if (qstrcmp(n, name) == 0)
            return w->PopupTables[7] ? w->PopupTables[7]->command(QLatin1String(name)) : nullptr;
    return w->Toolbars ? w->Toolbars->command(QLatin1String(name)) : w->item(QLatin1String(name));
}

void bind(TMF_Cod* w, const char* name, void (*handler)(TMF_Cod*))
{
    if (Command* c = item(w, name))
        c->setHandler([w, handler](Command*) { handler(w); });
}

// The run engine's services of the window's main window; none for a window without its owner.
const RunAccess* runAccessOf(const TMF_Cod* w)
{
    return w->owner() ? &w->owner()->runAccess() : nullptr;
}

// Each line followed by CR LF; a line the script printed in bytes that are not UTF-8 is written as those
// bytes while its text is unchanged.
// The page declares the charset of the removed header line.
// A page (`asPage`) resolves its relative names against the script of the run it shows.
QByteArray crlfBytes(TMF_Cod* w, const QStringList& lines, const QString& header = QString(), bool asPage = false)
{
    const QHash<QString, QByteArray> raw = runs::outputRawLines(runAccessOf(w), w->SlotIndex);
    return runs::outputPageBytes(runAccessOf(w), lines, &raw, header,
                                 asPage ? runs::pageScriptUrl(runAccessOf(w), w->SlotIndex) : QUrl());
}

// Writes the output page (the pane's lines without their header line, in the charset that line names)
// into the temporary folder.
bool writeOutputPage(TMF_Cod* w, const QString& name, QString* error = nullptr)
{
    QString header;
    w->BrowserPageLines = runs::outputPageLines(runAccessOf(w), OutputPaneLines(w), &header);
    return writeTempFile(name, crlfBytes(w, w->BrowserPageLines, header, true), error);
}

// Copies the first `size` bytes of the run file into the writer as the script wrote them, a piece at a
// time (the output of a long run can be far larger than what the pane keeps).
bool copyRunFile(AtomicFileWriter& file, const QString& runFile, qint64 size)
{
    // The run file is ours, in the private folder: opened without following a link.
    const int fd = ::open(QFile::encodeName(runFile).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    QFile in;
    if (fd < 0 || !in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    qint64 left = size;
    while (left > 0) {
        const QByteArray piece = in.read(std::min<qint64>(left, 1 << 20));
        if (piece.isEmpty())
            return false;   // the file is shorter than what was read of it: not the run's output any more
        left -= piece.size();
        if (!file.write(piece))
            return false;
    }
    return true;
}

// Writes what Save writes: the run's bytes as the script wrote them while the pane shows them unchanged
// (read from the run file when the pane keeps only their end); else the pane's lines (a line the script
// printed in bytes that are not UTF-8 as those bytes), each followed by LF, the line end of this system,
// except a last line that had none in the output.
// "" on success, else the reason; the old file is then whole. *leftOut: the bytes of the run's output
// that the written file lacks (the pane left them out and was edited since).
QString writeOutput(TMF_Cod* w, const QString& path, qint64* leftOut = nullptr)
{
    const OutputSource source = runs::outputSource(runAccessOf(w), w->SlotIndex);
    const bool unchanged = source.exact && w->SynEdit4 && !w->SynEdit4->isModified();
    AtomicFileWriter file(path);   // the one writer (beside and renamed, or into the file itself)
    if (unchanged && !source.wholeFile.isEmpty()) {
        if (!copyRunFile(file, source.wholeFile, source.wholeSize) && file.error().isEmpty())
            return QStringLiteral("The run's output file %1 cannot be read whole.").arg(source.wholeFile);
    } else if (unchanged) {
        file.write(source.bytes);
    } else {
        QByteArray bytes = crlfBytes(w, OutputPaneLines(w));
        if (source.unfinished && bytes.endsWith("\r\n"))
            bytes.chop(2);
        // The pane's lines hold no line end of their own: each CR LF here is one that joins them.
        bytes.replace("\r\n", "\n");
        file.write(bytes);
        if (leftOut)
            *leftOut = source.leftOutBytes;
    }
    return file.commit();
}

// After a save that lacks the start of the run's output: says so, and where the whole output is.
void reportLeftOut(const QString& path, qint64 leftOut)
{
    if (leftOut <= 0)
        return;
    prompts().message(path + QStringLiteral(" holds the output as the pane shows it: the first ")
                          + QLocale::system().toString(leftOut)
                          + QStringLiteral(" bytes of the run's output, which the pane leaves out, are not in it."),
                      Prompts::Icon::Information, Prompts::Ok);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Save As through SaveDialog3; the error number for a failed write. True when saved.
bool saveThroughDialog(TMF_Cod* w, int errorNumber)
{
    Prompts::FileRequest request;
    request.filter = w->SaveDialog3.filter;
    request.folder = w->SaveDialog3.initialDir;
    request.fileName = QString();
    QString path = prompts().saveFile(request);
    if (path.isEmpty())
        return false;
    w->SaveDialog3.initialDir = folderOf(path);
    path = OutputSavePath(path, request.filterIndex);
    qint64 leftOut = 0;
    if (const QString error = writeOutput(w, path, &leftOut); !error.isEmpty()) {
        ShowErrorCode(errorNumber, QStringLiteral("Cannot save file\r\n") + path + QStringLiteral(".\r\n") + error);
        return false;
    }
    reportLeftOut(path, leftOut);
    if (Command* save = item(w, scriptitem::OutputSave))
        save->setEnabled(false);
    w->OutputFileName = path;
    return true;
}

void popupTextPane(TMF_Cod* w)
{
    QsciScintilla* pane = w->SynEdit4;
    const bool ro = pane->isReadOnly();
    const bool selected = pane->hasSelectedText();
    const auto set = [w](const char* name, bool on) {
        if (Command* c = item(w, name))
            c->setEnabled(on);
    };
    set(scriptitem::OutputUndo, !ro && pane->isUndoAvailable());
    set(scriptitem::OutputCut, !ro && selected);
    set(scriptitem::OutputCopy, !ro && selected);
    set(scriptitem::OutputPaste, !ro && pane->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0);
    set(scriptitem::OutputDelete, !ro && selected);
    set(scriptitem::OutputSelectAll, !ro && pane->length() > 0);
}

void popupPagerPane(TMF_Cod* w)
{
    const bool ro = w->SynEdit4->isReadOnly();
    QsciScintilla* pager = w->SynEdit1;
    const auto set = [w](const char* name, bool on) {
        if (Command* c = item(w, name))
            c->setEnabled(on);
    };
    set(scriptitem::PagerCopy, !ro && pager->hasSelectedText());
    set(scriptitem::PagerSelectAll, !ro && pager->length() > 0);
    set(scriptitem::PagerClear, !ro && pager->length() > 0);
}

// The input line's Enter and the error grid's column follow their widgets' events.
class PageEvents final : public QObject {
public:
    explicit PageEvents(TMF_Cod* w) : QObject(w), w_(w) {}

    // The error grid's column spans the tabs' width once the tabs have one (a grid made after that
    // takes it when made; before, it keeps the width it is made with).
    void fitErrorColumn()
    {
        if (QTableWidget* grid = w_->StringGrid1.ifBuilt(); grid && tabsSized_)
            grid->horizontalHeader()->setDefaultSectionSize(std::max(1, w_->PageControl4->width() - 28));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == w_->PageControl4) {
            tabsSized_ = true;
            fitErrorColumn();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && w_->BitBtn1
                && w_->BitBtn1->isEnabled()) {
                w_->BitBtn1->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMF_Cod* w_;
    bool tabsSized_ = false;
};

} // namespace

QString OutputSavePath(QString path, int filterIndex)
{
    if (filterIndex == 1 && !path.contains(QLatin1Char('.')))
        path += QStringLiteral(".htm");
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".txt");
    return path;
}

QStringList OutputPaneLines(TMF_Cod* w)
{
    if (!w || !w->SynEdit4)
        return {};
    // The pane's whole text by its length: a NUL byte the script printed is text like any other.
    QsciScintilla* pane = w->SynEdit4;
    const long length = pane->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray bytes(qsizetype(length) + 1, '\0');
    pane->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(bytes.size()),
                        static_cast<void*>(bytes.data()));
    bytes.truncate(qsizetype(length));
    QString text = pane->isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void StdOutputAsTextClick(TMF_Cod* w)
{
    if (Command* asText = item(w, scriptitem::OutputAsText); asText && !asText->isChecked())
        asText->setChecked(true);
    if (w->PageControl3)
        w->PageControl3->setCurrentIndex(TMF_Cod::OutputAsText);
    if (Command* highlight = item(w, scriptitem::OutputHighlightOff))
        highlight->setEnabled(true);
}

void StdOutputInBrowserClick(TMF_Cod* w)
{
    Command* inBrowser = item(w, scriptitem::OutputInBrowser);
    const bool alreadyShown = w->PageControl3 && w->PageControl3->currentIndex() == TMF_Cod::OutputInBrowser;
    if (inBrowser && !inBrowser->isChecked()) {
        inBrowser->setChecked(true);
        return;
    }
    if (alreadyShown)
        return;   // a second click does not rebuild the page
    if (w->PageControl3)
        w->PageControl3->setCurrentIndex(TMF_Cod::OutputInBrowser);
    if (Command* highlight = item(w, scriptitem::OutputHighlightOff))
        highlight->setEnabled(false);
    nv::HtmlView* browser = w->outputBrowser();
    QString error;
    if (!writeOutputPage(w, runs::pageFileName(runAccessOf(w), w->SlotIndex), &error)) {
        // The page is not shown; the view says why instead of staying blank.
        if (browser) {
            browser->setUrl(QUrl(QStringLiteral("about:blank")));
            browser->setStatusText(QStringLiteral("Not shown: the output page cannot be written (%1).").arg(error));
        }
        return;
    }
    const QString path = runs::pageFilePath(runAccessOf(w), w->SlotIndex);
    if (QFileInfo::exists(path) && browser) {
        browser->setStatusText(QString());
        browser->setUrl(fileUrl(path));
    }
}

void ConnectOutputBrowser(TMF_Cod* w)
{
    nv::HtmlView* view = w ? w->CppWebBrowser1 : nullptr;
    if (!view)
        return;
    // The output page is a local file: its links and forms lead to other local files, which are shown
    // as a browser shows them. The network and files that do not exist or cannot be read are not reached;
    // the status says so.
    view->followLocalPages(QStringLiteral("(View in External Browser opens the page in your browser)."));
    QPointer<nv::HtmlView> guarded(view);
    view->setBeforeNavigate([guarded](const QString& url, const QByteArray*, bool&) {
        // A new page clears the note; the blank page shown in place of one that cannot be shown keeps it.
        if (guarded && url != QLatin1String("about:blank"))
            guarded->setStatusText(QString());
    });
    // The page stands for the script: on a server its URL is the script's, and its names resolve against
    // the script's location here too. A part of it ("#part") is a part of the page shown; a link or form
    // that asks the script itself for a page (its names, a query, a form without an action) finds no
    // server here: the status line says so and how to see that page.
    view->setOwnNavigation([guarded, w](const QUrl& url, bool submitted) {
        if (!guarded)
            return false;
        const auto document = [](const QUrl& u) { return u.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery); };
        const QUrl script = document(runs::pageScriptUrl(runAccessOf(w), w->SlotIndex));
        const QUrl page = document(guarded->url());
        const bool toScript = !script.isEmpty() && document(url) == script;
        const bool toPage = document(url) == page;
        if (!toScript && !toPage)
            return false;
        if (!submitted && !url.hasQuery()) {
            if (toPage)
                return false;   // a part of the page shown, or the page again
            if (url.hasFragment()) {
                // A part of the script's page: that part of the page shown.
                QUrl part = page;
                part.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
                QTimer::singleShot(0, guarded, [guarded, part] {
                    if (guarded)
                        guarded->setUrl(part);
                });
                return true;
            }
        }
        const QString target = pathOfFileUrl(script.isEmpty() ? page : script)
                               + (url.hasQuery() ? QLatin1Char('?') + url.query(QUrl::FullyDecoded) : QString());
        guarded->setStatusText(
            QStringLiteral("Not shown: %1 asks the script itself for a page. This view shows what the last run printed "
                           "and runs no script: to see that page, give the script the request on its Std. Input page "
                           "and run it again.")
                .arg(target));
        return true;
    });
}

void StdOutputExternalBrowserClick(TMF_Cod* w)
{
    const QString name = QStringLiteral("OutExt.htm");
    QString error;
    if (!writeOutputPage(w, name, &error)) {
        prompts().message(QStringLiteral("The page for the external browser cannot be written. %1").arg(error),
                          Prompts::Icon::Error, Prompts::Ok);
        return;
    }
    const QString path = tempFolder() + name;
    if (QFileInfo::exists(path))
        Shell::open(path);
}

void StdOutputHighlightClick(TMF_Cod* w)
{
    Command* off = item(w, scriptitem::OutputHighlightOff);
    if (!w->SynEdit4)
        return;
    w->SynEdit4->setLexer(off && off->isChecked() ? nullptr : w->SynHTMLSyn2);
    w->SynEdit4->update();
}

void StdOutputSaveAsClick(TMF_Cod* w)
{
    saveThroughDialog(w, 1222);
}

void StdOutputSaveClick(TMF_Cod* w)
{
    if (!w->OutputFileName.isEmpty() && nativeExists(w->OutputFileName)) {
        qint64 leftOut = 0;
        if (const QString error = writeOutput(w, w->OutputFileName, &leftOut); !error.isEmpty()) {
            ShowErrorCode(1223, QStringLiteral("Cannot save file\r\n") + w->OutputFileName + QStringLiteral(".\r\n") + error);
            return;
        }
        reportLeftOut(w->OutputFileName, leftOut);
        if (Command* save = item(w, scriptitem::OutputSave))
            save->setEnabled(false);
        return;
    }
    saveThroughDialog(w, 1224);
}

void StdOutputInputLineChange(TMF_Cod* w)
{
    if (!w->CheckBox1 || !w->ComboBox1 || w->CheckBox1->isChecked())
        return;
    const QString text = w->ComboBox1->currentText();
    w->CheckBox1->setText(!text.isEmpty() && text.endsWith(QLatin1Char('\\')) ? QStringLiteral("  Debugger: +")
                                                                               : QStringLiteral("  Debugger: |"));
}

void AttachStdOutputPage(TMF_Cod* w)
{
    if (!w || w->property(AttachedProperty).toBool())
        return;
    w->setProperty(AttachedProperty, true);

    bind(w, scriptitem::OutputAsText, StdOutputAsTextClick);
    bind(w, scriptitem::OutputInBrowser, StdOutputInBrowserClick);
    bind(w, scriptitem::OutputExternalBrowser, StdOutputExternalBrowserClick);
    bind(w, scriptitem::OutputHighlightOff, StdOutputHighlightClick);
    bind(w, scriptitem::OutputSaveAs, StdOutputSaveAsClick);
    bind(w, scriptitem::OutputSave, StdOutputSaveClick);

    // The panes' own items (the panes are made when first asked for).
    w->whenBuilt(ScriptPart::OutputPage, [w] {
        QObject::connect(w->SynEdit4, &QsciScintilla::textChanged, w, [w] {
            if (Command* save = item(w, scriptitem::OutputSave))
                save->setEnabled(true);
        });
    });
    {
        if (Command* c = item(w, scriptitem::OutputUndo))
            c->setHandler([w](Command*) {
                QsciScintilla* pane = w->SynEdit4;
                if (pane->isUndoAvailable())
                    pane->undo();
                if (pane->isUndoAvailable())
                    pane->undo();
            });
        if (Command* c = item(w, scriptitem::OutputCut))
            c->setHandler([w](Command*) { if (w->SynEdit4->hasSelectedText()) { nv::OpenedUnseen open(w->SynEdit4); w->SynEdit4->cut(); } });
        if (Command* c = item(w, scriptitem::OutputCopy))
            c->setHandler([w](Command*) { if (w->SynEdit4->hasSelectedText()) w->SynEdit4->copy(); });
        if (Command* c = item(w, scriptitem::OutputPaste))
            c->setHandler([w](Command*) {
                if (w->SynEdit4->SendScintilla(QsciScintillaBase::SCI_CANPASTE))
                {
                    nv::OpenedUnseen open(w->SynEdit4);
                    w->SynEdit4->paste();
                }
            });
        if (Command* c = item(w, scriptitem::OutputDelete))
            c->setHandler([w](Command*) { if (w->SynEdit4->hasSelectedText()) { nv::OpenedUnseen open(w->SynEdit4); w->SynEdit4->removeSelectedText(); } });
        if (Command* c = item(w, scriptitem::OutputSelectAll))
            c->setHandler([w](Command*) { w->SynEdit4->selectAll(); });
    }
    {
        if (Command* c = item(w, scriptitem::PagerCopy))
            c->setHandler([w](Command*) { if (w->SynEdit1->hasSelectedText()) w->SynEdit1->copy(); });
        if (Command* c = item(w, scriptitem::PagerSelectAll))
            c->setHandler([w](Command*) { w->SynEdit1->selectAll(); });
        if (Command* c = item(w, scriptitem::PagerClear))
            c->setHandler([w](Command*) {
                QsciScintilla* pager = w->SynEdit1;
                pager->setReadOnly(false);
                pager->clear();
                pager->setReadOnly(true);
            });
    }
    // The panes' popup menus are made with their page.
    w->whenBuilt(ScriptPart::OutputPage, [w] {
        if (QMenu* menu = w->popupMenu(3))
            QObject::connect(menu, &QMenu::aboutToShow, w, [w] { popupTextPane(w); });
    });
    w->whenBuilt(ScriptPart::PagerPane, [w] {
        if (QMenu* menu = w->popupMenu(7))
            QObject::connect(menu, &QMenu::aboutToShow, w, [w] { popupPagerPane(w); });
    });
    if (CommandTable* table = w->PopupTables[3])
        table->bindItem(QLatin1String(scriptitem::OutputPopup), [w](Command*) { popupTextPane(w); });
    if (CommandTable* table = w->PopupTables[7])
        table->bindItem(QLatin1String(scriptitem::PagerPopup), [w](Command*) { popupPagerPane(w); });

    w->whenBuilt(ScriptPart::OutputPage, [w] {
        auto* events = new PageEvents(w);
        if (w->PageControl4)
            w->PageControl4->installEventFilter(events);
        w->whenBuilt(ScriptPart::ErrorGrid, [events] { events->fitErrorColumn(); });
        if (QComboBox* line = w->ComboBox1) {
            line->installEventFilter(events);
            if (line->lineEdit())
                line->lineEdit()->installEventFilter(events);
            QObject::connect(line, &QComboBox::editTextChanged, w, [w](const QString&) { StdOutputInputLineChange(w); });
        }
    });
}

} // namespace nv
