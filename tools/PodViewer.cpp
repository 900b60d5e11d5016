// The POD viewer: the rendering files, the renderer in process entry 12, and the viewer window.
#include "tools/PodViewer.h"

#include "help/TextBrowserPages.h"
#include "platform/ErrorBox.h"
#include "platform/LongTextLines.h"
#include "platform/NativePath.h"
#include "app/WorkbenchParts.h"
#include "process/ChildProcess.h"
#include "platform/Prompts.h"
#include "editor/ScriptEditor.h"
#include "editor/ScriptTextFormat.h"
#include "scriptwin/ScriptWindow.h"
#include "platform/TempFolder.h"
#include "platform/Waits.h"
#include "tools/ToolsSubsystem.h"
#include "ui_PodViewer.h"
#include "platform/WindowFrame.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>


namespace {

constexpr int PodRendererEntry = 12;
constexpr int RendererPolls = 100;
constexpr int RendererPollMs = 100;

const QString ScriptName = QStringLiteral("POD_HTML.pl");
const QString PodName = QStringLiteral("POD_HTML.pod");
const QString HtmlName = QStringLiteral("POD_HTML.html");
const QString CacheName = QStringLiteral("pod2htmd.tmp");
// The renderer's files and the cache Pod::Html keeps in its working folder go with the temporary folder.
const bool podFileNamesRegistered =
    nv::registerTempFileNames({QStringLiteral("POD_HTML.*"), QStringLiteral("pod2htmd.tmp"), QStringLiteral("pod2htmi.tmp")});

// The content of a Perl single-quoted string that stands for text.
QString perlQuoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return out;
}

QString withoutSlash(const QString& folder)
{
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

// A file that could not be written: the failure's own text.
void reportWriteFailure(const QString& name, const QString& reason)
{
    nv::prompts().message(QStringLiteral("Cannot create file \"%1\". %2").arg(nv::tempFolder() + name, reason),
                          nv::Prompts::Icon::Error, nv::Prompts::Ok);
}

// The bytes of the local file `path`, read by the bytes of its name (a folder whose name is not UTF-8
// is found as it is); only a plain file, opened without waiting on what is no file. Null when none.
QByteArray localFileBytes(const QString& path)
{
    if (path.isEmpty() || !nv::notAFileReason(path).isEmpty())
        return {};
    const int fd = ::open(nv::nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    return file.readAll();
}

// What a page names (its stylesheet, its images) beside a script: read by the bytes of the URL's path,
// where the browser's own loader takes the URL's path for UTF-8 and finds nothing in such a folder.
QVariant localResource(const QUrl& url)
{
    const QByteArray bytes = localFileBytes(nv::pathOfFileUrl(url));
    return bytes.isNull() ? QVariant() : QVariant(bytes);
}

} // namespace

TMF_POD::TMF_POD(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::PodViewerForm>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("MF_POD"));
    setWindowTitle(QString());
    resize(630, 420);
    // Links stay within the page and local files that exist; nothing reaches the network. A page of a
    // saved script resolves its names against the script's location (its base), a part of the page
    // ("#NAME") is shown where it is.
    connect(ui_->CppWebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        QTextBrowser* browser = ui_->CppWebBrowser1;
        if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
            browser->scrollToAnchor(url.fragment());
            return;
        }
        const QUrl base = browser->document()->baseUrl();
        const QUrl target = (base.isEmpty() ? browser->source() : base).resolved(url);
        const QString path = nv::pathOfFileUrl(target);
        if (!target.isLocalFile() || !nv::isNativeFile(path))
            return;
        if (nv::fileUrl(path).matches(QUrl::fromLocalFile(path), QUrl::None)) {
            browser->document()->setBaseUrl(QUrl());
            browser->setSource(target);
            return;
        }
        // A page in a folder whose name is not UTF-8: read by its bytes, its names resolved beside it.
        nv::ShowPodPage(browser, path, target.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery));
        if (target.hasFragment())
            browser->scrollToAnchor(target.fragment());
    });
    // A page reached by a link or by the history keys (Alt+Left, Alt+Right) shows its long lines cut, as
    // the first one does (ShowPodPage).
    nv::cutLongLinesOfPages(*ui_->CppWebBrowser1);
    // FormShortCut: Esc closes (hides) the viewer.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

