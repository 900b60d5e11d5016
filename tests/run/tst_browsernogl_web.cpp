// On a display without OpenGL (here: the X display with Qt's OpenGL integration switched off) the web
// engine cannot draw: the browser page says so instead of the program crashing, and the rest works.
#include "RunFixture.h"

#include "help/HtmlView.h"
#include "support/LiveRun.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

class BrowserWithoutOpenGLTest : public QObject {
    Q_OBJECT
private slots:
    void inBrowser_saysOpenGLIsMissing_andTheTextOutputWorks()
    {
        RunProgram p;
        TMF_Cod* w = p.open(0, {"#!/usr/bin/perl", "print \"Content-type: text/html\\n\\n<h1>Hi $ENV{QUERY_STRING}</h1>\\n\";"},
                            "page.cgi");
        w->queryStringPane()->setPlainText("there");
        w->show();
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        w->setPage(TMF_Cod::PageStdOutput);
        QVERIFY(w->item("TBXItem10")->click());   // In Browser
        HtmlView* view = w->CppWebBrowser1;
        QVERIFY(view);
        QVERIFY(!view->available());
        auto* note = view->findChild<QLabel*>("BrowserMissing");
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        QVERIFY2(note->text().contains("OpenGL is not available"), qPrintable(note->text()));

        QVERIFY(w->item("TBXItem11")->click());   // As Text
        w->queryStringPane()->setPlainText("again");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QVERIFY(RunProgram::output(w).contains("<h1>Hi again</h1>"));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_XCB_GL_INTEGRATION", "none");   // before the application object reads it
    QApplication app(argc, argv);
    BrowserWithoutOpenGLTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browsernogl_web.moc"
