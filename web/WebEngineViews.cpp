// The browser module: HtmlView's views over Qt WebEngine, loaded by the program when the first browser
// page is shown. Every view uses one off-the-record profile; local pages show the local files they name
// (images, styles, scripts, fonts, frames) but reach no network (every request of theirs that would leave
// the machine is refused at the profile, and the engine is started with switches that send its own
// connections nowhere); a script put into every page reports POST submissions (see help/HtmlView.h).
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
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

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

// What the watcher sends in place of an encoded body when the engine has no encoder for the form's
// charset: the marker, the encoding's name, the marker again and the form's entries (JSON).
const QChar EntriesMarker(0x0002);

// Watches form submissions in every document. A form sent with POST or GET asks the view, through the
// page's prompt channel (synchronous, before the submission leaves the page), whether it may go on; the
// view answers "cancel" to keep the page. The message carries the encoded form data (the GET query string
// byte for byte as the browser builds it): in the form's encoding (its accept-charset, else the page's),
// by the engine's own encoder, an image button's click position included.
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
    var entriesMarker = '\u0002';
    // Where the last click on an image button fell (its offset in the button, as the engine takes it;
    // 0,0 for a click without a position, from the keyboard or a script).
    var imageClick = null;
    window.addEventListener('click', function (e) {
        var t = e.target;
        if (t && t.tagName === 'INPUT' && String(t.type).toLowerCase() === 'image')
            imageClick = {button: t, x: Math.trunc(e.offsetX) || 0, y: Math.trunc(e.offsetY) || 0};
    }, true);
    // The encoding the engine sends a form in: the first label of accept-charset it knows, else the
    // page's own; UTF-16 forms go as UTF-8. A page made from a script's output whose header named a
    // charset no declaration can carry (x-user-defined) names it on the declaration put before it.
    function pageEncoding() {
        var declared = document.querySelector('meta[data-nv-form-charset]');
        var label = declared ? declared.getAttribute('data-nv-form-charset') : null;
        if (label) {
            try { return new TextDecoder(label).encoding; } catch (e) {}
        }
        return document.characterSet;
    }
    function formEncoding(form) {
        var labels = String(form.getAttribute('accept-charset') || '').split(/[ ,]+/);
        var name = null;
        for (var i = 0; i < labels.length && !name; ++i) {
            if (!labels[i]) continue;
            try { name = new TextDecoder(labels[i]).encoding; } catch (e) {}
        }
        name = String(name || pageEncoding()).toLowerCase();
        return /^utf-16/.test(name) ? 'utf-8' : name;
    }
    // The engine's own spelling of an encoding's name.
    var spelled = {'utf-8': 'UTF-8', 'shift_jis': 'Shift_JIS', 'euc-jp': 'EUC-JP', 'euc-kr': 'EUC-KR', 'big5': 'Big5',
                   'gbk': 'GBK', 'iso-2022-jp': 'ISO-2022-JP', 'koi8-r': 'KOI8-R', 'koi8-u': 'KOI8-U', 'ibm866': 'IBM866'};
    function charsetName(encoding) {
        if (spelled[encoding]) return spelled[encoding];
        return /^iso-8859-/.test(encoding) ? encoding.toUpperCase() : encoding;
    }
    // The engine's own encoder of an encoding: a document in it, whose links' queries the engine encodes
    // as it encodes a form (its tables, best-fit mappings and "&#N;" for what the encoding lacks). The
    // page itself for its own encoding; for another one, an empty page read in that encoding, made once
    // (it takes a moment: a submission that needs it meanwhile waits for it).
    var XHR = window.XMLHttpRequest, PageBlob = window.Blob, createObjectURL = URL.createObjectURL.bind(URL);
    var encoders = {};
    var waiting = [];
    function encoderOf(encoding) {
        if (encoding === String(document.characterSet).toLowerCase()) return document;
        if (encoders[encoding]) return encoders[encoding];
        encoders[encoding] = 'pending';
        var made = function (doc) {
            encoders[encoding] = doc && String(doc.characterSet).toLowerCase() === encoding ? doc : 'failed';
            var then = waiting;
            waiting = [];
            then.forEach(function (f) { f(); });
        };
        try {
            var xhr = new XHR();
            xhr.open('GET', createObjectURL(new PageBlob(['<!DOCTYPE html><title></title>'], {type: 'text/html'})));
            xhr.overrideMimeType('text/html; charset=' + encoding);
            xhr.responseType = 'document';
            xhr.onload = function () { made(xhr.response); };
            xhr.onerror = function () { made(null); };
            xhr.send();
        } catch (e) {
            made(null);
        }
        return encoders[encoding];
    }
    document.addEventListener('DOMContentLoaded', function () {
        Array.prototype.forEach.call(document.forms, function (form) {
            var encoding = formEncoding(form);
            if (encoding !== 'utf-8') encoderOf(encoding);
        });
    });
    // The bytes of a text in the encoding of the encoder document, the text whole (an encoding that keeps
    // a state between characters goes back to ASCII at its end, as a form's field does). What the URL
    // parser would take for something else is given as escapes, which come back as the same bytes; a
    // backslash after the text keeps blanks at its end and is left out again.
    function encodedBytes(text, encoder) {
        var kept = String(text).replace(/[%#\t\n\r]/g, function (c) {
            return '%' + (c.charCodeAt(0) < 16 ? '0' : '') + c.charCodeAt(0).toString(16).toUpperCase();
        });
        var a = encoder.createElement('a');
        a.href = 'http://x/?' + kept + '\\';
        var q = a.search.substring(1);
        var bytes = [];
        for (var j = 0; j < q.length; ++j) {
            if (q[j] === '%' && /^[0-9A-Fa-f]{2}$/.test(q.substr(j + 1, 2))) { bytes.push(parseInt(q.substr(j + 1, 2), 16)); j += 2; }
            else bytes.push(q.charCodeAt(j));
        }
        bytes.pop();
        return bytes;
    }
    // application/x-www-form-urlencoded in a legacy encoding.
    function legacyEncoded(text, encoder) {
        var out = '';
        encodedBytes(text, encoder).forEach(function (b) {
            if ((b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A)
                || b === 0x2A || b === 0x2D || b === 0x2E || b === 0x5F) out += String.fromCharCode(b);
            else if (b === 0x20) out += '+';
            else out += '%' + (b < 16 ? '0' : '') + b.toString(16).toUpperCase();
        });
        return out;
    }
    // The encoded form data; null while the encoder it needs is being made.
    function bodyOf(form, submitter) {
        var extras = [];
        var add = function (name, value) {
            var extra = document.createElement('input');
            extra.type = 'hidden';
            extra.name = name;
            extra.value = value;
            extras.push(extra);
        };
        if (submitter && !submitter.disabled) {
            if (submitter.tagName === 'INPUT' && String(submitter.type).toLowerCase() === 'image') {
                // An image button sends where it was clicked, never its value.
                var at = imageClick && imageClick.button === submitter ? imageClick : {x: 0, y: 0};
                var prefix = submitter.name ? submitter.name + '.' : '';
                add(prefix + 'x', String(at.x));
                add(prefix + 'y', String(at.y));
            } else if (submitter.name) {
                add(submitter.name, submitter.value);
            }
        }
        if (extras.length) {
            // In document order, where the button stands: a button outside its form (form="id") is
            // tied to the form as the button is.
            if (!form.contains(submitter))
                extras.forEach(function (extra) { extra.setAttribute('form', submitter.getAttribute('form')); });
            submitter.after.apply(submitter, extras);
        }
        try {
            // Line breaks are sent as CR LF, as the browser's own form encoding does.
            var crlf = function (text) { return String(text).replace(/\r\n|\r|\n/g, '\r\n'); };
            var entries = [];
            new FormData(form).forEach(function (value, key) {
                entries.push([crlf(key), crlf(typeof value === 'string' ? value : (value && value.name) || '')]);
            });
            var encoding = formEncoding(form);
            // A hidden field named "_charset_" sends the encoding's name.
            var charsetFields = Array.prototype.filter.call(form.elements, function (el) {
                return el.tagName === 'INPUT' && String(el.type).toLowerCase() === 'hidden'
                    && String(el.name).toLowerCase() === '_charset_';
            }).map(function (el) { return el.name; });
            entries.forEach(function (entry) {
                if (charsetFields.indexOf(entry[0]) >= 0) entry[1] = charsetName(encoding);
            });
            if (encoding === 'utf-8') {
                var params = new URLSearchParams();
                entries.forEach(function (entry) { params.append(entry[0], entry[1]); });
                return params.toString();
            }
            var encoder = encoderOf(encoding);
            if (encoder === 'pending') return null;
            // No encoder could be made: the view says the form cannot be sent.
            if (encoder === 'failed')
                return entriesMarker + encoding + entriesMarker + JSON.stringify(entries);
            return entries.map(function (entry) {
                return legacyEncoded(entry[0], encoder) + '=' + legacyEncoded(entry[1], encoder);
            }).join('&');
        } finally {
            extras.forEach(function (extra) { extra.remove(); });
        }
    }
    // Whether the submission goes on now. One whose encoder is still being made is asked again once it
    // is there, and `resubmit` sends it then if it goes on.
    function goesOn(form, submitter, resubmit) {
        var method = (submitter && submitter.hasAttribute('formmethod')) ? submitter.formMethod : form.method;
        method = String(method).toLowerCase();
        if (method !== 'post' && method !== 'get') return true;
        var action = (submitter && submitter.hasAttribute('formaction')) ? submitter.formAction : form.action;
        if (!action) action = document.location.href;
        var body = bodyOf(form, submitter);
        if (body === null) {
            waiting.push(function () { if (goesOn(form, submitter, resubmit)) resubmit(); });
            return false;
        }
        return ask((method === 'post' ? postMarker : getMarker) + action, body) !== 'cancel';
    }
    var passing = false;   // a waiting submission sent on: it was asked for already
    window.addEventListener('submit', function (e) {
        if (e.defaultPrevented || passing) return;
        var form = e.target, submitter = e.submitter;
        var resubmit = function () {
            passing = true;
            try { form.requestSubmit(submitter || undefined); } finally { passing = false; }
        };
        if (!goesOn(form, submitter, resubmit)) e.preventDefault();
    });
    window.addEventListener('click', function (e) {
        if (e.defaultPrevented || e.button !== 0 || e.ctrlKey || e.shiftKey || e.altKey || e.metaKey) return;
        var link = e.target && e.target.closest ? e.target.closest('a[href], area[href]') : null;
        if (!link || (link.target && link.target !== '_self') || link.hasAttribute('download')) return;
        // A page made from a script's output is shown from a file elsewhere with the script's location as
        // its only base: a link to a part of the page ("#part") stays in the page, as it does on the page
        // the script's URL gives.
        var attr = String(link.getAttribute('href'));
        var documentPart = function (u) { return String(u).split('#')[0]; };
        if (attr.charAt(0) === '#' && document.querySelectorAll('base[href]').length === 1
            && documentPart(link.href) === documentPart(document.baseURI)
            && documentPart(document.baseURI) !== documentPart(document.URL)) {
            e.preventDefault();
            location.hash = attr;
            return;
        }
        if (window !== window.top) return;
        var href = String(link.href);
        if (!/^(file|https?):/i.test(href)) return;
        if (ask(linkMarker + href, '') === 'cancel') e.preventDefault();
    });
    HTMLFormElement.prototype.submit = function () {
        var form = this;
        var resubmit = function () { nativeSubmit.call(form); };
        if (goesOn(form, null, resubmit)) resubmit();
    };
})();
)JS";

