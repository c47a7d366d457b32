// The virtual processor behind the HID seam: opening, the per-handle queues, timing, faults,
// plugging and re-enumeration, and the recording, as a hidapi user sees them.

#include "common/WireReports.h"
#include "device/CmdCode.h"
#include "device/HidWatcher.h"
#include "vproc/VirtualHidBackend.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace testwire;

namespace {

// An upper bound for waits that are expected to end much sooner; the full time passes only when a
// test fails.
constexpr int LongWaitMs = 30000;

// Reads one report and cuts the buffer to the bytes received. A time-out (0) and a failure (-1)
// both give an empty buffer, so a test that must tell them apart passes length, which is set
// before the early return.
UCharBuffer readReport(HidHandle& handle, int timeoutMs, int* length = nullptr)
{
    UCharBuffer buffer(wire::ReportSize, 0);
    const int n = handle.read(buffer.data(), int(buffer.size()), timeoutMs);
    if (length)
        *length = n;
    if (n <= 0)
        return {};
    buffer.resize(n);
    return buffer;
}

// Returns what the handle returns: 65 for a report taken whole, -1 for one refused. Output reports
// are one byte longer than the 64 read back, because hidapi puts the report ID in front.
int writeReport(HidHandle& handle, const UCharBuffer& report)
{
    return handle.write(report.constData(), int(report.size()));
}

} // namespace

// Runs each test on a fresh, plugged backend and talks to it through the handles it opens, as a
// program using hidapi would. A write passes to the virtual processor and the recorder, and the
// reply is queued on every open handle until that handle reads it. Fault switches such as
// dropReplies() are armed on the backend before the writes they are meant to hit. Reads that block
// run in a second thread, joined before its results are checked.
class TestVirtualHidBackend : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualHidBackend> hid;

    // Returns null when the open fails, and also when a handle comes with an error other than
    // None. The error starts as Failed, so a successful open has to overwrite it.
    std::unique_ptr<HidHandle> open()
    {
        HidOpenError error = HidOpenError::Failed;
        auto handle = hid->open(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId, &error);
        if (handle && error != HidOpenError::None)
            return nullptr;
        return handle;
    }

