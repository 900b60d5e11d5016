// Without a loadable browser module (not installed, or not a module) the browser pages say so in the
// page, and running, the text output and the form page's other modes go on working.
#include "BrowserMissingCheck.h"

#include "help/HtmlView.h"
#include "support/LiveRun.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QtTest>

using namespace nv;
using namespace nv::test;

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

        checkBrowserMissingSaysWhy(p, {"could not be loaded", reasonPart, "Install the Qt WebEngine packages"});
    }
};

QTEST_MAIN(BrowserMissingTest)
#include "tst_browsermissing.moc"
