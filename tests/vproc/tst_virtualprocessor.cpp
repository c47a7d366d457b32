/*
 * Feeds output reports straight into a VirtualProcessor, with no link or threads, and checks the
 * replies, the configuration block, the stored scenes and the firmware image. Helpers wrap a
 * payload into a report and pass it to the processor, and the tests then read the reply or the
 * state behind it. The processor is a shared member that is replaced before each test, so a test
 * builds up its own state, and the order of its requests matters. Several tests depend on such an
 * order: a scene slot is selected before its data is transferred, a sweep or speaker test is
 * started before it is read, and the loader mode is entered before an image is sent.
 */
#include "common/WireReports.h"
#include "device/CmdCode.h"
#include "vproc/VirtualProcessor.h"

#include <QtTest>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <set>

using namespace testwire;

namespace {

// Copies the value's memory as it lies, padding and host byte order included, so it suits plain
// records without pointers.
template <typename T>
UCharBuffer bytesOf(const T& value)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    return UCharBuffer(p, p + sizeof(T));
}

// Joins the values as raw 4-byte floats, in the way consecutive fields lie in the block: six
// values give 24 bytes.
UCharBuffer floats(std::initializer_list<float> values)
{
    UCharBuffer out;
    for (float v : values) {
        const UCharBuffer b = bytesOf(v);
        out.append(b);
    }
    return out;
}


// Byte offset of a field in the configuration block, array indexes included. It has to be a macro
// because offsetof takes a member name, which a function cannot receive.
#define BLOCK_AT(member) int(offsetof(layout::DspConfigBlock, member))

} // namespace

class TestVirtualProcessor : public QObject
{
    Q_OBJECT

    // Six inputs, eight outputs: roles 3, 4, 1, 2, 19, 20, 0, 0 in a new image.
    VirtualProcessor p{6, 8};

