// Edits that a newer edit of the same processor field makes pointless leave the command queue
// before they are sent: what reaches the processor, in which order, and with which bytes.
// Commands are posted within one pass of the event loop, so what is still waiting when the
// next one arrives does not depend on timing.

#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/HidDevice.h"
#include "device/WireRecords.h"
#include "vproc/VirtualHidBackend.h"

#include "common/RecordingDeviceUi.h"
#include "common/WaitUntil.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

constexpr int LongWaitMs = 60000;
constexpr int Inputs = 8;
constexpr int Outputs = 12;

// One command as posted: its code and exactly the bytes handed to the queue.
struct Command {
    quint32 code = 0;
    UCharBuffer payload;

    bool operator==(const Command& other) const { return code == other.code && payload == other.payload; }
};

template <typename T>
Command command(quint32 code, const T& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return {code, UCharBuffer(bytes, bytes + sizeof(T))};
}

Command band(quint32 code, quint32 channel, quint32 bandIndex, float frequency)
{
    wire::BandRecord r{};
    r.channel = channel;
    r.band = bandIndex;
    r.order = 1.0f;
    r.frequency = frequency;
    r.gain = -2.5f;
    r.q = 1.4f;
    return command(code, r);
}

Command eqBand(quint32 channel, quint32 bandIndex, float frequency)
{
    return band(CmdSetEqBand, channel, bandIndex, frequency);
}

Command word(quint32 code, quint32 value)
{
    return command(code, value);
}

Command channelValues(quint32 channel, float gainDb)
{
    wire::ChannelValueRecord r{};
    r.channel = channel;
    r.gainDb = gainDb;
    r.outputOn = 1.0f;
    return command(CmdSetChannelGain, r);
}

Command mixSwitches(quint32 channel, quint32 source, quint32 mask)
{
    wire::MixSwitchRecord r{};
    r.channel = channel;
    r.inputMask = mask;
    r.source = source;
    return command(CmdSetMixSwitches, r);
}

Command mixLevel(quint32 channel, quint32 input, quint32 source, float levelDb)
{
    wire::MixLevelRecord r{};
    r.channel = channel;
    r.input = input;
    r.levelDb = levelDb;
    r.source = source;
    return command(CmdSetMixLevel, r);
}

Command role(quint32 channel, quint32 roleCode)
{
    wire::SpeakerRoleRecord r{};
    r.channel = channel;
    r.role = roleCode;
    return command(CmdSetSpeakerRole, r);
}

Command volumes(quint32 code, float inputDb, float outputDb)
{
    wire::VolumeRecord r{};
    r.inputDb = inputDb;
    r.outputDb = outputDb;
    r.inputOn = 1.0f;
    r.outputOn = 1.0f;
    return command(code, r);
}

Command sweepStart(float channel)
{
    wire::SweepStartRecord r{};
    r.channel = channel;
    return command(CmdStartFreqSweep, r);
}

Command speakerTest(float level)
{
    wire::TestStartRecord r{};
    r.level = level;
    return command(CmdStartSpeakerTest, r);
}

using Commands = QList<Command>;

// The processor on a cable without latency and the device connection, loaded and with an
// empty recording. The firmware upgrade's finishing command is not among the kinds below: only
// the loader answers it, and the upgrade sends it alone.
struct QueueFixture {
    RecordingDeviceUi ui;
    VirtualHidBackend backend{Inputs, Outputs};
    std::unique_ptr<DSPDevice> device;

    QueueFixture()
    {
        setHidBackend(&backend);
        backend.setLatency(std::chrono::microseconds(0));
        // A processor told to enter its loader stays on the bus while the test looks.
        backend.setReenumerationDelays(LongWaitMs, 0);
        backend.plug();
        device = std::make_unique<DSPDevice>(Inputs, Outputs);
        device->setLoadDelay(0);
    }
    ~QueueFixture()
    {
        device.reset();
        setHidBackend(nullptr);
    }
    bool ready()
    {
        QSignalSpy loaded(device.get(), &DSPDevice::dspParaLoaded);
        if (!loaded.wait(LongWaitMs) || !device->isConnected())
            return false;
        backend.recorder().clear();
        return true;
    }
    bool post(const Command& c) { return device->postCommand(CmdCode(c.code), c.payload.constData(), int(c.payload.size())); }
    bool postAll(const Commands& commands)
    {
        for (const Command& c : commands) {
            if (!post(c))
                return false;
        }
        return true;
    }
    bool drained() { return waitUntil([] { return DSPDevice::pendingCommands() == 0; }, LongWaitMs); }
    // The commands that reached the processor, each cut back to the length it was posted
    // with; the payload bytes after that length must be zero, or the command shows up
    // with its whole 48 bytes and fails any comparison.
    Commands onWire(const Commands& posted)
    {
        Commands wire;
        for (const RecordedReport& report : backend.recorder().reports()) {
            if (report.command == CmdReadConfig)
                continue;
            int length = int(report.payload.size());
            for (const Command& c : posted) {
                if (c.code == report.command) {
                    length = int(c.payload.size());
                    break;
                }
            }
            UCharBuffer bytes(report.payload.begin(), report.payload.begin() + length);
            const bool restZero = std::all_of(report.payload.begin() + length, report.payload.end(),
                                              [](unsigned char b) { return b == 0; });
            wire.append({report.command, restZero ? bytes : report.payload});
        }
        return wire;
    }
};

} // namespace

