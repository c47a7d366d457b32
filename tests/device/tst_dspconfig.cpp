/*
 * Checks DspConfig, which keeps the processor's settings as one 12004-byte block, through its
 * typed readers and setters and through the raw bytes. Most tests start from makeDefault() with a
 * number of inputs and outputs, change the image by setter or by whole assignment, and read it
 * back. Where a call must be refused, a raw copy taken beforehand is compared afterwards, so even
 * a partial write shows. Band readers such as bandGain() also take a second, flat image, which
 * supplies the values shown for a bypassed channel.
 */
#include "device/DspConfig.h"

#include <QFile>
#include <QtTest>

#include <cstring>

// The configuration image: defaults, whole-block and scene assignment, the bypass rule of the
// band readers, derived values and mix addressing.
class TestDspConfig : public QObject
{
    Q_OBJECT

private slots:
    void defaultImageMatchesGolden();
    void newImageLeavesUnusedChannelsZero();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name without
    // the ending once for each row.
    void assignAcceptsOnlyWholeBlock_data();
    void assignAcceptsOnlyWholeBlock();
    void sceneAssignmentKeepsGlobals();
    void reservedFieldsAreCarried();
    void bypassedChannelReadsFlatBands();
    void volumeScale_data();
    void volumeScale();
    void volumeReadBack();
    void crossoverTypeDecoding_data();
    void crossoverTypeDecoding();
    void crossoverSlopeAndOrder();
    void stereoSourceMixAddressing();
    void mixMaskBits_data();
    void mixMaskBits();
    void outOfRangeSourceAndScene();
    void outOfRangeIndicesAreRefused_data();
    void outOfRangeIndicesAreRefused();
};

// Makes a deep copy of the block, so a snapshot stays as it was when the configuration changes
// later. It reads the block itself and does not depend on bytes().
static QByteArray raw(const DspConfig& cfg)
{
    return QByteArray(reinterpret_cast<const char*>(&cfg.block()), layout::ConfigSize);
}

void TestDspConfig::defaultImageMatchesGolden()
{
    // Built by hand from the block layout for the 6-input, 10-output model and reviewed field
    // by field; never regenerated from this code.
    QFile golden(qEnvironmentVariable("TUVO_TEST_DATA") + "/default_config_6in_10out.bin");
    // The folder comes from the environment. If the variable is unset, the path starts at the root
    // directory and the failure message shows it.
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
    const QByteArray expected = golden.readAll();
    // The loop below indexes the expected bytes up to ConfigSize, so the length must be settled
    // first.
    QCOMPARE(expected.size(), layout::ConfigSize);

    const DspConfig cfg = DspConfig::makeDefault(6, 10);
    const QByteArray actual = raw(cfg);
    // Reporting the first differing offset lets a maintainer look up the field in the block
    // layout.
    for (int i = 0; i < layout::ConfigSize; ++i) {
        if (actual[i] != expected[i])
            QFAIL(qPrintable(QString("first difference at byte %1").arg(i)));
    }
    // The exported buffer is checked separately, because raw() above bypasses bytes().
    const UCharBuffer b = cfg.bytes();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.constData()), b.size()), expected);
}

void TestDspConfig::newImageLeavesUnusedChannelsZero()
{
    const DspConfig cfg = DspConfig::makeDefault(4, 6);
    static const layout::ChannelConfig zero{};
    // Comparing memory instead of single fields also catches reserved fields and a negative zero.
    for (int c = 6; c < layout::MaxOutputs; ++c)
        QVERIFY2(std::memcmp(&cfg.block().channels[c], &zero, sizeof(zero)) == 0, qPrintable(QString("CH%1").arg(c + 1)));

    // The live channels have their defaults; the roles of CH1..CH6 are the factory ones.
    const int roles[6] = {3, 4, 1, 2, 19, 20};
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(cfg.speakerRole(c), roles[c]);
        QCOMPARE(cfg.outputGain(c), 0.5);
        QVERIFY(cfg.isOutputOn(c));
    }
    // Inputs 4..13 of a 4-input model stay zero even on the live channels.
    QCOMPARE(cfg.block().channels[0].analogALevel[4], 0.0f);
    // Input 3 is the last one of this model and has the -40 dB default, so the zero at input 4
    // marks an unused input and is not the general default.
    QCOMPARE(cfg.block().channels[0].analogALevel[3], -40.0f);
    QCOMPARE(cfg.version(), 0x20180104u);
}