    // Drops the transition that handle() also returns. Tests that need to know whether the
    // processor wants to restart call handle() directly.
    QList<UCharBuffer> send(const UCharBuffer& report)
    {
        return p.handle(report.constData(), int(report.size())).replies;
    }
    // The one reply a report gets (an empty buffer, and a failed check, otherwise).
    UCharBuffer ask(const UCharBuffer& report)
    {
        const QList<UCharBuffer> replies = send(report);
        if (replies.size() != 1)
            return {};
        return replies.first();
    }
    // Offset and length are in 32-bit words, not bytes. The same request layout serves
    // configuration and scene reads; only the command differs.
    UCharBuffer chunkRequest(quint32 command, quint32 offset, quint32 words = wire::ChunkWords)
    {
        const wire::ChunkHeader h{offset, words};
        return outputRecord(command, h);
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so no row sees
    // changes made by an earlier one.
    void init() { p = VirtualProcessor(6, 8); }

    void malformedReportsGetNoAnswer_data()
    {
        // An output report is 65 bytes: the report ID, then 64 bytes with the magic at offset 4
        // and the checksum at offset 8. That is why the rows add 1 to these offsets. Each row
        // breaks one thing and leaves the rest valid where it can, so that a refusal points to
        // that one check.
        QTest::addColumn<UCharBuffer>("report");
        UCharBuffer wrongMagic = outputWord(CmdSetInputSource, quint32(2));
        const quint32 badMagic = 0xBEEFFEE2;
        std::memcpy(wrongMagic.data() + 1 + 4, &badMagic, 4);
        const quint32 sum = wire::checksum(wrongMagic.constData() + 1);
        std::memcpy(wrongMagic.data() + 1 + 8, &sum, 4);   // the sum itself is right
        QTest::newRow("wrong magic") << wrongMagic;

        UCharBuffer wrongSum = outputWord(CmdSetInputSource, quint32(2));
        // Flips one bit of the stored sum and leaves the contents it covers as they were.
        wrongSum[1 + 8] ^= 0x01;
        QTest::newRow("wrong checksum") << wrongSum;
        QTest::newRow("all zero") << UCharBuffer(65, 0);
        // Without its first byte the report is 64 bytes long, and its fields sit one place earlier
        // than handle() expects them.
        QTest::newRow("without report ID") << outputWord(CmdSetInputSource, quint32(2)).mid(1);
        UCharBuffer otherId = outputWord(CmdSetInputSource, quint32(2));
        // The checksum starts after the ID byte, so it still matches; the ID alone must cause the
        // refusal.
        otherId[0] = 1;
        QTest::newRow("report ID 1") << otherId;
        QTest::newRow("unknown code") << outputWord(0x20000099u, quint32(2));
        // This code appears in answers to sweep reads and is not accepted as a request.
        QTest::newRow("reply-only code") << outputReport(CmdSweepAltA);
        // The loader's codes are known only in loader mode, and a new processor starts in
        // processor mode.
        QTest::newRow("loader command") << outputReport(CmdUpgradeReady);
    }

    // Silence alone is not enough: the block is compared too, so a command that was obeyed but not
    // answered would also fail.
    void malformedReportsGetNoAnswer()
    {
        QFETCH(UCharBuffer, report);
        const UCharBuffer before = p.configBytes();
        QVERIFY(send(report).isEmpty());
        QCOMPARE(p.configBytes(), before);
    }

    void repliesAreValidNumberedReports()
    {
        const QList<UCharBuffer> requests = {outputReport(CmdFactoryReset), outputReport(CmdReadMicLevels),
                                             chunkRequest(CmdReadConfig, 0)};
        // A new processor numbers its replies from 1 and adds one for each, whichever command is
        // answered.
        quint32 expected = 1;
        for (const UCharBuffer& request : requests) {
            const UCharBuffer reply = ask(request);
            QCOMPARE(reply.size(), wire::ReportSize);
            QVERIFY(wire::isValidReport(reply.constData(), int(reply.size())));
            QCOMPARE(wire::wordAt(reply.constData(), 64, 4), wire::ReportMagic);
            QCOMPARE(sequenceOf(reply), expected++);
            // Dropping the report ID brings the request to the same 64-byte layout as the reply,
            // so one helper reads the command from both.
            QCOMPARE(commandOf(reply), testwire::commandOf(request.mid(1)));
        }
    }

    // Each row gives a command, its payload, the place in the block where it should land and the
    // bytes expected there. The channel and index fields of a record only choose the place and are
    // not stored; the values after them are.
    void queuedCommandsChangeTheBlock_data()
    {
        QTest::addColumn<quint32>("command");
        QTest::addColumn<UCharBuffer>("payload");
        QTest::addColumn<int>("offset");
        QTest::addColumn<UCharBuffer>("expected");

        // Channel 2 and band 7 select the offset. The other five floats, order, frequency, gain, q
        // and reserved, are stored in that sequence, and the non-zero reserved value proves that
        // it is carried over too.
        wire::BandRecord eq{};
        eq.channel = 2; eq.band = 7; eq.order = 1.0f; eq.frequency = 120.0f; eq.gain = -3.5f; eq.q = 2.2f;
        eq.reserved = 0.25f;
        QTest::newRow("EQ band") << quint32(CmdSetEqBand) << bytesOf(eq) << BLOCK_AT(channels[2].bands[7])
                                 << floats({1.0f, 120.0f, -3.5f, 2.2f, 0.25f});
        // The crossovers live in the same band array as the EQ: band 31 holds the high-pass and
        // band 32 the low-pass, each with its own command.
        wire::BandRecord hp{};
        hp.channel = 0; hp.band = 31; hp.order = 4.0f; hp.frequency = 5000.0f; hp.gain = -3.0f; hp.q = 0.72010678f;
        QTest::newRow("high-pass") << quint32(CmdSetHighPass) << bytesOf(hp) << BLOCK_AT(channels[0].bands[31])
                                   << floats({4.0f, 5000.0f, -3.0f, 0.72010678f, 0.0f});
        wire::BandRecord lp{};
        lp.channel = 7; lp.band = 32; lp.order = 8.0f; lp.frequency = 80.0f; lp.gain = -3.0f; lp.q = 0.70710677f;
        QTest::newRow("low-pass, last channel") << quint32(CmdSetLowPass) << bytesOf(lp)
                                                << BLOCK_AT(channels[7].bands[32])
                                                << floats({8.0f, 80.0f, -3.0f, 0.70710677f, 0.0f});
        const wire::ChannelValueRecord cv{1, -6.5f, 1.25f, 180.0f, 0.0f, 1.0f};
        QTest::newRow("channel values") << quint32(CmdSetChannelGain) << bytesOf(cv) << BLOCK_AT(channels[1].gain)
                                        << floats({-6.5f, 1.25f, 180.0f, 0.0f, 1.0f});
        const wire::VolumeRecord vol{-10.0f, 2.0f, 1.0f, 0.0f};
        QTest::newRow("input volume") << quint32(CmdSetInputVolume) << bytesOf(vol) << BLOCK_AT(inputVolume)
                                      << floats({-10.0f, 2.0f, 1.0f, 0.0f});
        // The same payload as the row above is expected at the same offset, although the command
        // differs.
        QTest::newRow("output volume") << quint32(CmdSetOutputVolume) << bytesOf(vol) << BLOCK_AT(inputVolume)
                                       << floats({-10.0f, 2.0f, 1.0f, 0.0f});
        // Bit n of the mask becomes float n of the switches: 0b100101 has bits 0, 2 and 5 set,
        // which gives 1, 0, 1, 0, 0, 1.
        const wire::MixSwitchRecord analog{3, 0b100101u, {}, 0};
        QTest::newRow("mix switches HIGH-IN") << quint32(CmdSetMixSwitches) << bytesOf(analog)
                                              << BLOCK_AT(channels[3].analogAOn)
                                              << floats({1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f});
        // With 3 in the last field the mask addresses a stereo pair instead. Bit 7 turns on the
        // second switch of stereo[1], and the first one stays 0.
        const wire::MixSwitchRecord spdif{3, 1u << 7, {}, 3};
        QTest::newRow("mix switches SPDIF") << quint32(CmdSetMixSwitches) << bytesOf(spdif)
                                            << BLOCK_AT(channels[3].stereo[1].leftOn) << floats({0.0f, 1.0f});
        // The last field selects the group of inputs and the third the input within it, so group 1
        // with index 2 is analogBLevel[2].
        const wire::MixLevelRecord low{4, 0, 2, -12.0f, 0, 1};
        QTest::newRow("mix level LOW-IN") << quint32(CmdSetMixLevel) << bytesOf(low)
                                          << BLOCK_AT(channels[4].analogBLevel[2]) << floats({-12.0f});
        // For stereo inputs the index counts left and right in turn: 5 = 2 x 2 + 1 is the right
        // side of pair 2.
        const wire::MixLevelRecord dsd{4, 0, 5, -7.5f, 0, 4};
        QTest::newRow("mix level DSD right") << quint32(CmdSetMixLevel) << bytesOf(dsd)
                                             << BLOCK_AT(channels[4].stereo[2].rightLevel) << floats({-7.5f});
        // The source is stored as an integer, while the switches and levels around it are floats.
        QTest::newRow("input source") << quint32(CmdSetInputSource) << bytesOf(quint32(3)) << BLOCK_AT(source)
                                      << bytesOf(qint32(3));
        const wire::SpeakerRoleRecord role{5, 17, 0};
        // mid(4) removes the leading channel word, so the expected bytes are the role 17 and the
        // zero after it.
        QTest::newRow("speaker role") << quint32(CmdSetSpeakerRole) << bytesOf(role) << BLOCK_AT(channels[5].role)
                                      << bytesOf(role).mid(4);
        // A mask again, but unpacked into one float for each of the six inputs.
        QTest::newRow("input level mask") << quint32(CmdSetRelayMask) << bytesOf(quint32(0b100101))
                                          << BLOCK_AT(inputLevelSelect)
                                          << floats({1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f});
        QTest::newRow("default scene") << quint32(CmdSetDefaultScene) << bytesOf(quint32(6)) << BLOCK_AT(currentScene)
                                       << bytesOf(qint32(6));
    }

    // The expected block is a copy taken before the command, with the row's bytes written over it.
    // Comparing whole blocks catches a value that was not stored as well as a write that touched a
    // neighbouring field.
    void queuedCommandsChangeTheBlock()
    {
        QFETCH(quint32, command);
        QFETCH(UCharBuffer, payload);
        QFETCH(int, offset);
        QFETCH(UCharBuffer, expected);

        UCharBuffer block = p.configBytes();
        std::memcpy(block.data() + offset, expected.constData(), size_t(expected.size()));

        const UCharBuffer reply = ask(outputReport(command, payload.constData(), int(payload.size())));
        QCOMPARE(commandOf(reply), command);
        QCOMPARE(p.configBytes(), block);   // exactly these bytes changed
    }

    // One band record is changed from row to row, so each row keeps the fields set before it;
    // moving a row alters what it tests.
    void refusedRecordsAreEchoedButChangeNothing_data()
    {
        QTest::addColumn<UCharBuffer>("report");
        wire::BandRecord band{};
        // With eight outputs the channels run from 0 to 7, which makes 8 the first one outside.
        band.channel = 8; band.band = 3; band.order = 1.0f; band.frequency = 100.0f;
        QTest::newRow("channel beyond the model") << outputRecord(CmdSetEqBand, band);
        band.channel = 0; band.band = 31;
        QTest::newRow("crossover under the EQ code") << outputRecord(CmdSetEqBand, band);
        band.band = 5;
        QTest::newRow("EQ band under the high-pass code") << outputRecord(CmdSetHighPass, band);
        // Band 32 is the highest in use, for the low-pass, so 33 is the first beyond it.
        band.band = 33;
        QTest::newRow("band 33") << outputRecord(CmdSetLowPass, band);
        const wire::ChannelValueRecord nan{0, std::nanf(""), 0.0f, 0.0f, 1.0f, 0.0f};
        QTest::newRow("not a number") << outputRecord(CmdSetChannelGain, nan);
        QTest::newRow("source 5") << outputWord(CmdSetInputSource, quint32(5));
        // Index 3 is the right side of pair 1, but group 2 does not own that pair. Both fields are
        // in range, and only their combination is refused.
        const wire::MixLevelRecord pair{0, 0, 3, -3.0f, 0, 2};
        QTest::newRow("BT with the SPDIF pair") << outputRecord(CmdSetMixLevel, pair);
        QTest::newRow("save position 10") << outputWord(CmdSaveScene, quint32(10));
        // A new processor has nothing stored at position 4, so loading it must not overwrite the
        // current scene with an empty one.
        QTest::newRow("load an empty position") << outputWord(CmdLoadScene, quint32(4));
    }

    // A refused record still gets a reply with its own command code, so that code does not tell
    // the host whether the change was made. The block does.
    void refusedRecordsAreEchoedButChangeNothing()
    {
        QFETCH(UCharBuffer, report);
        const UCharBuffer before = p.configBytes();
        QCOMPARE(commandOf(ask(report)), commandOf(report.mid(1)));
        QCOMPARE(p.configBytes(), before);
    }

    // Collects the whole block the way a host would. The offsets run from 0 to 3000 in steps of
    // ten words, so the last reply carries one word: 300 x 10 + 1 = 3001.
    void configurationReadsInChunks()
    {
        p.setModelCode(0x6800A102);
        p.setVersion(0x00020104);
        UCharBuffer collected(layout::ConfigSize, 0);
        int requests = 0;
        for (quint32 offset = 0; offset < 3001; offset += 10, ++requests) {
            const UCharBuffer reply = ask(chunkRequest(CmdReadConfig, offset));
            QCOMPARE(commandOf(reply), quint32(CmdReadConfig));
            QCOMPARE(payloadWord(reply, 0), offset);
            const quint32 count = payloadWord(reply, 1);
            QCOMPARE(count, offset == 3000 ? 1u : 10u);
            // The payload starts at byte 16 of a reply and its first two words are offset and
            // count, which puts the data at byte 24. The count was checked just before, so the
            // last copy ends exactly at the end of the buffer.
            std::memcpy(collected.data() + offset * 4, reply.constData() + 24, count * 4);
        }
        QCOMPARE(requests, 301);
        QCOMPARE(collected, p.configBytes());

        // Past the end nothing is carried; more than ten words are never sent in one report.
        QCOMPARE(payloadWord(ask(chunkRequest(CmdReadConfig, 3001)), 1), 0u);
        // An offset so close to the top of the 32-bit range overflows when multiplied by four, so
        // a bounds check in bytes could let it through.
        QCOMPARE(payloadWord(ask(chunkRequest(CmdReadConfig, 0xFFFFFFF0u)), 1), 0u);
        QCOMPARE(payloadWord(ask(chunkRequest(CmdReadConfig, 20, 50)), 1), 10u);
    }

    // A saved position holds the scene part, the first SceneSize bytes of the block. Saving also
    // sets the position's bit in the scene mask and makes it the current scene.
    void scenePositionsSaveLoadAndDelete()
    {
        const wire::ChannelValueRecord quiet{0, -12.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        const wire::ChannelValueRecord loud{0, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        ask(outputRecord(CmdSetChannelGain, quiet));
        ask(outputWord(CmdSaveScene, quint32(3)));
        QCOMPARE(p.config().sceneMask(), 1u << 3);
        QCOMPARE(p.config().currentScene(), 3);
        QCOMPARE(p.sceneBytes(3), p.config().sceneBytes());

        ask(outputRecord(CmdSetChannelGain, loud));
        // Taken after the change to the loud gain, so the comparison shows that loading replaces
        // the scene part and nothing behind it.
        const UCharBuffer global = p.configBytes().mid(layout::SceneSize);
        QCOMPARE(commandOf(ask(outputWord(CmdLoadScene, quint32(3)))), quint32(CmdLoadScene));
        QCOMPARE(p.config().outputGain(0), -12.0);
        QCOMPARE(p.configBytes().mid(layout::SceneSize), global);   // volumes, source, scenes kept

        ask(outputWord(CmdSaveScene, quint32(7)));
        // Makes position 3 current again, so that the next command deletes the scene in use. The
        // mask then goes from bits 3 and 7 to bit 7 alone.
        ask(outputWord(CmdSetDefaultScene, quint32(3)));
        QCOMPARE(p.config().currentScene(), 3);
        ask(outputWord(CmdDeleteScene, quint32(3)));
        QCOMPARE(p.config().sceneMask(), 1u << 7);
        QCOMPARE(p.sceneBytes(3), UCharBuffer(layout::SceneSize, 0));
        QCOMPARE(p.config().currentScene(), 3);   // the host chooses the replacement
    }

    // The chunks themselves name no slot. CmdSelectSceneSlot chooses it, and the reads and writes
    // that follow use that slot until another is selected.
    void sceneDataTransfersUseTheSelectedSlot()
    {
        UCharBuffer scene(layout::SceneSize);
        for (int i = 0; i < scene.size(); ++i)
            scene[i] = static_cast<unsigned char>(i * 7 + 3);

        QCOMPARE(commandOf(ask(outputWord(CmdSelectSceneSlot, quint32(2)))), quint32(CmdSelectSceneSlot));
        int reports = 0;
        for (quint32 offset = 0; offset < 2977; offset += 10, ++reports) {
            wire::DataChunk chunk{};
            // 2977 words make 297 full chunks and a last one with seven words at offset 2970, 298
            // reports in all.
            chunk.header = {offset, qMin(10u, 2977u - offset)};
            std::memcpy(chunk.data, scene.constData() + offset * 4, chunk.header.wordCount * 4);
            // The slot must count as occupied only once its final chunk is in; otherwise a broken
            // transfer would leave half a scene that could be loaded.
            if (offset + 10 >= 2977)
                QVERIFY2(!p.config().isSceneOccupied(2), "occupied before its last chunk");
            const UCharBuffer ack = ask(outputRecord(CmdWriteSceneData, chunk));
            QCOMPARE(commandOf(ack), quint32(CmdWriteSceneData));
            QCOMPARE(payloadWord(ack, 0), offset);
            QCOMPARE(payloadWord(ack, 1), chunk.header.wordCount);
        }
        QCOMPARE(reports, 298);
        QVERIFY(p.config().isSceneOccupied(2));
        QCOMPARE(p.sceneBytes(2), scene);

        // Reading back from the slot; an empty slot reads as zeros.
        ask(outputWord(CmdSelectSceneSlot, quint32(4)));
        // Payload words 0 and 1 are offset and count, so word 2 is the first word of data.
        QCOMPARE(payloadWord(ask(chunkRequest(CmdReadSceneData, 100)), 2), 0u);
        ask(outputWord(CmdSelectSceneSlot, quint32(2)));
        UCharBuffer read(layout::SceneSize, 0);
        for (quint32 offset = 0; offset < 2977; offset += 10) {
            const UCharBuffer reply = ask(chunkRequest(CmdReadSceneData, offset));
            QCOMPARE(payloadWord(reply, 0), offset);
            QCOMPARE(payloadWord(reply, 1), offset == 2970 ? 7u : 10u);
            std::memcpy(read.data() + offset * 4, reply.constData() + 24, payloadWord(reply, 1) * 4);
        }
        QCOMPARE(read, scene);
    }

    // The identity, model code and version, must survive the reset. The changed gain and the scene
    // saved at position 5 must not.
    void factoryResetRestoresDefaultsAndKeepsIdentity()
    {
        p.setModelCode(0x6800A102);
        p.setVersion(0x00020104);
        const wire::ChannelValueRecord cv{2, -20.0f, 3.0f, 180.0f, 0.0f, 1.0f};
        ask(outputRecord(CmdSetChannelGain, cv));
        ask(outputWord(CmdSaveScene, quint32(5)));

        QCOMPARE(commandOf(ask(outputReport(CmdFactoryReset))), quint32(CmdFactoryReset));
        DspConfig expected = DspConfig::makeDefault(6, 8);
        expected.block().modelCode = 0x6800A102;
        expected.block().version = 0x00020104;
        // After a reset bit 0 alone is set: position 0 holds the default scene and the others are
        // empty.
        expected.setSceneMask(1u);
        QCOMPARE(p.configBytes(), expected.bytes());
        QCOMPARE(p.sceneBytes(0), expected.sceneBytes());
        QCOMPARE(p.sceneBytes(5), UCharBuffer(layout::SceneSize, 0));
    }

    // The levels vary from poll to poll, so the test checks tendencies over twenty polls instead
    // of exact values.
    void microphoneLevelsMoveLikeARoom()
    {
        QList<wire::MicLevelRecord> polls;
        for (int i = 0; i < 20; ++i) {
            const UCharBuffer reply = ask(outputReport(CmdReadMicLevels));
            QCOMPARE(commandOf(reply), quint32(CmdReadMicLevels));
            polls.append(payloadOf<wire::MicLevelRecord>(reply));
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(polls.last().unused), 8), QByteArray(8, '\0'));
        }
        int changedBands = 0;
        double low = 0, high = 0;
        for (int i = 0; i < polls.size(); ++i) {
            const wire::MicLevelRecord& r = polls[i];
            // Adds up the eight lowest and the eight highest of the 32 bands, over all polls, to
            // compare bass with treble.
            for (int k = 0; k < 8; ++k) {
                low += r.levels[k];
                high += r.levels[24 + k];
            }
            if (i > 0) {
                for (int k = 0; k < 32; ++k)
                    changedBands += r.levels[k] != polls[i - 1].levels[k] ? 1 : 0;
            }
        }
        // Twenty polls give 19 comparisons of 32 bands, 608 in all. More than 304 of them, over
        // half, must show a change.
        QVERIFY2(changedBands > 19 * 16, "the spectrum should move on most polls");
        QVERIFY2(low > high, "a cabin is louder in the low bands");
        QVERIFY(high > 0);
    }

    // A sweep is started once and then read in batches of ten points. A point that is not ready
    // carries the word 0xFFFFFFFF, and the host asks for the same batch again until none is left.
    void sweepPointsFollowTheChannel()
    {
        // Before a sweep nothing is measured.
        const wire::SweepPointRequest early{0};
        for (float v : payloadOf<wire::SweepPointRecord>(ask(outputRecord(CmdReadSweepPoints, early))).values)
            QCOMPARE(wire::wordAt(reinterpret_cast<const unsigned char*>(&v), 4, 0), 0xFFFFFFFFu);

        wire::SweepStartRecord start{};
        start.channel = 2.0f;   // CH3, "FL FULL"
        QCOMPARE(commandOf(ask(outputRecord(CmdStartFreqSweep, start))), quint32(CmdStartFreqSweep));

        // Read the sweep the way the host does: each batch until all its points are ready.
        std::set<quint32> codes;
        int notReadyAnswers = 0;
        QVector<float> curve(400);
        for (quint32 s = 0; s < 400; s += 10) {
            // A batch may be answered as not ready twice at most; the third answer has to be
            // complete. This also keeps the loop from running for ever.
            for (int attempt = 0;; ++attempt) {
                QVERIFY(attempt < 3);
                const wire::SweepPointRequest req{s};
                const UCharBuffer reply = ask(outputRecord(CmdReadSweepPoints, req));
                codes.insert(commandOf(reply));
                const auto rec = payloadOf<wire::SweepPointRecord>(reply);
                QCOMPARE(rec.start, s);
                bool ready = true;
                for (int i = 0; i < 10; ++i) {
                    quint32 raw;
                    std::memcpy(&raw, &rec.values[i], 4);
                    if (raw == 0xFFFFFFFF) {
                        ready = false;
                        continue;
                    }
                    // The values are power ratios, hence 10 and not 20 times the logarithm. The
                    // allowed range of -100 to 0 dB means ratios from 1e-10 to 1.
                    const double db = 10.0 * std::log10(rec.values[i]);
                    QVERIFY2(db >= -100.0 && db <= 0.0, qPrintable(QString::number(db)));
                    curve[int(s) + i] = float(db);
                }
                if (ready)
                    break;
                ++notReadyAnswers;
            }
        }
        // Answers to the same read command come under three different codes. The exact comparison
        // demands that each of them turns up and that no other does, so a host has to accept all
        // three.
        QCOMPARE(codes, (std::set<quint32>{CmdReadSweepPoints, CmdSweepAltA, CmdSweepAltB}));
        // Both limits matter: at least two pending answers, so that the retry is really used, and
        // no more than ten over the 40 batches.
        QVERIFY(notReadyAnswers >= 2);
        QVERIFY(notReadyAnswers <= 10);

        // A 24 dB/oct high-pass at 1 kHz takes the bass away from the same channel.
        wire::BandRecord hp{};
        hp.channel = 2; hp.band = 31; hp.order = 4.0f; hp.frequency = 1000.0f; hp.gain = -3.0f; hp.q = 0.70710677f;
        ask(outputRecord(CmdSetHighPass, hp));
        // The sweep is started again after the filter is set, so that the new points are measured
        // with it. The curve from the first sweep stays as the reference.
        ask(outputRecord(CmdStartFreqSweep, start));
        const int at100Hz = 93;   // 20 Hz x 1000^(93/399) = 100 Hz
        QVERIFY(std::fabs(VirtualRoom::sweepFrequency(at100Hz) - 100.0) < 1.0);
        const wire::SweepPointRequest req{quint32(at100Hz)};
        ask(outputRecord(CmdReadSweepPoints, req));   // first answers of a batch may be pending
        const auto rec = payloadOf<wire::SweepPointRecord>(ask(outputRecord(CmdReadSweepPoints, req)));
        // 100 Hz lies about 3.3 octaves below 1 kHz, which at 24 dB per octave is roughly 80 dB of
        // loss. Asking for 30 dB leaves room for the noise floor.
        QVERIFY(10.0 * std::log10(rec.values[0]) < curve[at100Hz] - 30.0);

        // A channel without a speaker hears only the noise floor.
        start.channel = 6.0f;   // CH7, "NOTUSED"
        ask(outputRecord(CmdStartFreqSweep, start));
        const wire::SweepPointRequest mid{200};
        const auto quiet = payloadOf<wire::SweepPointRecord>(ask(outputRecord(CmdReadSweepPoints, mid)));
        QVERIFY(10.0 * std::log10(quiet.values[0]) < -70.0);

        // The last batch carries only the points below 400.
        const wire::SweepPointRequest tail{395};
        ask(outputRecord(CmdReadSweepPoints, tail));
        const UCharBuffer last = ask(outputRecord(CmdReadSweepPoints, tail));
        QVERIFY(payloadWord(last, 2 + 4) != 0xFFFFFFFFu);
        QCOMPARE(payloadWord(last, 2 + 5), 0xFFFFFFFFu);
    }

    // Two channels are prepared first: channel 1 with 2 ms of delay and channel 3 with its phase
    // turned by 180 degrees. The test must find both again in its distance and phase readings.
    void speakerTestFindsTheSpeakers()
    {
        const wire::ChannelValueRecord late{1, 0.5f, 2.0f, 0.0f, 1.0f, 0.0f};
        ask(outputRecord(CmdSetChannelGain, late));
        const wire::ChannelValueRecord inverted{3, 0.5f, 0.0f, 180.0f, 1.0f, 0.0f};
        ask(outputRecord(CmdSetChannelGain, inverted));

        // Before a test the readings are empty.
        const auto none = payloadOf<wire::SpeakerReadingRecord>(ask(outputReport(CmdReadSpeakerDistances)));
        for (float v : none.values)
            QCOMPARE(v, 0.0f);

        wire::TestStartRecord start{};
        start.level = 0.5f;
        // Run twice because the phase answer changes its code: the first test answers with
        // CmdReadSpeakerPhases and the second with CmdSpeakerTestAlt, in the same record layout.
        for (int test = 1; test <= 2; ++test) {
            QCOMPARE(commandOf(ask(outputRecord(CmdStartSpeakerTest, start))), quint32(CmdStartSpeakerTest));
            const UCharBuffer dReply = ask(outputReport(CmdReadSpeakerDistances));
            const UCharBuffer pReply = ask(outputReport(CmdReadSpeakerPhases));
            QCOMPARE(commandOf(dReply), quint32(CmdReadSpeakerDistances));
            QCOMPARE(commandOf(pReply), quint32(test == 1 ? CmdReadSpeakerPhases : CmdSpeakerTestAlt));
            const auto d = payloadOf<wire::SpeakerReadingRecord>(dReply);
            const auto ph = payloadOf<wire::SpeakerReadingRecord>(pReply);
            for (int c = 0; c < 6; ++c) {
                QVERIFY2(d.values[c] > 0.5f && d.values[c] < 4.0f, qPrintable(QString::number(c)));
                QVERIFY(std::fabs(ph.values[c]) > 0.02f);
                // Both sides are true or false: the reading must be positive for channel 3 and
                // must not be positive for the other five speakers.
                QCOMPARE(ph.values[c] > 0.0f, c == 3);   // positive: inverted polarity
            }
            // The record has room for twelve channels. Channels 6 and 7 have no speaker and 8 to
            // 11 do not exist here, so their readings must stay within the 0.02 threshold.
            for (int c = 6; c < 12; ++c) {   // NOTUSED and beyond the model
                QVERIFY(std::fabs(d.values[c]) < 0.02f);
                QVERIFY(std::fabs(ph.values[c]) <= 0.02f);
            }
            // CH2's 2 ms of delay put it 0.68 m further away than the speaker itself.
            const wire::ChannelValueRecord prompt{1, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f};
            // The delay is removed in a copy of the processor, which yields the speaker's own
            // distance and leaves the state for the second round untouched. 2 ms at 340 m/s is the
            // expected 0.68 m.
            VirtualProcessor copy = p;
            copy.handle(outputRecord(CmdSetChannelGain, prompt).constData(), 65);
            QVERIFY(std::fabs(d.values[1] - VirtualRoom::speakerDistance(copy.config(), 1) - 0.68f) < 0.001f);
        }
    }

    void upgradeRunsThroughTheLoader()
    {
        // The running processor knows nothing of the loader's commands.
        for (quint32 code : {CmdUpgradeReady, CmdUpgradeData, CmdUpgradeVerify, CmdUpgradeFinish})
            QVERIFY(send(outputReport(code)).isEmpty());

        // handle() only asks for the change of mode through its transition; the mode itself
        // changes when the link acts on it, which setMode() stands for here. So handle() is called
        // directly, because ask() would drop the transition.
        const VirtualProcessor::Result enter = p.handle(outputReport(CmdEnterUpgrade).constData(), 65);
        QCOMPARE(enter.replies.size(), 1);
        QCOMPARE(commandOf(enter.replies.first()), quint32(CmdEnterUpgrade));
        QCOMPARE(enter.transition, VirtualProcessor::Transition::EnterLoader);

        p.setMode(VirtualProcessor::Mode::Loader);   // the link re-enumerates it
        // The refusal works both ways: in loader mode the ordinary configuration commands get no
        // answer.
        QVERIFY(send(chunkRequest(CmdReadConfig, 0)).isEmpty());
        const UCharBuffer ready = ask(outputReport(CmdUpgradeReady));
        QCOMPARE(commandOf(ready), quint32(CmdUpgradeReady));

        // A 37-byte image: 10 words (the last padded), in reports of 8 words with the total.
        UCharBuffer image(40, 0);
        for (int i = 0; i < 37; ++i)
            image[i] = static_cast<unsigned char>(0xA0 + i);
        // Two chunks: eight words at offset 0 and the remaining two at offset 8. Both announce the
        // total of ten words.
        for (quint32 offset = 0; offset < 10; offset += 8) {
            wire::UpgradeChunk chunk{};
            chunk.header = {offset, qMin(8u, 10u - offset)};
            std::memcpy(chunk.data, image.constData() + offset * 4, chunk.header.wordCount * 4);
            chunk.totalWords = 10;
            const UCharBuffer ack = ask(outputRecord(CmdUpgradeData, chunk));
            QCOMPARE(payloadWord(ack, 0), offset);
            QCOMPARE(payloadWord(ack, 1), chunk.header.wordCount);
        }
        QCOMPARE(p.upgradeImage(), image);

        wire::UpgradeSummary summary{};
        // The size is the true length in bytes, not the padded one. 37 / 4 gives nine whole words,
        // so the loader's sum leaves out byte 36, the only one in the tenth word.
        summary.size = 37;
        const auto answer = payloadOf<wire::UpgradeSummary>(ask(outputRecord(CmdUpgradeVerify, summary)));
        quint32 sum = 0;
        for (int w = 0; w < 9; ++w)   // whole words only
            sum += wire::wordAt(image.constData(), 40, w * 4);
        QCOMPARE(answer.checksum, sum);
        QCOMPARE(answer.marker, wire::UpgradeMarker);
        QCOMPARE(answer.size, 37u);

        // The finish names the sum the image must have.
        summary.checksum = sum;
        const VirtualProcessor::Result finish = p.handle(outputRecord(CmdUpgradeFinish, summary).constData(), 65);
        QCOMPARE(finish.replies.size(), 1);
        QCOMPARE(finish.transition, VirtualProcessor::Transition::LeaveLoader);
        QVERIFY(p.upgradeFinished());
    }

    // The loader starts the new firmware only for an image received whole whose sum is the one
    // announced; any other finish is answered and leaves it waiting, ready for the rest.
    void onlyAVerifiedFinishLeavesTheLoader()
    {
        p.setMode(VirtualProcessor::Mode::Loader);
        UCharBuffer image(64, 0);
        for (int i = 0; i < 64; ++i)
            image[i] = static_cast<unsigned char>(i + 1);
        // Sends eight words, 32 bytes, from the given word offset and announces 16 in total, so
        // offsets 0 and 8 together complete the image.
        const auto sendChunk = [&](quint32 offset) {
            wire::UpgradeChunk chunk{};
            chunk.header = {offset, 8};
            std::memcpy(chunk.data, image.constData() + offset * 4, 32);
            chunk.totalWords = 16;
            ask(outputRecord(CmdUpgradeData, chunk));
        };
        wire::UpgradeSummary summary{};
        summary.size = 64;
        for (int w = 0; w < 16; ++w)
            summary.checksum += wire::wordAt(image.constData(), 64, w * 4);

        // Every finish is answered; the transition tells whether the processor restarts.
        const auto finish = [&](const wire::UpgradeSummary& s) {
            const VirtualProcessor::Result result = p.handle(outputRecord(CmdUpgradeFinish, s).constData(), 65);
            // A missing or doubled reply becomes a value that matches neither of the transitions
            // compared below, so the check fails whichever was expected.
            return result.replies.size() == 1 ? result.transition : VirtualProcessor::Transition(-1);
        };
        sendChunk(0);   // the second half never arrives
        QCOMPARE(finish(summary), VirtualProcessor::Transition::None);
        QCOMPARE(p.mode(), VirtualProcessor::Mode::Loader);
        QVERIFY(!p.isRestarting());
        QCOMPARE(commandOf(ask(outputReport(CmdUpgradeReady))), quint32(CmdUpgradeReady));

        // Only the second half is sent. The first is still there, because a finish that was turned
        // down does not discard what has been received.
        sendChunk(8);
        wire::UpgradeSummary wrong = summary;
        // Now the image is whole, and a sum that is off by one is the only reason left to refuse
        // it.
        wrong.checksum += 1;
        QCOMPARE(finish(wrong), VirtualProcessor::Transition::None);
        QVERIFY(!p.upgradeFinished());

        QCOMPARE(finish(summary), VirtualProcessor::Transition::LeaveLoader);
        QVERIFY(p.upgradeFinished());
        // Off the bus it comes up as itself: a loader no more.
        QVERIFY(p.isRestarting());
        QCOMPARE(p.modeOnNextStart(), VirtualProcessor::Mode::Processor);
        // Until this call the restart is merely pending. Afterwards the roles are swapped back:
        // loader commands fall silent and configuration reads are answered again.
        p.completeRestart();
        QCOMPARE(p.mode(), VirtualProcessor::Mode::Processor);
        QVERIFY(send(outputReport(CmdUpgradeReady)).isEmpty());
        QVERIFY(!send(chunkRequest(CmdReadConfig, 0)).isEmpty());
    }

    // The announced total comes from the host and could demand an enormous buffer, so the image is
    // limited to MaxImageWords whatever the chunk says.
    void oversizedImageIsCapped()
    {
        p.setMode(VirtualProcessor::Mode::Loader);
        wire::UpgradeChunk chunk{};
        chunk.header = {0, 8};
        chunk.totalWords = 0xFFFFFFFF;
        QCOMPARE(payloadWord(ask(outputRecord(CmdUpgradeData, chunk)), 1), 8u);
        QCOMPARE(p.upgradeImageWords(), VirtualProcessor::MaxImageWords);
        // Starts two words before the limit with eight words of data. Two fit, and the reply
        // reports that count, so the host can see that the rest was not taken.
        chunk.header = {VirtualProcessor::MaxImageWords - 2, 8};
        QCOMPARE(payloadWord(ask(outputRecord(CmdUpgradeData, chunk)), 1), 2u);
    }
};

QTEST_GUILESS_MAIN(TestVirtualProcessor)
#include "tst_virtualprocessor.moc"