// The name of the encoding a form the watcher could not encode (EntriesMarker) names.
QString refusedEncoding(const QString& message)
{
    const qsizetype second = message.indexOf(EntriesMarker, 1);
    return second < 0 ? QString() : message.mid(1, second - 1);
}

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

// Keeps local pages local. The settings keep a local page's own fetches and images off the network (its
// local files it may load, as in a browser), but not what it opens by other ways: a WebSocket, a worker made from a data: URL that fetches a remote
// address. The profile's interceptor sees all of those (their first party is the page shown) and refuses
// every request for something other than a local resource, unless the top document itself came from the
// network (only a view its owner left unconfined is sent there).
class LocalPagesStayLocal final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        static const QStringList localSchemes{QStringLiteral("file"), QStringLiteral("data"), QStringLiteral("blob"),
                                              QStringLiteral("about")};
        static const QStringList networkSchemes{QStringLiteral("http"), QStringLiteral("https")};
        if (localSchemes.contains(info.requestUrl().scheme(), Qt::CaseInsensitive))
            return;
        if (networkSchemes.contains(info.firstPartyUrl().scheme(), Qt::CaseInsensitive))
            return;
        info.block(true);
    }
};

// Switches that keep local pages off the network where no request interceptor looks: a peer connection
// (WebRTC) sends STUN datagrams to the servers a page names and opens TURN connections to them itself.
// No UDP leaves but through a proxy (there is none that could carry it); every connection is sent to a
// proxy that cannot be found, the loopback address included; and no host is looked up, not even an IP
// address, so nothing connects anywhere (nor asks the name servers). The program shows local files
// only, so none of its pages needs the network. The variable is split at spaces outside quotes, hence
// the quoted rules. (The tests that compare a page with the same page served over HTTP use a build of
// this module without them.)
#ifndef NV_WEB_ENGINE_REACHES_NETWORK
const char* const NetworkSwitches = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp"
                                    " --proxy-server=http://proxy.invalid:1 --proxy-bypass-list=<-loopback>"
                                    " --host-resolver-rules=\"MAP * ~NOTFOUND\"";
