// The virtual processor through the real link: HID device, reader and writer threads and the
// request engine, as the tool uses them. What each fault does must be visible to the link.

#include "common/WireReports.h"
#include "device/CustomEvent.h"
#include "device/DataReader.h"
#include "device/DataTransfer.h"
#include "device/DataWriter.h"
#include "device/HidWatcher.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <cstring>

using namespace testwire;

namespace {

// Upper bound for the waiting checks, not a fixed delay: the QTRY macros keep the event loop
// running and return as soon as their condition holds, so a passing run seldom comes near a
// minute.
constexpr int LongWaitMs = 60000;

// The virtual processor on the bus, seeded as for the demo, and opened as the tool opens it.
struct Bus {
    VirtualHidBackend backend{6, 8};
    HidDevicePtr device;

    // The order matters: HidDevice tries to open in its constructor, so the processor must already
    // be seeded, the backend installed and the plug made. A device built before plug() would end
    // up with a NotFound error.
    Bus()
    {
        backend.withProcessor([](VirtualProcessor& p) { DemoSeed::apply(p, 1); });
        setHidBackend(&backend);
        backend.plug();
        device = std::make_shared<HidDevice>(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
    }
    // Gives up this reference to the device while the backend is still installed. Tests declare
    // their engine or Workers after the Bus, so those are destroyed first and no longer hold the
    // device here.
    ~Bus()
    {
        device.reset();
        setHidBackend(nullptr);
    }
};

// The reader and writer threads without the request engine, to watch their raw signals.
// The signals are counted on the test thread (queued), never on the workers' threads.
struct Workers {
    DataReader reader;
    QThread writerThread;
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread. The destructor therefore deletes it by hand.
    DataWriter* writer = new DataWriter;
    QObject receiver;
    // Filled together with flags in one slot, so index n in both lists belongs to the same
    // incoming report.
    QList<UCharBuffer> reports;
    QList<bool> flags;
    int readErrors = 0;
    int writeErrors = 0;

    // The signals are connected before either thread starts, so an early report or error is not
    // missed. The writer gets its device through a posted event, which its own thread handles; Qt
    // owns the event once it is posted.
    explicit Workers(const HidDevicePtr& device)
    {
        QObject::connect(&reader, &DataReader::dataRecieved, &receiver, [this](UCharBuffer dat, bool bError) {
            reports.append(dat);
            flags.append(bError);
        });
        QObject::connect(&reader, &DataReader::readError, &receiver, [this] { ++readErrors; });
        QObject::connect(writer, &DataWriter::writeDataError, &receiver, [this] { ++writeErrors; });
        writer->moveToThread(&writerThread);
        writerThread.start();
        QCoreApplication::postEvent(writer, new HidChangeEvent(device));
        reader.setDevice(device);
        reader.start();
    }
    // The writer may be deleted from the test thread only after wait() has returned; before that
    // its own thread could still be delivering events to it.
    ~Workers()
    {
        reader.stop();
        writerThread.quit();
        writerThread.wait();
        delete writer;
    }
    UCharBuffer report(int n) const { return reports.at(n); }
    bool flagged(int n) const { return flags.at(n); }
};

} // namespace

class TestVirtualLink : public QObject
{
    Q_OBJECT

private slots:
    // Queued connections copy their arguments, so Qt must know the link's own types before a
    // signal carries them between threads.
    void initTestCase() { registerLinkMetaTypes(); }

    // Offsets and lengths in chunk requests count 32-bit words. The 3001 words take 301 requests,
    // at offsets 0, 10 and so on up to 3000. The last one also asks for ten words although only
    // one is left, so the length check holds for each request, and progress ends at a total of
    // 3001.
    void wholeConfigurationArrivesByteForByte()
    {
        Bus bus;
        QVERIFY(bus.device->isOpen());
        QCOMPARE(bus.backend.openHandles(), 2);   // one for the reader, one for the writer
        DataTransfer engine;
        engine.setDevice(bus.device);
        QSignalSpy progress(&engine, &DataTransfer::progressChanged);

        UCharBuffer block(layout::ConfigSize, 0);
        QVERIFY(engine.readData(CmdReadConfig, layout::ConfigSize, block.data(), true, 5000));
        QCOMPARE(block, bus.backend.configBytes());
        DspConfig loaded(6, 8);
        QVERIFY(loaded.assign(block));
        QCOMPARE(loaded.modelCode(), 0x6800A102u);   // the demo's identity came across

        const QList<RecordedReport> requests = bus.backend.recorder().reports(CmdReadConfig);
        QCOMPARE(requests.size(), 301);
        for (int i = 0; i < requests.size(); ++i) {
            QCOMPARE(requests[i].word(0), quint32(i * 10));
            QCOMPARE(requests[i].word(1), 10u);
        }
        QCOMPARE(progress.count(), 301);
        QCOMPARE(progress.last().at(1).toInt(), 3001);
    }

