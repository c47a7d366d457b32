/*
 * Drives DataManager's setters and compares three results: the configuration image, the reports
 * recorded by the virtual processor's backend, and the emitted signals. One rig serves all tests
 * and is reset before each of them, so a test starts from the default image and may count reports
 * from zero. Tests of linked edits first call link(), which fixes the selected channel and the
 * order in which the linked channels are sent. Channels and bands are counted from 0 in the calls
 * and from CH1 in the logs; bands 0 to 30 are the equalizer, 31 is the high-pass and 32 the
 * low-pass. The offline test unplugs the processor and therefore runs last.
 */
#include "common/ModelRig.h"
#include "model/OutputChannel.h"

#include <QMetaMethod>
#include <QtTest>

// The parameter facade against the virtual processor: what each edit puts on the wire, what it
// writes into the image, and which signals it emits in which order.
class TestDataManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void signalsAreDeclaredInOrder();
    void selectionReordersTheEqSet();
    void eqTypeEmitsOnlyOnChange();
    void linkedGainKeepsOffsets();
    void crossoverSlopeEdit();
    void geqLocksBandFrequencies();
    void resetEq_data();
    void resetEq();
    void moveBand_data();
    void moveBand();
    void relativeTypeEdit();
    void bypassedChannelIsSkipped();
    void orderEditPassesTheBypass();
    void outputValuesSendOnlyChanges();
    void volumesCarryAllFourValues();
    void roleMenuSetsCrossovers_data();
    void roleMenuSetsCrossovers();
    void subwooferSwitchChangesRoleOnly();
    void stereoSourceMixing();
    void outOfRangeSourceBlocksMixing();
    void sceneDataIntoTheImage();
    void defaultSceneChoice();
    void sceneCommandsWaitForTheProcessor_data();
    void sceneCommandsWaitForTheProcessor();
    void outOfRangeArgumentsSendNothing();
    void offlineEditsChangeTheImageOnly();   // unplugs the processor: keep last

private:
    // Selects sel and makes the EQ set others (sel is moved to the end if listed).
    void link(int sel, const QList<int>& members);
    // The image's band as stored.
    layout::FilterBand band(int chn, int b) { return m_rig->image().band(chn, b); }

    // Created once in initTestCase() and shared, so whatever a test changes stays until the reset
    // in init().
    std::unique_ptr<ModelRig> m_rig;
};

namespace {

// Compares every field of a band command, including the zero padding.
void checkBandRecord(const RecordedReport& r, quint32 code, int chn, int band, float order,
                     float freq, float gain, float q)
{
    // A failing QCOMPARE leaves only this helper, not the test that called it: the test is marked
    // as failed but goes on with its next line.
    QCOMPARE(r.command, code);
    QVERIFY(r.valid);
    const auto rec = r.as<wire::BandRecord>();
    QCOMPARE(rec.channel, quint32(chn));
    QCOMPARE(rec.band, quint32(band));
    QCOMPARE(rec.zero0[0], 0u);
    QCOMPARE(rec.zero0[1], 0u);
    QCOMPARE(rec.order, order);
    QCOMPARE(rec.frequency, freq);
    QCOMPARE(rec.gain, gain);
    QCOMPARE(rec.q, q);
    // The three words are ORed together, so the result is zero only if each of them is zero. The
    // record's reserved field is left out here; linkedGainKeepsOffsets() compares it on its own.
    QCOMPARE(rec.zero1[0] | rec.zero1[1] | rec.zero1[2], 0u);
}

QStringList channelNames(const QList<OutputChannel*>& list)
{
    QStringList names;
    for (const OutputChannel* c : list)
        names << QString("CH%1").arg(c->index() + 1);
    return names;
}

} // namespace

void TestDataManager::initTestCase()
{
    // Six outputs make channels 0 to 5 valid; the range checks further down use 6 as the first
    // index past the end.
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    QVERIFY(m_rig->waitLoaded());
    QCOMPARE(m_rig->data->outputCount(), 6);
    QCOMPARE(DataManager::instance(), m_rig->data.get());
}

void TestDataManager::init()
{
    // Qt Test calls init() before each test function and again before each data row, so rows of
    // one table do not see each other's edits.
    QVERIFY(m_rig->reset());
}

// Selecting comes first because setEqChannels() moves the channel that is selected at that moment
// to the end. link(0, {0, 1}) thus gives the set CH2, CH1, and a linked edit sends channel 1
// before channel 0. That is why the tests expect the selected channel in the last report.
void TestDataManager::link(int sel, const QList<int>& members)
{
    m_rig->data->setSelectedChannel(m_rig->ch(sel));
    QList<OutputChannel*> set;
    for (int m : members)
        set << m_rig->ch(m);
    m_rig->data->setEqChannels(set);
}

void TestDataManager::signalsAreDeclaredInOrder()
{
    // Connections by index (and the panels' expectations) rely on this order.
    const QStringList expected = {
        "dspParamLoaded()", "eqChannelChanged()", "eqParamChanged()", "eqTypeChanged()",
        "speakerTypeChanged()", "sourceChanged()", "paramStateChanged()", "micSpectrumChanged()",
        "freqSweepChanged()", "speakerStateChanged()", "selectedChannelChanged(OutputChannel*)",
    };
    const QMetaObject& mo = DataManager::staticMetaObject;
    // The meta-object numbers signals in the order of their declaration, so the list can be
    // checked by counting up from the first one. A signal inserted between two of these shifts the
    // later ones and fails the comparison.
    const int first = mo.indexOfSignal("dspParamLoaded()");
    QVERIFY(first >= 0);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(mo.method(first + i).methodSignature(), expected[i].toLatin1());
    QCOMPARE(mo.method(mo.indexOfSignal("selectedChannelChanged(OutputChannel*)")).parameterNames().value(0), QByteArray("pChn"));
}

