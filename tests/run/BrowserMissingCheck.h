#pragma once
// The check the tests of a browser that cannot be shown share: a script's HTML output is run, shown "In
// Browser", and the page says why the browser is missing instead of the program failing; back "As Text",
// the next run's output arrives as before.
#include "RunFixture.h"

#include "help/HtmlView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QtTest>

namespace nv::test {

// Every text of `why` must be in the page's note, none of `notSaid`. A failure is reported through
// QTest, so the caller returns when QTest::currentTestFailed().
inline void checkBrowserMissingSaysWhy(RunProgram& p, const QStringList& why, const QStringList& notSaid = {})
{
    TMF_Cod* w = p.open(0, {"#!/usr/bin/perl", "print \"Content-type: text/html\\n\\n<h1>Hello $ENV{QUERY_STRING}</h1>\\n\";"},
                        "page.cgi");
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
    for (const QString& part : why)
        QVERIFY2(note->text().contains(part), qPrintable(note->text()));
    for (const QString& part : notSaid)
        QVERIFY2(!note->text().contains(part), qPrintable(note->text()));
    QCOMPARE(view->url(), QUrl::fromLocalFile(p.temp + "Out10.htm"));

    QVERIFY(w->item("TBXItem11")->click());   // As Text
    QCOMPARE(w->outputViews()->currentIndex(), int(TMF_Cod::OutputAsText));
    w->queryStringPane()->setPlainText("again");
    RunContinueClick(nv::test::liveRun());
    QVERIFY(p.tickUntilIdle(0));
    QVERIFY(RunProgram::output(w).contains("<h1>Hello again</h1>"));
}

} // namespace nv::test
