/*
 * Runs the microphone poll, the frequency sweep and the speaker test through the data facade
 * against one simulated processor whose raw answers are scripted beforehand. A test loads its
 * answers with script() or queueSweep(), starts the measurement, then compares the recorded
 * requests, the channel's result and the messages shown. Sweep answers have to be queued before
 * the start, because startFreqSweep() comes back only when the sweep has ended; anything meant to
 * happen during it hangs on a message or a signal. Script, recorder and UI calls are shared
 * between tests, and init() empties them.
 */
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "device/DataTransfer.h"
#include "model/OutputChannel.h"

#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Levels = std::array<unsigned char, MeasureScript::MicBands>;
using Batch = std::array<float, MeasureScript::SweepBatch>;
using Readings = std::array<float, MeasureScript::Speakers>;

// Used both to compare the messages and, for the running sweep, as the key of a reaction, so the
// wording must match exactly.
const QString SweepRunning = QStringLiteral("Frequency sweep in progress ...");
const QString SweepDone = QStringLiteral("Frequency sweep is complete!");
const QString TestRunning = QStringLiteral("Delay and phase testing is in progress ...");
const QString TestDone = QStringLiteral("Delay and phase testing is complete!");

// Valid channels are 0 to 9; the value itself serves as the first channel that is out of range.
constexpr int Outputs = 10;

Batch batchOf(float value)
{
    Batch b;
    b.fill(value);
    return b;
}

// A float with all bits set, which is a NaN and so compares unequal to everything. It is built
// from its bits with memcpy because no numeric value converts to it.
float notReadyMark()
{
    const quint32 bits = 0xFFFFFFFFu;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// What a point of raw linear value v becomes, as the processor's figures are computed.
double dbOf(float v)
{
    // Mathematically this is 10 * log10(v), for example about -3.01 for 0.5. The detour over +1
    // and -10 is kept in single precision because its rounding is part of the expected figure.
    return double(10.0f * (std::log10(v) + 1.0f) - 10.0f);
}

} // namespace

// Needed to carry the types through QVariant in the data rows; the alias hides the comma of the
// array type from the macro.
Q_DECLARE_METATYPE(Levels)
Q_DECLARE_METATYPE(QVector<double>)

// The measurements against the virtual processor, through the facade: the microphone's
// spectrum, the frequency sweep and the speaker test, with exact raw answers scripted into
// the processor so that what goes over the wire and what the facade returns can be checked.
class TestMeasurements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void micLevelsBecomeTheSpectrum_data();
    void micLevelsBecomeTheSpectrum();
    void stoppingTheMicrophoneEndsAnOutstandingPoll();
    void sweepPointValues_data();
    void sweepPointValues();
    void startWord395EndsTheSweep();
    void secondMeasurementDuringASweepIsRefused();
    void refusedOrImpossibleSweeps_data();
    void refusedOrImpossibleSweeps();
    void pulledCableEndsTheSweep();
    void speakerTest_data();
    void speakerTest();
    void speakerTestWithoutProcessorSendsNothing();
    void noticesInTheUserLanguage_data();
    void noticesInTheUserLanguage();
    void displayRevealsOnlyArrivedPoints();   // last: its display timer runs on afterwards

private:
    // Gives f access to the processor's measurement script; the answers set there are what the
    // device will read.
    void script(const std::function<void(MeasureScript&)>& f);
    // Queues one sweep answer. start is the position that the answer claims, whatever was asked
    // for: 395 can answer a request for 0. Answers are used up in the order queued.
    void queueSweep(quint32 start, const Batch& values, quint32 code = 0);
    // The start positions asked for, in order; a repeated number means that a batch was requested
    // again.
    QList<quint32> sweepRequestStarts();
    bool replug();

    // Created first and destroyed last, so the device in the rig never outlives its UI.
    std::unique_ptr<ReactingDeviceUi> m_ui;
    std::unique_ptr<ModelRig> m_rig;
};

void TestMeasurements::initTestCase()
{
    registerLinkMetaTypes();
    m_ui = std::make_unique<ReactingDeviceUi>();
    m_rig = std::make_unique<ModelRig>(6, Outputs, true);
    QVERIFY(m_rig->waitLoaded());
}