void TestDataManager::selectionReordersTheEqSet()
{
    DataManager* dm = m_rig->data.get();
    QStringList log;
    connect(dm, &DataManager::selectedChannelChanged, this,
            [&](OutputChannel* c) { log << QString("selected CH%1").arg(c->index() + 1); });
    connect(dm, &DataManager::eqChannelChanged, this,
            [&] { log << "set " + channelNames(dm->eqChannels()).join(','); });

    dm->setSelectedChannel(m_rig->ch(5));
    // CH6 is selected but not in this list, so there is no member to move and the set keeps the
    // order given.
    dm->setEqChannels({m_rig->ch(0), m_rig->ch(1), m_rig->ch(2)});
    QCOMPARE(log, (QStringList{"selected CH6", "set CH6", "set CH1,CH2,CH3"}));

    // Selecting a member keeps the set and moves the member to the end.
    log.clear();
    dm->setSelectedChannel(m_rig->ch(1));
    // The set was CH1, CH2, CH3; CH2 goes to the end and the others keep their order. The
    // selection is announced before the set.
    QCOMPARE(log, (QStringList{"selected CH2", "set CH1,CH3,CH2"}));

    // Selecting it again changes nothing.
    log.clear();
    dm->setSelectedChannel(m_rig->ch(1));
    QVERIFY(log.isEmpty());

    // Selecting a channel outside the set makes it the only member.
    dm->setSelectedChannel(m_rig->ch(4));
    QCOMPARE(log, (QStringList{"selected CH5", "set CH5"}));
    QCOMPARE(dm->selectedChannel(), m_rig->ch(4));

    // A new set puts the selected channel last and drops duplicates and strangers.
    log.clear();
    // A channel object that does not belong to the manager. It must be dropped like the null
    // pointer and the second CH1 in the list below, while CH5, given first, moves to the end as
    // the selected channel.
    OutputChannel stranger(0, nullptr);
    dm->setEqChannels({m_rig->ch(4), m_rig->ch(0), m_rig->ch(0), &stranger, nullptr});
    QCOMPARE(log, (QStringList{"set CH1,CH5"}));

    // The lambdas hold references to the local log, but the manager and the test object outlive
    // this function. Without the disconnect, signals in later tests would write into a destroyed
    // list.
    disconnect(dm, nullptr, this, nullptr);
}

void TestDataManager::eqTypeEmitsOnlyOnChange()
{
    DataManager* dm = m_rig->data.get();
    QSignalSpy spy(dm, &DataManager::eqTypeChanged);
    // Neither the type already in force nor the value 2 may emit. The change to Geq below emits
    // once, and repeating it adds nothing.
    dm->setEqType(DataManager::Peq);
    dm->setEqType(2);
    QCOMPARE(spy.count(), 0);
    dm->setEqType(DataManager::Geq);
    dm->setEqType(DataManager::Geq);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(dm->eqType(), int(DataManager::Geq));
}

void TestDataManager::linkedGainKeepsOffsets()
{
    DspConfig& img = m_rig->image();
    img.setBand(0, 3, 1.0f, 40.0f, -2.0f, 5.8f);
    img.setBand(1, 3, 1.0f, 63.0f, 4.0f, 2.0f);
    // setBand() has no parameter for this field, so it is written straight into the block. The
    // value is arbitrary and only has to come back unchanged in the command.
    img.block().channels[1].bands[3].reserved = 42.5f;
    link(0, {0, 1});
    QSignalSpy spy(m_rig->data.get(), &DataManager::eqParamChanged);

    m_rig->data->setBandGain(3, 10.0);

    // CH1 moves from -2 to 10; CH2 keeps its +6 offset but stops at 12, and takes CH1's frequency.
    QCOMPARE(m_rig->data->bandGain(0, 3), 10.0);
    QCOMPARE(m_rig->data->bandGain(1, 3), 12.0);
    QCOMPARE(m_rig->data->bandFrequency(1, 3), 40);
    // A gain edit leaves Q alone: CH2 keeps its 2.0 although CH1 has 5.8. Only the frequency is
    // taken over from the selected channel.
    QCOMPARE(float(m_rig->data->bandQ(1, 3)), 2.0f);
    QCOMPARE(spy.count(), 1);

    const QList<RecordedReport> sent = m_rig->sent(CmdSetEqBand);
    QCOMPARE(sent.size(), 2);
    // The selected channel is last in the set, so it goes last.
    checkBandRecord(sent[0], CmdSetEqBand, 1, 3, 1.0f, 40.0f, 12.0f, 2.0f);
    QCOMPARE(sent[0].as<wire::BandRecord>().reserved, 42.5f);   // sent back as read
    checkBandRecord(sent[1], CmdSetEqBand, 0, 3, 1.0f, 40.0f, 10.0f, 5.8f);
    // The total equals the number of band commands, which shows that no command of another kind
    // went out with them.
    QCOMPARE(m_rig->sentCount(), 2);
}

