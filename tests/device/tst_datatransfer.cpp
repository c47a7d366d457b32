// The request engine: what it puts on the wire, how it reassembles replies and how it copes
// with lost, corrupted and stray replies. Two set-ups: the virtual processor behind the real
// reader and writer threads, and an engine without device whose replies the test hands in.

#include "device/DataTransfer.h"
#include "device/HidDevice.h"
#include "device/WireRecords.h"
#include "vproc/VirtualHidBackend.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

// Generous limits: the machine may be loaded; nothing here depends on its speed.
constexpr int LongWaitMs = 60000;

// The low byte of i * 7 + seed repeats every 256 bytes, so the block number i >> 8 is mixed in to
// keep the blocks apart. With seed 11, byte 0 is 11 and byte 256 is 11 ^ 1 = 10. A chunk stored
// 256 bytes off therefore shows up in a comparison.
UCharBuffer pattern(int size, int seed)
{
    UCharBuffer bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + seed) ^ (i >> 8));
    return bytes;
}

// A checked 64-byte input report.
UCharBuffer reply(quint32 command, const void* payload, int size)
{
    // The report starts zero-filled, so payload bytes beyond `size` read as zero.
    UCharBuffer report(wire::ReportSize, 0);
    wire::frameReport(1, command, payload, size, report.data());
    return report;
}

// A chunk reply claiming `count` words at `offset`; the data words carry `fill` + index.
UCharBuffer chunkReply(quint32 command, quint32 offset, quint32 count, quint32 fill)
{
    // The data words are filled up to the capacity whatever `count` says, so a test can send a
    // count that does not match the contents. Offset 10 with fill 1010 gives the words 1010 to
    // 1019.
    wire::DataChunk chunk{};
    chunk.header = {offset, count};
    for (int i = 0; i < wire::ChunkWords; ++i)
        chunk.data[i] = fill + quint32(i);
    return reply(command, &chunk, sizeof chunk);
}

// The request engine talking to the virtual processor through the real worker threads, on a
// cable without latency unless a test gives it one.
struct VirtualLinkFixture {
    VirtualHidBackend backend{8, 12};
    HidDevicePtr device;
    std::unique_ptr<DataTransfer> engine;

    VirtualLinkFixture()
    {
        // The backend is installed before the device is created, because HidDevice is given only
        // the two ids and has to find its backend through this global setting.
        setHidBackend(&backend);
        backend.setLatency(std::chrono::microseconds(0));
        backend.plug();
        device = std::make_shared<HidDevice>(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        engine = std::make_unique<DataTransfer>();
        engine->setDevice(device);
    }
    ~VirtualLinkFixture()
    {
        // Teardown runs against the order of set-up: the engine goes while its device still
        // exists, and the device while the backend is still installed. The global pointer is
        // cleared last, before the backend member itself is destroyed, so it never points to a
        // dead object.
        engine.reset();
        device.reset();
        setHidBackend(nullptr);
    }
    QList<RecordedReport> sent(quint32 command) const
    {
        // The result is a copy taken at the time of the call. A test that waits for more traffic
        // has to call this again, as the polling test does.
        return const_cast<VirtualHidBackend&>(backend).recorder().reports(command);
    }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own engine, so no request carries over to the next one. Where
// replies are handed in by hand, the accepted requests get time-outs of 100 seconds or more, so
// that no timer interferes with the scripted sequence.
class TestDataTransfer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the link's types are registered before a signal carries
    // them between threads or a spy stores them as QVariant.
    void initTestCase() { registerLinkMetaTypes(); }

    void configLoadIsByteExact_data();
    void configLoadIsByteExact();
    void waitedReadFillsTheBuffer();
    void lastChunkCopiesOnlyTheRemainingWord();
    void replyClaimingTooManyWordsAdvancesByWhatItCarries();
    void chunkReplyWithWrongOffsetChangesNothing();
    void sceneWriteIsCutIntoTenWordReports();
    void firmwareImageCarriesTotalInEveryReport_data();
    void firmwareImageCarriesTotalInEveryReport();
    void repeatedPollOnlyResendsTheOutstandingReport();
    void replyUnderAlternativeCodeCompletesAndNamesTheCode();
    void replyNothingWaitsForIsIgnored();
    void abortAllEndsWaitedChunkedTransfer();
    void cancelEndsOnlyTheNamedRequest();
    void waitsNestAndEachGetsItsOwnReply();
    void waitingCallerIsRefusedWhileItsCodeIsOutstanding();
    void oversizedRequestIsRefused();
};

void TestDataTransfer::configLoadIsByteExact_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("resentAtOnce");   // a corrupted reply is answered by an immediate re-send