void TestMeasurements::init()
{
    // The tests share the rig; one that left the processor unreachable is noticed here.
    QVERIFY(m_rig->device->isConnected());
    QVERIFY(m_rig->drain());
    // A configuration read still running would add its own commands to the recorded order that the
    // tests compare.
    QVERIFY(waitUntil([&] { return !m_rig->device->transfer()->isOutstanding(CmdReadConfig); }, ModelRig::WaitMs));
    // Answers left in the queue by a failed test would otherwise be given to the next sweep.
    script([](MeasureScript& s) { s.clear(); });
    m_ui->calls.clear();
    m_ui->reactions.clear();
    m_rig->backend.recorder().clear();
}

void TestMeasurements::cleanup()
{
    // Polling has its own timer and would go on into the next test; sweepPointValues() leaves it
    // running.
    m_rig->data->stopMicReading();
    m_rig->backend.clearFaults();
    // Faults are lifted before this, since replug() waits for a load that needs its replies.
    if (!m_rig->backend.isPlugged())
        QVERIFY(replug());
}

void TestMeasurements::script(const std::function<void(MeasureScript&)>& f)
{
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { f(p.measureScript()); });
}

void TestMeasurements::queueSweep(quint32 start, const Batch& values, quint32 code)
{
    script([&](MeasureScript& s) { s.queueSweepAnswer({start, values, code}); });
}

QList<quint32> TestMeasurements::sweepRequestStarts()
{
    QList<quint32> starts;
    for (const RecordedReport& r : m_rig->backend.recorder().reports(CmdReadSweepPoints)) {
        const auto req = r.as<wire::SweepPointRequest>();
        if (req.count != 400)
            return {0xDEAD};   // every request asks for the whole curve's length
        starts.append(req.start);
    }
    return starts;
}

bool TestMeasurements::replug()
{
    // Listens before plugging in, so that a quick load is not missed.
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    m_rig->backend.plug();
    return loaded.wait(ModelRig::WaitMs) && m_rig->device->isConnected();
}

// ---- microphone ----

void TestMeasurements::micLevelsBecomeTheSpectrum_data()
{
    QTest::addColumn<Levels>("levels");
    QTest::addColumn<QVector<double>>("spectrum");

    // 32 levels from 0 to 255 become 64 points from 0 to 100: band k gives point 2k, and the odd
    // points lie halfway between their neighbours.
    Levels full;
    full.fill(255);
    QTest::newRow("all 255") << full << QVector<double>(64, 100.0);
    Levels silent{};
    QTest::newRow("all 0") << silent << QVector<double>(64, 0.0);

    // Bands alternate silent and full: the odd points in between read half, the last point
    // lies between the half at 61 and the full band at 62.
    Levels alternating;
    QVector<double> expected(64);
    for (int k = 0; k < 32; ++k) {
        // Band 0 is silent and band 1 full, so point 0 is 0 and point 2 is 100; band 31 ends the
        // row with 100 at point 62.
        alternating[size_t(k)] = k % 2 ? 255 : 0;
        expected[2 * k] = k % 2 ? 100.0 : 0.0;
    }
    for (int j = 1; j <= 61; j += 2)
        expected[j] = 50.0;
    // There is no band after point 62, so the last point is the mean of the two before it: (50 +
    // 100) / 2.
    expected[63] = 75.0;
    QTest::newRow("alternating") << alternating << expected;

    // A band of 51 is 20 % (in single precision); its neighbours take half of it.
    Levels one{};
    one[10] = 51;
    QVector<double> single(64, 0.0);
    // 51 / 255 * 100 is 20, rounded to float as the spectrum is; points 19 and 21 then get 10.
    single[20] = double(float(51 / 255.0 * 100.0));
    single[19] = single[21] = single[20] / 2.0;
    QTest::newRow("one band") << one << single;
}

