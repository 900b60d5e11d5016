// The browser module: HtmlView's views over Qt WebEngine, loaded by the program when the first browser
// page is shown. Every view uses one off-the-record profile; local pages may not read other files or the
// network; a script put into every page reports POST submissions (see help/HtmlView.h).
#include "help/HtmlViewBackend.h"

#include <QAction>
#include <QCoreApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Qt Gui's setter of the context that every OpenGL context of the application shares with; the web
// engine renders through it. Qt makes it with the application object when the web engine is linked;
// loaded later, the web engine finds it made here.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace nv {

namespace {

// The prompt texts that mark a message of the submission watcher, followed by the form's action URL.
const QString PostMarker = QStringLiteral("\u0001nv-post\u0001");
const QString GetMarker = QStringLiteral("\u0001nv-get\u0001");
const QString LinkMarker = QStringLiteral("\u0001nv-link\u0001");

// Watches form submissions in every document. A form sent with POST or GET asks the view, through the
// page's prompt channel (synchronous, before the submission leaves the page), whether it may go on; the
// view answers "cancel" to keep the page. The message carries the encoded form data (the GET query string
// byte for byte as the browser builds it).
// form.submit() fires no submit event, so it is watched as well. A plain click on a link of the top
// document asks the same way with the link's URL as the page holds it (its query's escapes kept).
const char* const WatcherSource = R"JS(
(function () {
    if (window.__nvSubmitWatcher) return;
    window.__nvSubmitWatcher = true;
    var ask = window.prompt.bind(window);
    var nativeSubmit = HTMLFormElement.prototype.submit;
    var postMarker = '\u0001nv-post\u0001';
    var getMarker = '\u0001nv-get\u0001';
    var linkMarker = '\u0001nv-link\u0001';
    function bodyOf(form, submitter) {
        var extra = null;
        if (submitter && submitter.name && !submitter.disabled) {
            extra = document.createElement('input');
            extra.type = 'hidden';
            extra.name = submitter.name;
            extra.value = submitter.value;
            if (form.contains(submitter)) submitter.after(extra); else form.appendChild(extra);
        }
        try {
            var params = new URLSearchParams();
            // Line breaks are sent as CR LF, as the browser's own form encoding does.
            var crlf = function (text) { return String(text).replace(/\r\n|\r|\n/g, '\r\n'); };
            new FormData(form).forEach(function (value, key) {
                params.append(crlf(key), crlf(typeof value === 'string' ? value : (value && value.name) || ''));
            });
            return params.toString();
        } finally {
            if (extra) extra.remove();
        }
    }
    function goesOn(form, submitter) {
        var method = (submitter && submitter.hasAttribute('formmethod')) ? submitter.formMethod : form.method;
        method = String(method).toLowerCase();
        if (method !== 'post' && method !== 'get') return true;
        var action = (submitter && submitter.hasAttribute('formaction')) ? submitter.formAction : form.action;
        if (!action) action = document.location.href;
        return ask((method === 'post' ? postMarker : getMarker) + action, bodyOf(form, submitter)) !== 'cancel';
    }
    window.addEventListener('submit', function (e) {
        if (e.defaultPrevented) return;
        if (!goesOn(e.target, e.submitter)) e.preventDefault();
    });
    window.addEventListener('click', function (e) {
        if (e.defaultPrevented || e.button !== 0 || e.ctrlKey || e.shiftKey || e.altKey || e.metaKey) return;
        if (window !== window.top) return;
        var link = e.target && e.target.closest ? e.target.closest('a[href], area[href]') : null;
        if (!link || (link.target && link.target !== '_self') || link.hasAttribute('download')) return;
        var href = String(link.href);
        if (!/^(file|https?):/i.test(href)) return;
        if (ask(linkMarker + href, '') === 'cancel') e.preventDefault();
    });
    HTMLFormElement.prototype.submit = function () {
        if (goesOn(this, null)) nativeSubmit.call(this);
    };
})();
)JS";

HtmlNavigation navigationOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped: return HtmlNavigation::Typed;
    case QWebEnginePage::NavigationTypeBackForward: return HtmlNavigation::BackForward;
    case QWebEnginePage::NavigationTypeReload: return HtmlNavigation::Reload;
    case QWebEnginePage::NavigationTypeFormSubmitted: return HtmlNavigation::FormSubmitted;
    default: return HtmlNavigation::Other;
    }
}