void TestDspConfig::assignAcceptsOnlyWholeBlock_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << false;
    // The scene part alone is 96 bytes shorter than the whole image and must not pass for one.
    QTest::newRow("scene sized") << 11908 << false;
    QTest::newRow("one short") << 12003 << false;
    QTest::newRow("one long") << 12005 << false;
    QTest::newRow("exact") << 12004 << true;
}

void TestDspConfig::assignAcceptsOnlyWholeBlock()
{
    QFETCH(int, size);
    QFETCH(bool, accepted);

    DspConfig cfg = DspConfig::makeDefault(4, 6);
    const QByteArray before = raw(cfg);
    // The pattern makes no sense as settings, yet the exact length is accepted and stored
    // unchanged: assign() judges the size and not the field values.
    const UCharBuffer incoming(size, 0xA5);

    QCOMPARE(cfg.assign(incoming), accepted);
    if (accepted)
        QCOMPARE(raw(cfg), QByteArray(size, char(0xA5)));
    else
        QCOMPARE(raw(cfg), before);
}

void TestDspConfig::sceneAssignmentKeepsGlobals()
{
    DspConfig cfg = DspConfig::makeDefault(4, 6);
    // The arguments are input dB, output dB, input on and output on. Different values for each
    // pair would reveal a swap in the checks below.
    cfg.setVolumes(-3.0, -5.0, true, false);
    cfg.setInputSource(DspConfig::Spdif);
    cfg.setCurrentScene(4);
    cfg.setSceneMask(0x13);

    DspConfig other = DspConfig::makeDefault(4, 6);
    other.setOutputGain(2, -12.5);
    // This reserved word lies in the scene part, so it must travel with the scene, unlike the
    // volumes, source, current scene and scene mask.
    other.block().reserved0 = 0xCAFEF00D;
    const UCharBuffer scene = other.sceneBytes();
    QCOMPARE(scene.size(), 11908);

    QVERIFY(!cfg.assignScene(UCharBuffer(11907)));
    // A complete image is refused too; it is not cut down to its scene part.
    QVERIFY(!cfg.assignScene(other.bytes()));
    // Still the default gain, so neither refused call has written anything.
    QCOMPARE(cfg.outputGain(2), 0.5);

    QVERIFY(cfg.assignScene(scene));
    QCOMPARE(cfg.outputGain(2), -12.5);
    QCOMPARE(cfg.block().reserved0, 0xCAFEF00Du);
    QCOMPARE(cfg.inputVolumeDb(), -3.0);
    QCOMPARE(cfg.outputVolumeDb(), -5.0);
    QVERIFY(cfg.isInputVolumeOn());
    QVERIFY(!cfg.isOutputVolumeOn());
    QCOMPARE(cfg.inputSource(), int(DspConfig::Spdif));
    QCOMPARE(cfg.currentScene(), 4);
    QCOMPARE(cfg.sceneMask(), 0x13u);

    // The typed form holds the same bytes.
    DspConfig typed = DspConfig::makeDefault(4, 6);
    typed.setScene(other.scene());
    QCOMPARE(typed.sceneBytes(), scene);
}