void TestMeasurements::micLevelsBecomeTheSpectrum()
{
    QFETCH(Levels, levels);
    QFETCH(QVector<double>, spectrum);

    script([&](MeasureScript& s) { s.setMicLevels(levels); });
    QSignalSpy changed(m_rig->data.get(), &DataManager::micSpectrumChanged);
    m_rig->data->startMicReading();
    // The second answer surely comes from a poll sent after the script was set.
    QVERIFY(waitUntil([&] { return changed.count() >= 2; }, ModelRig::WaitMs));
    // Stopped before the spectrum is read, so that it is not replaced in the meantime.
    m_rig->data->stopMicReading();

    const QVector<double> got = m_rig->data->micSpectrum();
    QCOMPARE(got.size(), 64);
    for (int i = 0; i < 64; ++i) {
        // qFuzzyCompare works relative to the values and is useless near zero, so both sides are
        // moved up by 1.
        if (!qFuzzyCompare(1.0 + got[i], 1.0 + spectrum[i]))
            QFAIL(qPrintable(QStringLiteral("point %1: %2, expected %3").arg(i).arg(got[i]).arg(spectrum[i])));
    }
    // Each poll is a bare request: no payload.
    const QList<RecordedReport> polls = m_rig->backend.recorder().reports(CmdReadMicLevels);
    QVERIFY(!polls.isEmpty());
    QCOMPARE(polls.first().payload, UCharBuffer(wire::PayloadSize, 0));
}

void TestMeasurements::stoppingTheMicrophoneEndsAnOutstandingPoll()
{
    // The processor stays silent, so the first poll stays outstanding and the timer's further
    // polls only send it again.
    m_rig->backend.dropRepliesFor(60000);
    m_rig->data->startMicReading();
    QVERIFY(m_rig->device->isMicReading());
    QVERIFY(waitUntil([&] { return m_rig->backend.recorder().count(CmdReadMicLevels) >= 3; }, ModelRig::WaitMs));
    // At least three reports went out, yet they count as one request: a repeated poll does not add
    // to the outstanding ones.
    QCOMPARE(m_rig->device->transfer()->outstanding(), 1);

    m_rig->data->stopMicReading();
    QVERIFY(!m_rig->device->isMicReading());
    QVERIFY(!m_rig->device->transfer()->isOutstanding(CmdReadMicLevels));
    // Stopping withdraws the request itself; otherwise it would stay open for as long as the
    // processor is silent.
    QCOMPARE(m_rig->device->transfer()->outstanding(), 0);
}

// ---- frequency sweep ----

void TestMeasurements::sweepPointValues_data()
{
    QTest::addColumn<float>("raw");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("db");

    // A point is accepted from the floor up to 0 dB, with 10 * log10(raw) as its level: 0.01 gives
    // -20, 1e-12 gives -120 and 2.0 gives about +3. For refused values the last column is not
    // used.
    QTest::newRow("1.0 is 0 dB") << 1.0f << true << 0.0;
    QTest::newRow("0.01 is -20 dB") << 0.01f << true << -20.0;
    QTest::newRow("1e-12 is -120 dB, below the floor") << 1e-12f << false << 0.0;
    QTest::newRow("2.0 is +3 dB, above 0") << 2.0f << false << 0.0;
    QTest::newRow("not-ready mark") << notReadyMark() << false << 0.0;
    QTest::newRow("zero") << 0.0f << false << 0.0;
    QTest::newRow("negative") << -0.5f << false << 0.0;
}

