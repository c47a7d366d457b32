#include "common/ScriptedHid.h"
#include "device/CmdCode.h"
#include "device/DataReader.h"
#include "device/WireRecords.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

namespace {

struct Received {
    UCharBuffer dat;
    bool bError;
};

// A reader on its own thread; what it hands over arrives queued on the test thread.
struct ReaderRig {
    ScriptedHid hid;
    HidDevicePtr device = std::make_shared<HidDevice>(0x2018, 0x0101);
    DataReader reader;
    QObject receiver;
    QList<Received> reports;
    int readErrors = 0;

    explicit ReaderRig(bool withDevice = true, int idleMs = 1000)
    {
        reader.setIdleInterval(idleMs);
        QObject::connect(&reader, &DataReader::dataRecieved, &receiver,
                         [this](UCharBuffer dat, bool bError) { reports.append({dat, bError}); });
        QObject::connect(&reader, &DataReader::readError, &receiver, [this] { ++readErrors; });
        if (withDevice)
            reader.setDevice(device);
        reader.start();
    }
    ~ReaderRig()
    {
        hid.unplug();   // ends a blocked read at once, so stopping takes no read time-out
        reader.stop();
    }
};

UCharBuffer padded(UCharBuffer bytes)
{
    bytes.resize(wire::ReportSize, 0);
    return bytes;
}

} // namespace

class TestDataReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void reportsArriveWithTheirCheck_data()
    {
        QTest::addColumn<UCharBuffer>("input");
        QTest::addColumn<bool>("bError");

        const UCharBuffer good = ScriptedHid::report(CmdSetEqBand, UCharBuffer{1, 2, 3, 4}, 77);
        QTest::newRow("valid report") << good << false;
        QTest::newRow("63 bytes") << good.first(63) << true;

        UCharBuffer wrongSum = good;
        wrongSum[8] ^= 0x01;
        QTest::newRow("wrong checksum") << wrongSum << true;

        // Words 1 and 3 cancel out: the sum is zero, and so is the checksum field.
        UCharBuffer zeroSum(64, 0);
        zeroSum[4] = 1;
        zeroSum[12] = zeroSum[13] = zeroSum[14] = zeroSum[15] = 0xFF;
        QTest::newRow("words sum to zero, w2 = 0") << zeroSum << true;

        // The magic is not checked on its own; a right sum is enough.
        UCharBuffer noMagic(64, 0);
        noMagic[12] = 5;
        noMagic[8] = 5;
        QTest::newRow("no magic, right sum") << noMagic << false;
    }

    void reportsArriveWithTheirCheck()
    {
        QFETCH(UCharBuffer, input);
        QFETCH(bool, bError);
        ReaderRig rig;
        rig.hid.pushInput(input);
        QTRY_COMPARE_WITH_TIMEOUT(rig.reports.size(), 1, 20000);
        QCOMPARE(rig.reports.first().dat, padded(input));
        QCOMPARE(rig.reports.first().bError, bError);
    }

    void failedReadsEmitNoReport_data()
    {
        QTest::addColumn<bool>("error");
        QTest::newRow("time-out") << false;
        QTest::newRow("read error") << true;
    }

    // A time-out emits nothing, an error only readError(); reading goes on after either.
    void failedReadsEmitNoReport()
    {
        QFETCH(bool, error);
        ReaderRig rig;
        if (error)
            rig.hid.pushReadError();
        else
            rig.hid.pushTimeout();
        const UCharBuffer after = ScriptedHid::report(CmdLoadScene);
        rig.hid.pushInput(after);
        QTRY_COMPARE_WITH_TIMEOUT(rig.reports.size(), 1, 20000);
        QCOMPARE(rig.reports.first().dat, after);
        QCOMPARE(rig.readErrors, error ? 1 : 0);
    }

    // Each report comes in a buffer of its own, zero-filled before the read.
    void eachReportInAFreshBuffer()
    {
        ReaderRig rig;
        const UCharBuffer full = ScriptedHid::report(CmdSetEqBand, UCharBuffer(48, 0xAB));
        const UCharBuffer shortRead = ScriptedHid::report(CmdSetLowPass).first(10);
        rig.hid.pushInput(full);
        rig.hid.pushInput(shortRead);
        QTRY_COMPARE_WITH_TIMEOUT(rig.reports.size(), 2, 20000);
        QCOMPARE(rig.reports[0].dat, full);
        QCOMPARE(rig.reports[1].dat, padded(shortRead));
        QVERIFY(rig.reports[1].bError);
    }

    // Without a device the reader only idles; a device given later is read at once.
    void withoutDeviceNoReads()
    {
        ReaderRig rig(false, 10);
        QTRY_VERIFY_WITH_TIMEOUT(rig.reader.idlePauses() >= 5, 20000);   // the loop went round
        QCOMPARE(rig.hid.readCalls(), 0);
        QVERIFY(rig.reader.isRunning());

        rig.reader.setDevice(rig.device);
        rig.hid.pushInput(ScriptedHid::report(CmdLoadScene));
        QTRY_COMPARE_WITH_TIMEOUT(rig.reports.size(), 1, 20000);
    }

    // stop() does not sit out an idle pause.
    void stopCutsTheIdlePauseShort()
    {
        ScriptedHid hid;
        DataReader reader;
        reader.setIdleInterval(600000);
        reader.start();
        QTRY_VERIFY(reader.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(reader.idlePauses() > 0, 20000);   // inside its pause
        QElapsedTimer clock;
        clock.start();
        reader.stop();
        QVERIFY(reader.isFinished());
        QVERIFY2(clock.elapsed() < 60000, "stop() waited for the idle pause");
    }

    // stop() ends a read in progress where the backend can cut it short, instead of sitting out
    // its time-out; here the read would never end by itself.
    void stopInterruptsARead()
    {
        ReaderRig rig(false);
        rig.hid.setHoldReads(true);
        rig.reader.setDevice(rig.device);
        QVERIFY(rig.hid.waitForBlockedRead(20000));

        QThread* stopper = QThread::create([&rig] { rig.reader.stop(); });
        stopper->start();
        const bool stopped = stopper->wait(20000);
        if (!stopped) {
            rig.hid.unplug();   // let the stuck stop end before the test fails
            stopper->wait();
        }
        delete stopper;
        QVERIFY(stopped);
        QVERIFY(rig.reader.isFinished());
        QCOMPARE(rig.hid.interrupts(), 1);
        QCoreApplication::sendPostedEvents();   // whatever the reader handed over
        QCOMPARE(rig.reports.size(), 0);
        QCOMPARE(rig.readErrors, 0);   // an interrupted read is a time-out, not an error
    }

    // A stop requested before the thread has got going still ends it.
    void stopRightAfterStart()
    {
        ScriptedHid hid;
        DataReader reader;
        reader.setIdleInterval(600000);
        reader.start();
        reader.stop();
        QVERIFY(reader.isFinished());
    }

    // The GUI may let the device go during a read: the handles close only after the read,
    // on the reader thread.
    void droppedDeviceClosesAfterTheRead()
    {
        ReaderRig rig;
        QVERIFY(rig.hid.waitForBlockedRead(20000));
        const HidDeviceWeak weak = rig.device;
        rig.device.reset();
        rig.reader.setDevice(HidDeviceWeak());
        QTRY_VERIFY_WITH_TIMEOUT(weak.expired(), 20000);
        QCOMPARE(rig.hid.openHandles(), 0);
        QCOMPARE(rig.hid.overlaps(), 0);   // no handle closed while in use
        QCOMPARE(rig.hid.events(), QStringList({"open", "open", "close", "close", "exit"}));
    }
};

QTEST_GUILESS_MAIN(TestDataReader)
#include "tst_datareader.moc"