    // Where a re-send must be immediate the time-out is far longer than the test may take.
    QTest::newRow("clean") << QString() << 5000 << false;
    // A lost or misplaced reply does not prompt a re-send by itself; only the time-out does. It is
    // kept at 200 ms so that the three faults cost little time.
    QTest::newRow("lost replies") << "drop" << 200 << false;
    QTest::newRow("misplaced chunks") << "misplace" << 200 << false;
    // The time-out of 600000 ms is ten times LongWaitMs. If the engine waited for it instead of
    // reacting to the bad reply, the wait for the finished block would fail first.
    QTest::newRow("corrupted replies") << "corrupt" << 600000 << true;
    QTest::newRow("short reads") << "shorten" << 600000 << true;
}

void TestDataTransfer::configLoadIsByteExact()
{
    QFETCH(QString, fault);
    QFETCH(int, timeoutMs);
    QFETCH(bool, resentAtOnce);

    VirtualLinkFixture link;
    const UCharBuffer image = pattern(layout::ConfigSize, 11);
    link.backend.withProcessor([&](VirtualProcessor& p) { QVERIFY(p.config().assign(image)); });
    constexpr int Faults = 3;
    if (fault == "drop")
        link.backend.dropReplies(Faults);
    else if (fault == "misplace")
        link.backend.misplaceChunks(Faults);
    else if (fault == "corrupt")
        link.backend.corruptReplies(Faults);
    else if (fault == "shorten")
        link.backend.shortenReplies(Faults);

    // The spies are attached before the request goes out, so they see the transfer from its first
    // chunk.
    QSignalSpy received(link.engine.get(), &DataTransfer::dataRecieved);
    QSignalSpy progress(link.engine.get(), &DataTransfer::progressChanged);
    // A read without buffer returns at once; the block arrives by signal.
    QVERIFY(link.engine->readData(CmdReadConfig, layout::ConfigSize, nullptr, true, timeoutMs));
    // wait() runs the event loop, in which the replies are handled and the following chunks
    // requested. It notices only signals emitted after it was called, which is why the read must
    // return before its block is complete.
    QVERIFY(received.wait(LongWaitMs));
    QCOMPARE(received.count(), 1);

    QCOMPARE(received.at(0).at(0).value<CmdCode>(), CmdReadConfig);
    QCOMPARE(received.at(0).at(1).value<UCharBuffer>(), image);
    QCOMPARE(link.engine->outstanding(), 0);
    const QList<QVariant> lastProgress = progress.last();
    // Progress counts 32-bit words, not bytes: 12004 bytes are 3001 words, that is 300 chunks of
    // ten and one single word.
    QCOMPARE(lastProgress.at(1).toInt(), 3001);
    QCOMPARE(lastProgress.at(2).toInt(), 3001);

    // 301 chunk requests of ten words, offsets 0, 10 ... 3000, each re-sent as often as needed.
    const QList<RecordedReport> sent = link.sent(CmdReadConfig);
    // Consecutive requests for the same offset are folded into one, so re-sends drop out: 0, 10,
    // 10, 20 becomes 0, 10, 20. A step back to an earlier offset stays in the list and makes the
    // checks below fail.
    QList<quint32> offsets;
    for (const RecordedReport& report : sent) {
        QVERIFY(report.valid);
        // The request asks for ten words even at offset 3000, where just one is left; shortening
        // the last chunk is up to the receiving side.
        QCOMPARE(report.word(1), 10u);
        if (offsets.isEmpty() || offsets.last() != report.word(0))
            offsets.append(report.word(0));
    }
    QCOMPARE(offsets.size(), 301);
    for (int i = 0; i < offsets.size(); ++i)
        QCOMPARE(offsets.at(i), quint32(10 * i));
    // An immediate re-send happens once per fault, so the count is exactly 301 + 3 = 304. With the
    // 200 ms time-out a slow machine may cause additional re-sends, so there 304 is only the lower
    // bound.
    if (fault.isEmpty())
        QCOMPARE(sent.size(), 301);
    else if (resentAtOnce)
        QCOMPARE(sent.size(), 301 + Faults);
    else
        QVERIFY(sent.size() >= 301 + Faults);
}