void TestMeasurements::sweepPointValues()
{
    QFETCH(float, raw);
    QFETCH(bool, accepted);
    QFETCH(double, db);

    // The value under test is point 0 of the first batch; a batch that is not ready is asked
    // for again and then answered in full; an answer from 395 on ends the sweep.
    Batch first = batchOf(0.5f);
    first[0] = raw;
    queueSweep(0, first);
    // Different values from the first batch, so that the curve shows which of the two answers was
    // taken.
    if (!accepted)
        queueSweep(0, batchOf(0.25f));
    queueSweep(395, batchOf(0.5f));

    const int channel = 4;
    // Started on purpose, to give the sweep a poll that it has to hold back.
    m_rig->data->startMicReading();   // paused while the sweep runs
    QVERIFY(m_rig->data->startFreqSweep(channel));

    const auto start = m_rig->backend.recorder().last(CmdStartFreqSweep).as<wire::SweepStartRecord>();
    // The facade takes no level for a sweep; 50 is sent. The channel travels as a float, like the
    // level.
    QCOMPARE(start.level, 50.0f);
    QCOMPARE(start.channel, float(channel));
    // After an accepted batch the next request moves on by ten. One bad value makes the whole
    // batch be asked for again, hence the second 0.
    QCOMPARE(sweepRequestStarts(), accepted ? QList<quint32>({0, 10}) : QList<quint32>({0, 0, 10}));

    const SweepCurve curve = m_rig->ch(channel)->sweepResult();
    // received is the end of what has arrived, not a count of measured points: it is 400 although
    // points 10 to 394 were never answered.
    QCOMPARE(curve.received, 400);
    if (accepted)
        QVERIFY(qAbs(curve.points[0] - db) < 1e-5);
    else
        QCOMPARE(curve.points[0], dbOf(0.25f));
    // Point 1 was good in both batches. After a refusal it comes from the second, so nothing of
    // the first was kept.
    QCOMPARE(curve.points[1], dbOf(accepted ? 0.5f : 0.25f));
    QCOMPARE(curve.points[10], SweepCurve::Unmeasured);   // never answered
    QCOMPARE(curve.points[399], dbOf(0.5f));

    // No microphone poll went out between the sweep's first and last point request.
    const QList<quint32> commands = m_rig->backend.recorder().commands();
    const int from = int(commands.indexOf(quint32(CmdReadSweepPoints)));
    const int to = int(commands.lastIndexOf(quint32(CmdReadSweepPoints)));
    QVERIFY(from >= 0);
    // The +1 includes the last point request in the range searched.
    QVERIFY(!commands.mid(from, to - from + 1).contains(quint32(CmdReadMicLevels)));
}

void TestMeasurements::startWord395EndsTheSweep()
{
    // The answer starts at 395 whatever was asked: five points fill the curve's end, the
    // other five (which would not be ready) are ignored. Under one of the alternative codes.
    Batch tail = batchOf(0.25f);
    // 2.0 would be above 0 dB and make a batch count as not ready. These five would land at 400 to
    // 404, past the end of the curve, and so must not be judged.
    for (int i = 5; i < 10; ++i)
        tail[size_t(i)] = 2.0f;
    queueSweep(395, tail, CmdSweepAltB);

    const int channel = 7;
    QVERIFY(m_rig->data->startFreqSweep(channel));

    // One request is enough: the answer's own start decides where the points go and that the sweep
    // is over.
    QCOMPARE(sweepRequestStarts(), QList<quint32>({0}));
    QCOMPARE(m_rig->device->sweepChannel(), channel);
    const SweepCurve curve = m_rig->ch(channel)->sweepResult();
    QCOMPARE(curve.received, 400);
    for (int i = 0; i < 395; ++i)
        QCOMPARE(curve.points[i], SweepCurve::Unmeasured);
    for (int i = 395; i < 400; ++i)
        QCOMPARE(curve.points[i], dbOf(0.25f));
    QVERIFY(!m_rig->device->isMeasuring());

    QCOMPARE(m_ui->messages(), QStringList({SweepRunning, SweepDone}));
    // The running notice offers no OK; the final one does and also closes by itself after a
    // second.
    QCOMPARE(m_ui->calls.first().showOk, false);
    // The last two calls are the final message and the order to close it.
    const int done = int(m_ui->calls.size()) - 2;
    QCOMPARE(m_ui->calls.at(done).showOk, true);
    QCOMPARE(m_ui->calls.at(done + 1).kind, RecordingDeviceUi::Call::CloseAfter);
    QCOMPARE(m_ui->calls.at(done + 1).ms, 1000);
}

void TestMeasurements::secondMeasurementDuringASweepIsRefused()
{
    queueSweep(395, batchOf(0.5f));
    // Both start as true and the channel as -1, so the checks below fail as well if the reaction
    // never ran.
    bool secondSweep = true;
    bool speakerTest = true;
    int channelMeanwhile = -1;
    // Runs while the first sweep's notice is being shown, which is when that sweep already counts
    // as running.
    m_ui->reactions.insert(SweepRunning, [&] {
        secondSweep = m_rig->data->startFreqSweep(2);
        speakerTest = m_rig->data->startSpeakerTest(50.0);
        channelMeanwhile = m_rig->device->sweepChannel();
    });
    QVERIFY(m_rig->data->startFreqSweep(1));

    QVERIFY(!secondSweep);
    QVERIFY(!speakerTest);
    // A refused start must not take over the sweep channel.
    QCOMPARE(channelMeanwhile, 1);
    QCOMPARE(m_rig->backend.recorder().count(CmdStartFreqSweep), 1);
    QCOMPARE(m_rig->backend.recorder().count(CmdStartSpeakerTest), 0);
    // The refusals are silent: nothing is shown besides the first sweep's two messages.
    QCOMPARE(m_ui->messages(), QStringList({SweepRunning, SweepDone}));

    // Once it has ended, the next one runs.
    queueSweep(395, batchOf(0.5f));
    QVERIFY(m_rig->data->startFreqSweep(2));
    QCOMPARE(m_rig->backend.recorder().count(CmdStartFreqSweep), 2);
}

