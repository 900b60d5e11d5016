// Local pages in the browser views (the form page of "Query from Browser", the Std. Output page "In
// Browser") reach no server by the engine's own connections either: a peer connection's ICE servers
// get no STUN datagram and no TURN connection, from the page's window or from a frame it makes; and
// the engine's switches stay out of the scripts the program runs. Runs under Xvfb with the web engine.
#include "support/PageScript.h"
#include "run/RunFixture.h"

#include "help/HtmlView.h"
#include "scriptwin/FormCapture.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>
#include "support/WaitBounds.h"

using namespace nv;
using namespace nv::test;

namespace {

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A string literal of a script holding `text`.
QByteArray scriptLiteral(const QByteArray& text)
{
    return QJsonDocument(QJsonArray{QString::fromUtf8(text)}).toJson(QJsonDocument::Compact).mid(1).chopped(1).replace("</", "<\\/");
}

// A page that makes a peer connection with `iceServer` in the way `route` names and gathers its
// candidates; its title becomes "ended <how>" when the attempt has ended.
QByteArray peerConnectionPage(const QString& route, const QByteArray& iceServer)
{
    // attempt(w, report): a peer connection made with w's constructor; reports how it ended.
    const QByteArray attempt =
        "function attempt(w, report) { try {"
        " var PC = w.RTCPeerConnection || w.webkitRTCPeerConnection;"
        " if (typeof PC !== 'function') { report('none'); return; }"
        " var pc = new PC({iceServers: [{urls: '" + iceServer + "', username: 'u', credential: 'p'}]});"
        " pc.createDataChannel('d');"
        " pc.onicegatheringstatechange = function () { if (pc.iceGatheringState === 'complete') report('gathered'); };"
        " pc.createOffer().then(function (o) { return pc.setLocalDescription(o); })"
        ".catch(function () { report('failed'); });"
        " } catch (e) { report('threw'); } }";
    // A framed document runs the attempt itself and reports to the page by message.
    const QByteArray framed = "<script>" + attempt + " attempt(window, function (how) { parent.postMessage(how, '*'); });</script>";
    QByteArray run;
    if (route == "window")
        run = "attempt(window, end);";
    else if (route == "blank frame")
        run = "attempt(document.body.appendChild(document.createElement('iframe')).contentWindow, end);";
    else if (route == "nested blank frame")
        run = "var outer = document.body.appendChild(document.createElement('iframe')).contentWindow;\n"
              "attempt(outer.document.body.appendChild(outer.document.createElement('iframe')).contentWindow, end);";
    else if (route == "srcdoc frame")
        run = "var f = document.createElement('iframe'); f.srcdoc = " + scriptLiteral(framed) + ";\n"
              "document.body.appendChild(f);";
    return "<html><head><title>start</title></head><body><p>peer connection</p><script>\n"
           "function end(how) { if (document.title === 'start') document.title = 'ended ' + how; }\n"
           "window.addEventListener('message', function (e) { end(String(e.data)); });\n"
           + attempt + "\n" + run + "\n</script></body></html>\n";
}

// A STUN server (UDP) and a TURN server (TCP) on the loopback address that count what reaches them.
struct IceServers {
    QUdpSocket udp;
    QTcpServer tcp;
    int datagrams = 0;
    int connections = 0;

    bool listen()
    {
        if (!udp.bind(QHostAddress::LocalHost, 0) || !tcp.listen(QHostAddress::LocalHost, 0))
            return false;
        QObject::connect(&udp, &QUdpSocket::readyRead, &udp, [this] {
            while (udp.hasPendingDatagrams()) {
                udp.receiveDatagram();
                ++datagrams;
            }
        });
        QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [this] {
            while (QTcpSocket* s = tcp.nextPendingConnection()) {
                ++connections;
                s->deleteLater();
            }
        });
        return true;
    }
    QByteArray server(const QString& kind) const
    {
        if (kind == "STUN over UDP")
            return "stun:127.0.0.1:" + QByteArray::number(udp.localPort());
        const QByteArray host = kind == "TURN over TCP by name" ? "localhost" : "127.0.0.1";
        return "turn:" + host + ":" + QByteArray::number(tcp.serverPort()) + "?transport=tcp";
    }
};