    // The fault number picks the branch in the test. A misplaced chunk arrives unflagged, as a
    // valid report; only its offset, 41 instead of the requested 40, gives it away.
    void everyReplyFaultReachesTheLink_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<quint32>("offset");
        QTest::newRow("corrupted checksum") << 0 << true << 40u;
        QTest::newRow("short read") << 1 << true << 40u;
        QTest::newRow("wrong chunk offset") << 2 << false << 41u;
    }

    // The fault is armed for one reply and the same request is sent twice. The first answer must
    // show the fault and the second must be normal, which proves that the link carries on
    // afterwards.
    void everyReplyFaultReachesTheLink()
    {
        QFETCH(int, fault);
        QFETCH(bool, flagged);
        QFETCH(quint32, offset);
        Bus bus;
        Workers link(bus.device);
        if (fault == 0)
            bus.backend.corruptReplies(1);
        else if (fault == 1)
            bus.backend.shortenReplies(1, 63);
        else
            bus.backend.misplaceChunks(1);

        const wire::ChunkHeader request{40, 10};
        QVERIFY(link.writer->sendCmd(CmdReadConfig, &request, sizeof request));
        QVERIFY(link.writer->sendCmd(CmdReadConfig, &request, sizeof request));
        QTRY_COMPARE_WITH_TIMEOUT(link.reports.count(), 2, LongWaitMs);
        // The reader hands on a whole 64-byte buffer; a short read leaves its end zero.
        QCOMPARE(link.report(0).size(), 64);
        QCOMPARE(link.flagged(0), flagged);
        QCOMPARE(payloadWord(link.report(0), 0), offset);
        QVERIFY(!link.flagged(1));   // the fault was for one reply only
        QCOMPARE(payloadWord(link.report(1), 0), 40u);
    }