void TestMeasurements::refusedOrImpossibleSweeps_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("plugged");

    QTest::newRow("no processor") << 3 << false;
    QTest::newRow("channel -1") << -1 << true;
    QTest::newRow("channel past the model's outputs") << Outputs << true;
}

void TestMeasurements::refusedOrImpossibleSweeps()
{
    QFETCH(int, channel);
    QFETCH(bool, plugged);

    if (!plugged) {
        m_rig->backend.unplug();
        // Waits until the device has noticed; until then the start could still be accepted.
        QVERIFY(waitUntil([&] { return !m_rig->device->isConnected(); }, ModelRig::WaitMs));
        m_ui->calls.clear();
    }
    // Read just before the attempt, because earlier tests have left some channel there.
    const int before = m_rig->device->sweepChannel();
    QVERIFY(!m_rig->data->startFreqSweep(channel));
    QVERIFY(!m_rig->device->isMeasuring());
    QCOMPARE(m_rig->backend.recorder().count(CmdStartFreqSweep), 0);
    QVERIFY(m_ui->calls.isEmpty());
    // A start that could not be sent still made the channel the sweep channel, with a fresh curve.
    QCOMPARE(m_rig->device->sweepChannel(), plugged ? before : channel);
    if (!plugged) {
        const SweepCurve curve = m_rig->ch(channel)->sweepResult();
        // The old points must be gone, so that a curve from an earlier sweep is not taken for this
        // one's.
        QCOMPARE(curve.points, QVector<double>(400, SweepCurve::Unmeasured));
        QCOMPARE(curve.received, 0);
    }
}

void TestMeasurements::pulledCableEndsTheSweep()
{
    // The cable is pulled as soon as the display shows the first point, while the sweep waits
    // for its next batch.
    queueSweep(0, batchOf(0.5f));
    bool pulled = false;
    const auto pull = QObject::connect(m_rig->device.get(), &DSPDevice::freqSweepChanged, m_rig->device.get(), [&] {
        // The signal comes again for later points, but the cable is to be pulled once.
        if (!pulled) {
            pulled = true;
            m_rig->backend.unplug();
        }
    });
    const bool ok = m_rig->data->startFreqSweep(6);
    // The connected function refers to local variables, so it must not outlive them.
    QObject::disconnect(pull);

    // The call reports that the sweep was started; that it broke off shows in the curve and in the
    // message.
    QVERIFY(ok);
    QVERIFY(pulled);
    QVERIFY(!m_rig->device->isMeasuring());
    const SweepCurve curve = m_rig->ch(6)->sweepResult();
    QVERIFY(curve.received >= 10 && curve.received < 400);
    QCOMPARE(curve.points[0], dbOf(0.5f));
    // received is also the index of the first point that did not arrive, for example 10 after one
    // batch of ten.
    QCOMPARE(curve.points[curve.received], SweepCurve::Unmeasured);
    // It says that it stopped, not that it is complete, and the message stays until closed.
    QCOMPARE(m_ui->messages().last(), QStringLiteral("Frequency sweep stopped before the end."));
    QVERIFY(!m_ui->messages().contains(SweepDone));
    QCOMPARE(m_ui->calls.last().kind, RecordingDeviceUi::Call::ShowMsg);
    QVERIFY(m_ui->calls.last().showOk);
}

// ---- speaker test ----