void TestDataManager::crossoverSlopeEdit()
{
    link(0, {2, 0});
    // For the crossover bands the gain argument is a slope in dB per octave, 6 dB for each order:
    // -30 is stored as order 5. The stored gain field becomes -3.0 instead, and bandGain() turns
    // the order back into -30.
    m_rig->data->setBandGain(31, -30.0);
    for (int c : {0, 2}) {
        QCOMPARE(band(c, 31).order, 5.0f);
        QCOMPARE(band(c, 31).gain, -3.0f);
        QCOMPARE(m_rig->data->bandGain(c, 31), -30.0);
    }
    QCOMPARE(band(1, 31).order, 0.0f);   // not linked

    // Slopes stop at 48 dB/oct.
    m_rig->data->setBandGain(32, -60.0);
    // -60 dB per octave would be order 10; it is cut to 8, which is 48 dB per octave.
    QCOMPARE(band(0, 32).order, 8.0f);

    const QList<RecordedReport> hp = m_rig->sent(CmdSetHighPass);
    QCOMPARE(hp.size(), 2);
    checkBandRecord(hp[0], CmdSetHighPass, 2, 31, 5.0f, 20.0f, -3.0f, 0.70710677f);
    checkBandRecord(hp[1], CmdSetHighPass, 0, 31, 5.0f, 20.0f, -3.0f, 0.70710677f);
    const QList<RecordedReport> lp = m_rig->sent(CmdSetLowPass);
    QCOMPARE(lp.size(), 2);
    checkBandRecord(lp[1], CmdSetLowPass, 0, 32, 8.0f, 20000.0f, -3.0f, 0.70710677f);
}

void TestDataManager::geqLocksBandFrequencies()
{
    DataManager* dm = m_rig->data.get();
    link(0, {0, 1});
    dm->setEqType(DataManager::Geq);
    QSignalSpy spy(dm, &DataManager::eqParamChanged);

    // With Geq in force the edit is dropped completely: no signal, no command, and the band stays
    // at its 63 Hz.
    dm->setBandFrequency(5, 1000);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(dm->bandFrequency(0, 5), 63);
    QCOMPARE(m_rig->sentCount(), 0);

    // The crossovers still move; their order stays and the gain field is -3.0.
    m_rig->image().setBandOrder(1, 31, 2.0f);
    dm->setBandFrequency(31, 1000);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(dm->bandFrequency(0, 31), 1000);
    QCOMPARE(dm->bandFrequency(1, 31), 1000);
    QCOMPARE(band(1, 31).order, 2.0f);
    QCOMPARE(band(1, 31).gain, -3.0f);
    const QList<RecordedReport> hp = m_rig->sent(CmdSetHighPass);
    QCOMPARE(hp.size(), 2);
    checkBandRecord(hp[0], CmdSetHighPass, 1, 31, 2.0f, 1000.0f, -3.0f, 0.70710677f);

    // In PEQ a band frequency is clamped to the audio range and sent with order 1.0.
    dm->setEqType(DataManager::Peq);
    // Forgets the high-pass commands of the first half, so that only the reports of the following
    // edit are looked at.
    m_rig->backend.recorder().clear();
    dm->setBandFrequency(5, 25000);
    QCOMPARE(dm->bandFrequency(0, 5), 20000);
    const QList<RecordedReport> eq = m_rig->sent(CmdSetEqBand);
    QCOMPARE(eq.size(), 2);
    checkBandRecord(eq[1], CmdSetEqBand, 0, 5, 1.0f, 20000.0f, 0.0f, 5.8f);
}

void TestDataManager::resetEq_data()
{
    QTest::addColumn<int>("eqType");
    QTest::addColumn<int>("freq");
    QTest::addColumn<float>("q");
    // Both rows start from 777 Hz and Q 3.0 in band 4. Peq must bring back the band's defaults, 50
    // Hz and Q 5.8; Geq must leave the two values as they are and clear only the gain.
    QTest::newRow("PEQ restores frequency and Q") << int(DataManager::Peq) << 50 << 5.8f;
    QTest::newRow("GEQ keeps frequency and Q") << int(DataManager::Geq) << 777 << 3.0f;
}

void TestDataManager::resetEq()
{
    QFETCH(int, eqType);
    QFETCH(int, freq);
    QFETCH(float, q);

    DataManager* dm = m_rig->data.get();
    dm->setEqType(eqType);
    DspConfig& img = m_rig->image();
    for (int c : {1, 3}) {
        img.setBand(c, 4, 1.0f, 777.0f, 6.0f, 3.0f);
        // A crossover that differs from the defaults, so that a reset reaching beyond band 30
        // would show up in the image.
        img.setBand(c, 31, 4.0f, 80.0f, -3.0f, 0.70710677f);
    }
    link(3, {1, 3});
    QSignalSpy spy(dm, &DataManager::eqParamChanged);

    dm->resetEq();

    QCOMPARE(spy.count(), 1);
    for (int c : {1, 3}) {
        QCOMPARE(dm->bandGain(c, 4), 0.0);
        QCOMPARE(dm->bandFrequency(c, 4), freq);
        QCOMPARE(float(dm->bandQ(c, 4)), q);
        QCOMPARE(band(c, 31).order, 4.0f);          // crossovers untouched
        QCOMPARE(dm->bandFrequency(c, 31), 80);
    }
    const QList<RecordedReport> eq = m_rig->sent(CmdSetEqBand);
    // 31 equalizer bands on two channels make 62 commands, for a single eqParamChanged. They go
    // channel by channel in band order, and channel 1 comes first because channel 3 is selected,
    // so report 4 is band 4 of channel 1.
    QCOMPARE(eq.size(), 2 * 31);
    checkBandRecord(eq[4], CmdSetEqBand, 1, 4, 1.0f, float(freq), 0.0f, q);
    // The total is the same 62, so no crossover command was sent.
    QCOMPARE(m_rig->sentCount(), 2 * 31);
}

