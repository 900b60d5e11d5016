// Sizes on a scaled display, as the window placement compares what the X server reports (device pixels)
// with what the program asked for (device-independent units): a size counts as granted when it is the
// same in units or the nearest on the window manager's resize grid, and the step aside a window takes
// on its way to its size is far enough from that size that no report passes for both.
#include "platform/ScaledSizes.h"

#include <QtTest>

using namespace nv;

class ScaledSizesTest : public QObject {
    Q_OBJECT
private slots:
    void grantedAs_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("increment");
        QTest::addColumn<bool>("granted");
        QTest::newRow("unscaled, exact") << 400 << 400 << 1.0 << 1 << true;
        QTest::newRow("unscaled, a pixel more") << 401 << 400 << 1.0 << 1 << false;
        QTest::newRow("1.5, exact (694.5 rounds up)") << 695 << 463 << 1.5 << 2 << true;
        QTest::newRow("1.5, the same unit") << 694 << 463 << 1.5 << 2 << true;
        QTest::newRow("1.5, the grid below an odd size") << 2240 << 1494 << 1.5 << 2 << true;
        QTest::newRow("1.5, one unit taller is within the grid's step") << 696 << 463 << 1.5 << 2 << true;
        QTest::newRow("1.5, two device pixels more") << 697 << 463 << 1.5 << 2 << false;
        QTest::newRow("1.5, two device pixels less") << 693 << 463 << 1.5 << 2 << false;
        QTest::newRow("2, exact") << 926 << 463 << 2.0 << 2 << true;
        QTest::newRow("2, one unit taller") << 928 << 463 << 2.0 << 2 << false;
        QTest::newRow("no increment counts as one") << 401 << 400 << 1.0 << 0 << false;
    }

    void grantedAs()
    {
        QFETCH(int, device);
        QFETCH(int, wanted);
        QFETCH(qreal, scale);
        QFETCH(int, increment);
        QFETCH(bool, granted);
        QCOMPARE(nv::grantedAs(device, wanted, scale, increment), granted);
    }

    // A window asked for 463 units at a scale of 1.5 (695 device pixels) under a window manager with
    // Qt's grid of 2 took a step of one unit (696) on its way: the step's late answer passed for the
    // wanted size while that request was still on its way, and a report of the size before the step
    // for the step's answer.
    void step_ofOneUnitCouldPassForTheSize()
    {
        QVERIFY(confusable(463, 464, 1.5, 2));
        QVERIFY(!confusable(463, 465, 1.5, 2));
        QCOMPARE(distinctStep(463, 1, 1.5, 2), 2);
        QCOMPARE(distinctStep(463, -1, 1.5, 2), 2);
        QCOMPARE(distinctStep(463, 1, 1.0, 1), 1);
        QCOMPARE(distinctStep(463, 1, 1.25, 1), 1);
        // At 2 a unit is the grid's step: 927 device pixels would pass for 463 units and for 464.
        QVERIFY(confusable(463, 464, 2.0, 2));
        QCOMPARE(distinctStep(463, 1, 2.0, 2), 2);
    }

    // For every size and both directions: no report of the X server passes both for the size and for
    // its step, the step is the smallest that does so, and it stays a small one.
    void step_isNeverTakenForTheSize_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("increment");
        // Qt's increment: one unit in device pixels, rounded.
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
            QTest::addRow("scale %g", scale) << scale << qRound(scale);
        QTest::newRow("scale 1.5, an increment of 3") << 1.5 << 3;
    }

    void step_isNeverTakenForTheSize()
    {
        QFETCH(qreal, scale);
        QFETCH(int, increment);
        for (int size = 2; size <= 3000; ++size) {
            for (const int direction : {1, -1}) {
                const int step = distinctStep(size, direction, scale, increment);
                const int other = size + direction * step;
                const QByteArray where = QByteArray::number(size) + (direction > 0 ? " +" : " -") + QByteArray::number(step);
                QVERIFY2(step >= 1 && step <= 4, where.constData());
                QVERIFY2(step == 1 || confusable(size, size + direction * (step - 1), scale, increment), where.constData());
                const int centre = qRound(size * scale);
                for (int device = std::max(0, centre - 20); device <= centre + 20; ++device)
                    QVERIFY2(!(nv::grantedAs(device, size, scale, increment) && nv::grantedAs(device, other, scale, increment)),
                             (where + " at " + QByteArray::number(device)).constData());
            }
        }
    }
};

QTEST_MAIN(ScaledSizesTest)
#include "tst_scaledsizes.moc"
