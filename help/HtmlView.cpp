#include "help/HtmlView.h"

#include "platform/NativePath.h"
#include "platform/OwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPluginLoader>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

QUrl documentOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
}

struct Module {
    QString pathOverride;
    bool tried = false;
    HtmlViewFactory* factory = nullptr;
    QString reason;
};

Module& module()
{
    static Module m;
    return m;
}

// The web engine warns, when it is loaded, that the application did not prepare OpenGL for it at
// start; the module prepares it before the first view instead, so that warning says nothing useful.
QtMessageHandler previousHandler = nullptr;
void withoutLateStartWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

// Loads the browser module once; it stays loaded for the rest of the run.
HtmlViewFactory* webFactory()
{
    Module& m = module();
    if (m.tried)
        return m.factory;
    m.tried = true;
    const QString path = HtmlView::modulePath();
    if (!QFileInfo::exists(path)) {
        m.reason = QStringLiteral("%1 is missing.").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    auto* loader = new QPluginLoader(path, QCoreApplication::instance());
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    previousHandler = qInstallMessageHandler(withoutLateStartWarning);
    m.factory = qobject_cast<HtmlViewFactory*>(loader->instance());
    qInstallMessageHandler(previousHandler);
    if (!m.factory)
        m.reason = loader->errorString();
    return m.factory;
}

} // namespace

QString HtmlView::localFileProblem(const QString& path)
{
    if (QString reason = notAFileReason(path); !reason.isEmpty())
        return reason;
    // Found by the link rule of every document of the user's (another user's link in a folder others can
    // write is shown only where it leads to a file of its owner's), then opened as the engine opens it (a
    // FIFO put there meanwhile does not hold the open) and checked as opened.
    WriteTarget where;
    QString refused;
    if (!resolveWriteTarget(nativePath(path), LinkRule::OwnersFilesOnly, &where, &refused, LinkUse::Read))
        return refused.isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : refused;
    const int fd = ::openat(where.folder, where.name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const int e = errno;
    ::close(where.folder);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(e));
    struct stat st {};
    refused = ::fstat(fd, &st) != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                    : linkConditionRefusal(where, &st, LinkUse::Read);
    ::close(fd);
    return refused;
}

QString HtmlView::unavailableReason()
{
    return module().reason;
}

void HtmlView::setModulePathOverride(const QString& path)
{
    Module& m = module();
    m.pathOverride = path;
    if (!m.factory)
        m.tried = false;
}

QString HtmlView::modulePath()
{
    if (!module().pathOverride.isEmpty())
        return module().pathOverride;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/norvane/libnorvane_web.so"));
}

HtmlView::HtmlView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (HtmlViewFactory* factory = webFactory()) {
        backend_ = factory->create(this, this);
        if (!backend_)
            module().reason = factory->unavailableReason();
    }
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("BrowserStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setContentsMargins(4, 2, 4, 2);
    status_->hide();
    if (backend_) {
        layout->addWidget(backend_->widget(), 1);
        layout->addWidget(status_);
        setFocusProxy(backend_->widget());
        return;
    }
    missing_ = new QLabel(this);
    missing_->setObjectName(QStringLiteral("BrowserMissing"));
    missing_->setWordWrap(true);
    missing_->setAlignment(Qt::AlignCenter);
    missing_->setTextFormat(Qt::PlainText);
    // The packages are advised only when the module itself could not be loaded; an engine that is
    // installed but cannot run here (as root with its sandbox on, without OpenGL) says only why.
    if (webFactory())
        missing_->setText(QStringLiteral("This page needs the embedded browser, which cannot run here:\n%1")
                              .arg(unavailableReason()));
    else
        missing_->setText(QStringLiteral("This page needs the embedded browser, which could not be loaded:\n%1\n\n"
                                         "Install the Qt WebEngine packages (libqt6webenginewidgets6) to see it.")
                              .arg(unavailableReason()));
    layout->addWidget(missing_, 1);
    layout->addWidget(status_);
}

void HtmlView::followLocalPages(const QString& elsewhere)
{
    setAllowedPageNavigation([](const QUrl& url) { return url.isLocalFile() && localFileProblem(pathOfFileUrl(url)).isEmpty(); });
    connect(this, &HtmlView::navigationRefused, this, [this, elsewhere](const QUrl& url) {
        const QString target = url.isLocalFile() ? pathOfFileUrl(url) : url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
        if (!url.isLocalFile()) {
            setStatusText(QStringLiteral("Not shown: %1 is not a local file. This view shows local pages only%2")
                              .arg(target, elsewhere.isEmpty() ? QStringLiteral(".") : QStringLiteral(" ") + elsewhere));
            return;
        }
        struct stat st {};
        if (::lstat(nativePath(target).constData(), &st) != 0) {
            setStatusText(QStringLiteral("Not shown: there is no file %1. Links and forms of the page lead only to "
                                         "local files; no web server runs the script.")
                              .arg(target));
            return;
        }
        const QString problem = localFileProblem(target);
        setStatusText(QStringLiteral("Not shown: the file %1 cannot be read (%2).")
                          .arg(target, problem.isEmpty() ? QStringLiteral("refused") : problem));
    });
}