TMF_POD::~TMF_POD() = default;

QTextBrowser* TMF_POD::browser() const
{
    return ui_->CppWebBrowser1;
}

void TMF_POD::ShowViewer()
{
    if (isVisible()) {
        nv::restoreWindow(*this);
        raise();
        if (!isActiveWindow())
            activateWindow();
        return;
    }
    setWindowState(Qt::WindowNoState);
    resize(630, 420);
    if (!placed_) {
        placed_ = true;
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect r = s->availableGeometry();
            move(r.x() + (r.width() - 630) / 2, r.y() + (r.height() - 420) / 2);
        }
    }
    show();
}

namespace nv {

QStringList PodRenderingScript(const QString& tempFolder, const QString& docPath)
{
    // Pod::Html keeps a cache file in the folder given it, written with a plain open (through a link,
    // readable by all under the usual umask): it is made anew first, private, without following a link,
    // and every file the renderer makes is private.
    const QString cache = perlQuoted(tempFolder + CacheName);
    QStringList lines = {QStringLiteral("#!/usr/bin/perl"), QString(), QStringLiteral("use Fcntl;"),
                         QStringLiteral("use Pod::Html;"), QString(), QStringLiteral("umask 077;"),
                         QStringLiteral("unlink '%1';").arg(cache),
                         QStringLiteral("sysopen(my $cache, '%1', O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600)"
                                        " or die 'Cannot create %1: ', \"$!\\n\";").arg(cache),
                         QStringLiteral("close $cache;"), QString(),
                         QStringLiteral("pod2html('--title=POD Documentation',"),
                         QStringLiteral("         '--norecurse',"),
                         QStringLiteral("         '--cachedir=") + perlQuoted(withoutSlash(tempFolder)) + QStringLiteral("',")};
    const qsizetype slash = docPath.lastIndexOf(QLatin1Char('/'));
    const QString docFolder = slash >= 0 ? docPath.left(slash) : QString();
    if (!docPath.isEmpty() && QFileInfo(docPath).isFile() && QFileInfo(docFolder + QStringLiteral("/lib")).isDir())
        lines << QStringLiteral("         '--htmlroot=") + perlQuoted(docFolder + QStringLiteral("/lib")) +
                     QStringLiteral("',");
    lines << QStringLiteral("         '--infile=") + perlQuoted(tempFolder + PodName) + QStringLiteral("',");
    lines << QStringLiteral("         '--outfile=") + perlQuoted(tempFolder + HtmlName) + QStringLiteral("');");
    return lines;
}

void PodViewer1Click(ToolsSubsystem& tools)
{
    ScriptSlotTable& table = tools.slotTable();
    const SettingsAndFolders& folders = tools.settingsAndFolders();
    ServiceProcesses& processes = tools.serviceProcesses();
    const ScriptSlot* active = table.activeSlot();
    ScriptEditor* editor = TMF_Cod::editorOf(active);
    if (!editor) {
        ShowErrorCode(1306);
        return;
    }
    table.RestoreSlotWindow(active->index());

    QString reason;
    if (!ensureTempFolder(&reason)) {
        reportWriteFailure(ScriptName, reason);
        return;
    }
    const QString temp = tempFolder();
    const QString crlf = QStringLiteral("\r\n");
    const QString script = PodRenderingScript(temp, folders.settings().Doc).join(crlf) + crlf;
    if (!writeTempFile(ScriptName, script.toUtf8(), &reason)) {
        reportWriteFailure(ScriptName, reason);
        return;
    }
    // The script's bytes as a save writes them (its encoding and byte order mark): pod2html reads the
    // file's own encoding, as it would from the saved script.
    const QByteArray pod = encodeUserText(editor->textWithLineEnds(LineEndFormat::Windows), scriptFileFormat(editor));
    if (!writeTempFile(PodName, pod, &reason)) {
        reportWriteFailure(PodName, reason);
        return;
    }
    // The page is made empty for the renderer to fill (a link at its name is not followed): a rendering
    // that writes nothing is not taken for an earlier one.
    if (!writeTempFile(HtmlName, QByteArray(), &reason)) {
        reportWriteFailure(HtmlName, reason);
        return;
    }

    // The handles of an earlier renderer are released before the entry is reused (one still running
    // after its time-out is ended with its group).
    processes.replaceHelperProcess(PodRendererEntry, std::make_unique<ChildProcess>());
    ChildProcess* renderer = processes.helperProcess(PodRendererEntry);
    ChildProcess::Options options;
    options.program = folders.settings().Exe;
    options.arguments = {temp + ScriptName};
    options.workingFolder = folders.tempFolderNoSlash().isEmpty() ? temp.chopped(1) : folders.tempFolderNoSlash();
    if (options.program.isEmpty() || !renderer->start(options)) {
        ShowErrorCode(1307);
        return;
    }
    processes.setPodRendererStarted(true);

    TMF_POD* viewer = tools.podViewer();
    viewer->ShowViewer();
    QString caption;
    if (QWidget* w = TMF_Cod::of(*active))
        caption = w->windowTitle();
    viewer->setWindowTitle(QStringLiteral("Pod Viewer - ") + caption);

    if (!waits().waitFor([renderer] { return !renderer->isAlive(); }, RendererPolls * RendererPollMs)) {
        ShowErrorCode(1308);
        return;
    }
    const QString html = temp + HtmlName;
    if (!QFileInfo(html).isFile() || QFileInfo(html).size() == 0) {
        ShowErrorCode(1309);
        return;
    }
    // pod2html leaves its page readable by all; it is private as every file the program makes.
    if (!makeTempFilePrivate(HtmlName, &reason)) {
        reportWriteFailure(HtmlName, reason);
        return;
    }
    // The page resolves what it names against the script's own location, as the script's folder holds
    // what its POD names; an untitled script's page has only its own place in the run folder.
    QUrl scriptUrl;
    if (!active->folder.isEmpty()) {
        const QString path = table.PathOfSlot(active->index());
        if (path.startsWith(QLatin1Char('/')))
            scriptUrl = fileUrl(path);
    }
    ShowPodPage(viewer->browser(), html, scriptUrl);
    // A script without POD renders to a page with nothing on it: the viewer says so instead.
    if (viewer->browser()->toPlainText().trimmed().isEmpty())
        viewer->browser()->setHtml(QStringLiteral("<p>") + NoPodText(caption).toHtmlEscaped() + QStringLiteral("</p>"));
}

void ShowPodPage(QTextBrowser* browser, const QString& page, const QUrl& scriptUrl)
{
    // The page's stylesheet and images beside a script in a folder whose name is not UTF-8.
    browser->document()->setResourceProvider(localResource);
    if (scriptUrl.isEmpty()) {
        browser->document()->setBaseUrl(QUrl());
        browser->setSource(QUrl::fromLocalFile(page));
        browser->reload();
        shortenLongLines(*browser->document());   // also where the view is not the viewer's
        return;
    }
    // (setHtml reads the text as given: the tags it would hide the rest of the page behind are made
    // empty here, as the browser's own loads do.)
    const QByteArray bytes = nv::withEmptyTagsForTextBrowser(localFileBytes(page));
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString text = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    browser->clear();
    browser->document()->setBaseUrl(scriptUrl);
    browser->setHtml(text);
    // A line of POD of megabytes would be laid out whole at every redraw: it is shown cut.
    shortenLongLines(*browser->document());
}

QString NoPodText(const QString& caption)
{
    return QStringLiteral("There is no POD documentation in %1.").arg(caption);
}

} // namespace nv