#else
const char* const NetworkSwitches = "";
#endif

// The engine reads its switches from this variable when the first profile is made (that starts it).
const char* const EngineSwitchesVariable = "QTWEBENGINE_CHROMIUM_FLAGS";

// The switches the user gave the engine: the variable, else the program's arguments after
// "--webEngineArgs" (which the engine reads only while the variable is not set), made into the
// variable's form. An argument holding a double quote cannot be written there and is left out.
QByteArray userSwitches()
{
    if (qEnvironmentVariableIsSet(EngineSwitchesVariable))
        return qgetenv(EngineSwitchesVariable);
    const QStringList arguments = QCoreApplication::arguments();
    qsizetype at = -1;
    for (qsizetype i = 1; i < arguments.size() && at < 0; ++i)
        if (arguments.at(i).compare(QLatin1String("--webEngineArgs"), Qt::CaseInsensitive) == 0)
            at = i;
    QByteArrayList switches;
    for (qsizetype i = at + 1; at >= 0 && i < arguments.size(); ++i) {
        const QByteArray a = arguments.at(i).toLocal8Bit();
        if (a.contains('"'))
            qWarning("The engine's switch %s cannot be passed on and is left out.", a.constData());
        else
            switches << (a.contains(' ') ? '"' + a + '"' : a);
    }
    return switches.join(' ');
}

