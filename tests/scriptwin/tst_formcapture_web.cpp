// The form page of "Query from Browser": a local HTML form opened into the browser, submitted by real
// clicks in the page; the captured request is echoed on the "Input data" page and reaches the real perl
// through Run/Continue. Runs under Xvfb with the web engine.
#include "support/PageScript.h"
#include "run/RunFixture.h"

#include "help/HtmlView.h"
#include "run/RunService.h"
#include "scriptwin/FormCapture.h"
#include "scriptwin/StdInputModes.h"
#include "support/LiveRun.h"
#include "support/Screenshot.h"
#include "forms/ScriptWindowCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>
#include "support/WaitBounds.h"

using namespace nv;
using namespace nv::test;

namespace {

const QStringList CgiScript{
    "#!/usr/bin/perl -w",
    "print \"Content-type: text/plain\\n\\n\";",
    "my $body = '';",
    "read(STDIN, $body, $ENV{CONTENT_LENGTH}) if $ENV{CONTENT_LENGTH};",
    "print \"BODY=$body\\n\";",
    "print \"$_=$ENV{$_}\\n\" for qw(REQUEST_METHOD QUERY_STRING);",
};

const char* const FormHtml =
    "<html><head><title>Order form</title></head>\n"
    "<body style=\"font-family: sans-serif\">\n"
    "<h3>Order</h3>\n"
    "<form id=\"g\" method=\"get\" action=\"form.htm\">\n"
    "  First: <input name=\"first\" value=\"a b&amp;c\"> <input type=\"submit\" id=\"getsubmit\" name=\"go\" value=\"Send\">\n"
    "</form>\n"
    "<form id=\"t\" method=\"get\" action=\"form.htm\">\n"
    "  Path: <input name=\"path\" value=\"~me/a b*-._!'()\"> <input type=\"submit\" id=\"tildesubmit\" name=\"go\" value=\"Go\">\n"
    "</form>\n"
    "<form id=\"p\" method=\"post\" action=\"/cgi-bin/order.cgi\">\n"
    "  Who: <input name=\"who\" value=\"x&lt;y\"> <textarea name=\"note\">l1\n"
    "l2</textarea>\n"
    "  <input type=\"submit\" id=\"postsubmit\" name=\"act\" value=\"Post\">\n"
    "  <input type=\"button\" id=\"scripted\" value=\"By script\" onclick=\"this.form.submit()\">\n"
    "</form>\n"
    "<p><a id=\"query\" href=\"form.htm?x=1?y=2\">query link</a>\n"
    "<a id=\"bare\" href=\"form.htm?\">bare question mark</a>\n"
    "<a id=\"escaped\" href=\"form.htm?q=%7E&amp;r=%41b%2Bc+d\"><b id=\"inner\">escaped query</b></a>\n"
    "<a id=\"fragment\" href=\"form.htm?k=v%23w#part?x=1\">query and fragment</a>\n"
    "<a id=\"other\" href=\"other.htm\">other file</a>\n"
    "<a id=\"gone\" href=\"gone.htm\">missing file</a>\n"
    "<a id=\"net\" href=\"http://127.0.0.1:9/page\">network</a></p>\n"
    "</body></html>\n";

QString valueOf(const QString& output, const QString& name)
{
    const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(name), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(output);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<missing>");
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A script window in slot 2 showing the form file in its form page.
struct FormPage {
    RunProgram p;
    TMF_Cod* w = nullptr;
    HtmlView* view = nullptr;
    QString dir;
    QString form;

    explicit FormPage(const QStringList& script = CgiScript)
    {
        dir = p.root.path() + "/site";
        QDir().mkpath(dir);
        form = dir + "/form.htm";
        writeText(form, FormHtml);
        writeText(dir + "/other.htm", "<html><body>other</body></html>");
        w = p.open(2, script, "order.cgi");
        w->ProgramFolder = p.root.path();
        w->resize(760, 520);
        w->show();
        w->setPage(TMF_Cod::PageStdInput);
        w->item("TBXItem36")->click();   // "Query from Browser"
        view = FormView(w);
    }

    bool loaded(const QString& fileName)
    {
        QDeadlineTimer deadline(nv::test::DisplayBound);
        while (!deadline.hasExpired()) {
            const QStringList state = evalJs(view, "document.readyState + '|' + location.href").toString().split('|');
            if (state.size() == 2 && state[0] == "complete" && QUrl(state[1]).toLocalFile().endsWith(fileName))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    bool openForm()
    {
        p.fakes.prompts->pushFile(form);
        w->item("TBXItem22")->click();   // "Open"
        return loaded("/form.htm");
    }

    void click(const QString& id)
    {
        evalJs(view, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
    }

    QString run()
    {
        RunContinueClick(nv::test::liveRun());
        if (!p.tickUntilIdle(2))
            return QStringLiteral("<still running>");
        return RunProgram::output(w);
    }
};

// A web server on the loopback address for one test: it serves the form page and records the first
// request made to "/cgi" (method, the query of its URL and its body) exactly as the engine sent it.
class LoopbackServer : public QObject {
public:
    explicit LoopbackServer(QByteArray page, QByteArray contentType = "text/html")
        : page_(std::move(page)), contentType_(std::move(contentType))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool listening() const { return server_.isListening(); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    bool received = false;
    QByteArray method;
    QByteArray query;
    QByteArray body;

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
        qsizetype length = 0;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        const QByteArray target = request.value(1);
        QByteArray reply = "ok";
        if (target == "/form.htm" && request.value(0) != "POST") {
            reply = page_;
        } else if ((target.startsWith("/cgi") || request.value(0) == "POST") && !received) {
            received = true;
            method = request.value(0);
            query = target.contains('?') ? target.mid(target.indexOf('?') + 1) : QByteArray();
            body = buffer.mid(end + 4, length);
        }
        buffers_.remove(socket);
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: " + contentType_ + "\r\nContent-Length: " + QByteArray::number(reply.size())
                      + "\r\nConnection: close\r\n\r\n" + reply);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray page_;
    QByteArray contentType_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// The widget of a web view that takes the mouse.
QWidget* inputWidget(QWidget* view)
{
    QWidget* w = view;
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

// Presses the element: a real click at (7, 5) inside it when `mouse`, else element.click().
void pressElement(nv::HtmlView* view, const QString& id, bool mouse)
{
    if (!mouse) {
        evalJs(view, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
        return;
    }
    const QJsonObject r = QJsonDocument::fromJson(
        evalJs(view, QStringLiteral("JSON.stringify(document.getElementById('%1').getBoundingClientRect())").arg(id))
            .toString().toUtf8()).object();
    const QPoint at(int(r.value("x").toDouble()) + 7, int(r.value("y").toDouble()) + 5);
    QWidget* target = inputWidget(view);
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

// Shows the page `server` serves as /form.htm in `view`, which may go to the network as a browser does;
// true once the page titled `title` has loaded.
bool showServedPage(nv::HtmlView& view, LoopbackServer& server, const QString& title)
{
    view.setConfined(false);
    view.resize(700, 400);
    view.show();
    view.setUrl(server.url("/form.htm"));
    return QTest::qWaitFor([&] { return evalJs(&view, "document.readyState + document.title").toString() == "complete" + title; },
                           nv::test::DisplayBound);
}

} // namespace

class FormCaptureWebTest : public QObject {
    Q_OBJECT
private slots:
    // Some tests send a page to a web server of their own on the loopback address, which the program's
    // browser module never reaches: they use its build that leaves the engine's connections alone.
    void initTestCase()
    {
        const QString module = QCoreApplication::applicationDirPath() + "/lib/libnorvane_web_network.so";
        QVERIFY2(QFileInfo::exists(module), qPrintable(module));
        HtmlView::setModulePathOverride(module);
    }

    void open_showsFormInBrowserMode()
    {
        FormPage f;
        QVERIFY(f.view);
        QVERIFY(f.openForm());
        QCOMPARE(f.w->inputPages()->currentIndex(), int(TMF_Cod::InputFormBrowser));
        QCOMPARE(f.w->FormFileName, f.form);
        QVERIFY(f.w->CaptureArmed);
        QVERIFY(f.w->item("TBXItem21")->isEnabled());
        QVERIFY(!f.w->item("TBXItem20")->isEnabled());
        for (const char* name : {"TBXItem22", "TBXItem21", "TBXItem17", "TBXItem15", "TBXItem14", "TBXSubmenuItem1"})
            QVERIFY2(f.w->item(name)->isVisible(), name);
        for (const char* name : {"TBXItem20", "TBXItem19", "TBXItem23", "TBXItem13"})
            QVERIFY2(!f.w->item(name)->isVisible(), name);
        QVERIFY(f.w->formSourcePane()->text().contains("Order form"));
        QVERIFY(!saveScreenshot(f.w, "formcapture_form").isEmpty());
    }

    void submit_isCapturedShownAndRun_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("methodItem");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("query");
        QTest::newRow("GET form") << "getsubmit" << "TBXItem45" << false << "first=a+b%26c&go=Send";
        QTest::newRow("POST form") << "postsubmit" << "TBXItem45" << true << "who=x%3Cy&note=l1%0D%0Al2&act=Post";
        QTest::newRow("POST form as GET") << "postsubmit" << "TBXItem44" << false << "who=x%3Cy&note=l1%0D%0Al2&act=Post";
        QTest::newRow("GET form as POST") << "getsubmit" << "TBXItem43" << true << "first=a+b%26c&go=Send";
        QTest::newRow("POST by form.submit()") << "scripted" << "TBXItem45" << true << "who=x%3Cy&note=l1%0D%0Al2";
        // The query string exactly as the browser encodes the form ("~" as "%7E").
        QTest::newRow("GET form, bytes kept") << "tildesubmit" << "TBXItem45" << false
                                              << "path=%7Eme%2Fa+b*-._%21%27%28%29&go=Go";
        QTest::newRow("link with two ?") << "query" << "TBXItem45" << false << "x=1?y=2";
        QTest::newRow("link ending in ?") << "bare" << "TBXItem45" << false << "";
        // A link's query exactly as the page holds it, as for a form: "%7E" and "%41" stay escaped.
        QTest::newRow("link, escapes kept") << "escaped" << "TBXItem45" << false << "q=%7E&r=%41b%2Bc+d";
        QTest::newRow("link clicked on its text") << "inner" << "TBXItem45" << false << "q=%7E&r=%41b%2Bc+d";
        // The fragment stays in the browser: never sent, never captured.
        QTest::newRow("link with a fragment") << "fragment" << "TBXItem45" << false << "k=v%23w";
    }
    void submit_isCapturedShownAndRun()
    {
        QFETCH(QString, element);
        QFETCH(QString, methodItem);
        QFETCH(bool, post);
        QFETCH(QString, query);
        FormPage f;
        QVERIFY(f.openForm());
        f.w->item("TBXSubmenuItem1")->setEnabled(true);
        f.w->item(methodItem)->click();
        QVERIFY(f.w->item(methodItem)->isChecked());
        f.w->CapturedQuery = "<untouched>";
        // What the view loads from the click on, and the echo timer's ticks: events, whatever the time a
        // loaded machine takes between them.
        QStringList pagesLoaded;
        QObject recorder;   // goes before the list it fills
        QObject::connect(f.view, &HtmlView::loadFinished, &recorder, [&pagesLoaded, view = f.view](bool ok) {
            if (ok)
                pagesLoaded << view->url().toLocalFile();
        });
        QSignalSpy echoTicks(f.w->Timer1, &QTimer::timeout);
        QCOMPARE(f.w->Timer1->interval(), 1000);

        f.click(element);
        QTRY_VERIFY_WITH_TIMEOUT(f.w->CapturedQuery != "<untouched>", nv::test::DisplayBound);
        QCOMPARE(f.w->CapturedPost, post);
        QCOMPARE(f.w->CapturedQuery, query);
        // The capture started the one-second echo (it may have ticked already on a slow machine).
        QVERIFY(f.w->Timer1->isActive() || echoTicks.count() == 1);

        // On its tick the "Input data" page echoes the request; until then the form stayed shown (the
        // view loaded nothing else: the submission went nowhere).
        QTRY_COMPARE_WITH_TIMEOUT(echoTicks.count(), 1, nv::test::DisplayBound);
        const QString page = InputDataPagePath(f.w);
        QCOMPARE(page, f.p.root.path() + "/run12.htm");
        QVERIFY(f.loaded("/run12.htm"));
        QVERIFY(!pagesLoaded.isEmpty());
        for (const QString& loadedPage : pagesLoaded)
            QCOMPARE(loadedPage, page);
        QVERIFY(!f.w->Timer1->isActive());
        QCOMPARE(echoTicks.count(), 1);
        const QByteArray bytes = fileBytes(page);
        QVERIFY(bytes.contains("Now you can run script..."));
        // A page of the program's own in the data folder: private, as every page it writes.
        QCOMPARE(QFileInfo(page).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                  | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(bytes.contains(post ? "Request method: </font><font\r\ncolor=\"#000080\">\r\nPOST\r\n"
                                    : "Request method: </font><font\r\ncolor=\"#000080\">\r\nGET\r\n"));
        if (post)
            QVERIFY(bytes.contains("Content length: </font><font color=\"#000080\">\r\n" + QByteArray::number(query.size())
                                   + "\r\n</font><font color=\"#000000\"><br>\r\nSTDIN: </font><font color=\"#000080\">\r\n"
                                   + query.toHtmlEscaped().toLatin1() + "\r\n"));
        else
            QVERIFY(bytes.contains("Query string: </font><font color=\"#000080\">\r\n" + query.toHtmlEscaped().toLatin1() + "\r\n"));
        const QString shown = evalJs(f.view, "document.body.innerText").toString();
        QVERIFY(shown.contains("Input data"));
        QVERIFY2(shown.contains(query), qPrintable(shown));   // the request as text, "&" and "<" included
        if (element == "postsubmit" && methodItem == "TBXItem45")
            NV_EXPECT_SCREENSHOT(f.w, "formcapture_inputdata");

        // Run/Continue sends the captured request to the script.
        const QString out = f.run();
        QCOMPARE(valueOf(out, "REQUEST_METHOD"), QString(post ? "POST" : "GET"));
        QCOMPARE(valueOf(out, "BODY"), post ? query : QString());
        QCOMPARE(valueOf(out, "QUERY_STRING"), post ? QString() : query);
    }

    // The captured request is the one the same engine sends to a web server: the same page is submitted
    // once in the form page (captured) and once to a server on the loopback address, and the bytes match.
    void submit_capturesWhatTheEngineSendsToAServer_data()
    {
        QTest::addColumn<QByteArray>("head");       // the page's <head> content (its charset)
        QTest::addColumn<QByteArray>("form");       // the form's attributes beyond its action
        QTest::addColumn<QByteArray>("button");     // the submit control (id "send")
        QTest::addColumn<QString>("who");           // the values typed into the two fields
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("mouse");            // a real click on the button
        QTest::addColumn<QString>("expected");      // the request as a browser is known to send it ("" unchecked)
        const QByteArray cp1252 = "<meta charset=\"windows-1252\">";
        const QByteArray submit = "<input type=\"submit\" id=\"send\" name=\"act\" value=\"Send\">";
        const QByteArray image = "<input type=\"image\" id=\"send\" name=\"go\" alt=\"Go\" width=\"60\" height=\"30\" "
                                 "style=\"border:0; padding:0\">";
        QTest::newRow("windows-1252 page, POST") << cp1252 << QByteArray("method=\"post\"") << submit
                                                 << QString::fromUtf8("J\u00fcrgen") << QString::fromUtf8("\u20ac 5") << false
                                                 << "who=J%FCrgen&note=%80+5&act=Send";
        QTest::newRow("windows-1252 page, GET") << cp1252 << QByteArray("method=\"get\"") << submit
                                                << QString::fromUtf8("J\u00fcrgen") << QString::fromUtf8("\u20ac 5") << false
                                                << "who=J%FCrgen&note=%80+5&act=Send";
        QTest::newRow("windows-1252 page, a character it lacks")
            << cp1252 << QByteArray("method=\"post\"") << submit << QString::fromUtf8("\u0142\u00f3d\u017a")
            << QString::fromUtf8("a\nb \U0001F600") << false << "";
        QTest::newRow("accept-charset on a UTF-8 page")
            << QByteArray("<meta charset=\"utf-8\">") << QByteArray("method=\"post\" accept-charset=\"ISO-8859-2\"")
            << submit << QString::fromUtf8("\u0142\u00f3d\u017a") << QString::fromUtf8("\u20ac") << false << "";
        QTest::newRow("unknown accept-charset: the page's")
            << cp1252 << QByteArray("method=\"get\" accept-charset=\"no-such-charset\"") << submit
            << QString::fromUtf8("\u00e9") << QString() << false << "";
        const QByteArray charsetField = "<input type=\"hidden\" name=\"_charset_\">";
        QTest::newRow("windows-1252 page, _charset_ field") << cp1252 << QByteArray("method=\"get\"") << submit + charsetField
                                                            << QString("a") << QString() << false
                                                            << "who=a&note=&act=Send&_charset_=windows-1252";
        QTest::newRow("ISO-8859-2 form, _charset_ field")
            << cp1252 << QByteArray("method=\"get\" accept-charset=\"latin2\"") << submit + charsetField << QString("a")
            << QString() << false << "";
        QTest::newRow("Shift_JIS page") << QByteArray("<meta charset=\"shift_jis\">") << QByteArray("method=\"post\"")
                                        << submit + charsetField << QString::fromUtf8("\u65e5\u672c\u8a9e \u00fc") << QString("~*") << false << "";
        // A multi-byte charset that is not the page's: every character it has in its own bytes.
        QTest::newRow("Shift_JIS form on a UTF-8 page")
            << QByteArray("<meta charset=\"utf-8\">") << QByteArray("method=\"post\" accept-charset=\"Shift_JIS\"")
            << submit << QString::fromUtf8("\u65e5\u672c\u8a9e \u00e9") << QString::fromUtf8("~* \u20ac") << false
            << "who=%93%FA%96%7B%8C%EA+%26%23233%3B&note=%7E*+%26%238364%3B&act=Send";
        QTest::newRow("EUC-KR form on a windows-1252 page")
            << cp1252 << QByteArray("method=\"get\" accept-charset=\"euc-kr\"") << submit
            << QString::fromUtf8("\ud55c\uad6d a") << QString::fromUtf8("\u65e5") << false << "";
        // A charset that keeps a state between characters, the page's own.
        QTest::newRow("ISO-2022-JP page") << QByteArray("<meta charset=\"iso-2022-jp\">") << QByteArray("method=\"post\"")
                                          << submit << QString::fromUtf8("\u65e5\u672c a \u00fc\u8a9e") << QString("b")
                                          << false << "";
        // The engine's own tables, where other encoders differ: the wave dash, the minus sign, the yen sign
        // and the overline in Shift_JIS, and what a charset lacks (as "&#N;").
        const QByteArray utf8 = "<meta charset=\"utf-8\">";
        QTest::newRow("Shift_JIS form, the engine's table")
            << utf8 << QByteArray("method=\"post\" accept-charset=\"Shift_JIS\"") << submit
            << QString::fromUtf8("\u301c\u2212\u00a5\u203e") << QString::fromUtf8("\uff5e\u00a6 \u2225") << false
            << "who=%81%60%81%7C%5C%7E&note=%81%60%FAU+%81a&act=Send";
        QTest::newRow("Shift_JIS page, the engine's table")
            << QByteArray("<meta charset=\"shift_jis\">") << QByteArray("method=\"get\"") << submit
            << QString::fromUtf8("\u301c\u2212\u00a5\u203e") << QString::fromUtf8("\uff5e\u00a6") << false << "";
        QTest::newRow("EUC-KR form on a UTF-8 page")
            << utf8 << QByteArray("method=\"post\" accept-charset=\"EUC-KR\"") << submit
            << QString::fromUtf8("\ud55c\uad6d\u301c\u00a5 \u2212") << QString::fromUtf8("\uff5e\u00b7\u2015") << false << "";
        QTest::newRow("GBK form on a UTF-8 page")
            << utf8 << QByteArray("method=\"get\" accept-charset=\"GBK\"") << submit
            << QString::fromUtf8("\u4e2d\u6587\u20ac\u00a5\u2014\u301c") << QString::fromUtf8("\uff5e\u00b7\U0001F600") << false << "";
        QTest::newRow("Big5 form on a UTF-8 page")
            << utf8 << QByteArray("method=\"post\" accept-charset=\"Big5\"") << submit
            << QString::fromUtf8("\u7e41\u9ad4\u2550\u5341\u00a5\u301c") << QString::fromUtf8("\uff5e\u2215\u00af") << false << "";
        // A charset that keeps a state between characters: the Roman set (yen, overline) and ASCII after
        // it, half-width katakana, what the URL parser would take for something else.
        const QString statefulText = QString::fromUtf8("\u00a5a\u203eb\u65e5\\c~\uff76\uff9e %41#x\t");
        QTest::newRow("ISO-2022-JP page, every state")
            << QByteArray("<meta charset=\"iso-2022-jp\">") << QByteArray("method=\"post\"") << submit << statefulText
            << QString::fromUtf8("\u65e5\n\u00fc\u8a9e ") << false << "";
        QTest::newRow("ISO-2022-JP form on a UTF-8 page")
            << utf8 << QByteArray("method=\"get\" accept-charset=\"iso-2022-jp\"") << submit << statefulText
            << QString::fromUtf8("\u65e5\u00a5") << false << "";
        // Single-byte charsets: the engine sends its best fit where it has one.
        QTest::newRow("windows-1252 page, best fit")
            << cp1252 << QByteArray("method=\"post\"") << submit << QString::fromUtf8("\uff01\uff5e\uff21\uff11")
            << QString::fromUtf8("\u2022\u0141 %41#") << false << "";
        QTest::newRow("IBM866 page") << QByteArray("<meta charset=\"ibm866\">") << QByteArray("method=\"get\"") << submit
                                     << QString::fromUtf8("\u2022\u0416\uff01\u00e9") << QString::fromUtf8("\u2219 x") << false << "";
        QTest::newRow("IBM866 form on a UTF-8 page")
            << utf8 << QByteArray("method=\"post\" accept-charset=\"ibm866\"") << submit
            << QString::fromUtf8("\u2022\u0416\uff01") << QString::fromUtf8("\u00e9") << false << "";
        QTest::newRow("x-user-defined form on a UTF-8 page") << utf8 << QByteArray("method=\"post\" accept-charset=\"x-user-defined\"") << submit
            << QString::fromUtf8("a\uf7e9\u00e9") << QString() << false << "";
        // A submit button outside its form goes where it stands among the fields.
        QTest::newRow("button outside its form")
            << QByteArray("<meta charset=\"utf-8\">") << QByteArray("method=\"post\" id=\"f1\"")
            << QByteArray("</form><input type=\"submit\" id=\"send\" name=\"act\" value=\"Send\" form=\"f1\">"
                          "<input name=\"after\" value=\"z\" form=\"f1\"><form>")
            << QString("a") << QString() << false << "who=a&note=&act=Send&after=z";
        QTest::newRow("image button, POST") << cp1252 << QByteArray("method=\"post\"") << image << QString("a")
                                            << QString() << true << "who=a&note=&go.x=7&go.y=5";
        QTest::newRow("image button with a value, GET")
            << QByteArray("<meta charset=\"utf-8\">") << QByteArray("method=\"get\"")
            << QByteArray("<input type=\"image\" id=\"send\" name=\"go\" value=\"v\" alt=\"Go\" width=\"60\" height=\"30\" "
                          "style=\"border:0; padding:0\">")
            << QString("b") << QString() << true << "who=b&note=&go.x=7&go.y=5";
        QTest::newRow("image button without a name")
            << cp1252 << QByteArray("method=\"post\"")
            << QByteArray("<input type=\"image\" id=\"send\" alt=\"Go\" width=\"60\" height=\"30\" style=\"border:0\">")
            << QString("c") << QString() << true << "who=c&note=&x=7&y=5";
    }
    void submit_capturesWhatTheEngineSendsToAServer()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, form);
        QFETCH(QByteArray, button);
        QFETCH(QString, who);
        QFETCH(QString, note);
        QFETCH(bool, mouse);
        QFETCH(QString, expected);
        const QByteArray page = "<html><head>" + head + "<title>Charset form</title></head><body>\n<form action=\"/cgi\" "
                                + form + ">\n<input id=\"who\" name=\"who\"> <textarea id=\"note\" name=\"note\"></textarea>\n"
                                + button + "\n</form></body></html>\n";
        const QString fill = QStringLiteral("document.getElementById('who').value = %1; "
                                            "document.getElementById('note').value = %2; document.characterSet")
                                 .arg(QString::fromUtf8(QJsonDocument(QJsonArray{who}).toJson(QJsonDocument::Compact)).mid(1).chopped(1),
                                      QString::fromUtf8(QJsonDocument(QJsonArray{note}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));

        // Captured in the form page.
        FormPage f;
        QVERIFY(writeText(f.form, page));
        QVERIFY(f.openForm());
        const QString charset = evalJs(f.view, fill).toString();
        f.w->CapturedQuery = "<untouched>";
        pressElement(f.view, "send", mouse);
        QTRY_VERIFY_WITH_TIMEOUT(f.w->CapturedQuery != "<untouched>", nv::test::DisplayBound);
        const bool capturedPost = f.w->CapturedPost;
        const QString captured = f.w->CapturedQuery;

        // Sent by the same engine to a web server.
        LoopbackServer server(page);
        QVERIFY(server.listening());
        nv::HtmlView real;
        QVERIFY(showServedPage(real, server, "Charset form"));
        QCOMPARE(evalJs(&real, fill).toString(), charset);
        pressElement(&real, "send", mouse);
        QTRY_VERIFY_WITH_TIMEOUT(server.received, nv::test::DisplayBound);

        QCOMPARE(capturedPost, server.method == "POST");
        QCOMPARE(captured.toLatin1(), capturedPost ? server.body : server.query);
        if (!expected.isEmpty())
            QCOMPARE(captured, expected);
    }

    // A form in a charset the page has no encoder for yet (made and sent by a script at once) waits for
    // the engine's encoder of that charset, then is captured as the engine encodes it.
    void submit_inAnotherCharsetAtOnce_waitsForItsEncoder_data()
    {
        QTest::addColumn<QString>("send");
        QTest::newRow("form.submit()") << "f.submit()";
        QTest::newRow("form.requestSubmit()") << "f.requestSubmit()";
    }
    void submit_inAnotherCharsetAtOnce_waitsForItsEncoder()
    {
        QFETCH(QString, send);
        FormPage f;
        QVERIFY(writeText(f.form, "<html><head><meta charset=\"utf-8\"><title>Later</title></head><body></body></html>\n"));
        QVERIFY(f.openForm());
        f.w->CapturedQuery = "<untouched>";
        evalJs(f.view, "var f = document.createElement('form'); f.method = 'post'; f.action = 'x.cgi';"
                       " f.acceptCharset = 'EUC-KR'; var i = document.createElement('input'); i.name = 'k';"
                       " i.value = '\ud55c \u00a5'; f.appendChild(i); document.body.appendChild(f); " + send + "; true");
        QTRY_VERIFY_WITH_TIMEOUT(f.w->CapturedQuery != "<untouched>", nv::test::DisplayBound);
        QVERIFY(f.w->CapturedPost);
        QCOMPARE(f.w->CapturedQuery, QString("k=%C7%D1+%26%23165%3B"));
        QVERIFY(f.view->url().toLocalFile().endsWith("/form.htm"));
    }

    // A step page of "Multiple Steps" is the script's output without its header line, loaded from a file:
    // its form goes out in the charset the header named, as from the script on a server. The same
    // response served over HTTP to the same engine gives the same bytes.
    void multiStep_stepFormSentInTheScriptsCharset_data()
    {
        QTest::addColumn<QString>("header");        // the perl statement that prints the header
        QTest::addColumn<QByteArray>("contentType"); // the same header for the server
        QTest::addColumn<QString>("expected");      // "" unchecked beyond the server's bytes
        QTest::newRow("UTF-8 site") << "print $q->header(-type => 'text/html', -charset => 'utf-8');"
                                    << QByteArray("text/html; charset=utf-8") << "t=%C3%A9";
        QTest::newRow("ISO-8859-1 site") << "print $q->header(-type => 'text/html', -charset => 'ISO-8859-1');"
                                         << QByteArray("text/html; charset=ISO-8859-1") << "t=%E9";
        QTest::newRow("quoted charset") << "print qq{Content-type: text/html; charset=\"UTF-8\"\\n\\n};"
                                        << QByteArray("text/html; charset=\"UTF-8\"") << "t=%C3%A9";
        QTest::newRow("no charset") << "print qq{Content-type: text/html\\n\\n};" << QByteArray("text/html") << "";
        // What x-user-defined cannot encode goes as a character reference, as the header's page sends it.
        QTest::newRow("x-user-defined site") << "print qq{Content-type: text/html; charset=x-user-defined\\n\\n};"
                                             << QByteArray("text/html; charset=x-user-defined") << "t=%26%23233%3B";
    }
    void multiStep_stepFormSentInTheScriptsCharset()
    {
        QFETCH(QString, header);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        const QByteArray body = "<!DOCTYPE html>\n<html><head><title>Step</title></head><body>\n"
                                "<form method=post><input name=t id=t> <input type=submit id=s value=Next></form>\n"
                                "</body></html>";
        FormPage f({"#!/usr/bin/perl", "use CGI;", "my $q = CGI->new;", header,
                    "print qq{" + QString::fromLatin1(body).replace("\n", "\\n") + "\\n};"});
        f.w->item("TBXItem15")->setChecked(true);   // "Multiple Steps"
        f.w->CapturedPost = false;
        f.w->CapturedQuery.clear();
        f.w->CaptureArmed = true;
        const QString out = f.run();
        QVERIFY2(out.contains("<title>Step</title>"), qPrintable(out));
        QVERIFY(f.loaded("/Out12.htm"));
        const QString quirks = evalJs(f.view, "document.compatMode").toString();
        const QString charset = evalJs(f.view, "document.getElementById('t').value = '\u00e9'; document.characterSet").toString();
        f.w->CapturedQuery = "<untouched>";
        f.click("s");
        QTRY_VERIFY_WITH_TIMEOUT(f.w->CapturedQuery != "<untouched>", nv::test::DisplayBound);
        QVERIFY(f.w->CapturedPost);
        if (!expected.isEmpty())
            QCOMPARE(f.w->CapturedQuery, expected);

        // The same response from a server.
        LoopbackServer server(body + "\n", contentType);
        QVERIFY(server.listening());
        nv::HtmlView real;
        QVERIFY(showServedPage(real, server, "Step"));
        // (The page shown from a file holds x-user-defined decoded into UTF-8, and says so.)
        const QString servedCharset =
            evalJs(&real, "document.getElementById('t').value = '\u00e9'; document.characterSet").toString();
        QCOMPARE(servedCharset == "x-user-defined" ? QString("UTF-8") : servedCharset, charset);
        QCOMPARE(evalJs(&real, "document.compatMode").toString(), quirks);   // the page keeps its mode
        evalJs(&real, "document.getElementById('s').click(); true");
        QTRY_VERIFY_WITH_TIMEOUT(server.received, nv::test::DisplayBound);
        QCOMPARE(server.method, QByteArray("POST"));
        QCOMPARE(f.w->CapturedQuery.toLatin1(), server.body);
    }

    // Pages shown from local files reach nothing beyond them: a WebSocket and a worker's fetch to a
    // listener on the loopback address are refused, in the form page and in the output view alike.
    void localPage_reachesNoNetwork_data()
    {
        QTest::addColumn<bool>("outputView");
        QTest::newRow("form page") << false;
        QTest::newRow("output view") << true;
    }
    void localPage_reachesNoNetwork()
    {
        QFETCH(bool, outputView);
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        int connections = 0;
        connect(&listener, &QTcpServer::newConnection, &listener, [&] {
            while (QTcpSocket* s = listener.nextPendingConnection()) {
                ++connections;
                s->deleteLater();
            }
        });
        const QByteArray port = QByteArray::number(listener.serverPort());
        // The page reports each attempt's end; the title says when both have ended.
        const QByteArray page =
            "<html><head><title>start</title></head><body><script>\n"
            "var ended = {};\n"
            "function end(what, how) { if (ended[what]) return; ended[what] = how;\n"
            "  if (ended.ws && ended.worker) document.title = 'ended ' + ended.ws + ' ' + ended.worker; }\n"
            "var ws = new WebSocket('ws://127.0.0.1:" + port + "/socket');\n"
            "ws.onopen = function () { end('ws', 'open'); }; ws.onerror = function () { end('ws', 'error'); };\n"
            "var w = new Worker('data:text/javascript,' + encodeURIComponent(\"fetch('http://127.0.0.1:" + port + "/worker')"
            ".then(function () { postMessage('fetched'); }, function () { postMessage('refused'); })\"));\n"
            "w.onmessage = function (e) { end('worker', e.data); }; w.onerror = function () { end('worker', 'error'); };\n"
            "</script></body></html>\n";
        FormPage f;
        QVERIFY(writeText(f.form, page));
        HtmlView* view = f.view;
        if (outputView) {
            view = f.w->outputBrowser();
            QVERIFY(view);
            view->setUrl(QUrl::fromLocalFile(f.form));
        } else {
            QVERIFY(f.openForm());
        }
        QTRY_VERIFY_WITH_TIMEOUT(connections > 0 || evalJs(view, "document.title").toString().startsWith("ended"), nv::test::DisplayBound);
        QCOMPARE(evalJs(view, "document.title").toString(), QString("ended error refused"));
        QVERIFY(!listener.hasPendingConnections());
        QCOMPARE(connections, 0);
    }

    // Open with a page the editors cannot hold (2.2 GB): refused with its reason before anything changes;
    // the form shown, its source and its name stay.
    void openForm_refusedPage_leavesTheFormAsItWas()
    {
        FormPage f;
        QVERIFY(f.openForm());
        const QString source = f.w->formSourcePane()->text();
        const QString big = f.dir + "/big.htm";
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("<html><body>big</body></html>") > 0);
            QVERIFY(file.resize(qint64(2200) * 1024 * 1024));   // sparse
        }
        const qsizetype before = f.p.fakes.prompts->messages().size();
        f.p.fakes.prompts->pushFile(big);
        f.w->item("TBXItem22")->click();   // "Open"
        const QList<ScriptedPrompts::Shown> messages = f.p.fakes.prompts->messages();
        QCOMPARE(messages.size(), before + 1);
        QVERIFY2(messages.last().text.startsWith("Cannot open file\r\n" + big + ".\r\nThe file is "),
                 qPrintable(messages.last().text));
        QCOMPARE(f.w->FormFileName, f.form);
        QCOMPARE(f.w->formSourcePane()->text(), source);
        QVERIFY(f.loaded("/form.htm"));
        QCOMPARE(evalJs(f.view, "document.title").toString(), QString("Order form"));
    }

    // A plain link (no query: no request) to another local page is followed, as in a browser; one that
    // cannot be followed leaves the form shown, and the status line says why.
    void plainLink_localPageFollowed_elsewhereExplained_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("shown");    // the file shown after the click ("" when the form stays)
        QTest::addColumn<QString>("status");   // a part of the status line
        QTest::newRow("other local page") << "other" << "/other.htm" << "";
        QTest::newRow("missing file") << "gone" << "" << "there is no file ";
        QTest::newRow("network") << "net" << "" << "http://127.0.0.1:9/page is not a local file";
    }
    void plainLink_localPageFollowed_elsewhereExplained()
    {
        QFETCH(QString, element);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        FormPage f;
        QVERIFY(f.openForm());
        QSignalSpy refused(f.view, &HtmlView::navigationRefused);
        f.w->CapturedQuery = "<untouched>";
        f.click(element);
        if (!shown.isEmpty()) {
            QVERIFY(f.loaded(shown));
            QCOMPARE(pageText(f.view), QString("other"));
            QCOMPARE(refused.count(), 0);
            QVERIFY(f.view->statusText().isEmpty());
            // Back returns to the form, which still captures.
            QTRY_VERIFY_WITH_TIMEOUT(f.w->item("TBXItem17")->isEnabled(), nv::test::DisplayBound);
            f.w->item("TBXItem17")->click();
            QVERIFY(f.loaded("/form.htm"));
            f.click("query");
            QTRY_COMPARE_WITH_TIMEOUT(f.w->CapturedQuery, QString("x=1?y=2"), nv::test::DisplayBound);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, nv::test::DisplayBound);
        QVERIFY2(f.view->statusText().contains(status), qPrintable(f.view->statusText()));
        QVERIFY(f.view->findChild<QWidget*>("BrowserStatus")->isVisible());
        // The page answers from the same document: the refused navigation loaded nothing.
        QCOMPARE(evalJs(f.view, "document.title").toString(), QString("Order form"));
        QVERIFY(f.view->url().toLocalFile().endsWith("/form.htm"));
        QCOMPARE(f.w->CapturedQuery, QString("<untouched>"));
        QVERIFY(!f.w->Timer1->isActive());
    }

    void disarmedNavigation_isNotCaptured_thenRearms()
    {
        FormPage f;
        QVERIFY(f.openForm());
        f.w->CaptureArmed = false;
        f.view->setUrl(QUrl(QUrl::fromLocalFile(f.form).toString() + "?z=1"));
        QTRY_VERIFY_WITH_TIMEOUT(evalJs(f.view, "location.search + document.readyState").toString() == "?z=1complete", nv::test::DisplayBound);
        QVERIFY(f.w->CapturedQuery.isEmpty());
        QVERIFY(!f.w->Timer1->isActive());
        QVERIFY(f.w->CaptureArmed);
        // "Go Back" to it later is a navigation with a query: captured and cancelled.
        f.view->setUrl(QUrl::fromLocalFile(f.dir + "/other.htm"));
        QVERIFY(f.loaded("/other.htm"));
        QTRY_VERIFY_WITH_TIMEOUT(f.w->item("TBXItem17")->isEnabled(), nv::test::DisplayBound);
        f.w->item("TBXItem17")->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.w->CapturedQuery, QString("z=1"), nv::test::DisplayBound);
        QVERIFY(f.view->url().toLocalFile().endsWith("/other.htm"));
    }

    void autorun_pageWithoutNoteAndRunStarts()
    {
        FormPage f;
        QVERIFY(f.openForm());
        f.w->item("TBXItem14")->click();   // "Autorun"
        f.click("postsubmit");
        QVERIFY(f.loaded("/run12.htm"));
        QVERIFY(!fileBytes(InputDataPagePath(f.w)).contains("Now you can run script..."));
        QVERIFY(f.p.tickUntilIdle(2));
        QCOMPARE(valueOf(RunProgram::output(f.w), "BODY"), QString("who=x%3Cy&note=l1%0D%0Al2&act=Post"));
    }

    void edit_showsSourceAndReturns()
    {
        FormPage f;
        QVERIFY(f.openForm());
        Command* edit = f.w->item("TBXItem21");
        edit->click();
        QVERIFY(edit->isChecked());
        QCOMPARE(f.w->inputPages()->currentIndex(), int(TMF_Cod::InputHtmlSource));
        QVERIFY(f.w->item("TBXItem20")->isVisible());
        QVERIFY(!f.w->item("TBXItem20")->isEnabled());
        QVERIFY(!f.w->item("TBXItem17")->isVisible());
        QVERIFY(f.w->formSourcePane()->text().contains("<form id=\"p\""));
        NV_EXPECT_SCREENSHOT(f.w, "formcapture_source");

        // A change, answered No when leaving: the browser shows the file as saved, the change stays.
        f.w->formSourcePane()->setText(f.w->formSourcePane()->text().replace("Order form", "Changed form"));
        QVERIFY(f.w->item("TBXItem20")->isEnabled());
        f.p.fakes.prompts->pushMessageAnswer(Prompts::No);
        QSignalSpy loads(f.view, &HtmlView::loadFinished);
        edit->click();
        QTRY_VERIFY_WITH_TIMEOUT(loads.count() >= 1, nv::test::DisplayBound);
        QVERIFY(!edit->isChecked());
        QCOMPARE(f.w->inputPages()->currentIndex(), int(TMF_Cod::InputFormBrowser));
        QVERIFY(f.loaded("/form.htm"));
        QCOMPARE(evalJs(f.view, "document.title").toString(), QString("Order form"));
        QVERIFY(f.w->item("TBXItem20")->isEnabled());
        QVERIFY(f.w->formSourcePane()->text().contains("Changed form"));
    }

    void editOnBlankPage_cannotOpen()
    {
        FormPage f;
        QTRY_VERIFY_WITH_TIMEOUT(f.view->url().toString() == "about:blank", nv::test::DisplayBound);
        Command* edit = f.w->item("TBXItem21");
        edit->setEnabled(true);
        edit->click();
        QVERIFY(!edit->isChecked());
        QCOMPARE(f.p.fakes.prompts->messageTexts().last(), QString("Cannot open file."));
    }

    void saveAs_addsExtensionOnlyWithoutDot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        QTest::newRow("text filter") << "page" << 1 << "page.txt";
        QTest::newRow("html filter") << "page" << 0 << "page.htm";
        QTest::newRow("dot in folder") << "my.site/page" << 1 << "my.site/page";
    }
    void saveAs_addsExtensionOnlyWithoutDot()
    {
        QFETCH(QString, name);
        QFETCH(int, filterIndex);
        QFETCH(QString, written);
        FormPage f;
        // A folder without a dot in its path (the private temporary folder has one).
        QTemporaryDir plain(QStringLiteral("/tmp/nvformsave-XXXXXX"));
        QVERIFY(plain.isValid() && !plain.path().contains('.'));
        QDir(plain.path()).mkpath("my.site");
        f.w->formSourcePane()->setText("<html>saved</html>");
        QVERIFY(f.w->item("TBXItem20")->isEnabled());
        f.p.fakes.prompts->pushSaveFile(plain.path() + "/" + name, filterIndex);
        FormSaveAsClick(f.w);
        QCOMPARE(fileBytes(plain.path() + "/" + written), QByteArray("<html>saved</html>"));
        QCOMPARE(f.w->FormFileName, plain.path() + "/" + written);
        QVERIFY(!f.w->item("TBXItem20")->isEnabled());
    }

    void requestMethod_itemAlreadyOnStaysOn()
    {
        FormPage f;
        Command* def = f.w->item("TBXItem45");
        QVERIFY(def->isChecked());
        def->click();
        QVERIFY(def->isChecked());
        f.w->item("TBXItem43")->click();
        QVERIFY(f.w->item("TBXItem43")->isChecked());
        QVERIFY(!def->isChecked());
        QCOMPARE(f.w->item("TBXSubmenuItem1")->imageIndex(), int(SImgTextBox));
    }

    // What a browser sends for a navigated URL: the query without the fragment; a "?" in the fragment
    // makes no query.
    void navigation_capturesTheQueryWithoutFragment_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("query");   // "<none>": not captured
        QTest::newRow("query and fragment") << "file:///x/y.htm?a=1&b=2#top" << "a=1&b=2";
        QTest::newRow("empty fragment") << "file:///x/y.htm?a=1#" << "a=1";
        QTest::newRow("fragment with a ?") << "file:///x/y.htm?a=1#p?q=2" << "a=1";
        QTest::newRow("? only in the fragment") << "file:///x/y.htm#p?q=2" << "<none>";
        QTest::newRow("escaped # in the query") << "file:///x/y.htm?a=%23b" << "a=%23b";
    }
    void navigation_capturesTheQueryWithoutFragment()
    {
        QFETCH(QString, url);
        QFETCH(QString, query);
        FormPage f;
        f.w->CaptureArmed = true;
        f.w->CapturedQuery = "<none>";
        bool cancel = false;
        FormBeforeNavigate(f.w, url, nullptr, cancel);
        QCOMPARE(f.w->CapturedQuery, query);
        QCOMPARE(cancel, query != "<none>");
        f.w->Timer1->stop();
    }

    void postBody_cutAtNul_andGetOverride()
    {
        FormPage f;
        f.w->CaptureArmed = true;
        bool cancel = false;
        const QByteArray body("a=1\0b=2", 7);
        FormBeforeNavigate(f.w, "file:///x/y.cgi", &body, cancel);
        QVERIFY(cancel);
        QCOMPARE(f.w->CapturedQuery, QString("a=1"));
        QVERIFY(f.w->CapturedPost);
        f.w->Timer1->stop();

        f.w->item("TBXItem44")->setChecked(true);   // "GET"
        cancel = false;
        FormBeforeNavigate(f.w, "file:///x/y.cgi", &body, cancel);
        QVERIFY(cancel);
        QVERIFY(!f.w->CapturedPost);
        f.w->Timer1->stop();

        f.w->CaptureArmed = false;
        cancel = false;
        FormBeforeNavigate(f.w, "file:///x/y.cgi?q=1", nullptr, cancel);
        QVERIFY(!cancel);
        QVERIFY(f.w->CaptureArmed);
        QCOMPARE(f.w->CapturedQuery, QString("a=1"));
    }
};

QTEST_MAIN(FormCaptureWebTest)
#include "tst_formcapture_web.moc"