    // Three requests give two replies. The first is swallowed, the second comes 1500 ms late and
    // the third waits behind it. Had the third overtaken the late one, report 0 would carry
    // CmdSetInputSource.
    void droppedAndLateRepliesLeaveTheLinkWaiting()
    {
        Bus bus;
        Workers link(bus.device);
        bus.backend.dropReplies(1);
        bus.backend.delayReplies(1, 1500);   // applies to the reply after the dropped one
        QVERIFY(link.writer->sendCmd(CmdReadMicLevels, nullptr, 0));
        QVERIFY(link.writer->sendCmd(CmdReadMicLevels, nullptr, 0));
        QVERIFY(link.writer->sendCmd(CmdSetInputSource, nullptr, 0));
        // The processor sees the request whose reply is dropped as well, so the recorder reaches
        // three while the link receives two reports.
        QTRY_COMPARE_WITH_TIMEOUT(bus.backend.recorder().count(), 3, LongWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(link.reports.count(), 2, LongWaitMs);
        // The late reply holds back the one behind it: replies keep their order.
        QCOMPARE(commandOf(link.report(0)), quint32(CmdReadMicLevels));
        QCOMPARE(commandOf(link.report(1)), quint32(CmdSetInputSource));
    }

    void refusedWritesAndUnplugAreReported()
    {
        Bus bus;
        Workers link(bus.device);
        HidWatcher watcher(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        QSignalSpy removed(&watcher, &HidWatcher::removed);

        // A refused write never reaches the processor, hence the empty recorder after the error
        // has arrived.
        bus.backend.failWrites(1);
        QVERIFY(link.writer->sendCmd(CmdReadMicLevels, nullptr, 0));
        QTRY_COMPARE_WITH_TIMEOUT(link.writeErrors, 1, LongWaitMs);
        QCOMPARE(bus.backend.recorder().count(), 0);

        bus.backend.unplug();
        // Checked without waiting: the watcher must have emitted its signal by the time unplug()
        // returns.
        QCOMPARE(removed.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(link.readErrors >= 1, LongWaitMs);
        // sendCmd() still returns true with the device gone. The failure shows up later as
        // writeDataError, so its result must not be read as proof of delivery.
        QVERIFY(link.writer->sendCmd(CmdReadMicLevels, nullptr, 0));
        QTRY_COMPARE_WITH_TIMEOUT(link.writeErrors, 2, LongWaitMs);
    }

    void permissionDeniedIsToldApartFromAbsence()
    {
        VirtualHidBackend backend(6, 8);
        setHidBackend(&backend);
        HidDevice absent(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        QCOMPARE(absent.openError(), HidOpenError::NotFound);
        backend.setPermissionDenied(true);
        backend.plug();
        HidDevice refused(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        QVERIFY(!refused.isOpen());
        QCOMPARE(refused.openError(), HidOpenError::PermissionDenied);
        setHidBackend(nullptr);
    }

    // Runs a whole upgrade: enter the loader, drop the old handle, reopen, send and verify the
    // image, finish, and come back as the processor. The watcher is created after the first plug,
    // so its connected count starts with the loader's arrival.
    void firmwareGoesThroughTheLoader()
    {
        auto bus = std::make_unique<Bus>();
        bus->backend.setReenumerationDelays(50, 200);
        HidWatcher watcher(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        QSignalSpy removed(&watcher, &HidWatcher::removed);
        QSignalSpy connected(&watcher, &HidWatcher::connected);
        DataTransfer engine;
        engine.setDevice(bus->device);

        QVERIFY(engine.sendData(CmdEnterUpgrade, nullptr, 0, false, 1000));
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, LongWaitMs);
        // Pending requests are ended and the old device released before the loader appears; the
        // loader is then opened through a new HidDevice.
        engine.abortAll();
        bus->device.reset();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, LongWaitMs);

        // The loader: same identity, other commands.
        bus->device = std::make_shared<HidDevice>(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        QVERIFY(bus->device->isOpen());
        engine.setDevice(bus->device);
        unsigned char ready[6] = {};
        QVERIFY(engine.readData(CmdUpgradeReady, 6, ready, false, 1000));

        // The odd length tests the padding: 1001 bytes are 250 whole words and one byte, sent as
        // 251 words. That makes 31 full reports and one with three words.
        UCharBuffer image(1001);
        for (int i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>(i * 13 + 1);
        QVERIFY(engine.sendData(CmdUpgradeData, image.constData(), int(image.size()), true, 3000));
        QCOMPARE(bus->backend.recorder().count(CmdUpgradeData), 32);   // 251 words, 8 per report

        wire::UpgradeSummary summary{};
        summary.size = quint32(image.size());
        // The checksum adds up whole words only: 1001 / 4 gives 250, so the last byte is not
        // covered by it. The byte comparison at the end covers it.
        for (int w = 0; w < image.size() / 4; ++w)
            summary.checksum += wire::wordAt(image.constData(), int(image.size()), w * 4);
        wire::UpgradeSummary answer{};
        QVERIFY(engine.query(CmdUpgradeVerify, &summary, sizeof summary, sizeof answer, &answer, false, 1000));
        QCOMPARE(answer.checksum, summary.checksum);

        QVERIFY(engine.sendData(CmdUpgradeFinish, &summary, sizeof summary, false, 1000));
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, LongWaitMs);
        QCOMPARE(removed.count(), 2);
        QCOMPARE(bus->backend.mode(), VirtualProcessor::Mode::Processor);
        // The stored image is padded to whole words, 1004 bytes here, so it is cut back to 1001
        // before the comparison.
        UCharBuffer received = bus->backend.upgradeImage();
        received.resize(image.size());
        QCOMPARE(received, image);
        engine.setDevice(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestVirtualLink)
#include "tst_virtuallink.moc"