// The engine splits the variable into switches at blanks outside double quotes, each quote opening or
// closing a quoted part wherever it stands. The user's text with a quote it leaves open closed: as it
// was read (the open part ran to its end), and nothing added behind it becomes part of its last switch.
QByteArray closedQuotes(QByteArray user)
{
    if (user.count('"') % 2 != 0)
        user += '"';
    return user;
}

// The switches of the variable's text as the engine reads them.
QByteArrayList engineSwitchList(const QByteArray& text)
{
    QByteArrayList switches;
    QByteArray current;
    bool quoted = false;
    bool any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                switches << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (!current.isEmpty())
        switches << current;
    return switches;
}

// Makes the first profile, which starts the engine with the switches above after any the user gave (the
// later of two equal switches counts), and puts the variable back as it was at once: the scripts the
// program starts do not inherit them. Nullptr when the variable cannot be set, as the engine would then
// start without them.
QWebEngineProfile* startEngine()
{
    const bool userSet = qEnvironmentVariableIsSet(EngineSwitchesVariable);
    const QByteArray user = qgetenv(EngineSwitchesVariable);
    const QByteArray given = closedQuotes(userSwitches());
    const QByteArray switches = given.trimmed().isEmpty() ? QByteArray(NetworkSwitches) : given + ' ' + NetworkSwitches;
    if (!qputenv(EngineSwitchesVariable, switches))
        return nullptr;
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());   // off the record
    const bool restored = userSet ? qputenv(EngineSwitchesVariable, user) : qunsetenv(EngineSwitchesVariable);
    if (!restored)
        qWarning("The engine's switches stay in %s for the scripts started from now on.", EngineSwitchesVariable);
    return profile;
}