void TestDspConfig::reservedFieldsAreCarried()
{
    UCharBuffer incoming = DspConfig::makeDefault(6, 8).bytes();
    // Overlays the block layout on the byte buffer, so the marks go in as if they had arrived from
    // outside.
    auto* blk = reinterpret_cast<layout::DspConfigBlock*>(incoming.data());
    blk->reserved0 = 0x11223344;
    blk->reserved1 = 0x55667788;
    blk->channels[1].bands[4].reserved = 123.25f;
    blk->channels[1].bands[31].reserved = -7.5f;
    blk->channels[1].roleArgument = 9;

    DspConfig cfg(6, 8);
    QVERIFY(cfg.assign(incoming));
    // The values after the band index are order, frequency, gain and Q. There is no argument for
    // the band's reserved field, so the setter must leave it alone; replacing the whole record
    // would lose the 123.25.
    QVERIFY(cfg.setBand(1, 4, 1.0f, 1000.0f, 3.0f, 2.0f));
    QVERIFY(cfg.setBand(1, 31, 4.0f, 80.0f, -3.0f, 0.70710677f));
    QCOMPARE(cfg.roleArgument(1), 9);

    QCOMPARE(cfg.block().channels[1].bands[4].reserved, 123.25f);
    QCOMPARE(cfg.block().channels[1].bands[31].reserved, -7.5f);
    QCOMPARE(cfg.block().reserved0, 0x11223344u);
    QCOMPARE(cfg.block().reserved1, 0x55667788u);
}

void TestDspConfig::bypassedChannelReadsFlatBands()
{
    const DspConfig flat = DspConfig::makeDefault(4, 6);
    DspConfig live = DspConfig::makeDefault(4, 6);
    // Both channels get the same settings, so any difference read below comes from the bypass
    // alone.
    for (int c : {0, 1}) {
        QVERIFY(live.setBand(c, 5, 1.0f, 1000.0f, 7.5f, 2.0f));
        QVERIFY(live.setBand(c, 31, 3.0f, 120.0f, -3.0f, DspConfig::crossoverQFromType(2)));
    }
    QVERIFY(live.setEqBypass(1, true));

    // CH2 (index 1) is bypassed: band 5 shows the flat band 5, 63 Hz.
    QCOMPARE(live.bandGain(1, 5, flat), 0.0);
    // The Q is stored in single precision, and 5.8f widened to double differs from 5.8 by more
    // than QCOMPARE tolerates, so the comparison is made in float.
    QCOMPARE(float(live.bandQ(1, 5, flat)), 5.8f);
    QCOMPARE(live.bandFrequency(1, 5, flat), 63);
    QCOMPARE(live.bandOrder(1, 5), 1.0);
    // The crossover stays live.
    QCOMPARE(live.bandGain(1, 31, flat), -18.0);
    QCOMPARE(live.bandFrequency(1, 31, flat), 120);
    QCOMPARE(live.crossoverType(1, 31), 2);
    // CH1 is not bypassed and shows its own band.
    QCOMPARE(live.bandGain(0, 5, flat), 7.5);
    QCOMPARE(live.bandQ(0, 5, flat), 2.0);
    QCOMPARE(live.bandFrequency(0, 5, flat), 1000);
    // The stored values are untouched by the bypass.
    QCOMPARE(live.band(1, 5).gain, 7.5f);
}

// The rows lie on a straight line of 0.46 dB per percent starting at -40 dB: 50 % gives -40 + 23 =
// -17 dB, 87 % gives -40 + 40.02 = 0.02 dB, and 100 % gives 6 dB.
void TestDspConfig::volumeScale_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("dB");
    QTest::addColumn<int>("readBack");
    QTest::newRow("0 %") << 0 << -40.0 << 0;
    QTest::newRow("87 %") << 87 << 0.02 << 87;
    QTest::newRow("100 %") << 100 << 6.0 << 100;
    QTest::newRow("50 %") << 50 << -17.0 << 50;
}

void TestDspConfig::volumeScale()
{
    QFETCH(int, percent);
    QFETCH(double, dB);
    QFETCH(int, readBack);
    QVERIFY(DspConfig::isPercent(percent));
    // Uses an absolute tolerance because near 0 dB two numbers of about 40 cancel, and the
    // rounding left over can be large relative to a result of 0.02.
    QVERIFY(qAbs(DspConfig::percentToDb(percent) - dB) < 1e-9);
    QCOMPARE(DspConfig::dbToPercent(DspConfig::percentToDb(percent)), readBack);
}