void TestDataManager::moveBand_data()
{
    QTest::addColumn<int>("eqType");
    QTest::addColumn<QList<float>>("ch1");   // frequency, gain, Q after the drag
    QTest::addColumn<QList<float>>("ch2");
    // CH1 starts at 100 Hz, 0 dB, Q 5.8; CH2 at 125 Hz, +3 dB, Q 8.8. The drag goes to
    // 150 Hz, +2 dB, Q 6.3 on CH1.
    QTest::newRow("PEQ") << int(DataManager::Peq)
                         << QList<float>{150, 2, 6.3f} << QList<float>{150, 5, 9.0f};
    // The Peq row above moves CH2 by CH1's steps: gain 3 + 2 = 5, Q 8.8 + 0.5 = 9.3, which stops
    // at 9.0, while the frequency is copied as it is. In this Geq row only the gain follows the
    // drag; frequency and Q stay on both channels.
    QTest::newRow("GEQ") << int(DataManager::Geq)
                         << QList<float>{100, 2, 5.8f} << QList<float>{125, 5, 8.8f};
}

void TestDataManager::moveBand()
{
    QFETCH(int, eqType);
    QFETCH(QList<float>, ch1);
    QFETCH(QList<float>, ch2);

    DataManager* dm = m_rig->data.get();
    dm->setEqType(eqType);
    m_rig->image().setBand(1, 7, 1.0f, 125.0f, 3.0f, 8.8f);
    link(0, {0, 1});
    QSignalSpy spy(dm, &DataManager::eqParamChanged);

    // A channel outside the set cannot drag.
    dm->moveBand(4, 7, 150, 2.0, 6.3);
    QCOMPARE(spy.count(), 0);

    dm->moveBand(0, 7, 150, 2.0, 6.3);
    QCOMPARE(spy.count(), 1);
    const QList<QList<float>> expected{ch1, ch2};
    for (int c : {0, 1}) {
        QCOMPARE(float(dm->bandFrequency(c, 7)), expected[c][0]);
        QCOMPARE(float(dm->bandGain(c, 7)), expected[c][1]);
        QCOMPARE(float(dm->bandQ(c, 7)), float(double(expected[c][2])));
    }
    const QList<RecordedReport> eq = m_rig->sent(CmdSetEqBand);
    QCOMPARE(eq.size(), 2);
    // CH2 is the linked channel and is sent first; CH1, being selected, follows as the second
    // report.
    checkBandRecord(eq[0], CmdSetEqBand, 1, 7, 1.0f, ch2[0], ch2[1], ch2[2]);
}

void TestDataManager::relativeTypeEdit()
{
    // The crossover type is edited like Q: linked channels keep their offset, so a linked
    // channel can go past the last family.
    DataManager* dm = m_rig->data.get();
    m_rig->image().setBand(1, 32, 3.0f, 2000.0f, -3.0f, DspConfig::crossoverQFromType(1));
    link(0, {0, 1});
    // CH1 goes from type 0 to type 2, a step of +2. CH2 started at type 1 and gets the same step,
    // which makes it 3.
    dm->setBandQ(32, DspConfig::crossoverQFromType(2));
    QCOMPARE(m_rig->image().crossoverType(0, 32), 2);
    QCOMPARE(m_rig->image().crossoverType(1, 32), 3);
    QCOMPARE(band(1, 32).order, 3.0f);          // the slope is kept
    QCOMPARE(dm->bandFrequency(1, 32), 20000);  // the selected channel's frequency
}

void TestDataManager::bypassedChannelIsSkipped()
{
    DataManager* dm = m_rig->data.get();
    m_rig->image().setEqBypass(1, true);
    // The set becomes CH2, CH3, CH1. CH2 is bypassed and drops out, which leaves the commands for
    // channels 2 and 0, in that order.
    link(0, {0, 1, 2});
    QSignalSpy spy(dm, &DataManager::eqParamChanged);

    dm->setBandGain(3, 5.0);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(band(0, 3).gain, 5.0f);
    QCOMPARE(band(2, 3).gain, 5.0f);
    QCOMPARE(band(1, 3).gain, 0.0f);
    const QList<RecordedReport> eq = m_rig->sent(CmdSetEqBand);
    QCOMPARE(eq.size(), 2);
    QCOMPARE(eq[0].as<wire::BandRecord>().channel, 2u);
    QCOMPARE(eq[1].as<wire::BandRecord>().channel, 0u);

    // The role defaults are refused too: only the role changes.
    m_rig->backend.recorder().clear();
    dm->applySpeakerType(1, 17, 0);
    QCOMPARE(dm->speakerType(1), 17);
    // Role 17 would normally give the low-pass order 4 at 200 Hz, as the role menu test shows. On
    // this bypassed channel the order stays 0.
    QCOMPARE(band(1, 32).order, 0.0f);
    QCOMPARE(m_rig->sent(CmdSetSpeakerRole).size(), 1);
    QCOMPARE(m_rig->sentCount(), 1);
}

