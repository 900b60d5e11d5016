// The Waits seam: the real waits process events until the condition or the time; the fake never sleeps.
#include "platform/MemorySettingsStore.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/Waits.h"
#include "support/FakeWaits.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

// Tests of the Waits seam: the real_ tests call installWaits(nullptr) and then use nv::waits();
// the fake_ tests build a local FakeWaits.
class TestWaits : public QObject {
    Q_OBJECT

private slots:
    void real_waitFor_endsWhenAnEventMakesItTrue()
    {
        // Reset first, since installFakes_replacesAllSeams installs fakes and does not restore the
        // real waits.
        nv::installWaits(nullptr);
        bool fired = false;
        // The timer can only fire if waitFor processes events while it waits.
        QTimer::singleShot(50, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        QVERIFY(nv::waits().waitFor([&] { return fired; }, 5000));
        // Finishing well under the 5000 ms limit (about 50 ms here) shows waitFor returned because
        // the condition became true, not because the time ran out.
        QVERIFY(t.elapsed() < 2000);
    }

    void real_waitFor_isBoundedByTheTime()
    {
        nv::installWaits(nullptr);
        QElapsedTimer t;
        t.start();
        QVERIFY(!nv::waits().waitFor([] { return false; }, 100));
        // The condition is never true, so waitFor returns false after at least 100 ms; the 1000 ms
        // bound leaves room for scheduling.
        QVERIFY(t.elapsed() >= 100);
        QVERIFY(t.elapsed() < 1000);
    }

    void real_pause_processesEvents()
    {
        nv::installWaits(nullptr);
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        nv::waits().pause(60);
        // A zero-delay timer runs only during event processing, so fired shows that pause did more
        // than sleep.
        QVERIFY(fired);
        QVERIFY(t.elapsed() >= 60);
    }

    void fake_neverSleeps_recordsTimes_processesPostedEvents()
    {
        nv::test::FakeWaits w;
        QElapsedTimer t;
        t.start();
        QVERIFY(!w.waitFor([] { return false; }, 100000));
        w.pause(2000);
        // Real waits of 100000 ms and 2000 ms would take far longer than 1000 ms.
        QVERIFY(t.elapsed() < 1000);
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        QVERIFY(w.waitFor([&] { return fired; }, 500));
        QCOMPARE(w.waitTimes(), (QList<int> { 100000, 500 }));
        QCOMPARE(w.pauseTimes(), QList<int> { 2000 });
        // Only the first waitFor counts as timed out; the second saw fired become true.
        QCOMPARE(w.timedOut(), 1);
    }

    void fake_withoutEventRounds_checksOnce()
    {
        nv::test::FakeWaits w;
        // With zero event rounds the condition is checked once and no events are processed, so the
        // timer never runs.
        w.setEventRounds(0);
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        QVERIFY(!w.waitFor([&] { return fired; }, 10));
        QVERIFY(!fired);
    }

    void installFakes_replacesAllSeams()
    {
        const nv::test::Fakes f = nv::test::installFakes();
        QVERIFY(f.prompts && f.waits && f.settings);
        // Both sides are cast to the base type so QCOMPARE compares pointers of the same type.
        QCOMPARE(static_cast<nv::Prompts*>(f.prompts), &nv::prompts());
        QCOMPARE(static_cast<nv::Waits*>(f.waits), &nv::waits());
        QCOMPARE(static_cast<nv::SettingsStore*>(f.settings), &nv::settings());
        nv::showError("boom");
        QCOMPARE(f.prompts->messageTexts(), QStringList { "boom" });
        QCOMPARE(nv::test::fakes().prompts, f.prompts);
        const nv::test::Fakes g = nv::test::installFakes();   // fresh ones each time
        QVERIFY(g.prompts->shown().isEmpty());
    }
};

// QTEST_MAIN creates the application object that the timers and event processing need.
QTEST_MAIN(TestWaits)
#include "tst_waits.moc"
