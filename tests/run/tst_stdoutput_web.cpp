// "In Browser" on the Std. Output page and the multi-step form page, with the real perl and the web
// engine (runs under Xvfb).
#include "RunFixture.h"

#include "run/RunFiles.h"
#include "scriptwin/StdOutputPage.h"
#include "support/LiveRun.h"
#include "support/PageScript.h"
#include "support/Screenshot.h"

#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include "help/HtmlView.h"
#include <QtTest>
#include "support/WaitBounds.h"
#include "platform/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nv;
using namespace nv::test;

namespace {

// Writes `bytes` into the file named by the bytes `path` (a name that is not UTF-8 too).
bool writeRaw(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") ? png : QByteArray();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QStringList HtmlCgi{
    "#!/usr/bin/perl",
    "print \"Content-type: text/html\\n\\n\";",
    "print \"<html><body><h1>Hello $ENV{QUERY_STRING}</h1></body></html>\\n\";",
};

} // namespace

class StdOutputWebTest : public QObject {
    Q_OBJECT
private slots:
    void inBrowser_showsOutputWithoutHeaderLine()
    {
        RunProgram p;
        TMF_Cod* w = p.open(2, HtmlCgi, "page.cgi");
        w->queryStringPane()->setPlainText("world");
        w->resize(700, 500);
        w->show();
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(2));
        QVERIFY(RunProgram::output(w).startsWith("Content-type: text/html\n\n<html>"));