QWebEngineProfile* sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = startEngine();
        if (!profile)
            return nullptr;
        QWebEngineSettings* s = profile->settings();
        // A local page shows the local files it names, as a browser shows it; nothing beyond the machine.
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        profile->setUrlRequestInterceptor(new LocalPagesStayLocal(profile));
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
        if ((msg.startsWith(PostMarker) || msg.startsWith(GetMarker)) && defaultValue.startsWith(EntriesMarker)) {
            // The engine has no encoder for the form's charset here: sent as nothing else, the form stays,
            // and the view says why.
            if (host_)
                host_->submissionRefused(QStringLiteral("Not sent: the form's charset %1 cannot be encoded on this system.")
                                             .arg(refusedEncoding(defaultValue)));
            if (result)
                *result = QStringLiteral("cancel");
            return true;
        }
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
    View(QWidget* parent, HtmlViewHost* host, QWebEngineProfile* profile)
        : QWebEngineView(parent), page_(new Page(profile, this, host)), host_(host)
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

// The engine's sandbox does not start for the superuser: its helper process ends the whole program
// the moment the first page is made, taking every unsaved script with it. As root the browser is
// unavailable unless the user turned the sandbox off himself (QTWEBENGINE_DISABLE_SANDBOX or the
// engine's --no-sandbox switch); the text says why, or is empty when the engine may start.
QString sandboxRefusal()
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return QString();
    if (engineSwitchList(userSwitches()).contains("--no-sandbox"))
        return QString();
    return QStringLiteral("The web engine does not run as root with its sandbox on "
                          "(QTWEBENGINE_DISABLE_SANDBOX=1 runs it without one).");
}

class WebEngineViews final : public QObject, public HtmlViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NV_HTMLVIEW_FACTORY_IID)
    Q_INTERFACES(nv::HtmlViewFactory)
public:
    WebEngineViews() : openGL_(prepareOpenGL()), sandboxRefusal_(sandboxRefusal()) {}
    HtmlViewBackend* create(QWidget* parent, HtmlViewHost* host) override
    {
        if (!openGL_ || !sandboxRefusal_.isEmpty())
            return nullptr;
        QWebEngineProfile* profile = sharedProfile();
        return profile ? new View(parent, host, profile) : nullptr;
    }
    QString unavailableReason() const override
    {
        if (!openGL_)
            return QStringLiteral("OpenGL is not available on this display.");
        if (!sandboxRefusal_.isEmpty())
            return sandboxRefusal_;
        return QStringLiteral("The web engine could not be started without the network.");
    }

private:
    const bool openGL_;
    const QString sandboxRefusal_;
};

} // namespace nv

#include "WebEngineViews.moc"