// setBandOrder() does reach a bypassed channel, unlike setBandGain() in the test before. It also
// writes -3.0 over the stored gain of 0.0 and keeps frequency and Q.
void TestDataManager::orderEditPassesTheBypass()
{
    DataManager* dm = m_rig->data.get();
    m_rig->image().setEqBypass(0, true);
    m_rig->image().setBand(0, 31, 0.0f, 90.0f, 0.0f, DspConfig::crossoverQFromType(1));
    link(0, {0});

    dm->setBandOrder(31, 4.0);

    QCOMPARE(band(0, 31).order, 4.0f);
    QCOMPARE(band(0, 31).gain, -3.0f);
    const QList<RecordedReport> hp = m_rig->sent(CmdSetHighPass);
    QCOMPARE(hp.size(), 1);
    checkBandRecord(hp[0], CmdSetHighPass, 0, 31, 4.0f, 90.0f, -3.0f, DspConfig::crossoverQFromType(1));
}

void TestDataManager::outputValuesSendOnlyChanges()
{
    DataManager* dm = m_rig->data.get();
    QSignalSpy eqSpy(dm, &DataManager::eqParamChanged);

    // The image's own values send nothing.
    dm->setOutputGain(2, 0.5, true);
    dm->setOutputDelay(2, 0.0);
    dm->setOutputPhase(2, 0.0);
    dm->setEqBypass(2, false);
    QCOMPARE(m_rig->sentCount(), 0);
    QCOMPARE(eqSpy.count(), 1);   // the bypass setter always announces

    // Each edit is let through before the next: edits of one channel's values made while an
    // older one still waits would take its place in the queue.
    dm->setOutputGain(2, -6.0, true);
    QVERIFY(m_rig->drain());
    dm->setOutputDelay(2, 1.25);
    QVERIFY(m_rig->drain());
    dm->setOutputPhase(2, 180.0);
    QVERIFY(m_rig->drain());
    // The gain is the same as before and only the switch differs; that alone is a change and sends
    // a command.
    dm->setOutputGain(2, -6.0, false);
    QVERIFY(m_rig->drain());
    dm->setEqBypass(2, true);
    QCOMPARE(eqSpy.count(), 2);

    const QList<RecordedReport> sent = m_rig->sent(CmdSetChannelGain);
    QCOMPARE(sent.size(), 5);
    // channel, gain, delay, phase, on, bypass: each command carries all five current values.
    const QList<QList<float>> expected = {
        {-6.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {-6.0f, 1.25f, 0.0f, 1.0f, 0.0f},
        {-6.0f, 1.25f, 180.0f, 1.0f, 0.0f},
        {-6.0f, 1.25f, 180.0f, 0.0f, 0.0f},
        {-6.0f, 1.25f, 180.0f, 0.0f, 1.0f},
    };
    // The rows build on each other: each edit changes one column and repeats the values the
    // earlier edits left in the image.
    for (int i = 0; i < sent.size(); ++i) {
        const auto rec = sent[i].as<wire::ChannelValueRecord>();
        QCOMPARE(rec.channel, 2u);
        QCOMPARE((QList<float>{rec.gainDb, rec.delayMs, rec.phaseDeg, rec.outputOn, rec.eqBypass}), expected[i]);
    }
    QCOMPARE(dm->outputGain(2), -6.0);
    QVERIFY(!dm->isOutputOn(2));
    QVERIFY(dm->isEqBypassed(2));
}

void TestDataManager::volumesCarryAllFourValues()
{
    DataManager* dm = m_rig->data.get();
    m_rig->image().setVolumes(-5.0, -7.0, true, true);

    // Volume positions outside 0 to 100 are refused rather than clamped, so the image keeps its -5
    // dB.
    dm->setInVolume(101, true);
    dm->setInVolume(-1, true);
    QCOMPARE(m_rig->sentCount(), 0);

    dm->setInVolume(0, false);
    dm->setOutVolume(87, true);
    dm->setOutVolume(87, true);   // unchanged: nothing

    const QList<RecordedReport> in = m_rig->sent(CmdSetInputVolume);
    QCOMPARE(in.size(), 1);
    const auto a = in[0].as<wire::VolumeRecord>();
    // Position 0 is -40 dB. The output's -7 dB and its switch are sent along unchanged, because
    // one record holds both volumes.
    QCOMPARE((QList<float>{a.inputDb, a.outputDb, a.inputOn, a.outputOn}), (QList<float>{-40.0f, -7.0f, 0.0f, 1.0f}));
    const QList<RecordedReport> out = m_rig->sent(CmdSetOutputVolume);
    QCOMPARE(out.size(), 1);
    const auto b = out[0].as<wire::VolumeRecord>();
    // The output command already carries the input's new -40 dB and its off state, so it is built
    // from the image as it is after the first edit.
    QCOMPARE(b.inputDb, -40.0f);
    // Position 87 gives a gain close to 0.02 dB that need not be that exact float, hence the
    // tolerance.
    QVERIFY(qAbs(b.outputDb - 0.02f) < 1e-5f);
    QCOMPARE(b.inputOn, 0.0f);
    QCOMPARE(b.outputOn, 1.0f);

    QCOMPARE(dm->inVolume(), 0);
    QCOMPARE(dm->outVolume(), 87);
    QVERIFY(!dm->isInVolumeOn());
    QVERIFY(dm->isOutVolumeOn());
}

void TestDataManager::roleMenuSetsCrossovers_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QList<float>>("highPass");   // order, frequency
    QTest::addColumn<QList<float>>("lowPass");
    QTest::newRow("SUB1") << 17 << QList<float>{0, 20} << QList<float>{4, 200};
    // Order 0 leaves the filter without a slope, yet its frequency is still written: the low-pass
    // here is expected at 6000 Hz.
    QTest::newRow("FL MR") << 5 << QList<float>{4, 500} << QList<float>{0, 6000};
    QTest::newRow("RR WF") << 16 << QList<float>{4, 60} << QList<float>{4, 800};
    QTest::newRow("RL FULL") << 19 << QList<float>{0, 20} << QList<float>{0, 20000};
    // Code 21 must end with the same wide-open values as the full-range role above, 20 Hz and
    // 20000 Hz with order 0.
    QTest::newRow("code 21") << 21 << QList<float>{0, 20} << QList<float>{0, 20000};
}

