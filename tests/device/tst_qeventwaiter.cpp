#include "device/QEventWaiter.h"

#include <QtTest>

// The timed pause of the device link's long operations: it must keep the event loop running
// and never wait when told not to.
class TestQEventWaiter : public QObject
{
    Q_OBJECT

private slots:
    void negativeTimeReturnsWithoutRunningTheLoop()
    {
        bool ran = false;
        QMetaObject::invokeMethod(this, [&ran] { ran = true; }, Qt::QueuedConnection);
        QEventWaiter waiter(-1);
        QVERIFY(!ran);
        QCoreApplication::processEvents(); // let the queued call run before `ran` goes away
        QVERIFY(ran);
    }

    void zeroTimeRunsOnePassOfTheLoop()
    {
        bool ran = false;
        QMetaObject::invokeMethod(this, [&ran] { ran = true; }, Qt::QueuedConnection);
        QEventWaiter waiter(0);
        QVERIFY(ran);
    }

    void timersAndEventsRunDuringThePause()
    {
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(1);
        QElapsedTimer clock;
        clock.start();
        QEventWaiter waiter(200);
        QVERIFY(clock.elapsed() >= 180);
        QVERIFY(ticks > 0);
    }

    void exitOfTheApplicationEndsThePause()
    {
        // A pause must not hold up the shutdown; run last, since the exit ends every later loop.
        QTimer::singleShot(10, [] { QCoreApplication::exit(0); });
        QElapsedTimer clock;
        clock.start();
        QEventWaiter waiter(10 * 60 * 1000);
        QVERIFY(clock.elapsed() < 5 * 60 * 1000);
    }
};

QTEST_GUILESS_MAIN(TestQEventWaiter)
#include "tst_qeventwaiter.moc"