void TestDataTransfer::waitedReadFillsTheBuffer()
{
    VirtualLinkFixture link;
    const UCharBuffer image = pattern(layout::ConfigSize, 5);
    link.backend.withProcessor([&](VirtualProcessor& p) { QVERIFY(p.config().assign(image)); });
    QSignalSpy received(link.engine.get(), &DataTransfer::dataRecieved);

    UCharBuffer buffer(layout::ConfigSize, 0);
    // Given a buffer, readData() returns only when the whole block is in, so the contents can be
    // compared right away without waiting for a signal.
    QVERIFY(link.engine->readData(CmdReadConfig, layout::ConfigSize, buffer.data(), true, 5000));
    QCOMPARE(buffer, image);
    QCOMPARE(received.count(), 0);   // the waiting caller has the data; nobody else hears of it
}

void TestDataTransfer::lastChunkCopiesOnlyTheRemainingWord()
{
    // Guards the end of the receive buffer. At offset 3000 a reply claims ten words but 3001 -
    // 3000 = 1 fits; copying all ten would write 36 bytes past the end.
    DataTransfer engine;
    QSignalSpy received(&engine, &DataTransfer::dataRecieved);
    QSignalSpy progress(&engine, &DataTransfer::progressChanged);
    QVERIFY(engine.readData(CmdReadConfig, layout::ConfigSize, nullptr, true, 600000));

    // Every reply claims ten words, the last one too, although only one word remains.
    for (quint32 offset = 0; offset <= 3000; offset += 10)
        engine.doDataRecieved(chunkReply(CmdReadConfig, offset, 10, 1000 + offset), false);

    QCOMPARE(received.count(), 1);
    const UCharBuffer data = received.at(0).at(1).value<UCharBuffer>();
    QCOMPARE(data.size(), layout::ConfigSize);
    quint32 lastWord = 0;
    std::memcpy(&lastWord, data.constData() + 12000, 4);
    QCOMPARE(lastWord, 1000u + 3000u);
    // Word 2999 is the last one of the chunk at offset 2990, so its index there is 9 and its value
    // 3999. It shows that the chunk before the short one was copied in full.
    quint32 word2999 = 0;
    std::memcpy(&word2999, data.constData() + 2999 * 4, 4);
    QCOMPARE(word2999, 1000u + 2990u + 9u);
    QCOMPARE(progress.count(), 301);
    QCOMPARE(progress.last().at(1).toInt(), 3001);
}

void TestDataTransfer::replyClaimingTooManyWordsAdvancesByWhatItCarries()
{
    // The claimed count comes from the wire, so the engine has to limit it to what a report can
    // hold before using it to copy or to advance.
    DataTransfer engine;
    QSignalSpy progress(&engine, &DataTransfer::progressChanged);
    QVERIFY(engine.readData(CmdReadSceneData, layout::SceneSize, nullptr, true, 600000));

    // A reply has room for ten words; a larger count must neither read past it nor skip data.
    engine.doDataRecieved(chunkReply(CmdReadSceneData, 0, 200, 1), false);
    QCOMPARE(progress.count(), 1);
    // The position moves on by 10, not by the claimed 200. The total of 2977 words is the scene
    // size.
    QCOMPARE(progress.at(0).at(1).toInt(), 10);
    QCOMPARE(progress.at(0).at(2).toInt(), 2977);
    // The next chunk is asked for at word 10.
    engine.doDataRecieved(chunkReply(CmdReadSceneData, 10, 10, 1), false);
    // A second progress signal proves that offset 10 was the expected one. Had the engine moved on
    // to word 200, this reply would count as misplaced and change nothing.
    QCOMPARE(progress.count(), 2);
    QCOMPARE(progress.at(1).at(1).toInt(), 20);
    engine.abortAll();
}