void TestDspConfig::volumeReadBack()
{
    // 0 dB lies at 40 / 0.46 = 86.96 % and rounds to 87, which converts back to 0.02 dB. A trip
    // starting from dB is therefore not exact, while the percent values tested above survive
    // theirs.
    QCOMPARE(DspConfig::dbToPercent(0.0), 87);
    QCOMPARE(DspConfig::dbToPercent(-40.0), 0);
    QCOMPARE(DspConfig::dbToPercent(6.0), 100);
    // The valid range is 0 to 100 with both ends included.
    QVERIFY(!DspConfig::isPercent(101));
    QVERIFY(!DspConfig::isPercent(-1));
    // Halves go upward: -34.25 dB is exactly 12.5 %.
    QCOMPARE(DspConfig::dbToPercent(-34.25), 13);

    DspConfig cfg = DspConfig::makeDefault(4, 6);
    cfg.setVolumes(0.0, -40.0, true, false);
    QCOMPARE(cfg.inputVolumePercent(), 87);
    QCOMPARE(cfg.outputVolumePercent(), 0);
}

// In a crossover band the Q field serves as a code for the filter type. The three codes are about
// 0.013 apart, starting at 0.70710677 for type 0, and smaller values, down to zero, also read as
// type 0.
void TestDspConfig::crossoverTypeDecoding_data()
{
    QTest::addColumn<float>("storedQ");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("butterworth") << 0.70710677f << 0 << "BUTTERWOTH";
    QTest::newRow("bessel as stored") << 0.7201068f << 1 << "BESSEL";
    QTest::newRow("linkwitz as stored") << 0.73310679f << 2 << "LINKWITZ";
    QTest::newRow("just below butterworth") << 0.7071f << 0 << "BUTTERWOTH";
    QTest::newRow("EQ-like Q") << 0.5f << 0 << "BUTTERWOTH";
    QTest::newRow("zero") << 0.0f << 0 << "BUTTERWOTH";
}

void TestDspConfig::crossoverTypeDecoding()
{
    QFETCH(float, storedQ);
    QFETCH(int, type);
    QFETCH(QString, name);

    DspConfig cfg = DspConfig::makeDefault(4, 6);
    // Band 31 is a crossover band; its Q is set directly so that the decoder sees exactly the
    // stored float.
    QVERIFY(cfg.setBandQ(0, 31, storedQ));
    QCOMPARE(cfg.crossoverType(0, 31), type);
    QCOMPARE(DspConfig::crossoverTypeName(cfg.crossoverType(0, 31)), name);
    // Encoding the decoded type gives the stored single-precision code back.
    QCOMPARE(DspConfig::crossoverTypeFromQ(DspConfig::crossoverQFromType(type)), type);
}

void TestDspConfig::crossoverSlopeAndOrder()
{
    // Slope and order convert at -6 dB per order: -30 / -6 = 5, and order 8 gives -48.
    QCOMPARE(DspConfig::orderFromSlope(-30.0), 5.0);
    QCOMPARE(DspConfig::orderFromSlope(-24.0), 4.0);
    QCOMPARE(DspConfig::orderFromSlope(0.0), 0.0);
    QCOMPARE(DspConfig::slopeFromOrder(8.0), -48.0);

    const DspConfig flat = DspConfig::makeDefault(4, 6);
    DspConfig cfg = DspConfig::makeDefault(4, 6);
    QVERIFY(cfg.setBandOrder(2, 32, 4.0f));
    // Only the order was set, yet the gain reads 4 * -6 = -24, because a crossover's gain is
    // derived from its order.
    QCOMPARE(cfg.bandGain(2, 32, flat), -24.0);
    QCOMPARE(cfg.bandOrder(2, 32), 4.0);
}

