#include <QtTest>
#include "support/Screenshot.h"
#include <QMainWindow>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void windowRendersToPng()
    {
        QMainWindow w;
        w.resize(200, 100);
        w.show();
        QVERIFY(!nv::test::saveScreenshot(&w, "smoke").isEmpty());
    }
};
QTEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
