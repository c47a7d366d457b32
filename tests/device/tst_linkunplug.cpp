#include "common/ScriptedHid.h"
#include "device/CmdCode.h"
#include "device/CustomEvent.h"
#include "device/DataReader.h"
#include "device/DataWriter.h"

#include <QThread>
#include <QTimer>
#include <QtTest>

// Pulling the plug in the middle of traffic: reads and writes fail on both worker threads,
// the connection lets the device go, and everything ends cleanly, each handle closed once
// and never while in use.
class TestLinkUnplug : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void unplugDuringTraffic_data()
    {
        QTest::addColumn<int>("repliesBeforeUnplug");
        QTest::newRow("early") << 20;
        QTest::newRow("busy") << 400;
    }

    void unplugDuringTraffic()
    {
        QFETCH(int, repliesBeforeUnplug);
        ScriptedHid hid;
        hid.setLoopback();
        auto device = std::make_shared<HidDevice>(0x2018, 0x0101);
        QVERIFY(device->isOpen());
        const HidDeviceWeak weak = device;

        QThread writerThread;
        auto* writer = new DataWriter;
        writer->moveToThread(&writerThread);
        writerThread.start();
        DataReader reader;

        QObject receiver;
        int replies = 0, readErrors = 0, writeErrors = 0;
        QObject::connect(&reader, &DataReader::dataRecieved, &receiver, [&](UCharBuffer, bool) { ++replies; });
        QObject::connect(&reader, &DataReader::readError, &receiver, [&] { ++readErrors; });
        QObject::connect(writer, &DataWriter::writeDataError, &receiver, [&] { ++writeErrors; });

        QCoreApplication::postEvent(writer, new HidChangeEvent(device));
        reader.setDevice(device);
        reader.start();

        // The GUI thread keeps sending, a few reports per turn of its event loop.
        QTimer traffic;
        traffic.setInterval(0);
        QObject::connect(&traffic, &QTimer::timeout, &receiver, [&] {
            for (int i = 0; i < 4; ++i)
                writer->sendCmd(CmdSetEqBand, nullptr, 0);
        });
        traffic.start();
        QTRY_VERIFY_WITH_TIMEOUT(replies >= repliesBeforeUnplug, 30000);

        QTest::ignoreMessage(QtWarningMsg, "hid_write(): write data failed !!!");
        hid.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(readErrors > 0 && writeErrors > 0, 30000);

        // The removal notice: the connection drops its reference and tells both workers.
        device.reset();
        reader.setDevice(HidDeviceWeak());
        QCoreApplication::postEvent(writer, new HidChangeEvent(HidDeviceWeak()));
        QTRY_VERIFY_WITH_TIMEOUT(weak.expired(), 30000);
        traffic.stop();

        reader.stop();
        writerThread.quit();
        QVERIFY(writerThread.wait(30000));
        delete writer;

        QCOMPARE(hid.openHandles(), 0);
        QCOMPARE(hid.overlaps(), 0);
        QCOMPARE(hid.events(), QStringList({"open", "open", "close", "close", "exit"}));
    }
};

QTEST_GUILESS_MAIN(TestLinkUnplug)
#include "tst_linkunplug.moc"