void TestDataManager::roleMenuSetsCrossovers()
{
    QFETCH(int, role);
    QFETCH(QList<float>, highPass);
    QFETCH(QList<float>, lowPass);

    DataManager* dm = m_rig->data.get();
    // Start values that occur in none of the rows, so a crossover the role failed to overwrite
    // would be noticed. Types 2 and 1 must also fall back to type 0.
    m_rig->image().setBand(2, 31, 3.0f, 123.0f, -3.0f, DspConfig::crossoverQFromType(2));
    m_rig->image().setBand(2, 32, 2.0f, 4321.0f, -3.0f, DspConfig::crossoverQFromType(1));
    QStringList log;
    connect(dm, &DataManager::speakerTypeChanged, this, [&] { log << "role"; });
    connect(dm, &DataManager::eqParamChanged, this, [&] { log << "eq"; });

    dm->applySpeakerType(2, role, 0);
    disconnect(dm, nullptr, this, nullptr);

    QCOMPARE(log, (QStringList{"role", "eq"}));
    QCOMPARE(dm->speakerType(2), role);
    QVERIFY(m_rig->drain());
    // Compares the complete list of commands, so both their order and the absence of any other are
    // checked. The queue is drained first because the recorder holds only what has already
    // arrived.
    QCOMPARE(m_rig->backend.recorder().commands(),
             (QList<quint32>{CmdSetSpeakerRole, CmdSetHighPass, CmdSetLowPass}));
    const auto roleRec = m_rig->backend.recorder().last(CmdSetSpeakerRole).as<wire::SpeakerRoleRecord>();
    QCOMPARE(roleRec.channel, 2u);
    QCOMPARE(roleRec.role, quint32(role));
    QCOMPARE(roleRec.argument, 0u);
    checkBandRecord(m_rig->backend.recorder().last(CmdSetHighPass), CmdSetHighPass, 2, 31,
                    highPass[0], highPass[1], -3.0f, 0.70710677f);
    checkBandRecord(m_rig->backend.recorder().last(CmdSetLowPass), CmdSetLowPass, 2, 32,
                    lowPass[0], lowPass[1], -3.0f, 0.70710677f);
    QCOMPARE(band(2, 31).order, highPass[0]);
    QCOMPARE(band(2, 31).frequency, highPass[1]);
    QCOMPARE(band(2, 32).order, lowPass[0]);
    QCOMPARE(band(2, 32).frequency, lowPass[1]);
    QCOMPARE(m_rig->image().crossoverType(2, 31), 0);
}

void TestDataManager::subwooferSwitchChangesRoleOnly()
{
    DataManager* dm = m_rig->data.get();
    m_rig->image().setBand(2, 31, 3.0f, 123.0f, -3.0f, 0.70710677f);
    // A raw copy of the channel's 33 bands of 20 bytes, 660 in all. applySpeakerType() with role
    // 17 would rewrite the crossovers; setSpeakerType() must leave each of these bytes alone.
    const QByteArray before(reinterpret_cast<const char*>(m_rig->image().block().channels[2].bands), 33 * 20);
    QSignalSpy roleSpy(dm, &DataManager::speakerTypeChanged);
    QSignalSpy eqSpy(dm, &DataManager::eqParamChanged);

    dm->setSpeakerType(2, 17);

    QCOMPARE(roleSpy.count(), 1);
    QCOMPARE(eqSpy.count(), 0);
    QCOMPARE(dm->speakerType(2), 17);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_rig->image().block().channels[2].bands), 33 * 20), before);
    QCOMPARE(m_rig->sentCount(), 1);
    const auto rec = m_rig->backend.recorder().last(CmdSetSpeakerRole).as<wire::SpeakerRoleRecord>();
    QCOMPARE(rec.channel, 2u);
    QCOMPARE(rec.role, 17u);
    QCOMPARE(rec.argument, 0u);
}