void TestDspConfig::stereoSourceMixAddressing()
{
    DspConfig cfg = DspConfig::makeDefault(4, 6);
    QVERIFY(cfg.setInputSource(DspConfig::Spdif));
    const QByteArray before = raw(cfg);

    // "SPDIF" uses stereo block 1; its pair is inputs 2 (left) and 3 (right).
    QVERIFY(!cfg.setMixLevel(0, 0, -6.0));
    // Input 5 would be a right side by parity but lies outside the pair, so the setter checks the
    // pair as well as the side.
    QVERIFY(!cfg.setMixLevel(0, 5, -6.0));
    QCOMPARE(raw(cfg), before);

    QVERIFY(cfg.setMixLevel(0, 2, -6.0));
    QCOMPARE(cfg.block().channels[0].stereo[1].leftLevel, -6.0f);
    QVERIFY(cfg.setMixLevel(0, 3, -9.0));
    QCOMPARE(cfg.block().channels[0].stereo[1].rightLevel, -9.0f);
    // Other stereo blocks and the analogue blocks are untouched.
    QCOMPARE(cfg.block().channels[0].stereo[0].leftLevel, 0.0f);
    QCOMPARE(cfg.block().channels[0].analogALevel[2], -40.0f);

    // Readers take the side from the index parity without checking the pair.
    QCOMPARE(cfg.mixLevel(0, 0), -6.0);
    QCOMPARE(cfg.mixLevel(0, 5), -9.0);
    QVERIFY(cfg.isMixEnabled(0, 4));     // CH1 is even: left mixed in by default
    QVERIFY(!cfg.isMixEnabled(0, 1));

    // Analogue sources address input j directly.
    QVERIFY(cfg.setInputSource(DspConfig::LowIn));
    QVERIFY(cfg.setMixLevel(1, 3, -12.0));
    // LOW-IN keeps its levels in the analogue B block, apart from both the A block and the stereo
    // blocks.
    QCOMPARE(cfg.block().channels[1].analogBLevel[3], -12.0f);
    QCOMPARE(cfg.mixLevel(1, 3), -12.0);
    // Index 5 is within the six mix inputs even on a 4-input model; 6 is not.
    QVERIFY(cfg.setMixLevel(1, 5, -1.0));
    QVERIFY(!cfg.setMixLevel(1, 6, -1.0));
    // A reader given a refused index returns 0.0, which is also a possible level, so the result
    // alone does not reveal a bad index.
    QCOMPARE(cfg.mixLevel(1, 6), 0.0);
}

// The analogue sources 0 and 1 use one bit per input from bit 0, so 0x05 turns on inputs 0 and 2.
// A stereo source s uses bit 2s for left and 2s + 1 for right: BT is 2, so its right side is bit
// 5. Readers go by parity, which is why that single bit shows as inputs 1, 3 and 5.
void TestDspConfig::mixMaskBits_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QList<int>>("expectedOn");   // inputs reading as mixed in afterwards
    QTest::newRow("HIGH-IN") << 0 << 0x05u << QList<int>{0, 2};
    QTest::newRow("LOW-IN") << 1 << 0x22u << QList<int>{1, 5};
    QTest::newRow("BT right") << 2 << (1u << 5) << QList<int>{1, 3, 5};
    QTest::newRow("SPDIF both") << 3 << ((1u << 6) | (1u << 7)) << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("DSD left, foreign bits ignored") << 4 << ((1u << 8) | 0x3Fu) << QList<int>{0, 2, 4};
}

void TestDspConfig::mixMaskBits()
{
    QFETCH(int, source);
    QFETCH(quint32, mask);
    QFETCH(QList<int>, expectedOn);

    DspConfig cfg = DspConfig::makeDefault(6, 8);
    QVERIFY(cfg.setInputSource(source));
    // Bits belonging to other sources do not make the call fail; they are left out of the mask
    // read back.
    QVERIFY(cfg.setMixMask(3, mask));
    for (int j = 0; j < 6; ++j)
        QCOMPARE(cfg.isMixEnabled(3, j), expectedOn.contains(j));
    // For DSD, source 4, this is 3 << 8 = 0x300, so the mask 0x13F must read back as 0x100. For
    // the analogue sources it covers the six mix inputs.
    const quint32 sourceBits = source < 2 ? 0x3Fu : (3u << (2 * source));
    QCOMPARE(cfg.mixMask(3), mask & sourceBits);
}