        QVERIFY(w->item("TBXItem10")->click());
        QCOMPARE(w->outputViews()->currentIndex(), int(TMF_Cod::OutputInBrowser));
        QVERIFY(w->item("TBXItem10")->isChecked());
        QVERIFY(!w->item("TBXItem11")->isChecked());
        QVERIFY(!w->item("TBXItem7")->isEnabled());
        const QByteArray page = fileBytes(p.temp + "Out12.htm");
        QCOMPARE(page, QByteArray("\r\n<html><body><h1>Hello world</h1></body></html>\r\n"));
        nv::HtmlView* view = w->CppWebBrowser1;
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl::fromLocalFile(p.temp + "Out12.htm"), nv::test::DisplayBound);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(view), QString("Hello world"), nv::test::DisplayBound);
        NV_EXPECT_SCREENSHOT(w, "stdoutput_in_browser");

        // A second click does not rebuild the page.
        QFile::remove(p.temp + "Out12.htm");
        QVERIFY(w->item("TBXItem10")->click());
        QVERIFY(w->item("TBXItem10")->isChecked());
        QVERIFY(!QFile::exists(p.temp + "Out12.htm"));
        // "As Text", then "In Browser" again rebuilds it.
        QVERIFY(w->item("TBXItem11")->click());
        QCOMPARE(w->outputViews()->currentIndex(), int(TMF_Cod::OutputAsText));
        QVERIFY(w->item("TBXItem7")->isEnabled());
        QVERIFY(w->item("TBXItem10")->click());
        QVERIFY(QFile::exists(p.temp + "Out12.htm"));

        // A new run switches back to "As Text".
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(w->outputViews()->currentIndex(), int(TMF_Cod::OutputAsText));
        QVERIFY(w->item("TBXItem11")->isChecked());
        QVERIFY(p.tickUntilIdle(2));
    }

    // The page shown "In Browser" holds the bytes the script printed, line by line, UTF-8 or not.
    void inBrowser_pageKeepsTheScriptsBytes()
    {
        RunProgram p;
        TMF_Cod* w = p.open(4, {"", "binmode STDOUT;", "print \"Content-type: text/html\\n\\n\";",
                                "print \"<p>caf\\xe9 1252</p>\\n<p>na\\xc3\\xafve UTF-8</p>\\n\";"},
                            "bytes.cgi");
        w->resize(700, 500);
        w->show();
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(4));
        QVERIFY(w->item("TBXItem10")->click());
        QCOMPARE(fileBytes(p.temp + "Out14.htm"),
                 QByteArray("\r\n<p>caf\xe9 1252</p>\r\n<p>na\xc3\xafve UTF-8</p>\r\n"));
    }

    // A link or a form followed in the output page goes where a browser goes when that is a local file
    // (the view shows it); elsewhere the view's status says why it stays.
    void inBrowser_linksAndFormsFollowedOrExplained_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("shown");    // the page text shown after the click ("" when it stays)
        QTest::addColumn<QString>("status");   // a part of the status line ("" when none)
        QTest::newRow("link to a local page") << "local" << "Next page" << "";
        QTest::newRow("GET form to a local page") << "getsend" << "Next page" << "";
        QTest::newRow("POST form to a local page") << "postsend" << "Next page" << "";
        QTest::newRow("link to a missing script") << "missing" << "" << "there is no file " ;
        QTest::newRow("link to the network") << "net" << "" << "http://127.0.0.1:9/x is not a local file";
        QTest::newRow("link to a folder") << "folder" << "" << "cannot be read (Is a directory)";
        // Back to the script itself ("?page=2", a form without an action): no server runs it here; the
        // status line says so.
        QTest::newRow("link back to the script") << "self" << "" << "links.cgi?page=2 asks the script itself for a page";
        QTest::newRow("GET form back to the script") << "selfget" << "" << "links.cgi?s=3 asks the script itself for a page";
        QTest::newRow("POST form back to the script") << "selfpost" << "" << "links.cgi asks the script itself for a page";
    }
    void inBrowser_linksAndFormsFollowedOrExplained()
    {
        QFETCH(QString, element);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        RunProgram p;
        const QString site = p.root.path() + "/site/";   // the script's folder: its page's names resolve there
        QVERIFY(QDir().mkpath(site));
        QFile next(site + "next.htm");
        QVERIFY(next.open(QIODevice::WriteOnly));
        QVERIFY(next.write("<html><body><p>Next page</p></body></html>") > 0);
        next.close();
        QVERIFY(QDir().mkpath(site + "sub"));
        TMF_Cod* w = p.openSaved(3, site + "links.cgi", {"#!/usr/bin/perl",
                                "print \"Content-type: text/html\\n\\n\";",
                                "print qq{<html><body><h1>Links</h1>\\n};",
                                "print qq{<a id='local' href='next.htm'>next</a>\\n};",
                                "print qq{<a id='missing' href='gone.cgi?x=1'>gone</a>\\n};",
                                "print qq{<a id='net' href='http://127.0.0.1:9/x'>net</a>\\n};",
                                "print qq{<a id='folder' href='sub'>folder</a>\\n};",
                                "print qq{<a id='self' href='?page=2'>page 2</a>\\n};",
                                "print qq{<form method='get'><input name='s' value='3'><input type='submit' id='selfget'></form>\\n};",
                                "print qq{<form method='post'><input name='t' value='4'><input type='submit' id='selfpost'></form>\\n};",
                                "print qq{<form method='get' action='next.htm'><input name='q' value='1'>};",
                                "print qq{<input type='submit' id='getsend'></form>\\n};",
                                "print qq{<form method='post' action='next.htm'><input name='r' value='2'>};",
                                "print qq{<input type='submit' id='postsend'></form></body></html>\\n};"});
        QVERIFY(w);
        w->resize(700, 500);
        w->show();
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(3));
        QVERIFY(w->item("TBXItem10")->click());
        nv::HtmlView* view = w->CppWebBrowser1;
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(view).startsWith("Links"), nv::test::DisplayBound);
        QVERIFY(view->statusText().isEmpty());
        QSignalSpy refused(view, &nv::HtmlView::navigationRefused);
        view->runJavaScript(QStringLiteral("document.getElementById('%1').click(); true").arg(element), [](const QVariant&) {});
        if (!shown.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(pageText(view), shown, nv::test::DisplayBound);
            QCOMPARE(view->url().toLocalFile(), site + "next.htm");
            QVERIFY(view->statusText().isEmpty());
            QCOMPARE(refused.count(), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(view->statusText().contains(status), nv::test::DisplayBound);
            QCOMPARE(refused.count(), element.startsWith("self") ? 0 : 1);
            QVERIFY(view->findChild<QWidget*>("BrowserStatus")->isVisible());
            QVERIFY(pageText(view).startsWith("Links"));
            if (element == "missing")
                QVERIFY(view->statusText().contains(site + "gone.cgi"));
            if (element == "self")
                NV_EXPECT_SCREENSHOT(w, "stdoutput_link_back_to_the_script");
        }
    }

    // A frame of a local file is shown as a browser shows it; one that cannot be shown is named for what
    // it is: a file that is not there, or one that is there but cannot be read (a folder).
    void inBrowser_framesOfLocalFiles_data()
    {
        QTest::addColumn<QString>("target");   // beside the page
        QTest::addColumn<QString>("status");   // a part of the status line ("" when the frame is shown)
        QTest::newRow("existing file") << "framed.htm" << "";
        QTest::newRow("missing file") << "gone.htm" << "there is no file";
        QTest::newRow("a folder") << "folder" << "cannot be read (Is a directory)";
    }
    void inBrowser_framesOfLocalFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, status);
        RunProgram p;
        const QString site = p.root.path() + "/site/";
        QVERIFY(QDir().mkpath(site));
        QFile framed(site + "framed.htm");
        QVERIFY(framed.open(QIODevice::WriteOnly));
        QVERIFY(framed.write("<html><head><title>framed</title></head><body><script>parent.postMessage('shown', '*');</script>"
                             "</body></html>") > 0);
        framed.close();
        QVERIFY(QDir().mkpath(site + "folder"));
        TMF_Cod* w = p.openSaved(3, site + "frames.cgi", {"#!/usr/bin/perl", "print \"Content-type: text/html\\n\\n\";",
                                "print qq{<html><body><h1>Frames</h1><script>var framed = 'no';\\n};",
                                "print qq{addEventListener('message', function (e) { framed = e.data; });</script>\\n};",
                                "print qq{<iframe src='" + target + "'></iframe></body></html>\\n};"});
        QVERIFY(w);
        w->resize(700, 500);
        w->show();
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(3));
        nv::HtmlView* view = w->outputBrowser();
        QVERIFY(view);
        QSignalSpy refused(view, &nv::HtmlView::navigationRefused);
        QVERIFY(w->item("TBXItem10")->click());
        QTRY_VERIFY_WITH_TIMEOUT(pageText(view).startsWith("Frames"), nv::test::DisplayBound);
        if (status.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(evalJs(view, "String(framed)").toString(), QString("shown"), nv::test::DisplayBound);
            QCOMPARE(refused.count(), 0);
            QVERIFY(view->statusText().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, nv::test::DisplayBound);
            QVERIFY2(view->statusText().contains(status), qPrintable(view->statusText()));
            QVERIFY(view->statusText().contains(site + target));
        }
    }

    // An output page that cannot be written (a link planted at its name, which is never followed) is
    // not shown, and the view says so instead of staying blank; once the name is free it is shown again.
    void inBrowser_pageThatCannotBeWritten_isNamed()
    {
        RunProgram p;
        TMF_Cod* w = p.open(5, HtmlCgi, "page.cgi");
        w->queryStringPane()->setPlainText("world");
        w->resize(700, 500);
        w->show();
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(5));
        const QString target = p.root.path() + "/elsewhere.htm";
        QVERIFY(QFile::link(target, p.temp + "Out15.htm"));
        w->setPage(TMF_Cod::PageStdOutput);
        nv::HtmlView* view = w->outputBrowser();
        QVERIFY(view);
        QSignalSpy loads(view, &nv::HtmlView::loadFinished);
        QVERIFY(w->item("TBXItem10")->click());
        // The view shows a blank page with the note, which stays once that page has loaded.
        QTRY_VERIFY_WITH_TIMEOUT(loads.count() >= 1, nv::test::DisplayBound);
        QCOMPARE(view->url().toString(), QString("about:blank"));
        QVERIFY(view->statusText().startsWith("Not shown: the output page cannot be written"));
        QVERIFY2(view->statusText().contains(p.temp + "Out15.htm is a link"), qPrintable(view->statusText()));
        QVERIFY(view->findChild<QWidget*>("BrowserStatus")->isVisible());
        QVERIFY(!QFile::exists(target));   // nothing written through the link
        QVERIFY(QFileInfo(p.temp + "Out15.htm").isSymLink());

        QVERIFY(QFile::remove(p.temp + "Out15.htm"));
        QVERIFY(w->item("TBXItem11")->click());
        QVERIFY(w->item("TBXItem10")->click());
        QTRY_COMPARE_WITH_TIMEOUT(pageText(view), QString("Hello world"), nv::test::DisplayBound);
        QVERIFY(view->statusText().isEmpty());
    }

    // A page the script prints names the files beside the script relatively, as a page a server gives
    // for the script's URL does: its stylesheet and image are shown, in the output view and on the
    // form page's next step alike, though the page itself is written into the run folder. A link to a
    // part of the page stays on the page.
    void page_showsStylesheetAndImageBesideTheScript_data()
    {
        QTest::addColumn<bool>("multiStep");
        QTest::addColumn<QByteArray>("folder");       // the script's folder's name, as bytes
        QTest::addColumn<QString>("encodedFolder");   // as the page's base names it
        QTest::newRow("In Browser") << false << QByteArray("my site") << "my%20site";   // a blank in the name too
        QTest::newRow("Multiple Steps") << true << QByteArray("my site") << "my%20site";
        // A folder whose name is not UTF-8 (Latin-1 "café"): the base names its very bytes.
        QTest::newRow("In Browser, Latin-1 folder") << false << QByteArray("caf\xE9") << "caf%E9";
        QTest::newRow("Multiple Steps, Latin-1 folder") << true << QByteArray("caf\xE9") << "caf%E9";
    }
    void page_showsStylesheetAndImageBesideTheScript()
    {
        QFETCH(bool, multiStep);
        QFETCH(QByteArray, folder);
        QFETCH(QString, encodedFolder);
        RunProgram p;
        const QByteArray siteBytes = QFile::encodeName(p.root.path()) + '/' + folder + '/';
        QVERIFY(::mkdir(siteBytes.constData(), 0755) == 0);
        // Removed by its bytes at the end (the temporary folder's own removal cannot name them).
        const auto removeSite = qScopeGuard([siteBytes] {
            for (const char* name : {"css/style.css", "logo.png", "styled.cgi"})
                ::unlink((siteBytes + name).constData());
            ::rmdir((siteBytes + "css").constData());
            ::rmdir(siteBytes.constData());
        });
        QVERIFY(::mkdir((siteBytes + "css").constData(), 0755) == 0);
        QVERIFY(writeRaw(siteBytes + "css/style.css",
                         "body { background-color: rgb(1, 2, 3); } #logo { border: 3px solid rgb(4, 5, 6); }"));
        QImage logo(43, 29, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QVERIFY(writeRaw(siteBytes + "logo.png", pngBytes(logo)));
        // The same names in the run folder, where the page is written, must not be what is shown.
        QVERIFY(logo.scaled(7, 5).save(p.temp + "logo.png"));
        const QStringList lines{"#!/usr/bin/perl", "print \"Content-type: text/html\\n\\n\";",
                                "print qq{<html><head><title>Styled</title><link rel=stylesheet href='css/style.css'></head>\\n};",
                                "print qq{<body><a id=jump href='#end'>to the end</a><img id=logo src='logo.png'>\\n};",
                                "print qq{<div style='height: 3000px'></div><p id=end>End</p></body></html>\\n};"};
        // The script is saved in that folder and opened by its name as the program shows it.
        QVERIFY(writeRaw(siteBytes + "styled.cgi", lines.join('\n').toUtf8() + '\n'));
        const QString script = nv::pathFromNativeBytes(siteBytes + "styled.cgi");
        QCOMPARE(nv::nativePath(script), siteBytes + "styled.cgi");
        TMF_Cod* w = p.placeScript(3, "styled.cgi", lines.join('\n'), script);
        p.readyToRun(3);
        QVERIFY(w);
        w->resize(700, 500);
        w->show();
        if (multiStep) {
            w->setPage(TMF_Cod::PageStdInput);
            QVERIFY(w->item("TBXItem36")->click());   // Query from Browser
            w->item("TBXItem15")->setChecked(true);    // Multiple Steps
            w->CaptureArmed = true;
        }
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(3));
        if (!multiStep)
            QVERIFY(w->item("TBXItem10")->click());   // In Browser
        nv::HtmlView* view = multiStep ? w->formBrowser() : w->outputBrowser();
        QVERIFY(view);
        const QUrl page = QUrl::fromLocalFile(p.temp + "Out13.htm");
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), page, nv::test::DisplayBound);
        QTRY_COMPARE_WITH_TIMEOUT(evalJs(view, "var i = document.getElementById('logo'); "
                                               "document.readyState == 'complete' && i && i.complete ? i.naturalWidth + 'x' + i.naturalHeight : ''")
                                      .toString(),
                                  QString("43x29"), nv::test::DisplayBound);
        QCOMPARE(evalJs(view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(1, 2, 3)"));
        QCOMPARE(evalJs(view, "getComputedStyle(document.getElementById('logo')).borderTopColor").toString(),
                 QString("rgb(4, 5, 6)"));
        QCOMPARE(evalJs(view, "document.baseURI").toString(),
                 QUrl::fromLocalFile(p.root.path()).toString(QUrl::FullyEncoded) + "/" + encodedFolder + "/styled.cgi");

        view->runJavaScript(QStringLiteral("document.getElementById('jump').click(); true"), [](const QVariant&) {});
        QTRY_COMPARE_WITH_TIMEOUT(evalJs(view, "location.hash + ' ' + (window.scrollY > 1000)").toString(), QString("#end true"),
                                  nv::test::DisplayBound);
        QCOMPARE(evalJs(view, "document.title").toString(), QString("Styled"));
        QCOMPARE(view->url().adjusted(QUrl::RemoveFragment), page);
        QVERIFY(view->statusText().isEmpty());
        if (multiStep)
            QVERIFY(w->CapturedQuery.isEmpty());   // nothing was taken for a request
    }

    void multiStep_showsNextPageInFormBrowser()
    {
        RunProgram p;
        TMF_Cod* w = p.open(1, HtmlCgi, "form.cgi");
        w->resize(700, 500);
        w->show();
        QVERIFY(w->item("TBXItem36")->click());   // Query from Browser
        w->item("TBXItem15")->setChecked(true);    // Multiple Steps
        w->CapturedQuery = "step2";
        w->CapturedPost = false;
        w->CaptureArmed = true;
        RunContinueClick(nv::test::liveRun());
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdInput));   // the form page stays in view
        QVERIFY(p.tickUntilIdle(1));
        QCOMPARE(fileBytes(p.temp + "Out11.htm"),
                 QByteArray("\r\n<html><body><h1>Hello step2</h1></body></html>\r\n"));
        QVERIFY(!w->CaptureArmed || w->formBrowser()->url() == QUrl::fromLocalFile(p.temp + "Out11.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(w->formBrowser()->url(), QUrl::fromLocalFile(p.temp + "Out11.htm"), nv::test::DisplayBound);
        QCOMPARE(w->pageIndex(), int(TMF_Cod::PageStdInput));
    }
};

QTEST_MAIN(StdOutputWebTest)
#include "tst_stdoutput_web.moc"
