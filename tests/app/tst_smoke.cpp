#include <QtTest>
#include "support/Screenshot.h"
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    // The platform draws a window with a control to a picture on disk.
    void windowRendersToPng()
    {
        QMainWindow w;
        w.setCentralWidget(new QLabel("Norvane"));
        w.resize(200, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString path = nv::test::saveScreenshot(&w, "smoke");
        QVERIFY(!path.isEmpty());
        QCOMPARE(QImage(path).size(), w.grab().size());
    }

    // A window that draws nothing, or cuts a control off at its edge, is not taken as a picture.
    void emptyOrCutOffPicture_isRefused()
    {
        QWidget empty;
        empty.resize(120, 80);
        empty.setAutoFillBackground(true);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        QVERIFY(nv::test::saveScreenshot(&empty, "smoke_empty").isEmpty());

        QWidget cut;
        cut.resize(120, 80);
        auto* button = new QPushButton("Close", &cut);
        button->setGeometry(80, 10, 75, 25);   // reaches 35 pixels past the right edge
        cut.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cut));
        QVERIFY(nv::test::saveScreenshot(&cut, "smoke_cut").isEmpty());
        button->move(20, 10);
        QVERIFY(!nv::test::saveScreenshot(&cut, "smoke_cut").isEmpty());
    }
};
QTEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