void TestDataManager::stereoSourceMixing()
{
    DataManager* dm = m_rig->data.get();
    QSignalSpy sourceSpy(dm, &DataManager::sourceChanged);

    dm->setInputSource(3);   // "SPDIF"
    dm->setInputSource(5);   // refused, still announced
    // The refused source 5 is announced too, so there are two signals, although only source 3 is
    // stored and sent.
    QCOMPARE(sourceSpy.count(), 2);
    QCOMPARE(dm->inputSource(), 3);

    dm->setMixLevel(0, 0, -6.0);   // not SPDIF's pair
    dm->setMixLevel(0, 2, -6.0);   // left of stereo block 1
    dm->setMixLevel(0, 2, -6.0);   // unchanged
    // Bits 6 and 7 are the SPDIF pair, 0x40 + 0x80 = 0xC0. isMixEnabled() reads the same two
    // switches as inputs 2 and 3.
    dm->setMixMask(1, (1 << 6) | (1 << 7));

    QCOMPARE(m_rig->image().block().channels[0].stereo[1].leftLevel, -6.0f);
    QCOMPARE(dm->mixLevel(0, 0), -6.0);
    QVERIFY(dm->isMixEnabled(1, 2));
    QVERIFY(dm->isMixEnabled(1, 3));

    QVERIFY(m_rig->drain());
    // One command per kind: the refused source, the level for a foreign input and the repeated
    // level sent nothing.
    QCOMPARE(m_rig->backend.recorder().commands(),
             (QList<quint32>{CmdSetInputSource, CmdSetMixLevel, CmdSetMixSwitches}));
    QCOMPARE(m_rig->backend.recorder().last(CmdSetInputSource).word(0), 3u);
    const auto lvl = m_rig->backend.recorder().last(CmdSetMixLevel).as<wire::MixLevelRecord>();
    QCOMPARE(lvl.channel, 0u);
    QCOMPARE(lvl.zero0, 0u);
    QCOMPARE(lvl.input, 2u);
    QCOMPARE(lvl.levelDb, -6.0f);
    QCOMPARE(lvl.zero1, 0u);
    QCOMPARE(lvl.source, 3u);
    const auto sw = m_rig->backend.recorder().last(CmdSetMixSwitches).as<wire::MixSwitchRecord>();
    QCOMPARE(sw.channel, 1u);
    QCOMPARE(sw.inputMask, 0xC0u);
    QCOMPARE(sw.zero[0] | sw.zero[1] | sw.zero[2], 0u);
    QCOMPARE(sw.source, 3u);
}

void TestDataManager::outOfRangeSourceBlocksMixing()
{
    DataManager* dm = m_rig->data.get();
    m_rig->image().block().source = 9;
    // inputSource() reports 1 for the stored 9, but the mix setters must not act on that
    // substitute: no command goes out and the stored level stays at -40.
    QCOMPARE(dm->inputSource(), 1);
    dm->setMixLevel(0, 1, -3.0);
    dm->setMixMask(0, 0x3);
    QCOMPARE(m_rig->sentCount(), 0);
    QCOMPARE(m_rig->image().block().channels[0].analogBLevel[1], -40.0f);
}

void TestDataManager::sceneDataIntoTheImage()
{
    DataManager* dm = m_rig->data.get();
    m_rig->image().setVolumes(-3.0, -4.0, true, true);
    DspConfig other = DspConfig::makeDefault(4, 6);
    // Two values that differ from the rig's image, to show below that the scene was really taken
    // over.
    other.setOutputGain(1, -9.5);
    other.setSpeakerRole(1, 13, 0);

    QStringList log;
    for (auto sig : {&DataManager::dspParamLoaded, &DataManager::eqParamChanged,
                     &DataManager::sourceChanged, &DataManager::paramStateChanged}) {
        const QString name = QString::fromLatin1(QMetaMethod::fromSignal(sig).name());
        // The name is captured by value because it ends with each pass of the loop, while the log
        // is shared by reference.
        connect(dm, sig, this, [&log, name] { log << name; });
    }

    QVERIFY(!dm->writeSceneData(UCharBuffer(11907, 0xFF), -1));
    // bytes() is the whole image with its globals and is refused; only the part from sceneBytes()
    // is accepted. A refusal emits nothing and leaves the 0.5 dB default in place.
    QVERIFY(!dm->writeSceneData(other.bytes(), -1));
    QVERIFY(log.isEmpty());
    QCOMPARE(dm->outputGain(1), 0.5);

    QVERIFY(dm->writeSceneData(other.sceneBytes(), -1));
    disconnect(dm, nullptr, this, nullptr);
    // paramStateChanged is listened to as well but must not appear: writing the data into the
    // image does not change which scenes are stored.
    QCOMPARE(log, (QStringList{"dspParamLoaded", "eqParamChanged", "sourceChanged"}));
    QCOMPARE(dm->outputGain(1), -9.5);
    QCOMPARE(dm->speakerType(1), 13);
    QCOMPARE(m_rig->image().inputVolumeDb(), -3.0);   // globals are not part of a scene

    UCharBuffer out;
    QVERIFY(dm->readSceneData(&out, -1));
    QCOMPARE(out, other.sceneBytes());
    QVERIFY(!dm->readSceneData(nullptr, -1));
    // Both directions work on the image alone, so the processor hears nothing.
    QCOMPARE(m_rig->sentCount(), 0);
}

void TestDataManager::defaultSceneChoice()
{
    DataManager* dm = m_rig->data.get();
    QSignalSpy spy(dm, &DataManager::paramStateChanged);
    QVERIFY(dm->setCurrentScene(3));
    QVERIFY(!dm->setCurrentScene(10));
    QVERIFY(!dm->setCurrentScene(-1));
    // The two refused positions are announced as well, so three calls give three signals but only
    // one command. Valid positions run from 0 to 9.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(dm->currentScene(), 3);
    const QList<RecordedReport> sent = m_rig->sent(CmdSetDefaultScene);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].word(0), 3u);
    QCOMPARE(m_rig->sentCount(), 1);

    // The loaded position counts only while it is occupied.
    m_rig->device->setLoadedScene(2);
    // Bit n of the mask marks position n as occupied: 0x4 is position 2, the loaded one, and 0x8
    // is position 3. With the second mask position 2 is empty, so the result is -1.
    m_rig->image().setSceneMask(0x4);
    QCOMPARE(dm->selectedScenePos(), 2);
    m_rig->image().setSceneMask(0x8);
    QCOMPARE(dm->selectedScenePos(), -1);
    QCOMPARE(dm->sceneStates(), (QVector<bool>{false, false, false, true, false, false, false, false, false, false}));
}

