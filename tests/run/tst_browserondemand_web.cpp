// The browser pages load the web engine, and with it OpenGL, only when the first one is shown: a script
// run and its text output leave both out of the process; "In Browser" brings them and shows the page.
#include "support/PageScript.h"
#include "RunFixture.h"

#include "help/HtmlView.h"
#include "support/LiveRun.h"

#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QtTest>
#include "support/WaitBounds.h"

using namespace nv;
using namespace nv::test;

namespace {

const QStringList HtmlCgi{
    "#!/usr/bin/perl",
    "print \"Content-type: text/html\\n\\n\";",
    "print \"<html><body><h1>Hello $ENV{QUERY_STRING}</h1></body></html>\\n\";",
};

// The shared objects mapped into this process whose file names contain one of the parts.
QStringList mapped(const QStringList& parts)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString file = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        for (const QString& part : parts)
            if (line.contains('/') && QFileInfo(file).fileName().contains(part) && !found.contains(QFileInfo(file).fileName()))
                found << QFileInfo(file).fileName();
    }
    return found;
}

const QStringList WebEngine{"libQt6WebEngine", "libnorvane_web"};
const QStringList OpenGLDrivers{"_dri.so", "libLLVM", "libgallium", "libglapi"};


} // namespace

class BrowserOnDemandTest : public QObject {
    Q_OBJECT
private slots:
    void runAndTextOutput_withoutWebEngine_thenInBrowserLoadsIt()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, HtmlCgi, "page.cgi");
        w->queryStringPane()->setPlainText("world");
        w->resize(700, 500);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, nv::test::DisplayBound));
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QVERIFY(RunProgram::output(w).contains("<h1>Hello world</h1>"));
        QCOMPARE(mapped(WebEngine), QStringList());
        QCOMPARE(mapped(OpenGLDrivers), QStringList());
        QVERIFY(!w->CppWebBrowser1 && !w->CppWebBrowser2);

        QVERIFY(w->item("TBXItem10")->click());   // In Browser
        QVERIFY(w->CppWebBrowser1);
        QVERIFY2(w->CppWebBrowser1->available(), qPrintable(HtmlView::unavailableReason()));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(w->CppWebBrowser1), QString("Hello world"), nv::test::DisplayBound);
        QVERIFY(mapped(WebEngine).contains("libnorvane_web.so"));
        QVERIFY(!mapped({"libQt6WebEngineCore"}).isEmpty());
    }
};

QTEST_MAIN(BrowserOnDemandTest)
#include "tst_browserondemand_web.moc"
