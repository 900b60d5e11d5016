// Run by the superuser with the engine's sandbox left on, the web engine cannot start: its helper
// process would end the whole program, unsaved scripts and all, the moment the browser page is shown.
// The browser page says why instead, and the rest works.
#include "RunFixture.h"

#include "help/HtmlView.h"
#include "support/LiveRun.h"

#include <QLabel>
#include <QtTest>

#include <unistd.h>

using namespace nv;
using namespace nv::test;

class BrowserAsRootTest : public QObject {
    Q_OBJECT
private slots:
    void inBrowser_asRootWithTheSandboxOn_saysWhy_andTheProgramGoesOn()
    {
        if (geteuid() != 0)
            QSKIP("Only the superuser meets the sandbox's refusal.");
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
        QVERIFY2(note->text().contains("does not run as root"), qPrintable(note->text()));

        QVERIFY(w->item("TBXItem11")->click());   // As Text
        w->queryStringPane()->setPlainText("again");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QVERIFY(RunProgram::output(w).contains("<h1>Hi again</h1>"));
    }
};

int main(int argc, char** argv)
{
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");   // as a user starts the program
    QApplication app(argc, argv);
    BrowserAsRootTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browserasroot_web.moc"