QWebEngineProfile* sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());   // off the record
        QWebEngineSettings* s = profile->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        QWebEngineScript watcher;
        watcher.setName(QStringLiteral("nvSubmitWatcher"));
        watcher.setSourceCode(QString::fromUtf8(WatcherSource));
        watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
        watcher.setWorldId(QWebEngineScript::MainWorld);
        watcher.setRunsOnSubFrames(true);
        profile->scripts()->insert(watcher);
    }
    return profile;
}

class Page final : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, HtmlViewHost* host)
        : QWebEnginePage(profile, parent), host_(host)
    {
    }
    void detach() { host_ = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return host_ ? host_->acceptNavigation(url, navigationOf(type), isMainFrame) : true;
    }

    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue, QString* result) override
    {
        if (msg.startsWith(PostMarker)) {
            const QUrl action(msg.mid(PostMarker.size()));
            const bool goesOn = !host_ || host_->acceptPostSubmission(action, defaultValue.toUtf8());
            if (result)
                *result = goesOn ? QStringLiteral("go") : QStringLiteral("cancel");
            return true;
        }
        if (msg.startsWith(GetMarker)) {
            const QUrl action(msg.mid(GetMarker.size()));
            const bool goesOn = !host_ || host_->acceptGetSubmission(action, defaultValue.toUtf8());
            if (result)
                *result = goesOn ? QStringLiteral("go") : QStringLiteral("cancel");
            return true;
        }
        if (msg.startsWith(LinkMarker)) {
            const bool goesOn = !host_ || host_->acceptLinkNavigation(msg.mid(LinkMarker.size()));
            if (result)
                *result = goesOn ? QStringLiteral("go") : QStringLiteral("cancel");
            return true;
        }
        return QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result);
    }

private:
    HtmlViewHost* host_;
};

class View final : public QWebEngineView, public HtmlViewBackend {
public:
    View(QWidget* parent, HtmlViewHost* host)
        : QWebEngineView(parent), page_(new Page(sharedProfile(), this, host)), host_(host)
    {
        setPage(page_);
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (host_)
                host_->pageLoaded(ok);
        });
        for (auto [action, command] : {std::pair{QWebEnginePage::Forward, 1}, std::pair{QWebEnginePage::Back, 2}}) {
            QAction* a = page_->action(action);
            connect(a, &QAction::changed, this, [this, a, command = command] {
                if (host_)
                    host_->commandStateChanged(command, a->isEnabled());
            });
        }
    }
    ~View() override
    {
        host_ = nullptr;
        page_->detach();
    }

    QWidget* widget() override { return this; }
    void setUrl(const QUrl& url) override { QWebEngineView::setUrl(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    bool commandEnabled(int command) const override
    {
        return page_->action(command == 1 ? QWebEnginePage::Forward : QWebEnginePage::Back)->isEnabled();
    }
    void runJavaScript(const QString& script, const std::function<void(const QVariant&)>& done) override
    {
        page_->runJavaScript(script, done);
    }

private:
    Page* page_;
    HtmlViewHost* host_;
};

} // namespace

// The shared OpenGL context the web engine expects, made now that the first browser page is shown
// (it loads the OpenGL driver, which is why the program does not ask for it at start). False when the
// display offers no OpenGL (QT_XCB_GL_INTEGRATION=none, no GLX): this web engine cannot run without it.
bool prepareOpenGL()
{
    if (QOpenGLContext::globalShareContext())
        return true;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    if (context->create()) {
        qt_gl_set_global_share_context(context);
        return true;
    }
    delete context;
    return false;
}

class WebEngineViews final : public QObject, public HtmlViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NV_HTMLVIEW_FACTORY_IID)
    Q_INTERFACES(nv::HtmlViewFactory)
public:
    WebEngineViews() : openGL_(prepareOpenGL()) {}
    HtmlViewBackend* create(QWidget* parent, HtmlViewHost* host) override
    {
        return openGL_ ? new View(parent, host) : nullptr;
    }
    QString unavailableReason() const override
    {
        return openGL_ ? QString() : QStringLiteral("OpenGL is not available on this display.");
    }

private:
    const bool openGL_;
};

} // namespace nv

#include "WebEngineViews.moc"