void TestDataTransfer::chunkReplyWithWrongOffsetChangesNothing()
{
    // While offset 0 is expected, one reply arrives a chunk too early and one belongs to the very
    // end. Neither may be stored, advance the position or complete the block.
    DataTransfer engine;
    QSignalSpy progress(&engine, &DataTransfer::progressChanged);
    QSignalSpy received(&engine, &DataTransfer::dataRecieved);
    QVERIFY(engine.readData(CmdReadConfig, layout::ConfigSize, nullptr, true, 600000));

    engine.doDataRecieved(chunkReply(CmdReadConfig, 10, 10, 0xAAAA0000), false);
    engine.doDataRecieved(chunkReply(CmdReadConfig, 3000, 1, 0xBBBB0000), false);
    QCOMPARE(progress.count(), 0);

    // The expected chunk still completes normally, and the stray data left no trace.
    for (quint32 offset = 0; offset <= 3000; offset += 10)
        engine.doDataRecieved(chunkReply(CmdReadConfig, offset, offset == 3000 ? 1 : 10, offset), false);
    QCOMPARE(progress.count(), 301);
    QCOMPARE(received.count(), 1);
    const UCharBuffer data = received.at(0).at(1).value<UCharBuffer>();
    // Byte 40 is word 10, where the first stray chunk would have gone. It must hold 10 from the
    // proper reply and not 0xAAAA0000.
    quint32 word10 = 0;
    std::memcpy(&word10, data.constData() + 40, 4);
    QCOMPARE(word10, 10u);
}

void TestDataTransfer::sceneWriteIsCutIntoTenWordReports()
{
    VirtualLinkFixture link;
    const UCharBuffer scene = pattern(layout::SceneSize, 3);
    QSignalSpy progress(link.engine.get(), &DataTransfer::progressChanged);

    QVERIFY(link.engine->sendData(CmdWriteSceneData, scene.constData(), int(scene.size()), true, 1000));

    const QList<RecordedReport> sent = link.sent(CmdWriteSceneData);
    // 2977 words make 297 reports of ten words and a last one of seven.
    QCOMPARE(sent.size(), 298);
    for (int i = 0; i < sent.size(); ++i) {
        const quint32 count = i < 297 ? 10u : 7u;
        QCOMPARE(sent.at(i).word(0), quint32(10 * i));
        QCOMPARE(sent.at(i).word(1), count);
        // The first 8 payload bytes are offset and count; the data follows. Report i holds the
        // scene from byte 40 * i, so the last one starts at 11880 and its 28 bytes end exactly at
        // 11908.
        QVERIFY(std::memcmp(sent.at(i).payload.constData() + 8, scene.constData() + 40 * i, count * 4) == 0);
    }
    QCOMPARE(progress.last().at(1).toInt(), 2977);
    QCOMPARE(progress.last().at(2).toInt(), 2977);
    // The write does not name a slot. The processor is asked which one is selected, and the scene
    // is expected there.
    int slot = -1;
    link.backend.withProcessor([&](VirtualProcessor& p) { slot = p.selectedSceneSlot(); });
    QCOMPARE(link.backend.sceneBytes(slot), scene);
}

void TestDataTransfer::firmwareImageCarriesTotalInEveryReport_data()
{
    // The sizes cover the rounding. One byte becomes one word, 32 bytes fill one report of eight
    // words, and 1001 bytes become 251 words in 32 reports, the last of which carries 251 - 248 =
    // 3.
    QTest::addColumn<int>("size");
    QTest::newRow("one byte") << 1;
    QTest::newRow("one full report") << 32;
    QTest::newRow("partial last word and report") << 1001;
}