Q_DECLARE_METATYPE(Command)

namespace QTest {
template <>
char* toString(const Command& c)
{
    QByteArray hex = QByteArray::fromRawData(reinterpret_cast<const char*>(c.payload.constData()),
                                             int(c.payload.size())).toHex(' ');
    return qstrdup(QByteArray::number(c.code, 16).prepend("0x").append(": ").append(hex).constData());
}
} // namespace QTest

class TestCommandCoalescing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void firstAndFinalValueOfABurstArrive();
    void differentTargetsKeepTheirOrder();
    void mergeTable_data();
    void mergeTable();
    void neverMergedKinds_data();
    void neverMergedKinds();
    void waitedCommandsAreNeverMerged();
    void processorHoldsEveryLastValueAfterADrag();
};

void TestCommandCoalescing::firstAndFinalValueOfABurstArrive()
{
    QueueFixture rig;
    QVERIFY(rig.ready());
    const Commands burst{eqBand(3, 7, 100.0f), eqBand(3, 7, 200.0f), eqBand(3, 7, 300.0f), eqBand(3, 7, 400.0f),
                         eqBand(3, 7, 500.0f)};
    QVERIFY(rig.postAll(burst));
    QVERIFY(rig.drained());

    QCOMPARE(rig.onWire(burst), (Commands{burst.first(), burst.last()}));
    float held = 0;
    rig.backend.withProcessor([&](VirtualProcessor& p) { held = p.config().band(3, 7).frequency; });
    QCOMPARE(held, 500.0f);
}

void TestCommandCoalescing::differentTargetsKeepTheirOrder()
{
    QueueFixture rig;
    QVERIFY(rig.ready());
    // Three moves over three linked channels: each newer command takes the waiting one's
    // place, so the channels go out in the order the first move gave them.
    Commands moves;
    for (float f : {1000.0f, 1100.0f, 1200.0f}) {
        for (quint32 ch : {4u, 1u, 9u})
            moves.append(eqBand(ch, 12, f + float(ch)));
    }
    QVERIFY(rig.postAll(moves));
    QVERIFY(rig.drained());

    // The very first command went out as posted; ch1 and ch9 carry the last move's values
    // in their first places; ch4's last value follows them.
    QCOMPARE(rig.onWire(moves), (Commands{moves[0], moves[7], moves[8], moves[6]}));
}

