// Local pages in the browser views (the form page of "Query from Browser", the Std. Output page "In
// Browser") reach no server by the engine's own connections either: a peer connection's ICE servers
// get no STUN datagram and no TURN connection, from the page's window or from a frame it makes; and
// the engine's switches stay out of the scripts the program runs. Runs under Xvfb with the web engine.
#include "support/PageScript.h"
#include "run/RunFixture.h"

#include "help/HtmlView.h"
#include "scriptwin/FormCapture.h"
#include "support/LiveRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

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
                                 60000);
        QCOMPARE(ice.datagrams, 0);
        QCOMPARE(ice.connections, 0);
        QVERIFY(!ice.tcp.hasPendingConnections());
        // The page itself ran: the connection gathered what it could, which was nothing beyond the machine.
        QCOMPARE(evalJs(view, "document.title").toString(), QString("ended gathered"));
    }

};

QTEST_MAIN(LocalPagesWebTest)
#include "tst_localpages_web.moc"