void TestDataTransfer::firmwareImageCarriesTotalInEveryReport()
{
    QFETCH(int, size);
    VirtualLinkFixture link;
    link.backend.withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Loader); });
    const UCharBuffer image = pattern(size, 9);
    const int words = (size + 3) / 4;

    QVERIFY(link.engine->sendData(CmdUpgradeData, image.constData(), size, true, 3000));

    // The engine sends whole words, so the expected image is filled up with zeros: 1001 bytes grow
    // to 1004.
    UCharBuffer padded = image;
    padded.resize(words * 4, 0);
    const QList<RecordedReport> sent = link.sent(CmdUpgradeData);
    QCOMPARE(sent.size(), (words + 7) / 8);
    for (int i = 0; i < sent.size(); ++i) {
        // These reports hold eight data words instead of ten, because the total takes up payload
        // space as well. It counts the padded words of the whole image and is the same in each
        // report.
        const auto chunk = sent.at(i).as<wire::UpgradeChunk>();
        const quint32 count = quint32(qMin(8, words - 8 * i));
        QCOMPARE(chunk.header.wordOffset, quint32(8 * i));
        QCOMPARE(chunk.header.wordCount, count);
        QCOMPARE(chunk.totalWords, quint32(words));
        QVERIFY(std::memcmp(chunk.data, padded.constData() + 32 * i, count * 4) == 0);
    }
    QCOMPARE(link.backend.upgradeImage(), padded);
}

void TestDataTransfer::repeatedPollOnlyResendsTheOutstandingReport()
{
    // A thousand dropped replies are far more than the polls can use up, so the processor stays
    // silent until clearFaults().
    VirtualLinkFixture link;
    link.backend.dropReplies(1000);
    QSignalSpy received(link.engine.get(), &DataTransfer::dataRecieved);

    // Five polls 50 ms apart while the processor stays silent.
    int polls = 0;
    QTimer poller;
    poller.setInterval(50);
    connect(&poller, &QTimer::timeout, this, [&] {
        // Without a buffer, a repeated read for an outstanding code is accepted and returns true.
        // It only sends the report again, so a periodic caller does not pile up requests.
        QVERIFY(link.engine->readData(CmdReadMicLevels, 40, nullptr, false, 1000));
        if (++polls == 5)
            poller.stop();
    });
    poller.start();
    QTRY_COMPARE_WITH_TIMEOUT(polls, 5, LongWaitMs);
    // The check is for at least five reports, since the time-out of 1000 ms may add re-sends of
    // its own.
    QTRY_VERIFY_WITH_TIMEOUT(link.sent(CmdReadMicLevels).size() >= 5, LongWaitMs);
    QCOMPARE(link.engine->outstanding(), 1);
    for (const RecordedReport& report : link.sent(CmdReadMicLevels))
        QCOMPARE(report.payload, UCharBuffer(wire::PayloadSize, 0));

    // Once the processor answers, the one request completes once.
    link.backend.clearFaults();
    // One more poll puts the report on the wire at once, so the answer does not depend on when the
    // time-out next expires.
    QVERIFY(link.engine->readData(CmdReadMicLevels, 40, nullptr, false, 1000));
    QVERIFY(received.wait(LongWaitMs));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(1).value<UCharBuffer>().size(), 40);
    QCOMPARE(link.engine->outstanding(), 0);
}

void TestDataTransfer::replyUnderAlternativeCodeCompletesAndNamesTheCode()
{
    // A request may list several codes under which its reply can come. The timer is set before
    // transfer() because that call blocks; its callback then runs in the event loop of the wait.
    DataTransfer engine;
    const wire::SweepPointRequest request{20};
    UCharBuffer requestData(sizeof request, 0);
    std::memcpy(requestData.data(), &request, sizeof request);
    wire::SweepPointRecord record{20, 0, {1.5f, 2.5f}};
    QTimer::singleShot(0, this, [&] {
        QVERIFY(engine.isOutstanding(CmdSweepAltB));
        engine.doDataRecieved(reply(CmdSweepAltB, &record, sizeof record), false);
    });

    UCharBuffer buffer(48, 0);
    // Preset to a code that is not in the list, so the check below fails if transfer() does not
    // write the one that matched.
    CmdCode code = CmdReadConfig;
    QVERIFY(engine.transfer({CmdReadSweepPoints, CmdSweepAltA, CmdSweepAltB}, requestData, false, 48,
                            buffer.data(), &code, false, 100000));
    QCOMPARE(code, CmdSweepAltB);
    QCOMPARE(wire::decode<wire::SweepPointRecord>(buffer.constData(), 48).values[1], 2.5f);
    // The single reply settles the request under all three codes; the two that were not used do
    // not stay outstanding.
    QCOMPARE(engine.outstanding(), 0);
}

