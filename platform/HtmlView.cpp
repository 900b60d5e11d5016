/*
 * Shows web pages in a view that lets a handler inspect, and cancel, every main-frame navigation
 * and form submission. A script injected into each document of one shared profile catches submit
 * events and calls to form.submit(), and reports them through the page's prompt channel.
 * HtmlViewPage recognises those prompts by their marker and hands them to acceptPostSubmission or
 * acceptGetSubmission, which call beforeNavigate_ and remember the announced action. The
 * navigation that follows the submission is matched against that remembered URL in
 * acceptNavigation, so the handler hears of it once. With confined_ set, a page may only move
 * within its current local document.
 */
#include "platform/HtmlView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace nv {

namespace {

// The prompt texts that mark a message of the submission watcher, followed by the form's action URL.
const QString PostMarker = QStringLiteral("\u0001nv-post\u0001");
// Both markers must equal postMarker and getMarker in the script below; javaScriptPrompt tells a
// watcher message from a page's own prompt only by this prefix.
const QString GetMarker = QStringLiteral("\u0001nv-get\u0001");

// Watches form submissions in every document. A form sent with POST or GET asks the view, through the
// page's prompt channel (synchronous, before the submission leaves the page), whether it may go on; the
// view answers "cancel" to keep the page. The message carries the encoded form data (the GET query string
// byte for byte as the browser builds it).
// form.submit() fires no submit event, so it is watched as well.
const char* const WatcherSource = R"JS(
(function () {
    if (window.__nvSubmitWatcher) return;
    window.__nvSubmitWatcher = true;
    var ask = window.prompt.bind(window);
    var nativeSubmit = HTMLFormElement.prototype.submit;
    var postMarker = '\u0001nv-post\u0001';
    var getMarker = '\u0001nv-get\u0001';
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
    HTMLFormElement.prototype.submit = function () {
        if (goesOn(this, null)) nativeSubmit.call(this);
    };
})();
)JS";

QUrl documentOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
}

} // namespace

// Routes the engine's navigation checks and the watcher's prompts to the owning HtmlView.
class HtmlViewPage final : public QWebEnginePage {
public:
    HtmlViewPage(QWebEngineProfile* profile, HtmlView* view)
        : QWebEnginePage(profile, view), view_(view)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // With the view already destroyed, every navigation is accepted.
        return view_ ? view_->acceptNavigation(url, int(type), isMainFrame) : true;
    }

    // Returning true marks the prompt as handled, so no prompt dialog is shown. The script goes on
    // unless the answer is exactly "cancel", and defaultValue carries the encoded form body.
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue, QString* result) override
    {
        if (msg.startsWith(PostMarker)) {
            const QUrl action(msg.mid(PostMarker.size()));
            const bool goesOn = !view_ || view_->acceptPostSubmission(action, defaultValue.toUtf8());
            if (result)
                *result = goesOn ? QStringLiteral("go") : QStringLiteral("cancel");
            return true;
        }
        if (msg.startsWith(GetMarker)) {
            const QUrl action(msg.mid(GetMarker.size()));
            const bool goesOn = !view_ || view_->acceptGetSubmission(action, defaultValue.toUtf8());
            if (result)
                *result = goesOn ? QStringLiteral("go") : QStringLiteral("cancel");
            return true;
        }
        return QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result);
    }

private:
    // A QPointer, so calls arriving after the view is gone take the no-view branches instead of
    // touching a deleted object.
    QPointer<HtmlView> view_;
};

QWebEngineProfile* HtmlView::sharedProfile()
{
    // Created on first use and parented to the application; if it is ever deleted, the QPointer
    // turns null and the next call builds a new one.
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
        // Injecting at document creation, in the main world and in subframes, puts the watcher in
        // place before page scripts run, so the submit it wraps is the native one.
        watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
        watcher.setWorldId(QWebEngineScript::MainWorld);
        watcher.setRunsOnSubFrames(true);
        profile->scripts()->insert(watcher);
    }
    return profile;
}

HtmlView::HtmlView(QWidget* parent)
    : QWebEngineView(parent)
{
    setPage(new HtmlViewPage(sharedProfile(), this));
}

HtmlView::~HtmlView() = default;   // the page, a child, goes with the view; it holds the view weakly

void HtmlView::setCommandStateChange(CommandStateChange handler)
{
    commandState_ = std::move(handler);
    // Only Forward and Back are reported. Any earlier connection of this view is dropped first, so
    // calling this twice does not report each change twice.
    for (auto [action, command] : {std::pair{QWebEnginePage::Forward, int(CommandForward)},
                                   std::pair{QWebEnginePage::Back, int(CommandBack)}}) {
        QAction* a = page()->action(action);
        disconnect(a, &QAction::changed, this, nullptr);
        connect(a, &QAction::changed, this, [this, a, command] {
            if (commandState_)
                commandState_(command, a->isEnabled());
        });
    }
}

void HtmlView::navigate(const QString& pathOrUrl)
{
    // Only an absolute file path becomes a file URL; anything else, a relative path included, is
    // parsed as a URL.
    if (QDir::isAbsolutePath(pathOrUrl))
        setUrl(QUrl::fromLocalFile(pathOrUrl));
    else
        setUrl(QUrl(pathOrUrl));
}

QString HtmlView::locationUrl() const
{
    return url().toString(QUrl::FullyEncoded);
}

void HtmlView::goBack()
{
    back();
}

void HtmlView::goForward()
{
    forward();
}

bool HtmlView::acceptPostSubmission(const QUrl& action, const QByteArray& body)
{
    bool cancel = false;
    // The handler may set cancel; the body is passed only for POST.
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

bool HtmlView::acceptNavigation(const QUrl& url, int type, bool isMainFrame)
{
    const auto navType = QWebEnginePage::NavigationType(type);
    if (isMainFrame) {
        const bool submitted = navType == QWebEnginePage::NavigationTypeFormSubmitted;
        // A POST action is compared without its query or fragment; announcedGet_ is already stored
        // that way.
        const bool announced = submitted
                               && ((!announcedPost_.isEmpty() && documentOf(announcedPost_) == documentOf(url))
                                   || (!announcedGet_.isEmpty() && announcedGet_ == documentOf(url)));
        // Cleared on every main-frame navigation, so an announcement covers only the navigation
        // right after it.
        announcedPost_.clear();
        announcedGet_.clear();
        if (!announced) {
            bool cancel = false;
            if (beforeNavigate_)
                beforeNavigate_(url.toString(QUrl::FullyEncoded), nullptr, cancel);
            if (cancel)
                return false;
        }
    }
    // Without confinement, whatever the handler accepted goes on, subframe navigations included.
    if (!confined_)
        return true;
    // The IDE's own loads, history moves and reloads go on; a page may only move within its document.
    if (isMainFrame
        && (navType == QWebEnginePage::NavigationTypeTyped || navType == QWebEnginePage::NavigationTypeBackForward
            || navType == QWebEnginePage::NavigationTypeReload))
        return true;
    const QUrl current = documentOf(this->url());
    // about:blank and local files of the same document (a move to an anchor, for one) are allowed;
    // everything else is refused.
    if (url.toString() == QLatin1String("about:blank") || (url.isLocalFile() && documentOf(url) == current))
        return true;
    // Counts refusals and reports the refused URL to listeners.
    ++refused_;
    emit navigationRefused(url);
    return false;
}

} // namespace nv