void HtmlView::setStatusText(const QString& text)
{
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
}

QString HtmlView::statusText() const
{
    return status_->text();
}

HtmlView::~HtmlView()
{
    // The engine's view goes first, while this host is still whole.
    if (backend_)
        delete backend_->widget();
}

void HtmlView::setCommandStateChange(CommandStateChange handler)
{
    commandState_ = std::move(handler);   // called from now on whenever back or forward changes
}

void HtmlView::setUrl(const QUrl& url)
{
    url_ = url;
    if (backend_)
        backend_->setUrl(url);
}

QUrl HtmlView::url() const
{
    return backend_ ? backend_->url() : url_;
}

void HtmlView::navigate(const QString& pathOrUrl)
{
    if (QDir::isAbsolutePath(pathOrUrl))
        setUrl(fileUrl(pathOrUrl));
    else
        setUrl(QUrl(pathOrUrl));
}

QString HtmlView::locationUrl() const
{
    return url().toString(QUrl::FullyEncoded);
}

void HtmlView::goBack()
{
    if (backend_)
        backend_->back();
}

void HtmlView::goForward()
{
    if (backend_)
        backend_->forward();
}

void HtmlView::runJavaScript(const QString& script, const std::function<void(const QVariant&)>& done)
{
    if (backend_)
        backend_->runJavaScript(script, done);
}

void HtmlView::commandStateChanged(int command, bool enabled)
{
    if (commandState_)
        commandState_(command, enabled);
}

void HtmlView::submissionRefused(const QString& reason)
{
    setStatusText(reason);
}

void HtmlView::pageLoaded(bool ok)
{
    emit loadFinished(ok);
}

bool HtmlView::acceptPostSubmission(const QUrl& action, const QByteArray& body)
{
    bool cancel = false;
    if (beforeNavigate_)
        beforeNavigate_(action.toString(QUrl::FullyEncoded), &body, cancel);
    if (!cancel)
        announcedPost_ = action;
    return !cancel;
}

bool HtmlView::acceptGetSubmission(const QUrl& action, const QByteArray& query)
{
    bool cancel = false;
    const QUrl document = documentOf(action);
    if (beforeNavigate_)
        beforeNavigate_(document.toString(QUrl::FullyEncoded) + QLatin1Char('?') + QString::fromUtf8(query), nullptr,
                        cancel);
    if (!cancel)
        announcedGet_ = document;
    return !cancel;
}

bool HtmlView::acceptLinkNavigation(const QString& href)
{
    bool cancel = false;
    if (beforeNavigate_)
        beforeNavigate_(href, nullptr, cancel);
    if (!cancel)
        announcedLink_ = QUrl(href);
    return !cancel;
}

bool HtmlView::acceptNavigation(const QUrl& url, HtmlNavigation type, bool isMainFrame)
{
    if (isMainFrame) {
        const bool submitted = type == HtmlNavigation::FormSubmitted;
        const bool announced = (submitted
                                && ((!announcedPost_.isEmpty() && documentOf(announcedPost_) == documentOf(url))
                                    || (!announcedGet_.isEmpty() && announcedGet_ == documentOf(url))))
                               || (type == HtmlNavigation::Other && !announcedLink_.isEmpty()
                                   && documentOf(announcedLink_) == documentOf(url));
        announcedPost_.clear();
        announcedGet_.clear();
        announcedLink_.clear();
        if (!announced) {
            bool cancel = false;
            if (beforeNavigate_)
                beforeNavigate_(url.toString(QUrl::FullyEncoded), nullptr, cancel);
            if (cancel)
                return false;
        }
    }
    // The IDE's own loads, history moves and reloads go on.
    const bool own = type == HtmlNavigation::Typed || type == HtmlNavigation::BackForward || type == HtmlNavigation::Reload;
    if (isMainFrame && !own && own_ && own_(url, type == HtmlNavigation::FormSubmitted))
        return false;
    if (!confined_)
        return true;
    // A page may only move within its document.
    if (isMainFrame && own)
        return true;
    const QUrl current = documentOf(this->url());
    if (url.toString() == QLatin1String("about:blank") || (url.isLocalFile() && documentOf(url) == current))
        return true;
    // A frame of a local file is part of the page, as its images are.
    if (!isMainFrame && url.isLocalFile() && localFileProblem(pathOfFileUrl(url)).isEmpty())
        return true;
    if (isMainFrame && allowed_ && allowed_(url)) {
        // Local pages may not open other files themselves, so the view opens the allowed one for them.
        QTimer::singleShot(0, this, [this, url] { setUrl(url); });
        return false;
    }
    emit navigationRefused(url);
    return false;
}

} // namespace nv