// A local page that names local files (`prefix` goes before each file's name: "" beside the page, or a
// file URL of their folder) and reaches for a listener on the loopback address in every way a page has:
// a WebSocket, a fetch, a worker's fetch, an image, a style sheet, a frame and a peer connection (TURN
// over TCP, STUN over UDP). Its title becomes "done" once everything has ended.
QByteArray localFilesPage(const QByteArray& prefix, const IceServers& ice)
{
    const QByteArray port = QByteArray::number(ice.tcp.serverPort());
    const QByteArray remote = "http://127.0.0.1:" + port;
    return "<html><head><title>start</title>\n"
           "<link rel=\"stylesheet\" href=\"" + prefix + "style.css\">\n"
           "<link rel=\"stylesheet\" href=\"" + remote + "/remote.css\">\n"
           "<script src=\"" + prefix + "local.js\"></script>\n"
           "<style>@font-face { font-family: NvLocal; src: url(\"" + prefix + "local.ttf\"); } #f { font-family: NvLocal; }</style>\n"
           "</head><body>\n"
           "<form action=\"x.cgi\"><input type=\"image\" id=\"go\" name=\"go\" src=\"" + prefix + "go.png\" alt=\"Go\"></form>\n"
           "<img id=\"logo\" src=\"" + prefix + "logo.png\"> <img id=\"far\" src=\"" + remote + "/far.png\">\n"
           "<span id=\"f\">font</span>\n"
           "<iframe id=\"frame\" src=\"" + prefix + "frame.htm\"></iframe><iframe src=\"" + remote + "/frame\"></iframe>\n"
           "<script>\n"
           "var ended = {}; var framed = 'none';\n"
           "function end(what, how) { if (ended[what]) return; ended[what] = how;\n"
           "  if (ended.load && ended.ws && ended.fetch && ended.worker && ended.pc) document.title = 'done'; }\n"
           "window.addEventListener('message', function (e) { framed = String(e.data); });\n"
           "window.addEventListener('load', function () { document.fonts.ready.then(function () { end('load', 'yes'); }); });\n"
           "var ws = new WebSocket('ws://127.0.0.1:" + port + "/socket');\n"
           "ws.onopen = function () { end('ws', 'open'); }; ws.onerror = function () { end('ws', 'error'); };\n"
           "fetch('" + remote + "/fetch').then(function () { end('fetch', 'fetched'); }, function () { end('fetch', 'refused'); });\n"
           "var w = new Worker('data:text/javascript,' + encodeURIComponent(\"fetch('" + remote + "/worker')"
           ".then(function () { postMessage('fetched'); }, function () { postMessage('refused'); })\"));\n"
           "w.onmessage = function (e) { end('worker', e.data); }; w.onerror = function () { end('worker', 'error'); };\n"
           "try { var pc = new RTCPeerConnection({iceServers: [{urls: '" + ice.server("TURN over TCP") + "', username: 'u', credential: 'p'},"
           " {urls: '" + ice.server("STUN over UDP") + "'}]});\n"
           "  pc.createDataChannel('d');\n"
           "  pc.onicegatheringstatechange = function () { if (pc.iceGatheringState === 'complete') end('pc', 'gathered'); };\n"
           "  pc.createOffer().then(function (o) { return pc.setLocalDescription(o); }).catch(function () { end('pc', 'failed'); });\n"
           "} catch (e) { end('pc', 'threw'); }\n"
           "</script></body></html>\n";
}

// The local files that page names, in `folder`.
bool writeLocalFiles(const QString& folder)
{
    QImage go(31, 17, QImage::Format_RGB32);
    go.fill(Qt::darkGreen);
    QImage logo(43, 29, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const QString font = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";   // fonts-liberation
    return go.save(folder + "/go.png") && logo.save(folder + "/logo.png")
           && writeText(folder + "/style.css", "body { background-color: rgb(1, 2, 3); } #logo { border-left: 7px solid red; }\n")
           && writeText(folder + "/local.js", "window.localScript = 'ran';\n")
           && writeText(folder + "/frame.htm", "<html><head><title>framed page</title></head><body><script>"
                                                "parent.postMessage('loaded ' + document.title, '*');</script></body></html>\n")
           && QFile::copy(font, folder + "/local.ttf");
}

// The script that prints `page` as its output, a CGI page.
QStringList printingScript(const QByteArray& page)
{
    QStringList lines{"#!/usr/bin/perl", "print \"Content-type: text/html\\n\\n\";", "print <<'PAGE';"};
    lines << QString::fromUtf8(page).split('\n');
    lines << "PAGE";
    return lines;
}

} // namespace