void TestDataTransfer::replyNothingWaitsForIsIgnored()
{
    DataTransfer engine;
    QSignalSpy received(&engine, &DataTransfer::dataRecieved);
    QSignalSpy progress(&engine, &DataTransfer::progressChanged);
    QVERIFY(engine.readData(CmdReadConfig, layout::ConfigSize, nullptr, true, 600000));

    const quint32 channel = 3;
    // The strays are a valid reply to another command, a chunk of another block, a report flagged
    // as bad for an idle code, and one too short to be a full report. Each must leave the running
    // config read as it is.
    engine.doDataRecieved(reply(CmdSetEqBand, &channel, 4), false);
    engine.doDataRecieved(chunkReply(CmdReadSceneData, 0, 10, 0), false);
    engine.doDataRecieved(reply(CmdReadMicLevels, nullptr, 0), true);
    engine.doDataRecieved(UCharBuffer(7, 0xFF), true);
    QCOMPARE(received.count(), 0);
    QCOMPARE(progress.count(), 0);
    QCOMPARE(engine.outstanding(), 1);
    // The read still expects offset 0, so its first chunk is accepted as if nothing had come in
    // between.
    engine.doDataRecieved(chunkReply(CmdReadConfig, 0, 10, 0), false);
    QCOMPARE(progress.count(), 1);
}

void TestDataTransfer::abortAllEndsWaitedChunkedTransfer()
{
    VirtualLinkFixture link;
    link.backend.setLatency(std::chrono::milliseconds(5));
    QSignalSpy received(link.engine.get(), &DataTransfer::dataRecieved);
    QSignalSpy progress(link.engine.get(), &DataTransfer::progressChanged);
    // Abort once part of the block has arrived.
    connect(link.engine.get(), &DataTransfer::progressChanged, this, [&](CmdCode, int cur, int) {
        // abortAll() is called from a slot of the engine's own signal, so the request disappears
        // while its fifth chunk is still being reported. The engine must not go on with it after
        // the signal returns.
        if (cur == 50)
            link.engine->abortAll();
    });

    // The fill value makes partial writes visible. By the time of the abort 50 words, or 200
    // bytes, have arrived, and none of them may show up here.
    UCharBuffer buffer(layout::SceneSize, 0xEE);
    QVERIFY(!link.engine->readData(CmdReadSceneData, layout::SceneSize, buffer.data(), true, 1000));
    QCOMPARE(received.count(), 0);
    QCOMPARE(progress.last().at(1).toInt(), 50);
    QCOMPARE(link.engine->outstanding(), 0);
    QCOMPARE(buffer, UCharBuffer(layout::SceneSize, 0xEE));   // a failed read leaves the buffer alone
}

void TestDataTransfer::cancelEndsOnlyTheNamedRequest()
{
    DataTransfer engine;
    QSignalSpy received(&engine, &DataTransfer::dataRecieved);
    QVERIFY(engine.readData(CmdReadConfig, layout::ConfigSize, nullptr, true, 600000));
    QVERIFY(engine.readData(CmdReadMicLevels, 40, nullptr, false, 600000));
    // Requests under different codes can be outstanding side by side, here a chunked and a plain
    // one.
    QCOMPARE(engine.outstanding(), 2);

    engine.cancel(CmdReadMicLevels);
    engine.cancel(CmdSetEqBand);   // nothing outstanding under it: no effect
    QCOMPARE(engine.outstanding(), 1);
    QVERIFY(engine.isOutstanding(CmdReadConfig));
    // A reply that comes in after the cancel finds no request and is dropped without a signal.
    engine.doDataRecieved(reply(CmdReadMicLevels, nullptr, 0), false);
    QCOMPARE(received.count(), 0);

    // A waiting caller whose request is cancelled gets false.
    QTimer::singleShot(0, this, [&] { engine.cancel(CmdReadSpeakerPhases); });
    UCharBuffer buffer(48, 0);
    QVERIFY(!engine.transfer({CmdReadSpeakerPhases, CmdSpeakerTestAlt}, {}, false, 48, buffer.data(), nullptr,
                             false, 600000));
    // Cancelling by one code ends the whole request, so its alternative code is free again too.
    QVERIFY(!engine.isOutstanding(CmdSpeakerTestAlt));
}