void TestCommandCoalescing::mergeTable_data()
{
    QTest::addColumn<Command>("first");
    QTest::addColumn<Command>("second");
    QTest::addColumn<Command>("between");
    QTest::addColumn<Command>("last");
    QTest::addColumn<bool>("merged");

    // Posted in the order first, second, between, last. Merged: last takes second's place
    // (first, last, between). Not merged: all four arrive as posted.
    QTest::newRow("eq band, other channel between")
        << eqBand(1, 4, 100) << eqBand(1, 4, 110) << eqBand(2, 4, 100) << eqBand(1, 4, 120) << true;
    QTest::newRow("eq band, other band between")
        << eqBand(1, 4, 100) << eqBand(1, 4, 110) << eqBand(1, 5, 100) << eqBand(1, 4, 120) << true;
    QTest::newRow("high-pass, low-pass between")
        << band(CmdSetHighPass, 1, 31, 80) << band(CmdSetHighPass, 1, 31, 90) << band(CmdSetLowPass, 1, 32, 5000)
        << band(CmdSetHighPass, 1, 31, 100) << true;
    QTest::newRow("low-pass, other channel between")
        << band(CmdSetLowPass, 0, 32, 5000) << band(CmdSetLowPass, 0, 32, 5100) << band(CmdSetLowPass, 5, 32, 5000)
        << band(CmdSetLowPass, 0, 32, 5200) << true;
    QTest::newRow("channel values, other channel between")
        << channelValues(2, -1) << channelValues(2, -2) << channelValues(3, -1) << channelValues(2, -3) << true;
    QTest::newRow("mix switches, other source between")
        << mixSwitches(1, 0, 1) << mixSwitches(1, 0, 3) << mixSwitches(1, 1, 1) << mixSwitches(1, 0, 7) << true;
    QTest::newRow("mix level, other input between")
        << mixLevel(1, 0, 1, -3) << mixLevel(1, 0, 1, -4) << mixLevel(1, 2, 1, -3) << mixLevel(1, 0, 1, -5) << true;
    QTest::newRow("mix level, other source between")
        << mixLevel(1, 4, 2, -3) << mixLevel(1, 4, 2, -4) << mixLevel(1, 4, 3, -3) << mixLevel(1, 4, 2, -5) << true;
    QTest::newRow("speaker role, other channel between")
        << role(0, 3) << role(0, 4) << role(1, 3) << role(0, 5) << true;
    QTest::newRow("input source, relay mask between")
        << word(CmdSetInputSource, 1) << word(CmdSetInputSource, 2) << word(CmdSetRelayMask, 3)
        << word(CmdSetInputSource, 4) << true;
    QTest::newRow("relay mask, band between")
        << word(CmdSetRelayMask, 1) << word(CmdSetRelayMask, 2) << eqBand(0, 0, 100) << word(CmdSetRelayMask, 3)
        << true;
    QTest::newRow("output volume, band between")
        << volumes(CmdSetOutputVolume, -5, -10) << volumes(CmdSetOutputVolume, -5, -11) << eqBand(0, 0, 100)
        << volumes(CmdSetOutputVolume, -5, -12) << true;
    // Both volume commands carry all four values: the newer input volume may not overtake
    // the output volume, which would then restore the older input volume.
    QTest::newRow("input volume, output volume between")
        << volumes(CmdSetInputVolume, -5, -10) << volumes(CmdSetInputVolume, -6, -10)
        << volumes(CmdSetOutputVolume, -6, -11) << volumes(CmdSetInputVolume, -7, -11) << false;
    QTest::newRow("eq band, high-pass of the same band index between")
        << band(CmdSetLowPass, 1, 32, 5000) << band(CmdSetLowPass, 1, 32, 5100) << eqBand(1, 32, 100)
        << band(CmdSetLowPass, 1, 32, 5200) << false;
    QTest::newRow("high-pass, speaker role of another channel between")
        << band(CmdSetHighPass, 1, 31, 80) << band(CmdSetHighPass, 1, 31, 90) << role(2, 3)
        << band(CmdSetHighPass, 1, 31, 100) << true;
    // A role may bring its own filter settings, and mixing is kept per source: these keep
    // their order with each other.
    QTest::newRow("high-pass, speaker role of its channel between")
        << band(CmdSetHighPass, 1, 31, 80) << band(CmdSetHighPass, 1, 31, 90) << role(1, 3)
        << band(CmdSetHighPass, 1, 31, 100) << false;
    QTest::newRow("speaker role, eq band of its channel between")
        << role(4, 3) << role(4, 5) << eqBand(4, 0, 100) << role(4, 6) << false;
    QTest::newRow("input source, mix level between")
        << word(CmdSetInputSource, 1) << word(CmdSetInputSource, 2) << mixLevel(0, 4, 2, -3)
        << word(CmdSetInputSource, 3) << false;
    QTest::newRow("mix switches, input source between")
        << mixSwitches(1, 0, 1) << mixSwitches(1, 0, 3) << word(CmdSetInputSource, 1) << mixSwitches(1, 0, 7)
        << false;
    QTest::newRow("eq band, scene save between")
        << eqBand(1, 4, 100) << eqBand(1, 4, 110) << word(CmdSaveScene, 2) << eqBand(1, 4, 120) << false;
    QTest::newRow("eq band, sweep start between")
        << eqBand(1, 4, 100) << eqBand(1, 4, 110) << sweepStart(1) << eqBand(1, 4, 120) << false;
    QTest::newRow("channel values, factory reset between")
        << channelValues(2, -1) << channelValues(2, -2) << Command{CmdFactoryReset, {}} << channelValues(2, -3)
        << false;
    // A record of another length is not one the table knows: sent as it is, every time.
    const Command shortBand{CmdSetEqBand, UCharBuffer(20, 0x01)};
    const Command shortBand2{CmdSetEqBand, UCharBuffer(20, 0x02)};
    const Command shortBand3{CmdSetEqBand, UCharBuffer(20, 0x03)};
    QTest::newRow("eq band of the wrong length")
        << shortBand << shortBand2 << eqBand(2, 4, 100) << shortBand3 << false;
}