class LocalPagesWebTest : public QObject {
    Q_OBJECT
private slots:
    // The switches the engine is started with are the program's own: the variable they go through
    // holds what the user gave once the engine runs, and a script run afterwards finds it so.
    void engineSwitches_stayOutOfScripts()
    {
        const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
        RunProgram p;
        {
            HtmlView first;   // starts the engine
            QVERIFY(first.available());
        }
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"), wasSet);
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), before);
        TMF_Cod* w = p.open(3, {"#!/usr/bin/perl", "print \"Content-type: text/plain\\n\\n\";",
                                "print exists $ENV{QTWEBENGINE_CHROMIUM_FLAGS} ? \"[$ENV{QTWEBENGINE_CHROMIUM_FLAGS}]\" : 'unset', \"\\n\";"},
                            "env.cgi");
        RunContinueClick(liveRun());
        QVERIFY(p.tickUntilIdle(3));
        const QString expected = wasSet ? "[" + QString::fromLocal8Bit(before) + "]" : QString("unset");
        QCOMPARE(RunProgram::output(w), "Content-type: text/plain\n\n" + expected);
    }

    // A local page shows the local files it names, as a browser shows it: its style sheet, images (an
    // image button's too), script, font and frame; and still reaches nothing on the network: the
    // listener gets no connection and no datagram from any of the page's ways out.
    void localPage_showsItsLocalFilesButReachesNoNetwork_data()
    {
        QTest::addColumn<bool>("outputView");
        QTest::newRow("form page") << false;
        QTest::newRow("output view") << true;
    }
    void localPage_showsItsLocalFilesButReachesNoNetwork()
    {
        QFETCH(bool, outputView);
        IceServers ice;
        QVERIFY(ice.listen());
        RunProgram p;
        const QString site = p.root.path() + "/site";
        QVERIFY(QDir().mkpath(site));
        QVERIFY(writeLocalFiles(site));
        HtmlView* view = nullptr;
        TMF_Cod* w = nullptr;
        if (outputView) {
            // The page lives in the temporary folder: it names the files by their file URLs.
            const QByteArray page = localFilesPage(QUrl::fromLocalFile(site + "/").toEncoded(), ice);
            w = p.open(2, printingScript(page), "files.cgi");
            w->resize(800, 600);
            w->show();
            RunContinueClick(liveRun());
            QVERIFY(p.tickUntilIdle(2));
            QVERIFY(w->item("TBXItem10")->click());   // "In Browser"
            view = w->CppWebBrowser1;
        } else {
            const QString form = site + "/form.htm";
            QVERIFY(writeText(form, localFilesPage("", ice)));
            w = p.open(2, {"#!/usr/bin/perl", "print \"Content-type: text/plain\\n\\nok\\n\";"}, "files.cgi");
            w->resize(800, 600);
            w->show();
            w->setPage(TMF_Cod::PageStdInput);
            w->item("TBXItem36")->click();   // "Query from Browser"
            view = FormView(w);
            QVERIFY(view);
            p.fakes.prompts->pushFile(form);
            w->item("TBXItem22")->click();   // "Open"
        }
        QVERIFY(view);
        QVERIFY(view->available());
        QTRY_VERIFY_WITH_TIMEOUT(ice.datagrams > 0 || ice.connections > 0 || evalJs(view, "document.title").toString() == "done",
                                 nv::test::DisplayBound);
        QCOMPARE(evalJs(view, "document.title").toString(), QString("done"));
        // The local files, as the page sees them.
        QCOMPARE(evalJs(view, "document.getElementById('logo').naturalWidth + 'x' + document.getElementById('logo').naturalHeight")
                     .toString(), QString("43x29"));
        QCOMPARE(evalJs(view, "document.getElementById('go').width + 'x' + document.getElementById('go').height").toString(),
                 QString("31x17"));
        QCOMPARE(evalJs(view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(1, 2, 3)"));
        QCOMPARE(evalJs(view, "getComputedStyle(document.getElementById('logo')).borderLeftWidth").toString(), QString("7px"));
        QCOMPARE(evalJs(view, "String(window.localScript)").toString(), QString("ran"));
        QCOMPARE(evalJs(view, "var s = 'none'; document.fonts.forEach(function (f) {"
                              " if (f.family.replace(/\"/g, '') === 'NvLocal') s = f.status; }); s").toString(),
                 QString("loaded"));
        QTRY_COMPARE_WITH_TIMEOUT(evalJs(view, "framed").toString(), QString("loaded framed page"), nv::test::DisplayBound);
        // Nothing of it went beyond them.
        QCOMPARE(evalJs(view, "ended.ws + ' ' + ended.fetch + ' ' + ended.worker + ' ' + ended.pc").toString(),
                 QString("error refused refused gathered"));
        QCOMPARE(evalJs(view, "document.getElementById('far').naturalWidth").toInt(), 0);
        QCOMPARE(ice.connections, 0);
        QCOMPARE(ice.datagrams, 0);
        QVERIFY(!ice.tcp.hasPendingConnections());
        NV_EXPECT_SCREENSHOT(w, outputView ? "localpage_output_view" : "localpage_form_page");
    }

    // The user's switches keep the meaning the engine gives them, also with a quote they leave open
    // (which runs to the end of their text): the script engine's flags they name hold for the pages
    // (--expose-gc gives them gc()); and the program's switches behind them still count (the other tests
    // of this program, run with such switches).
    void userSwitches_keepTheirMeaning()
    {
        if (!qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--js-flags=\"--expose-gc"))
            QSKIP("The user gave no script engine flags.");
        RunProgram p;
        HtmlView view;
        QVERIFY(view.available());
        view.setUrl(QUrl("about:blank"));
        QTRY_COMPARE_WITH_TIMEOUT(evalJs(&view, "typeof gc").toString(), QString("function"), nv::test::DisplayBound);
    }

    void peerConnection_reachesNoServer_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("outputView");
        for (const char* route : {"window", "blank frame", "nested blank frame", "srcdoc frame"})
            for (const char* server : {"STUN over UDP", "TURN over TCP"})
                QTest::addRow("form page, %s, %s", route, server) << QString(route) << QString(server) << false;
        QTest::newRow("form page, window, TURN over TCP by name") << "window" << "TURN over TCP by name" << false;
        for (const char* route : {"window", "blank frame"})
            for (const char* server : {"STUN over UDP", "TURN over TCP"})
                QTest::addRow("output view, %s, %s", route, server) << QString(route) << QString(server) << true;
    }
    void peerConnection_reachesNoServer()
    {
        QFETCH(QString, route);
        QFETCH(QString, server);
        QFETCH(bool, outputView);
        IceServers ice;
        QVERIFY(ice.listen());
        const QByteArray page = peerConnectionPage(route, ice.server(server));

        RunProgram p;
        HtmlView* view = nullptr;
        TMF_Cod* w = nullptr;
        if (outputView) {
            // The script prints the page; "In Browser" shows it.
            w = p.open(2, printingScript(page), "rtc.cgi");
            w->resize(700, 500);
            w->show();
            RunContinueClick(liveRun());
            QVERIFY(p.tickUntilIdle(2));
            QVERIFY(w->item("TBXItem10")->click());   // "In Browser"
            view = w->CppWebBrowser1;
        } else {
            // The page opened in the form page of "Query from Browser".
            const QString form = p.root.path() + "/rtc.htm";
            QVERIFY(writeText(form, page));
            w = p.open(2, {"#!/usr/bin/perl", "print \"Content-type: text/plain\\n\\nok\\n\";"}, "rtc.cgi");
            w->resize(700, 500);
            w->show();
            w->setPage(TMF_Cod::PageStdInput);
            w->item("TBXItem36")->click();   // "Query from Browser"
            view = FormView(w);
            QVERIFY(view);
            p.fakes.prompts->pushFile(form);
            w->item("TBXItem22")->click();   // "Open"
        }
        QVERIFY(view);
        QVERIFY(view->available());
        QTRY_VERIFY_WITH_TIMEOUT(ice.datagrams > 0 || ice.connections > 0
                                     || evalJs(view, "document.title").toString().startsWith("ended"),
                                 nv::test::DisplayBound);
        QCOMPARE(ice.datagrams, 0);
        QCOMPARE(ice.connections, 0);
        QVERIFY(!ice.tcp.hasPendingConnections());
        // The page itself ran: the connection gathered what it could, which was nothing beyond the machine.
        QCOMPARE(evalJs(view, "document.title").toString(), QString("ended gathered"));
    }

};

// NORVANE_TEST_ENGINE_FLAGS stands for the user's own engine switches (QTWEBENGINE_CHROMIUM_FLAGS, which
// the test runner sets): a run of this program with switches that leave a quote open.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("NORVANE_TEST_ENGINE_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("NORVANE_TEST_ENGINE_FLAGS"));
    QApplication app(argc, argv);
    LocalPagesWebTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_localpages_web.moc"