void TestDataTransfer::waitsNestAndEachGetsItsOwnReply()
{
    // The inner wait starts in a callback that runs inside the outer one, so the outer call cannot
    // return before the inner call has left the stack, although its answer came first. That answer
    // has to survive until then.
    DataTransfer engine;
    const float outer[12] = {1, 2, 3};
    const float inner[12] = {7, 8, 9};
    UCharBuffer outerBuffer(48, 0), innerBuffer(48, 0);
    bool innerOk = false;
    bool innerReturnedFirst = false;
    bool outerReturned = false;

    QTimer::singleShot(0, this, [&] {
        // The outer request is answered, then a second wait starts inside the first.
        engine.doDataRecieved(reply(CmdReadSpeakerDistances, outer, sizeof outer), false);
        // The code is released as soon as the reply is handled, before the waiting caller gets to
        // run again.
        QVERIFY(!engine.isOutstanding(CmdReadSpeakerDistances));
        QTimer::singleShot(0, this, [&] {
            engine.doDataRecieved(reply(CmdReadSpeakerPhases, inner, sizeof inner), false);
        });
        innerOk = engine.readData(CmdReadSpeakerPhases, 48, innerBuffer.data(), false, 600000);
        // The flag is set only after the outer readData() returns, so finding it still false here
        // proves the order.
        innerReturnedFirst = !outerReturned;
    });
    const bool outerOk = engine.readData(CmdReadSpeakerDistances, 48, outerBuffer.data(), false, 600000);
    outerReturned = true;

    QVERIFY(outerOk);
    QVERIFY(innerOk);
    QVERIFY(innerReturnedFirst);
    QVERIFY(std::memcmp(outerBuffer.constData(), outer, 48) == 0);
    QVERIFY(std::memcmp(innerBuffer.constData(), inner, 48) == 0);
}

void TestDataTransfer::waitingCallerIsRefusedWhileItsCodeIsOutstanding()
{
    DataTransfer engine;
    // This read without a buffer keeps the code occupied. Another read without a buffer would
    // merely re-send it, but a caller that waits is treated differently.
    QVERIFY(engine.readData(CmdReadMicLevels, 40, nullptr, false, 600000));
    UCharBuffer buffer(40, 0x55);
    // Waiting would report someone else's answer as its own: refused at once.
    QVERIFY(!engine.readData(CmdReadMicLevels, 40, buffer.data(), false, 600000));
    // The refusal leaves both sides alone: the caller's buffer is not written, and the first
    // request stays outstanding.
    QCOMPARE(buffer, UCharBuffer(40, 0x55));
    QCOMPARE(engine.outstanding(), 1);
}

void TestDataTransfer::oversizedRequestIsRefused()
{
    DataTransfer engine;
    QSignalSpy errors(&engine, &DataTransfer::cmdSendError);
    // 49 bytes is one more than the payload of a report can carry.
    const UCharBuffer tooLong(49, 1);
    QVERIFY(!engine.transfer({CmdUpgradeVerify}, tooLong, false, 28, nullptr));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<CmdCode>(), CmdUpgradeVerify);
    UCharBuffer buffer(28, 0);
    // query() takes the request as pointer and length, and the same limit holds on that path.
    QVERIFY(!engine.query(CmdUpgradeVerify, tooLong.constData(), 49, 28, buffer.data()));
    QCOMPARE(engine.outstanding(), 0);
    // Nothing of the refused request is left behind: the code is free again.
    QVERIFY(engine.transfer({CmdUpgradeVerify}, UCharBuffer(28, 0), false, 28, nullptr, nullptr, false, 600000));
    QCOMPARE(engine.outstanding(), 1);
    engine.abortAll();
    QCOMPARE(engine.outstanding(), 0);
}

// The generated main() creates the application object that the timers, queued signals and nested
// waits in these tests rely on.
QTEST_MAIN(TestDataTransfer)
#include "tst_datatransfer.moc"