void TestMeasurements::speakerTest_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("rawPhase");
    QTest::addColumn<double>("delay");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("metres");

    // The delay is the distance at 340 m/s: 3.4 m / 340 is 10 ms, 1.7 m gives 5 ms and 0.34 m
    // gives 1 ms. The sign of the raw phase decides the polarity: negative is 0 degrees, positive
    // 180.
    QTest::newRow("CH3, raw phase -0.5, 3.4 m is 10 ms") << 2 << 3.4f << -0.5f << 10.0 << 0.0 << 3.4;
    QTest::newRow("CH1, raw phase 0.5 is inverted") << 0 << 1.7f << 0.5f << 5.0 << 180.0 << 1.7;
    // With the -0.02 row this brackets the threshold: a magnitude of 0.03 is a speaker and 0.02 is
    // not, whichever the sign.
    QTest::newRow("last output, just above the threshold") << Outputs - 1 << 0.34f << 0.03f << 1.0 << 180.0 << 0.34;
    QTest::newRow("raw phase 0.01 is no speaker") << 2 << 3.4f << 0.01f << 0.0 << 0.0 << 0.0;
    QTest::newRow("raw phase -0.02 is no speaker") << 5 << 2.0f << -0.02f << 0.0 << 0.0 << 0.0;
    // The phase alone would pass, but without a usable distance the output reads as having no
    // speaker.
    QTest::newRow("distance not a number") << 1 << std::numeric_limits<float>::quiet_NaN() << -0.5f << 0.0 << 0.0
                                           << 0.0;
}

void TestMeasurements::speakerTest()
{
    QFETCH(int, channel);
    QFETCH(float, distance);
    QFETCH(float, rawPhase);
    QFETCH(double, delay);
    QFETCH(double, phase);
    QFETCH(double, metres);

    // Every other output hears something at 1 m, but with a phase too small to be a speaker.
    Readings distances;
    Readings phases;
    // Gives the other outputs a plausible distance, so that their zeros below can come only from
    // the small phase.
    distances.fill(1.0f);
    phases.fill(0.001f);
    distances[size_t(channel)] = distance;
    phases[size_t(channel)] = rawPhase;
    script([&](MeasureScript& s) { s.setSpeakerReadings(distances, phases); });

    QSignalSpy changed(m_rig->data.get(), &DataManager::speakerStateChanged);
    QVERIFY(m_rig->data->startSpeakerTest(42.5));
    // One announcement for the whole test, not one for each output.
    QCOMPARE(changed.count(), 1);

    const QList<quint32> commands = m_rig->backend.recorder().commands();
    // Compares the complete list: distances are read before phases, and nothing else goes out in
    // between.
    QCOMPARE(commands, QList<quint32>({CmdStartSpeakerTest, CmdReadSpeakerDistances, CmdReadSpeakerPhases}));
    const auto start = m_rig->backend.recorder().last(CmdStartSpeakerTest).as<wire::TestStartRecord>();
    // 42.5 has an exact single precision form, so the level can be compared without a tolerance.
    QCOMPARE(start.level, 42.5f);
    QCOMPARE(start.zero, 0.0f);
    QCOMPARE(start.frequency, 1000.0f);
    QCOMPARE(m_rig->backend.recorder().last(CmdReadSpeakerPhases).payload, UCharBuffer(wire::PayloadSize, 0));

    for (int c = 0; c < Outputs; ++c) {
        const SpeakerReading r = m_rig->ch(c)->testResults();
        // The neighbours must read zero throughout, distance included, although 1 m was scripted
        // for them.
        if (c != channel) {
            QCOMPARE(r.delayMs, 0.0);
            QCOMPARE(r.phaseDeg, 0.0);
            QCOMPARE(r.distanceM, 0.0);
            continue;
        }
        // The distance arrives in single precision, so delay and distance get a tolerance; the
        // phase is exactly 0 or 180.
        QVERIFY2(qAbs(r.delayMs - delay) < 1e-4, qPrintable(QString::number(r.delayMs)));
        QCOMPARE(r.phaseDeg, phase);
        QVERIFY(qAbs(r.distanceM - metres) < 1e-6);
    }
    QVERIFY(!m_rig->device->isMeasuring());
    QCOMPARE(m_ui->messages(), QStringList({TestRunning, TestDone}));
    QCOMPARE(m_ui->calls.last().kind, RecordingDeviceUi::Call::CloseAfter);
}