private slots:
    void init()
    {
        // A new backend for each test, so armed faults, latency and recorded reports do not carry
        // over.
        hid = std::make_unique<VirtualHidBackend>(6, 8);
        // Without latency a reply can be read straight after its write, even with a time-out of
        // zero. Tests that need a delay set one themselves.
        hid->setLatency(std::chrono::microseconds(0));
        hid->plug();
    }
    void cleanup() { hid.reset(); }

    void opensAnswerWhatIsOnTheBus_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<int>("productId");
        QTest::addColumn<int>("expected");
        QTest::newRow("plugged") << true << false << 0x0101 << int(HidOpenError::None);
        QTest::newRow("unplugged") << false << false << 0x0101 << int(HidOpenError::NotFound);
        QTest::newRow("another product") << true << false << 0x0102 << int(HidOpenError::NotFound);
        QTest::newRow("permission denied") << true << true << 0x0101 << int(HidOpenError::PermissionDenied);
        // Absence outranks refusal: with nothing plugged in, the answer is NotFound even though
        // permission is denied.
        QTest::newRow("denied but absent") << false << true << 0x0101 << int(HidOpenError::NotFound);
    }

    void opensAnswerWhatIsOnTheBus()
    {
        QFETCH(bool, plugged);
        QFETCH(bool, denied);
        QFETCH(int, productId);
        QFETCH(int, expected);
        if (!plugged)
            hid->unplug();
        hid->setPermissionDenied(denied);
        HidOpenError error = HidOpenError::Failed;
        const auto handle = hid->open(0x2018, static_cast<unsigned short>(productId), &error);
        QCOMPARE(int(error), expected);
        QCOMPARE(bool(handle), expected == int(HidOpenError::None));
        // The handle is still held here, so a successful open counts as 1 and a failed one must
        // leave 0.
        QCOMPARE(hid->openHandles(), handle ? 1 : 0);
    }

    void repliesReachEveryOpenHandle()
    {
        auto writer = open();
        auto reader = open();
        QVERIFY(writer && reader);
        QCOMPARE(hid->openHandles(), 2);
        QCOMPARE(writeReport(*writer, outputWord(CmdSetInputSource, 2)), 65);

        const UCharBuffer seen = readReport(*reader, LongWaitMs);
        QCOMPARE(commandOf(seen), quint32(CmdSetInputSource));
        QVERIFY(wire::isValidReport(seen.constData(), int(seen.size())));
        QCOMPARE(readReport(*writer, LongWaitMs), seen);   // the writer's queue has its copy too
        // No read returns -2, so the check below also shows that the length was written.
        int n = -2;
        readReport(*reader, 0, &n);
        QCOMPARE(n, 0);   // nothing more, and a zero time-out does not wait

        // Destroying a handle closes it, and only that one.
        writer.reset();
        QCOMPARE(hid->openHandles(), 1);
    }

    void aQueueNobodyReadsIsCapped()
    {
        auto writer = open();
        auto reader = open();
        for (int i = 0; i < 100; ++i)
            QCOMPARE(writeReport(*writer, outputReport(CmdReadMicLevels)), 65);
        // Both handles get a copy of each reply, and neither is read while the writes go on. With
        // a limit of 64, each queue drops 100 - 64 = 36, together 72.
        QCOMPARE(hid->droppedReports(), 2 * (100 - VirtualLink::QueueLimit));
        for (quint32 i = 1; i <= quint32(VirtualLink::QueueLimit); ++i)
            QCOMPARE(sequenceOf(readReport(*reader, 0)), i);   // the oldest are kept
        int n = -2;
        readReport(*reader, 0, &n);
        QCOMPARE(n, 0);
    }

    // The write may come before or after the thread enters its read. The reply waits in the queue
    // in the first case and wakes the reader in the second, so both orders pass.
    void aBlockedReadWakesForItsReply()
    {
        hid->setLatency(std::chrono::milliseconds(1));
        auto writer = open();
        auto reader = open();
        std::atomic<int> got{-2};
        UCharBuffer received;
        QThread* thread = QThread::create([&] {
            received = readReport(*reader, -1);   // blocks without a time-out
            got = int(received.size());
        });
        thread->start();
        QCOMPARE(writeReport(*writer, outputReport(CmdFactoryReset)), 65);
        // The buffer is a plain local shared with the thread; joining the thread first is what
        // makes it readable here without a lock.
        QVERIFY(thread->wait(LongWaitMs));
        delete thread;
        QCOMPARE(got.load(), 64);
        QCOMPARE(commandOf(received), quint32(CmdFactoryReset));
    }

    void aDelayedReplyIsNotReadableEarly()
    {
        auto handle = open();
        // Holds back one reply. The immediate read must find nothing, and the waiting read then
        // gets that same reply, which shows that it was late and not lost.
        hid->delayReplies(1, 2000);
        writeReport(*handle, outputReport(CmdReadMicLevels));
        int n = -2;
        readReport(*handle, 0, &n);
        QCOMPARE(n, 0);
        QCOMPARE(commandOf(readReport(*handle, LongWaitMs)), quint32(CmdReadMicLevels));
    }

    // A stopping reader interrupts its handle: a read without time-out ends as a time-out, one
    // asked for after the interruption ends at once, and no report waiting is lost to it.
    void anInterruptedReadEndsAsATimeOut()
    {
        auto writer = open();
        auto reader = open();
        std::atomic<int> got{-2};
        QThread* thread = QThread::create([&] {
            int n = -2;
            readReport(*reader, -1, &n);   // blocks without a time-out
            got = n;
        });
        thread->start();
        // A running thread may not have reached its read yet. That does not matter, because an
        // interruption is kept for the next read.
        QTRY_VERIFY(thread->isRunning());
        reader->interruptRead();
        QVERIFY(thread->wait(LongWaitMs));
        delete thread;
        // 0 as after a time-out, not the -1 that an unplugged device gives.
        QCOMPARE(got.load(), 0);

        // An interruption before the read is kept for it; a report already there goes first.
        QCOMPARE(writeReport(*writer, outputReport(CmdFactoryReset)), 65);
        // The interruption serves one read that finds the queue empty. The first read below takes
        // the waiting report and leaves the interruption pending, and the second uses it up and
        // returns 0. Both block without a time-out, so a lost interruption would hang the test.
        reader->interruptRead();
        QCOMPARE(commandOf(readReport(*reader, -1)), quint32(CmdFactoryReset));
        int n = -2;
        readReport(*reader, -1, &n);
        QCOMPARE(n, 0);
        // The writer's handle was not interrupted: its copy of the reply is still there.
        QCOMPARE(commandOf(readReport(*writer, 0)), quint32(CmdFactoryReset));
    }

    void droppedRepliesNeverArrive()
    {
        auto handle = open();
        // Swallows the replies to the first two writes, so the first report to arrive carries the
        // third value. The writes themselves still count in the recorder.
        hid->dropReplies(2);
        writeReport(*handle, outputWord(CmdSetInputSource, 1));
        writeReport(*handle, outputWord(CmdSetInputSource, 2));
        writeReport(*handle, outputWord(CmdSetInputSource, 3));
        const UCharBuffer only = readReport(*handle, LongWaitMs);
        QCOMPARE(payloadWord(only, 0), 3u);
        int n = -2;
        readReport(*handle, 0, &n);
        QCOMPARE(n, 0);
        QCOMPARE(hid->recorder().count(CmdSetInputSource), 3);   // all three reached the processor
    }

    void corruptedAndShortRepliesFailTheInputCheck()
    {
        auto handle = open();
        hid->corruptReplies(1);
        writeReport(*handle, outputReport(CmdReadMicLevels));
        const UCharBuffer corrupted = readReport(*handle, LongWaitMs);
        QCOMPARE(corrupted.size(), 64);
        // The damage leaves length and command as they were, so only the validity check can tell
        // this report from a good one.
        QCOMPARE(commandOf(corrupted), quint32(CmdReadMicLevels));
        QVERIFY(!wire::isValidReport(corrupted.constData(), 64));

        // One reply is cut to 63 bytes, one less than a full report, and the length returned by
        // the read is what shows it.
        hid->shortenReplies(1, 63);
        writeReport(*handle, outputReport(CmdReadMicLevels));
        int n = 0;
        readReport(*handle, LongWaitMs, &n);
        QCOMPARE(n, 63);

        // Both faults were armed for a single reply, so this one must arrive whole.
        writeReport(*handle, outputReport(CmdReadMicLevels));
        const UCharBuffer healthy = readReport(*handle, LongWaitMs);
        QVERIFY(wire::isValidReport(healthy.constData(), int(healthy.size())));
    }

    void misplacedChunkNamesTheNextOffset()
    {
        auto handle = open();
        hid->misplaceChunks(1);
        // Not a chunk: the fault waits for the next chunk reply.
        writeReport(*handle, outputReport(CmdReadMicLevels));
        QVERIFY(wire::isValidReport(readReport(*handle, LongWaitMs).constData(), 64));
        // The reply's first word repeats the request's first field, here 20.
        const wire::ChunkHeader request{20, 10};
        writeReport(*handle, outputRecord(CmdReadConfig, request));
        const UCharBuffer moved = readReport(*handle, LongWaitMs);
        // The shifted reply is still a valid report, so a reader finds the error only by comparing
        // the offset with the one it asked for: 21 in place of 20. The same request repeated below
        // gets 20 again, as the fault was used up.
        QVERIFY(wire::isValidReport(moved.constData(), int(moved.size())));
        QCOMPARE(payloadWord(moved, 0), 21u);
        writeReport(*handle, outputRecord(CmdReadConfig, request));
        QCOMPARE(payloadWord(readReport(*handle, LongWaitMs), 0), 20u);
    }

    void refusedWritesNeverReachTheProcessor()
    {
        auto handle = open();
        // Refuses one write: it returns -1 and leaves no trace in the recorder, and the same
        // report then goes through.
        hid->failWrites(1);
        QCOMPARE(writeReport(*handle, outputWord(CmdSetInputSource, 4)), -1);
        QCOMPARE(hid->recorder().count(), 0);
        QCOMPARE(writeReport(*handle, outputWord(CmdSetInputSource, 4)), 65);
        QCOMPARE(hid->recorder().count(), 1);
    }

    void unplugEndsEveryHandleAndIsAnnounced()
    {
        // The watcher and its spies must exist before the unplugging, or the signals would be
        // missed.
        HidWatcher watcher(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        QSignalSpy removed(&watcher, &HidWatcher::removed);
        QSignalSpy connected(&watcher, &HidWatcher::connected);
        auto old = open();
        std::atomic<int> result{-2};
        QThread* thread = QThread::create([&] {
            unsigned char buffer[64];
            result = old->read(buffer, 64, LongWaitMs);
        });
        // Whether the thread is already waiting or has yet to start its read when the device goes,
        // the result must be -1.
        thread->start();
        hid->unplug();
        QVERIFY(thread->wait(LongWaitMs));
        delete thread;
        QCOMPARE(result.load(), -1);
        // No event loop runs between the unplugging and this check, so the signal has to be
        // delivered directly. The same holds for connected after plug().
        QCOMPARE(removed.count(), 1);
        QCOMPARE(writeReport(*old, outputReport(CmdReadMicLevels)), -1);
        QVERIFY(!open());

        hid->plug();
        QCOMPARE(connected.count(), 1);
        unsigned char buffer[64];
        QCOMPARE(old->read(buffer, 64, 0), -1);   // a handle of the old enumeration stays dead
        // Plugging in again does not revive old handles, so a user has to open a new one to go on.
        auto fresh = open();
        QVERIFY(fresh);
        QCOMPARE(writeReport(*fresh, outputReport(CmdReadMicLevels)), 65);
        QCOMPARE(commandOf(readReport(*fresh, LongWaitMs)), quint32(CmdReadMicLevels));
    }

    // Follows the device through two re-enumerations: entering the upgrade brings it back as a
    // loader, and finishing brings it back as a processor. Each return needs a new handle, since
    // the old one fails from then on.
    void upgradeReenumeratesThroughTheLoader()
    {
        hid->setReenumerationDelays(20, 50);
        HidWatcher watcher(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        QSignalSpy removed(&watcher, &HidWatcher::removed);
        QSignalSpy connected(&watcher, &HidWatcher::connected);

        auto handle = open();
        writeReport(*handle, outputReport(CmdEnterUpgrade));
        QCOMPARE(commandOf(readReport(*handle, LongWaitMs)), quint32(CmdEnterUpgrade));   // answered first
        // QTRY keeps the event loop running while it waits, so the delayed removal and return can
        // take place.
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, LongWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, LongWaitMs);
        QCOMPARE(hid->mode(), VirtualProcessor::Mode::Loader);
        QCOMPARE(writeReport(*handle, outputReport(CmdUpgradeReady)), -1);

        auto loader = open();
        QVERIFY(loader);
        writeReport(*loader, outputReport(CmdUpgradeReady));
        QCOMPARE(commandOf(readReport(*loader, LongWaitMs)), quint32(CmdUpgradeReady));
        writeReport(*loader, outputRecord(CmdUpgradeFinish, wire::UpgradeSummary{}));
        QCOMPARE(commandOf(readReport(*loader, LongWaitMs)), quint32(CmdUpgradeFinish));
        // The return comes after the removal, so once the second connection is seen, the second
        // removal must already be counted and needs no polling.
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, LongWaitMs);
        QCOMPARE(removed.count(), 2);
        QCOMPARE(hid->mode(), VirtualProcessor::Mode::Processor);
    }

    void recorderKeepsWhatReachedTheWire()
    {
        auto handle = open();
        wire::BandRecord band{};
        band.channel = 1; band.band = 4; band.order = 1.0f; band.frequency = 50.0f; band.gain = 2.5f; band.q = 3.0f;
        // 41 is the sequence number, chosen by the test so that it can be recognised in the
        // recording.
        writeReport(*handle, outputRecord(CmdSetEqBand, band, 41));
        UCharBuffer broken = outputWord(CmdSetInputSource, 1);
        // Flipping one bit once the report is complete leaves its checksum wrong, while the
        // command stays readable for the recorder.
        broken[9] ^= 0x10;   // checksum
        writeReport(*handle, broken);
        writeReport(*handle, outputWord(CmdSetInputSource, 2));

        const QList<RecordedReport> all = hid->recorder().reports();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].sequence, 41u);
        QCOMPARE(all[0].command, quint32(CmdSetEqBand));
        QCOMPARE(all[0].payload.size(), 48);
        const auto decoded = all[0].as<wire::BandRecord>();
        QCOMPARE(decoded.channel, 1u);
        QCOMPARE(decoded.band, 4u);
        QCOMPARE(decoded.gain, 2.5f);
        QVERIFY(all[0].valid);
        QVERIFY(!all[1].valid);
        // The broken report is counted too: the recorder keeps what was written, and the valid
        // flag tells whether it was well formed.
        QCOMPARE(hid->recorder().count(CmdSetInputSource), 2);
        QCOMPARE(hid->recorder().last(CmdSetInputSource).word(0), 2u);
        QCOMPARE(hid->recorder().commands(),
                 (QList<quint32>{CmdSetEqBand, CmdSetInputSource, CmdSetInputSource}));
        // Only the well-formed one was answered and applied.
        QCOMPARE(readReport(*handle, LongWaitMs).size(), 64);
        // Three writes but two replies, so the zero time-out read below must find the queue empty.
        QCOMPARE(readReport(*handle, LongWaitMs).size(), 64);
        int n = -2;
        readReport(*handle, 0, &n);
        QCOMPARE(n, 0);

        hid->recorder().clear();
        QCOMPARE(hid->recorder().count(), 0);
    }

    // Lets a writer, a reader and the test's own thread use the backend together, then checks that
    // every reply is accounted for as valid, damaged or dropped.
    void readerAndWriterThreadsRunConcurrently()
    {
        hid->setLatency(std::chrono::microseconds(50));
        auto writer = open();
        auto reader = open();
        constexpr int Reports = 400;
        std::atomic<int> valid{0};
        std::atomic<int> damaged{0};
        QThread* readThread = QThread::create([&] {
            for (;;) {
                unsigned char buffer[64];
                // The reader is not told when the writer is done. It stops after two seconds
                // without a report, so the test takes at least that long.
                const int n = reader->read(buffer, 64, 2000);
                if (n <= 0)
                    break;
                (n == 64 && wire::isValidReport(buffer, 64) ? valid : damaged)++;
            }
        });
        QThread* writeThread = QThread::create([&] {
            for (int i = 0; i < Reports; ++i)
                writer->write(outputWord(CmdSetInputSource, quint32(i % 5)).constData(), 65);
        });
        // Armed before either thread starts, so the first replies are sure to be damaged, whatever
        // the later calls in the loop happen to hit.
        hid->corruptReplies(5);
        readThread->start();
        writeThread->start();
        // Meanwhile the test arms faults and inspects the processor.
        for (int i = 0; i < 20; ++i) {
            hid->corruptReplies(1);
            hid->configBytes();
            QThread::msleep(1);
        }
        // Both threads use locals of this function by reference and must have ended before the
        // totals are read.
        QVERIFY(writeThread->wait(LongWaitMs));
        QVERIFY(readThread->wait(LongWaitMs));
        delete writeThread;
        delete readThread;
        // The writer's handle is never read: all but 64 of its copies are dropped. Whatever
        // else was dropped was the reader's.
        const int readerDrops = hid->droppedReports() - (Reports - VirtualLink::QueueLimit);
        QCOMPARE(valid + damaged + readerDrops, Reports);
        QVERIFY(damaged.load() >= 1);
        // Dropped and damaged replies do not reduce this count, since all 400 writes reached the
        // processor.
        QCOMPARE(hid->recorder().count(), Reports);
    }
};

QTEST_GUILESS_MAIN(TestVirtualHidBackend)
#include "tst_virtualhidbackend.moc"