void TestDspConfig::outOfRangeSourceAndScene()
{
    DspConfig cfg = DspConfig::makeDefault(4, 6);
    // Written straight into the block, because setInputSource() and setCurrentScene() refuse such
    // values. An assigned image can still contain them, since its fields are not checked.
    cfg.block().source = 7;
    cfg.block().currentScene = 12;
    cfg.setSceneMask(0x20B);
    const QByteArray before = raw(cfg);

    // Only the reader falls back to LOW-IN. The mix functions below still go by the stored 7: they
    // read zero or off and refuse to write.
    QCOMPARE(cfg.inputSource(), int(DspConfig::LowIn));
    QCOMPARE(cfg.mixLevel(0, 0), 0.0);
    QVERIFY(!cfg.isMixEnabled(0, 0));
    QVERIFY(!cfg.setMixLevel(0, 0, -3.0));
    QVERIFY(!cfg.setMixMask(0, 1));
    // Sources run from 0 to 4 and scenes from 0 to 9, so 5 and 10 are the first values refused.
    QVERIFY(!cfg.setInputSource(5));
    QVERIFY(!cfg.setCurrentScene(10));
    // Reading must not repair the block either: the stored 7 and 12 are still there.
    QCOMPARE(raw(cfg), before);

    // The stored scene 12 reads as scene 0.
    QCOMPARE(cfg.currentScene(), 0);
    const QVector<bool> states = cfg.sceneStates();
    QCOMPARE(states.size(), 10);
    // 0x20B is 0x200 + 8 + 2 + 1, which sets bits 9, 3, 1 and 0. Bit n stands for the scene with
    // index n.
    QCOMPARE(states, (QVector<bool>{true, true, false, true, false, false, false, false, false, true}));
}

// Each row has one bad index and one good one, so a refusal can be put down to a single cause.
// Channel 6 is the first beyond this model's six outputs although the block has a record for it,
// and band 33 is one past the last crossover band, 32.
void TestDspConfig::outOfRangeIndicesAreRefused_data()
{
    QTest::addColumn<int>("chn");
    QTest::addColumn<int>("band");
    QTest::newRow("channel -1") << -1 << 0;
    QTest::newRow("channel beyond the model") << 6 << 0;
    QTest::newRow("channel 12") << 12 << 0;
    QTest::newRow("band -1") << 0 << -1;
    QTest::newRow("band 33") << 0 << 33;
}

void TestDspConfig::outOfRangeIndicesAreRefused()
{
    QFETCH(int, chn);
    QFETCH(int, band);

    const DspConfig flat = DspConfig::makeDefault(4, 6);
    DspConfig cfg = DspConfig::makeDefault(4, 6);
    // Put recognisable values into CH7's record so a reader that ignored the range would see them.
    cfg.block().channels[6].bands[0] = {1.0f, 500.0f, 4.0f, 2.0f, 0.0f};
    cfg.block().channels[6].gain = -7.0f;
    const QByteArray before = raw(cfg);

    QVERIFY(!cfg.setBand(chn, band, 1.0f, 100.0f, 1.0f, 1.0f));
    QVERIFY(!cfg.setBandOrder(chn, band, 2.0f));
    QVERIFY(!cfg.setBandFrequency(chn, band, 100.0f));
    // Out-of-range reads give plain zeros, neither the flat image's values nor the stored ones.
    // For channel 6 a reader without the check would return the 4 dB gain put in above.
    QCOMPARE(cfg.bandGain(chn, band, flat), 0.0);
    QCOMPARE(cfg.bandQ(chn, band, flat), 0.0);
    QCOMPARE(cfg.bandFrequency(chn, band, flat), 0);
    QCOMPARE(cfg.bandOrder(chn, band), 0.0);
    // In the two band rows the channel is 0, which is valid. These setters would then succeed,
    // failing the checks here and changing the block compared at the end.
    if (!cfg.isChannel(chn)) {
        QVERIFY(!cfg.setOutputGain(chn, -1.0));
        QVERIFY(!cfg.setEqBypass(chn, true));
        QVERIFY(!cfg.setSpeakerRole(chn, 5, 0));
        QVERIFY(!cfg.setMixLevel(chn, 0, -3.0));
        QCOMPARE(cfg.outputGain(chn), 0.0);
        QCOMPARE(cfg.speakerRole(chn), 0);
        QCOMPARE(cfg.mixLevel(chn, 0), 0.0);
    }
    // Covers the whole block, so a refused setter that wrote into a neighbouring record would show
    // as well.
    QCOMPARE(raw(cfg), before);
}

QTEST_GUILESS_MAIN(TestDspConfig)
#include "tst_dspconfig.moc"
