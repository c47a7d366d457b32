// When the processor counts as not responding: only time spent waiting for an answer counts,
// any report ends it, and the state changes are announced once each.

#include "device/ResponseWatch.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int LimitMs = 200;
constexpr int LongWaitMs = 30000;

} // namespace

class TestResponseWatch : public QObject
{
    Q_OBJECT

private slots:
    void silenceWhileWaitingEndsResponding()
    {
        ResponseWatch watch(LimitMs);
        QSignalSpy changes(&watch, &ResponseWatch::respondingChanged);
        QElapsedTimer waiting;
        waiting.start();
        watch.setAwaiting(true);
        QVERIFY(watch.isResponding());

        QVERIFY(changes.wait(LongWaitMs));
        QVERIFY(waiting.elapsed() >= LimitMs);
        QVERIFY(!watch.isResponding());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toBool(), false);

        // The next report, whenever it comes.
        watch.replyReceived();
        QVERIFY(watch.isResponding());
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(1).at(0).toBool(), true);
    }

    // Time with nothing outstanding is not silence: a request after a long pause starts afresh.
    void idleTimeDoesNotCount()
    {
        ResponseWatch watch(LimitMs);
        QSignalSpy changes(&watch, &ResponseWatch::respondingChanged);
        QTest::qWait(2 * LimitMs);
        watch.setAwaiting(true);
        QVERIFY(watch.isResponding());
        QCOMPARE(changes.count(), 0);

        // Nor does the time after the last request ended.
        watch.replyReceived();
        watch.setAwaiting(false);
        QTest::qWait(2 * LimitMs);
        QCOMPARE(changes.count(), 0);
        watch.setAwaiting(true);
        QVERIFY(watch.isResponding());
        QVERIFY(changes.wait(LongWaitMs));
        QVERIFY(!watch.isResponding());
    }

    // Requests ended without an answer leave the state as it is until a report comes.
    void silenceOutlastsTheRequests()
    {
        ResponseWatch watch(LimitMs);
        QSignalSpy changes(&watch, &ResponseWatch::respondingChanged);
        watch.setAwaiting(true);
        QVERIFY(changes.wait(LongWaitMs));
        watch.setAwaiting(false);
        watch.setAwaiting(true);
        QVERIFY(!watch.isResponding());
        QCOMPARE(changes.count(), 1);

        // A new device starts responding.
        watch.reset();
        QVERIFY(watch.isResponding());
        QCOMPARE(changes.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestResponseWatch)
#include "tst_responsewatch.moc"