void TestMeasurements::speakerTestWithoutProcessorSendsNothing()
{
    m_rig->backend.unplug();
    QVERIFY(waitUntil([&] { return !m_rig->device->isConnected(); }, ModelRig::WaitMs));
    m_ui->calls.clear();
    QSignalSpy changed(m_rig->data.get(), &DataManager::speakerStateChanged);
    // The call fails at once and leaves no trace: no announcement, no message, no command.
    QVERIFY(!m_rig->data->startSpeakerTest(50.0));
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_ui->calls.isEmpty());
    QVERIFY(!m_rig->device->isMeasuring());
    QCOMPARE(m_rig->backend.recorder().count(), 0);
}

// ---- texts ----

void TestMeasurements::noticesInTheUserLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("sweep");
    QTest::addColumn<QStringList>("test");

    // The Chinese row shows that the texts are translated at all; the English one that its
    // catalogue gives the same wording as the constants above.
    QTest::newRow("Chinese") << QStringLiteral(":/language/lang_zh_cn.qm")
                             << QStringList({QStringLiteral("正在进行扫频 ..."), QStringLiteral("扫频已完毕！")})
                             << QStringList({QStringLiteral("正在进行延时和相位测试 ..."),
                                             QStringLiteral("延时和相位测试完毕！")});
    QTest::newRow("English") << QStringLiteral(":/language/lang_en_us.qm") << QStringList({SweepRunning, SweepDone})
                             << QStringList({TestRunning, TestDone});
}

void TestMeasurements::noticesInTheUserLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QStringList, sweep);
    QFETCH(QStringList, test);

    QTranslator translator;
    QVERIFY(translator.load(catalogue));
    // Installed before the measurements start, as the texts are looked up when they are shown.
    QCoreApplication::installTranslator(&translator);
    queueSweep(395, batchOf(0.5f));
    const bool swept = m_rig->data->startFreqSweep(3);
    const QStringList sweepTexts = m_ui->messages();
    // Cleared in between, so that the two measurements' messages can be compared separately.
    m_ui->calls.clear();
    const bool tested = m_rig->data->startSpeakerTest(50.0);
    // Removed before the checks, because a failing one returns at once and would leave later tests
    // with translated messages.
    QCoreApplication::removeTranslator(&translator);

    QVERIFY(swept && tested);
    QCOMPARE(sweepTexts, sweep);
    QCOMPARE(m_ui->messages(), test);
}

// ---- sweep display ----

void TestMeasurements::displayRevealsOnlyArrivedPoints()
{
    for (quint32 start : {0u, 10u, 20u})
        queueSweep(start, batchOf(0.5f));
    // Answers the request for 30 and ends the sweep, so the curve counts as received up to 400
    // long before it is fully shown.
    queueSweep(395, batchOf(0.5f));

    const int channel = 0;
    QList<QPair<int, int>> seen;   // shown, received at every announcement
    // Records how far display and data have come at each announcement; the checks follow later
    // because a failure inside this function would not end the test.
    const auto watch = QObject::connect(m_rig->data.get(), &DataManager::freqSweepChanged, m_rig->data.get(), [&] {
        const SweepCurve c = m_rig->ch(channel)->sweepResult();
        seen.append({c.shown, c.received});
    });
    QVERIFY(m_rig->data->startFreqSweep(channel));
    QCOMPARE(sweepRequestStarts(), QList<quint32>({0, 10, 20, 30}));

    // The rest of the curve is revealed after the sweep, one point per tick, up to the last.
    const bool revealed = waitUntil([&] { return m_rig->ch(channel)->sweepResult().shown >= 399; }, 60000);
    // Disconnected before the checks: the timer may go on, and the function refers to local
    // variables.
    QObject::disconnect(watch);
    QVERIFY(revealed);
    QVERIFY(!seen.isEmpty());
    for (int i = 0; i < seen.size(); ++i) {
        // The index grows by exactly one per announcement, starting with 1, so no point is skipped
        // or announced twice.
        QCOMPARE(seen[i].first, i + 1);
        // With 10 points received, indexes 0 to 9 exist and 9 is the furthest that may be shown.
        QVERIFY2(seen[i].first <= seen[i].second - 1, qPrintable(QStringLiteral("%1 of %2").arg(seen[i].first).arg(seen[i].second)));
    }
    QCOMPARE(seen.last().first, 399);
}

TUVO_ISOLATED_TEST_MAIN(TestMeasurements)
#include "tst_measurements.moc"
