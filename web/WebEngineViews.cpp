// The browser module: HtmlView's views over Qt WebEngine, loaded by the program when the first browser
// page is shown. Every view uses one off-the-record profile; local pages may not read other files or the
// network (every request of theirs that would leave the machine is refused at the profile, and the engine
// is started with switches that send its own connections nowhere); a script put into every page reports
// POST submissions (see help/HtmlView.h).
#include "help/HtmlViewBackend.h"

#include <QAction>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QStringEncoder>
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

// What the watcher sends in place of an encoded body: the marker, the encoding's name, the marker again
// and the form's entries as a JSON array of [name, value] pairs.
const QChar EntriesMarker(0x0002);

// Watches form submissions in every document. A form sent with POST or GET asks the view, through the
// page's prompt channel (synchronous, before the submission leaves the page), whether it may go on; the
// view answers "cancel" to keep the page. The message carries the encoded form data (the GET query string
// byte for byte as the browser builds it): in the form's encoding (its accept-charset, else the page's),
// an image button's click position included.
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
    // page's own; UTF-16 forms go as UTF-8.
    function formEncoding(form) {
        var labels = String(form.getAttribute('accept-charset') || '').split(/[ ,]+/);
        var name = null;
        for (var i = 0; i < labels.length && !name; ++i) {
            if (!labels[i]) continue;
            try { name = new TextDecoder(labels[i]).encoding; } catch (e) {}
        }
        name = String(name || document.characterSet).toLowerCase();
        return /^utf-16/.test(name) ? 'utf-8' : name;
    }
    // The engine's own spelling of an encoding's name.
    var spelled = {'utf-8': 'UTF-8', 'shift_jis': 'Shift_JIS', 'euc-jp': 'EUC-JP', 'euc-kr': 'EUC-KR', 'big5': 'Big5',
                   'gbk': 'GBK', 'iso-2022-jp': 'ISO-2022-JP', 'koi8-r': 'KOI8-R', 'koi8-u': 'KOI8-U', 'ibm866': 'IBM866'};
    function charsetName(encoding) {
        if (spelled[encoding]) return spelled[encoding];
        return /^iso-8859-/.test(encoding) ? encoding.toUpperCase() : encoding;
    }
    var singleByte = /^(ibm866|iso-8859-\d+|koi8-[ru]|macintosh|windows-874|windows-125\d|x-mac-cyrillic)$/;
    var tables = {};
    // The bytes of one character that is not ASCII, in a legacy encoding; a character the encoding
    // lacks becomes "&#N;" as the engine sends it.
    function legacyBytes(ch, encoding) {
        var bytes = [];
        if (singleByte.test(encoding)) {
            var table = tables[encoding];
            if (!table) {
                table = tables[encoding] = {};
                var all = new Uint8Array(128);
                for (var b = 0; b < 128; ++b) all[b] = 128 + b;
                var text = new TextDecoder(encoding).decode(all);
                for (var k = 0; k < text.length; ++k)
                    if (text.charCodeAt(k) !== 0xFFFD && !(text[k] in table)) table[text[k]] = 128 + k;
            }
            if (ch in table) return [table[ch]];
        } else if (encoding === String(document.characterSet).toLowerCase()) {
            // A multi-byte encoding of the page: the page's own URL encoder has it.
            var a = document.createElement('a');
            a.href = '?' + ch;
            var q = a.search.substring(1);
            for (var j = 0; j < q.length; ++j) {
                if (q[j] === '%') { bytes.push(parseInt(q.substr(j + 1, 2), 16)); j += 2; }
                else bytes.push(q.charCodeAt(j));
            }
            return bytes;
        }
        var ref = '&#' + ch.codePointAt(0) + ';';
        for (var r = 0; r < ref.length; ++r) bytes.push(ref.charCodeAt(r));
        return bytes;
    }
    // application/x-www-form-urlencoded in a legacy encoding.
    function legacyEncoded(text, encoding) {
        var out = '';
        var put = function (b) {
            if ((b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A)
                || b === 0x2A || b === 0x2D || b === 0x2E || b === 0x5F) out += String.fromCharCode(b);
            else if (b === 0x20) out += '+';
            else out += '%' + (b < 16 ? '0' : '') + b.toString(16).toUpperCase();
        };
        for (var ch of String(text)) {
            var code = ch.codePointAt(0);
            if (code < 0x80) put(code);
            else legacyBytes(ch, encoding).forEach(put);
        }
        return out;
    }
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
            // A multi-byte encoding the page's URL encoder does not have (another than the page's own, or
            // one that keeps a state between characters): the view encodes the fields itself.
            if (!singleByte.test(encoding)
                && (encoding !== String(document.characterSet).toLowerCase() || encoding === 'iso-2022-jp'))
                return entriesMarker + encoding + entriesMarker + JSON.stringify(entries);
            return entries.map(function (entry) {
                return legacyEncoded(entry[0], encoding) + '=' + legacyEncoded(entry[1], encoding);
            }).join('&');
        } finally {
            extras.forEach(function (extra) { extra.remove(); });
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

// One byte of application/x-www-form-urlencoded text, as the engine writes it.
void putFormByte(QByteArray& out, uchar b)
{
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '*' || b == '-' || b == '.'
        || b == '_')
        out += char(b);
    else if (b == ' ')
        out += '+';
    else
        out += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
}

