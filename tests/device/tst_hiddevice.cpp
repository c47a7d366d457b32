#include "common/ScriptedHid.h"
#include "device/CmdCode.h"
#include "device/DataReader.h"
#include "device/HidDevice.h"

#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest>

class TestHidDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    // One handle for the reader, one for the writer; both close with the device, then hid_exit.
    void opensAReadAndAWriteHandle()
    {
        ScriptedHid hid;
        {
            HidDevice device(0x2018, 0x0101);
            QVERIFY(device.isOpen());
            QCOMPARE(device.openError(), HidOpenError::None);
            QCOMPARE(hid.openHandles(), 2);
        }
        QCOMPARE(hid.events(), QStringList({"open", "open", "close", "close", "exit"}));
    }

    void openFailure_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<HidOpenError>("refusal");
        QTest::addColumn<HidOpenError>("reported");
        QTest::newRow("absent") << false << HidOpenError::None << HidOpenError::NotFound;
        QTest::newRow("permission denied") << true << HidOpenError::PermissionDenied << HidOpenError::PermissionDenied;
        QTest::newRow("other failure") << true << HidOpenError::Failed << HidOpenError::Failed;
    }

    // With no other device open a failed open is final at once: no retries.
    void openFailure()
    {
        QFETCH(bool, present);
        QFETCH(HidOpenError, refusal);
        QFETCH(HidOpenError, reported);
        ScriptedHid hid;
        hid.setPresent(present);
        hid.setOpenRefusal(refusal);
        HidDevice device(0x2018, 0x0101);
        QVERIFY(!device.isOpen());
        QCOMPARE(device.openError(), reported);
        QCOMPARE(hid.openCalls(), 1);
        QCOMPARE(hid.openHandles(), 0);
        unsigned char buffer[64];
        QCOMPARE(device.read(buffer, 64), -1);
        QCOMPARE(device.write(UCharBuffer(65, 0)), -1);
    }

    // The hidapi backend itself, for an identity no device has: absent, not refused. The one
    // place where a test lifts the ban on real HID access, for an identity nothing answers to.
    void hidapiReportsAnAbsentDevice()
    {
        QVERIFY(realHidForbidden());
        setRealHidForbidden(false);
        HidDevice device(0xFFFF, 0xFFFE);
        setRealHidForbidden(true);
        QVERIFY(!device.isOpen());
        QCOMPARE(device.openError(), HidOpenError::NotFound);
    }

    // A test that reaches for real hardware ends at once, saying why. Run in a child process:
    // the child is this executable, asked for this function only.
    void realHidOpenEndsTheTest()
    {
        if (qEnvironmentVariableIsSet("TUVO_TRY_REAL_HID")) {
            HidDevice device(0x2018, 0x0101);   // never returns
            return;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TUVO_TRY_REAL_HID"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("realHidOpenEndsTheTest")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, output.constData());
        QVERIFY2(output.contains("hidapi open of 2018:0101 refused"), output.constData());
    }

    void otherIdentityIsNotOpened()
    {
        ScriptedHid hid;
        HidDevice device(0x2018, 0x0102);
        QVERIFY(!device.isOpen());
        QCOMPARE(device.openError(), HidOpenError::NotFound);
    }

    // A write goes through while a read is blocked: they never share a handle.
    void writeDoesNotWaitForARead()
    {
        ScriptedHid hid;
        hid.setHoldReads(true);
        auto device = std::make_shared<HidDevice>(0x2018, 0x0101);
        QThread* reader = QThread::create([device] {
            unsigned char buffer[64];
            device->read(buffer, 64);
        });
        reader->start();
        QVERIFY(hid.waitForBlockedRead(20000));
        QCOMPARE(device->write(UCharBuffer(65, 0x11)), 65);
        QVERIFY(hid.waitForBlockedRead(0));   // the read is still waiting
        hid.pushInput(ScriptedHid::report(CmdLoadScene));
        QVERIFY(reader->wait(20000));
        delete reader;
        QCOMPARE(hid.overlaps(), 0);
    }

    // Plugged in again while the reader still holds the old device: the new open waits, without
    // touching hidapi, until the reader has let go, then opens.
    void newDeviceWaitsForTheReaderToLetGo()
    {
        ScriptedHid hid;
        hid.setHoldReads(true);
        auto old = std::make_shared<HidDevice>(0x2018, 0x0101);
        DataReader reader;
        reader.setDevice(old);
        reader.start();
        QVERIFY(hid.waitForBlockedRead(20000));
        const HidDeviceWeak oldWeak = old;
        old.reset();                        // the connection lets go ...
        reader.setDevice(HidDeviceWeak());  // ... but the reader is inside a read

        // Retries 50 ms apart: the waiting limit is more than two seconds away.
        HidDevicePtr fresh;
        const int waitsBefore = HidDevice::openWaits();
        QThread* opener = QThread::create([&fresh] { fresh = std::make_shared<HidDevice>(0x2018, 0x0101, 50); });
        opener->start();
        QTRY_VERIFY_WITH_TIMEOUT(HidDevice::openWaits() >= waitsBefore + 3, 20000);   // a few retries
        QVERIFY(opener->isRunning());
        QCOMPARE(hid.openCalls(), 2);       // only the old device's two handles
        QVERIFY(!oldWeak.expired());

        hid.pushInput(ScriptedHid::report(CmdLoadScene));   // the read ends, the old device closes
        QVERIFY(opener->wait(30000));
        delete opener;
        QVERIFY(fresh && fresh->isOpen());
        QCOMPARE(hid.events(), QStringList({"open", "open", "close", "close", "exit", "open", "open"}));
        reader.setDevice(fresh);
        hid.setHoldReads(false);
        hid.unplug();
        reader.stop();
    }

    // The waiting has a limit: from the 47th attempt on the device opens beside the old one, and
    // closing the old one then leaves the new one (and hidapi) alone.
    void waitingEndsAfterTheLimit()
    {
        ScriptedHid hid;
        auto old = std::make_shared<HidDevice>(0x2018, 0x0101);
        auto fresh = std::make_shared<HidDevice>(0x2018, 0x0101, 5);   // 46 attempts 5 ms apart
        QVERIFY(fresh->isOpen());
        QCOMPARE(hid.openCalls(), 4);
        old.reset();
        QCOMPARE(hid.exitCalls(), 0);
        QCOMPARE(hid.openHandles(), 2);
        fresh.reset();
        QCOMPARE(hid.events(), QStringList({"open", "open", "open", "open", "close", "close", "close", "close", "exit"}));
    }

    // On a thread with a running event loop the pauses serve events: here the old device is
    // released by a timer on the very thread that waits to open the new one.
    void waitingKeepsTheEventLoopRunning()
    {
        ScriptedHid hid;
        auto old = std::make_shared<HidDevice>(0x2018, 0x0101);
        HidDevicePtr fresh;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            fresh = std::make_shared<HidDevice>(0x2018, 0x0101);
            loop.quit();
        });
        QTimer::singleShot(500, &loop, [&] { old.reset(); });
        loop.exec();
        QVERIFY(fresh && fresh->isOpen());
        QCOMPARE(hid.events(), QStringList({"open", "open", "close", "close", "exit", "open", "open"}));
    }
};

QTEST_GUILESS_MAIN(TestHidDevice)
#include "tst_hiddevice.moc"
