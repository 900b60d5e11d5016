// Without a loadable browser module (not installed, or not a module) the browser pages say so in the
// page, and running, the text output and the form page's other modes go on working.
#include "RunFixture.h"

#include "help/HtmlView.h"
#include "support/LiveRun.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

namespace {

const QStringList HtmlCgi{
    "#!/usr/bin/perl",
    "print \"Content-type: text/html\\n\\n\";",
    "print \"<html><body><h1>Hello $ENV{QUERY_STRING}</h1></body></html>\\n\";",
};

} // namespace

class BrowserMissingTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { HtmlView::setModulePathOverride({}); }

    void inBrowser_saysWhyAndTheRestWorks_data()
    {
        QTest::addColumn<QByteArray>("moduleBytes");   // empty: no file at all
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("not installed") << QByteArray() << "is missing";
        QTest::newRow("not a module") << QByteArray("not a shared object\n") << "libnorvane_web.so";
    }
    void inBrowser_saysWhyAndTheRestWorks()
    {
        QFETCH(QByteArray, moduleBytes);
        QFETCH(QString, reasonPart);
        RunProgram p;
        const QString module = p.temp + "lib/norvane/libnorvane_web.so";
        if (!moduleBytes.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(module).path()));
            QFile f(module);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(moduleBytes) == moduleBytes.size());
        }
        HtmlView::setModulePathOverride(module);

        TMF_Cod* w = p.open(0, HtmlCgi, "page.cgi");
        w->queryStringPane()->setPlainText("world");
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
        QTRY_VERIFY(note->isVisible());   // shown with its page
        QVERIFY2(note->text().contains("could not be loaded") && note->text().contains(reasonPart),
                 qPrintable(note->text()));
        QCOMPARE(view->url(), QUrl::fromLocalFile(p.temp + "Out10.htm"));

        // Back to the text, and the next run's output arrives as before.
        QVERIFY(w->item("TBXItem11")->click());   // As Text
        QCOMPARE(w->outputViews()->currentIndex(), int(TMF_Cod::OutputAsText));
        w->queryStringPane()->setPlainText("again");
        RunContinueClick(nv::test::liveRun());
        QVERIFY(p.tickUntilIdle(0));
        QVERIFY(RunProgram::output(w).contains("<h1>Hello again</h1>"));
    }
};

QTEST_MAIN(BrowserMissingTest)
#include "tst_browsermissing.moc"
