// On a display without OpenGL (here: the X display with Qt's OpenGL integration switched off) the web
// engine cannot draw: the browser page says so instead of the program crashing, and the rest works.
#include "BrowserMissingCheck.h"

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
        // The engine is installed: no advice to install it.
        checkBrowserMissingSaysWhy(p, {"OpenGL is not available"},
                                   {"could not be loaded", "Install", "packages"});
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