void TestCommandCoalescing::mergeTable()
{
    QFETCH(Command, first);
    QFETCH(Command, second);
    QFETCH(Command, between);
    QFETCH(Command, last);
    QFETCH(bool, merged);

    QueueFixture rig;
    QVERIFY(rig.ready());
    const Commands posted{first, second, between, last};
    QVERIFY(rig.postAll(posted));
    QVERIFY(rig.drained());

    const Commands expected = merged ? Commands{first, last, between} : posted;
    QCOMPARE(rig.onWire(posted), expected);
}

void TestCommandCoalescing::neverMergedKinds_data()
{
    QTest::addColumn<Commands>("posted");

    QTest::newRow("load scene") << Commands{word(CmdLoadScene, 1), word(CmdLoadScene, 2), word(CmdLoadScene, 3)};
    QTest::newRow("save scene") << Commands{word(CmdSaveScene, 1), word(CmdSaveScene, 2), word(CmdSaveScene, 3)};
    QTest::newRow("default scene")
        << Commands{word(CmdSetDefaultScene, 1), word(CmdSetDefaultScene, 2), word(CmdSetDefaultScene, 3)};
    QTest::newRow("delete scene")
        << Commands{word(CmdDeleteScene, 1), word(CmdDeleteScene, 2), word(CmdDeleteScene, 3)};
    QTest::newRow("scene slot")
        << Commands{word(CmdSelectSceneSlot, 1), word(CmdSelectSceneSlot, 2), word(CmdSelectSceneSlot, 3)};
    QTest::newRow("factory reset")
        << Commands{Command{CmdFactoryReset, {}}, Command{CmdFactoryReset, {}}, Command{CmdFactoryReset, {}}};
    QTest::newRow("enter upgrade")
        << Commands{Command{CmdEnterUpgrade, {}}, Command{CmdEnterUpgrade, {}}, Command{CmdEnterUpgrade, {}}};
    QTest::newRow("sweep start") << Commands{sweepStart(0), sweepStart(1), sweepStart(2)};
    QTest::newRow("speaker test") << Commands{speakerTest(0.5f), speakerTest(0.6f), speakerTest(0.7f)};
}

void TestCommandCoalescing::neverMergedKinds()
{
    QFETCH(Commands, posted);
    QueueFixture rig;
    QVERIFY(rig.ready());
    QVERIFY(rig.postAll(posted));
    QVERIFY(rig.drained());
    QCOMPARE(rig.onWire(posted), posted);
}

void TestCommandCoalescing::waitedCommandsAreNeverMerged()
{
    QueueFixture rig;
    QVERIFY(rig.ready());
    const Commands c{eqBand(6, 2, 100), eqBand(6, 2, 200), eqBand(6, 2, 300), eqBand(6, 2, 400),
                     eqBand(6, 2, 500)};
    QVERIFY(rig.postAll({c[0], c[1]}));
    // While the caller waits for the third, two more are posted behind it: the waited one
    // neither takes the second's place nor gives its own to them.
    QTimer::singleShot(0, this, [&] { rig.postAll({c[3], c[4]}); });
    QVERIFY(rig.device->execCommand(CmdSetEqBand, c[2].payload.constData(), int(c[2].payload.size())));
    QVERIFY(rig.drained());
    QCOMPARE(rig.onWire(c), (Commands{c[0], c[1], c[2], c[4]}));
}

void TestCommandCoalescing::processorHoldsEveryLastValueAfterADrag()
{
    // At full-speed timing the processor answers slower than edits arrive: a drag of band 10
    // over every channel, one step per millisecond, ends with the processor holding each
    // channel's last value, having received far fewer commands than were posted.
    QueueFixture rig;
    QVERIFY(rig.ready());
    rig.backend.setLatency(std::chrono::milliseconds(1));
    Commands posted;
    QList<float> lastFrequency(Outputs);
    for (int step = 0; step < 40; ++step) {
        for (quint32 ch = 0; ch < quint32(Outputs); ++ch) {
            lastFrequency[int(ch)] = 500.0f + float(step * 10 + int(ch));
            posted.append(eqBand(ch, 10, lastFrequency[int(ch)]));
            QVERIFY(rig.post(posted.last()));
        }
        QTest::qWait(1);
    }
    QVERIFY(rig.drained());

    const Commands wire = rig.onWire(posted);
    QVERIFY2(wire.size() < posted.size() / 2, qPrintable(QString::number(wire.size())));
    for (const Command& c : wire)
        QVERIFY(posted.contains(c));
    rig.backend.withProcessor([&](VirtualProcessor& p) {
        for (int ch = 0; ch < Outputs; ++ch)
            QCOMPARE(p.config().band(ch, 10).frequency, lastFrequency[ch]);
    });
}

QTEST_GUILESS_MAIN(TestCommandCoalescing)
#include "tst_commandcoalescing.moc"