// A form text in a multi-byte encoding, as the engine's encoder writes it: the characters the encoding
// has in its own bytes (a stateful encoding back in ASCII at the end of each run of them), every other
// one as "&#N;".
QByteArray encodedFormText(const QString& text, const QByteArray& encoding)
{
    const auto stateless = QStringConverter::Flag::Stateless;
    auto encodable = [&](const QString& ch) {
        QStringEncoder encoder(encoding.constData(), stateless);
        const QByteArray bytes = encoder(ch);
        QStringDecoder decoder(encoding.constData(), stateless);
        return !encoder.hasError() && QString(decoder(bytes)) == ch && !decoder.hasError();
    };
    QByteArray out;
    QString run;
    auto flush = [&] {
        if (run.isEmpty())
            return;
        // A letter after the run brings a stateful encoding back to ASCII, as the engine's encoder ends
        // every text; the letter itself is left out.
        QStringEncoder encoder(encoding.constData(), stateless);
        QByteArray bytes = encoder(run + QLatin1Char('a'));
        if (bytes.endsWith('a'))
            bytes.chop(1);
        for (char b : std::as_const(bytes))
            putFormByte(out, uchar(b));
        run.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n;
        if (ch.at(0).unicode() < 0x80 || encodable(ch)) {
            run += ch;
            continue;
        }
        flush();
        for (char b : QByteArray("&#" + QByteArray::number(ch.size() == 2 ? QChar::surrogateToUcs4(ch.at(0), ch.at(1))
                                                                                : ch.at(0).unicode()) + ";"))
            putFormByte(out, uchar(b));
    }
    flush();
    return out;
}

// The body of a form whose fields the watcher sent as entries (EntriesMarker); false when this system has
// no encoder for the form's encoding.
bool encodeFormEntries(const QString& message, QByteArray* body, QString* encodingName)
{
    const qsizetype second = message.indexOf(EntriesMarker, 1);
    if (second < 0)
        return false;
    *encodingName = message.mid(1, second - 1);
    const QByteArray encoding = encodingName->toLatin1();
    if (!QStringEncoder(encoding.constData()).isValid() || !QStringDecoder(encoding.constData()).isValid())
        return false;
    const QJsonArray entries = QJsonDocument::fromJson(message.mid(second + 1).toUtf8()).array();
    QByteArrayList pairs;
    for (const QJsonValue& entry : entries) {
        const QJsonArray pair = entry.toArray();
        pairs << encodedFormText(pair.at(0).toString(), encoding) + '=' + encodedFormText(pair.at(1).toString(), encoding);
    }
    *body = pairs.join('&');
    return true;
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

// Keeps local pages local. The settings keep a local page's own fetches and images off the network, but
// not what it opens by other ways: a WebSocket, a worker made from a data: URL that fetches a remote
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

// Makes the first profile, which starts the engine with the switches above after any the user gave (the
// later of two equal switches counts), and puts the variable back as it was at once: the scripts the
// program starts do not inherit them. Nullptr when the variable cannot be set, as the engine would then
// start without them.
QWebEngineProfile* startEngine()
{
    const bool userSet = qEnvironmentVariableIsSet(EngineSwitchesVariable);
    const QByteArray user = qgetenv(EngineSwitchesVariable);
    const QByteArray switches = user.trimmed().isEmpty() ? QByteArray(NetworkSwitches) : user + ' ' + NetworkSwitches;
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
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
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
            QByteArray body;
            QString encoding;
            if (!encodeFormEntries(defaultValue, &body, &encoding)) {
                // Sent as nothing else: the form stays, and the view says why.
                if (host_)
                    host_->submissionRefused(
                        QStringLiteral("Not sent: the form's charset %1 cannot be encoded on this system.").arg(encoding));
                if (result)
                    *result = QStringLiteral("cancel");
                return true;
            }
            return javaScriptPrompt(origin, msg, QString::fromLatin1(body), result);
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
    const QStringList switches = QString::fromLocal8Bit(qgetenv(EngineSwitchesVariable)).split(QLatin1Char(' '))
                                 + QCoreApplication::arguments();
    if (switches.contains(QStringLiteral("--no-sandbox")))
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