void TestDataManager::sceneCommandsWaitForTheProcessor_data()
{
    QTest::addColumn<quint32>("code");
    QTest::newRow("save") << quint32(CmdSaveScene);
    QTest::newRow("load") << quint32(CmdLoadScene);
    QTest::newRow("delete") << quint32(CmdDeleteScene);
}

void TestDataManager::sceneCommandsWaitForTheProcessor()
{
    QFETCH(quint32, code);
    DataManager* dm = m_rig->data.get();
    const auto run = [&](int pos) {
        switch (code) {
        case CmdSaveScene: return dm->saveScene(pos);
        case CmdLoadScene: return dm->loadScene(pos);
        default: return dm->deleteScene(pos);
        }
    };
    QSignalSpy spy(dm, &DataManager::paramStateChanged);
    // Answered by the processor before the call returns: nothing is left in the queue.
    QVERIFY(run(7));
    QCOMPARE(DSPDevice::pendingCommands(), 0);
    QVERIFY(!run(10));
    QVERIFY(!run(-1));
    // As with the default scene, refused positions still emit, while the single command below
    // belongs to position 7.
    QCOMPARE(spy.count(), 3);
    const QList<RecordedReport> sent = m_rig->sent(code);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].word(0), 7u);
    QCOMPARE(m_rig->sentCount(), 1);
}

void TestDataManager::outOfRangeArgumentsSendNothing()
{
    DataManager* dm = m_rig->data.get();
    link(0, {0});
    // A copy of the whole image, so that a stray write through a bad index is found wherever it
    // lands.
    const UCharBuffer before = m_rig->image().bytes();

    // One index below the range, the first one past the six outputs, and one further out.
    for (int chn : {-1, 6, 11}) {
        dm->setOutputGain(chn, -3.0, true);
        dm->setOutputDelay(chn, 2.0);
        dm->setOutputPhase(chn, 180.0);
        dm->setEqBypass(chn, true);
        dm->setMixLevel(chn, 0, -3.0);
        dm->setMixMask(chn, 1);
        dm->applySpeakerType(chn, 3, 0);
        dm->setSpeakerType(chn, 3);
        dm->moveBand(chn, 3, 100, 1.0, 1.0);
        QCOMPARE(dm->outputChannel(chn), nullptr);
        QCOMPARE(dm->bandGain(chn, 0), 0.0);
    }
    // 33 is the first index after the low-pass at 32. The channel linked above gives these edits a
    // valid target, so only the band index can be the reason for refusing them.
    dm->setBandGain(33, -6.0);
    dm->setBandGain(-1, -6.0);
    dm->setBandOrder(40, 2.0);
    dm->setBandQ(33, 2.0);
    dm->setMixLevel(0, 6, -3.0);   // beyond the six mix inputs
    // Channel and band are valid here; the values that are not finite must be refused, not
    // clamped, since the image is compared byte for byte.
    dm->setBandGain(3, qQNaN());
    dm->setOutputGain(0, qInf(), true);

    QCOMPARE(m_rig->sentCount(), 0);
    QCOMPARE(m_rig->image().bytes(), before);
}

void TestDataManager::offlineEditsChangeTheImageOnly()
{
    DataManager* dm = m_rig->data.get();
    m_rig->backend.unplug();
    // The disconnect is noticed only after a while, so the test waits for it, then empties the
    // queue and the recorder. What is recorded from here on belongs to the edits below or to the
    // reconnection.
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->device->isConnected(), ModelRig::WaitMs);
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();

    link(0, {0, 2});
    dm->setBandGain(3, 6.0);
    dm->setInVolume(50, true);
    dm->applySpeakerType(0, 17, 0);

    QCOMPARE(band(0, 3).gain, 6.0f);
    QCOMPARE(band(2, 3).gain, 6.0f);
    QCOMPARE(dm->inVolume(), 50);
    // Role 17 still sets its low-pass to order 4 in the image, although there is no processor to
    // send it to.
    QCOMPARE(band(0, 32).order, 4.0f);
    QCOMPARE(DSPDevice::pendingCommands(), 0);
    // Nothing was kept for later either: plugged in again, the processor hears the
    // connection's loader probe and the configuration load, and nothing else.
    m_rig->backend.plug();
    QVERIFY(m_rig->waitLoaded());
    const QList<RecordedReport> heard = m_rig->backend.recorder().reports();
    // An empty list would pass the loop below without checking anything.
    QVERIFY(!heard.isEmpty());
    for (const RecordedReport& report : heard)
        QVERIFY(report.command == CmdReadConfig || report.command == CmdUpgradeReady);
    QVERIFY(m_rig->backend.recorder().count(CmdReadConfig) > 0);
}

// Creates a QCoreApplication without any GUI; the rig's waits need an application object for their
// event processing.
QTEST_GUILESS_MAIN(TestDataManager)
#include "tst_datamanager.moc"
