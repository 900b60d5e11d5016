// Run by the superuser with the engine's sandbox left on, the web engine cannot start: its helper
// process would end the whole program, unsaved scripts and all, the moment the browser page is shown.
// The browser page says why instead, and the rest works.
#include "BrowserMissingCheck.h"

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
        // The engine is installed: no advice to install it.
        checkBrowserMissingSaysWhy(p, {"does not run as root"},
                                   {"could not be loaded", "Install", "packages"});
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
