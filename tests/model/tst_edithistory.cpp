/*
 * Drives one DataManager through its setters, lets EditHistory turn the changes into steps, and
 * checks undo and redo three ways: the bytes of the image, the reports the backend recorded, and
 * the configuration the virtual processor ends up with. One rig and one history serve all the
 * tests, so init() puts both back to a known state before each test and data row. A typical test
 * edits, calls flush() to close the current turn into a step, drains the link, clears the recorder
 * and only then undoes, so that the reports counted belong to the undo alone.
 */
#include "common/ModelRig.h"
#include "common/RecordingDeviceUi.h"
#include "model/OutputChannel.h"
#include "model/history/EditHistory.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Undo and redo of the facade's edits against the virtual processor: what goes on the wire,
// what the image holds after each step, and how edits become steps.
class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once and init() before every test function and every data row;
    // a slot ending in _data supplies rows to its namesake. The remaining slots run in the order
    // they are declared here.
    void initTestCase();
    void init();

    void bandDragUndoneRestoresTheRecord();
    void linkedGainUndoneSendsEachChannel();
    void editsBecomeSteps_data();
    void editsBecomeSteps();
    void oneActionOverSeveralChannelsIsOneStep();
    void everyEditKindComesBack_data();
    void everyEditKindComesBack();
    void newEditDropsTheRedoBranch();
    void historyClears_data();
    void historyClears();
    void offlineUndoSendsNothing();   // unplugs the processor: keep last

private:
    // Channel numbers are zero-based here, while the step texts count from one: channel 2 is CH3.
    void link(int sel, const QList<int>& members);
    // The processor holds what the image holds, so that any difference later is the edits'.
    void syncProcessor();
    QByteArray bandBytes(int chn, int band);
    bool replug();

    // Members are destroyed in reverse order of declaration, so the history goes before the rig
    // that owns the DataManager it was given as a raw pointer.
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<EditHistory> m_history;
    std::unique_ptr<RecordingDeviceUi> m_ui;
    std::unique_ptr<QTemporaryDir> m_backups;
};

void TestEditHistory::initTestCase()
{
    registerLinkMetaTypes();
    m_ui = std::make_unique<RecordingDeviceUi>();
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    // A failure here stops the whole run: Qt Test executes no test function once initTestCase()
    // has failed.
    QVERIFY(m_rig->waitLoaded());
    m_history = std::make_unique<EditHistory>(m_rig->data.get());
    // Backups go below a temporary directory that is deleted together with m_backups, so it has to
    // live as long as the tests do.
    m_backups = std::make_unique<QTemporaryDir>();
    DSPDevice::setBackupRoot(m_backups->filePath("backups"));
    DSPDevice::setUpgradeTimeScale(0.01);
}

// The order matters. The history is emptied after the image has been reset, so the reset cannot
// remain as a step, and the recorder is emptied last, so reports caused by the setup are not
// counted by the test.
void TestEditHistory::init()
{
    QVERIFY(m_rig->reset());
    syncProcessor();
    m_history->clear();
    link(0, {0});
    m_rig->backend.recorder().clear();
}

void TestEditHistory::link(int sel, const QList<int>& members)
{
    // This does not add sel to the set by itself; each caller lists it among the members as well.
    m_rig->data->setSelectedChannel(m_rig->ch(sel));
    QList<OutputChannel*> set;
    for (int m : members)
        set << m_rig->ch(m);
    m_rig->data->setEqChannels(set);
}

void TestEditHistory::syncProcessor()
{
    // The lambda holds bytes by reference, so it has to run before this function returns. The
    // image is written straight into the processor's configuration instead of being sent as edits.
    const UCharBuffer bytes = m_rig->image().bytes();
    m_rig->backend.withProcessor([&bytes](VirtualProcessor& p) { p.config().assign(bytes); });
}

// Returns the raw record, so comparisons are exact to the bit and include the reserved field,
// which comparing gain, frequency and Q would miss. The array copies the bytes, so the local
// record may go out of scope.
QByteArray TestEditHistory::bandBytes(int chn, int band)
{
    const layout::FilterBand b = m_rig->image().band(chn, band);
    return QByteArray(reinterpret_cast<const char*>(&b), int(sizeof(b)));
}

bool TestEditHistory::replug()
{
    m_rig->backend.plug();
    return m_rig->waitLoaded();
}

void TestEditHistory::bandDragUndoneRestoresTheRecord()
{
    // A band as the processor might hold it: an odd order and a reserved value the tool never sets.
    DspConfig& img = m_rig->image();
    // Written directly into the image, not through the facade's setters; syncProcessor() below
    // then gives the processor the same odd record.
    img.setBand(2, 11, 1.0f, 1250.0f, -3.5f, 2.25f);
    img.block().channels[2].bands[11].reserved = 7.75f;
    syncProcessor();
    link(2, {2});
    const QByteArray before = bandBytes(2, 11);

    // Fifty mouse moves, each handled in its own turn of the event loop.
    for (int i = 1; i <= 50; ++i) {
        // The drag runs from 1270 Hz and -3.4 on the first pass to 2250 Hz and 1.5 on the last,
        // with Q held at 2.25.
        m_rig->data->moveBand(2, 11, 1250 + 20 * i, -3.5 + 0.1 * i, 2.25);
        m_history->flush();
    }
    const QByteArray after = bandBytes(2, 11);
    QVERIFY(after != before);
    // Fifty flushes still make one step, because each changes the same band and no endRun() comes
    // between them. Undo therefore goes back to the state before the first move, not to the
    // forty-ninth.
    QCOMPARE(m_history->count(), 1);
    QCOMPARE(m_history->undoText(), QStringLiteral("CH3 band 12"));
    // Reports of the drag may still be on their way; clearing the recorder before they are through
    // would let them be counted as the undo's.
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();

    m_history->undo();
    QCOMPARE(bandBytes(2, 11), before);
    const QList<RecordedReport> undone = m_rig->sent(CmdSetEqBand);
    QCOMPARE(m_rig->sentCount(), 1);
    const auto rec = undone.at(0).as<wire::BandRecord>();
    QCOMPARE(rec.channel, 2u);
    QCOMPARE(rec.band, 11u);
    // The 20 bytes starting at order are the whole band record, so the reserved 7.75 has to come
    // back over the wire too.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&rec.order), 20), before);
    // The OR of the five words is zero only if each of them is zero.
    QCOMPARE(rec.zero0[0] | rec.zero0[1] | rec.zero1[0] | rec.zero1[1] | rec.zero1[2], 0u);
    QCOMPARE(m_rig->backend.configBytes(), img.bytes());
    QVERIFY(!m_history->canUndo());
    QCOMPARE(m_history->redoText(), QStringLiteral("CH3 band 12"));

    m_rig->backend.recorder().clear();
    m_history->redo();
    QCOMPARE(bandBytes(2, 11), after);
    const QList<RecordedReport> redone = m_rig->sent(CmdSetEqBand);
    QCOMPARE(redone.size(), 1);
    const auto again = redone.at(0).as<wire::BandRecord>();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&again.order), 20), after);
    QCOMPARE(m_rig->backend.configBytes(), img.bytes());
}

void TestEditHistory::linkedGainUndoneSendsEachChannel()
{
    DspConfig& img = m_rig->image();
    // The three channels differ in frequency, gain and Q, so undo passes only if it restores each
    // channel's own record; one common value for the linked set would fail.
    img.setBand(0, 3, 1.0f, 40.0f, -2.0f, 5.8f);
    img.setBand(2, 3, 1.0f, 63.0f, 4.0f, 2.0f);
    img.setBand(4, 3, 1.0f, 100.0f, 1.0f, 3.0f);
    syncProcessor();
    link(0, {0, 2, 4});
    const QByteArray old[] = {bandBytes(0, 3), bandBytes(2, 3), bandBytes(4, 3)};

    m_rig->data->setBandGain(3, 3.0);
    m_history->flush();
    QCOMPARE(m_history->undoText(), QStringLiteral("CH1+CH3+CH5 band 4 gain"));
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();

    m_history->undo();
    const QList<RecordedReport> sent = m_rig->sent(CmdSetEqBand);
    QCOMPARE(m_rig->sentCount(), 3);
    QCOMPARE(sent.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto rec = sent.at(i).as<wire::BandRecord>();
        // The loop index maps to the linked channels in ascending order: 0, 1, 2 become channels
        // 0, 2, 4.
        QCOMPARE(rec.channel, quint32(2 * i));
        QCOMPARE(rec.band, 3u);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&rec.order), 20), old[i]);
    }
    // CH3 was linked but not selected, and it returns to its own 4.0 at 63 Hz rather than to the
    // values of CH1.
    QCOMPARE(m_rig->data->bandGain(2, 3), 4.0);
    QCOMPARE(m_rig->data->bandFrequency(2, 3), 63);
    QCOMPARE(m_rig->backend.configBytes(), img.bytes());
}

void TestEditHistory::editsBecomeSteps_data()
{
    // Each string is a sequence of actions, one per event-loop turn: g = band 5 gain up,
    // G = band 5 gain down, q = band 5 Q, b = band 6 gain, d = CH1 delay, | = a mouse press.
    QTest::addColumn<QString>("actions");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("last");
    QTest::newRow("drag of 50 moves") << QString(50, 'g') << 1 << "CH1 band 5 gain";
    QTest::newRow("two drags") << QString(25, 'g') + '|' + QString(25, 'g') << 2 << "CH1 band 5 gain";
    QTest::newRow("wheel burst") << QString(10, 'q') << 1 << "CH1 band 5 Q";
    QTest::newRow("gain then Q") << "gggqqq" << 2 << "CH1 band 5 Q";
    QTest::newRow("another band") << "gggbbb" << 2 << "CH1 band 6 gain";
    // Six up and three down leave a net gain of +0.375 in one step; after the press, the delay is
    // the second step and the last two gain moves are the third.
    QTest::newRow("back and forth") << "ggggggGGG|dgg" << 3 << "CH1 band 5 gain";
    // Two up and two down end on the starting value, so the step vanishes: nothing to undo and an
    // empty text.
    QTest::newRow("back to the start") << "ggGG" << 0 << "";
}

void TestEditHistory::editsBecomeSteps()
{
    QFETCH(QString, actions);
    QFETCH(int, steps);
    QFETCH(QString, last);
    DataManager* dm = m_rig->data.get();
    for (const QChar a : actions) {
        switch (a.toLatin1()) {
        // Band index 4 is band 5. The value is read from channel 0, the only channel init() links.
        // A move of 0.125 is exact in binary, so moves up and down can cancel to the bit, which
        // the 0.1 used for Q could not promise.
        case 'g': dm->setBandGain(4, dm->bandGain(0, 4) + 0.125); break;
        case 'G': dm->setBandGain(4, dm->bandGain(0, 4) - 0.125); break;
        case 'q': dm->setBandQ(4, dm->bandQ(0, 4) + 0.1); break;
        case 'b': dm->setBandGain(5, dm->bandGain(0, 5) + 0.5); break;
        case 'd': dm->setOutputDelay(0, dm->outputDelay(0) + 0.25); break;
        case '|': m_history->endRun(); break;
        }
        m_history->flush();
    }
    QCOMPARE(m_history->count(), steps);
    QCOMPARE(m_history->undoText(), last);

    // Every step undone: the image is back at the defaults.
    while (m_history->canUndo())
        m_history->undo();
    QCOMPARE(m_rig->image().bytes(), m_rig->device->flatDefaults().bytes());
}

void TestEditHistory::oneActionOverSeveralChannelsIsOneStep()
{
    DataManager* dm = m_rig->data.get();
    // The bypass-all button walks every channel in one click, without the event loop turning.
    for (int c = 0; c < 12; ++c)
        dm->setEqBypass(c, true);
    // No flush() here: the history has to close the step by itself once the event loop turns, and
    // this macro keeps the loop running while it waits.
    QTRY_COMPARE_WITH_TIMEOUT(m_history->count(), 1, ModelRig::WaitMs);
    QCOMPARE(m_history->undoText(), QStringLiteral("CH1+CH2+CH3+CH4+CH5+CH6 EQ bypass"));
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();

    m_history->undo();
    QCOMPARE(m_rig->sent(CmdSetChannelGain).size(), 6);
    for (int c = 0; c < 6; ++c)
        QVERIFY(!dm->isEqBypassed(c));
    QCOMPARE(m_rig->backend.configBytes(), m_rig->image().bytes());
}

using Edit = std::function<void(DataManager*)>;
// Needed to store the function in a QVariant, which is how Qt Test keeps its column data.
Q_DECLARE_METATYPE(Edit)

void TestEditHistory::everyEditKindComesBack_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<quint32>>("commands");   // what the undo sends

    // Qt Test requires each value streamed into a row to have exactly its column's type, so the
    // name is converted to QString and the codes are taken as a QList.
    const auto row = [](const char* tag, Edit e, const char* name, QList<quint32> codes) {
        QTest::newRow(tag) << e << QString::fromUtf8(name) << codes;
    };
    row("band frequency", [](DataManager* d) { d->setBandFrequency(7, 900); }, "CH1 band 8 frequency", {CmdSetEqBand});
    // Band indexes 31 and 32 address the high-pass and low-pass through the ordinary band setters:
    // gain sets the slope, Q the type and order the on/off state.
    row("high-pass slope", [](DataManager* d) { d->setBandGain(31, -18.0); }, "CH1 high-pass slope", {CmdSetHighPass});
    row("low-pass type", [](DataManager* d) { d->setBandQ(32, DspConfig::crossoverQFromType(2)); }, "CH1 low-pass type", {CmdSetLowPass});
    row("crossover on", [](DataManager* d) { d->setBandOrder(31, 1.0); }, "CH1 high-pass on/off", {CmdSetHighPass});
    // Two reports, because the test moves only bands 3 and 10 of CH1 off their defaults; the undo
    // sends just the bands that the reset changed.
    row("EQ reset", [](DataManager* d) { d->resetEq(); }, "CH1 EQ reset", {CmdSetEqBand, CmdSetEqBand});
    // Both setters run before the flush, so they share one step whose text joins the two names.
    row("two bands in one action", [](DataManager* d) { d->setBandGain(2, 1.0); d->setBandGain(9, 1.0); },
        "CH1 band 3 gain, CH1 band 10 gain", {CmdSetEqBand, CmdSetEqBand});
    row("gain", [](DataManager* d) { d->setOutputGain(1, -7.5, true); }, "CH2 gain", {CmdSetChannelGain});
    // The gain is passed back unchanged, so only the flag differs and the step is named a mute.
    row("mute", [](DataManager* d) { d->setOutputGain(1, d->outputGain(1), false); }, "CH2 mute", {CmdSetChannelGain});
    row("delay", [](DataManager* d) { d->setOutputDelay(3, 2.5); }, "CH4 delay", {CmdSetChannelGain});
    row("phase", [](DataManager* d) { d->setOutputPhase(3, 180.0); }, "CH4 phase", {CmdSetChannelGain});
    row("EQ bypass", [](DataManager* d) { d->setEqBypass(5, true); }, "CH6 EQ bypass", {CmdSetChannelGain});
    row("source", [](DataManager* d) { d->setInputSource(DspConfig::Spdif); }, "input source", {CmdSetInputSource});
    row("mix level", [](DataManager* d) { d->setMixLevel(2, 1, -12.0); }, "CH3 input 2 level", {CmdSetMixLevel});
    // The source changes first, so the level edit lands on the Bluetooth level, and the step text
    // names the input accordingly.
    row("stereo mix level", [](DataManager* d) { d->setInputSource(DspConfig::Bluetooth); d->setMixLevel(2, 1, -9.0); },
        "input source, CH3 input BT R level", {CmdSetMixLevel, CmdSetInputSource});
    row("mix switches", [](DataManager* d) { d->setMixMask(4, 0b1010); }, "CH5 input switches", {CmdSetMixSwitches});
    row("input volume", [](DataManager* d) { d->setInVolume(40, false); }, "input volume", {CmdSetInputVolume});
    row("output volume", [](DataManager* d) { d->setOutVolume(70, true); }, "output volume", {CmdSetOutputVolume});
    // One call changes the role and both crossovers; undoing it takes three commands, against one
    // for the plain role change in the next row.
    row("role with crossovers", [](DataManager* d) { d->applySpeakerType(0, 17, 0); }, "CH1 speaker role",
        {CmdSetHighPass, CmdSetLowPass, CmdSetSpeakerRole});
    row("subwoofer switch", [](DataManager* d) { d->setSpeakerType(1, 17); }, "CH2 speaker role", {CmdSetSpeakerRole});
}

void TestEditHistory::everyEditKindComesBack()
{
    QFETCH(Edit, edit);
    QFETCH(QString, name);
    QFETCH(QList<quint32>, commands);
    DspConfig& img = m_rig->image();
    // Values away from the defaults, so that nothing is put back by chance.
    img.setBand(0, 2, 1.0f, 500.0f, 5.0f, 2.0f);
    img.setBand(0, 9, 1.0f, 2000.0f, -4.0f, 7.0f);
    img.setMixLevel(2, 1, -3.0, DspConfig::LowIn);
    img.setMixLevel(2, 1, -6.0, DspConfig::Bluetooth);
    img.setVolumes(-10.0, -4.0, true, false);
    syncProcessor();
    const UCharBuffer before = img.bytes();

    edit(m_rig->data.get());
    m_history->flush();
    const UCharBuffer after = img.bytes();
    // Without this check an edit that changed nothing would pass the undo comparison below.
    QVERIFY(after != before);
    QCOMPARE(m_history->undoText(), name);
    QVERIFY(m_rig->drain());
    QCOMPARE(m_rig->backend.configBytes(), after);
    m_rig->backend.recorder().clear();

    m_history->undo();
    QCOMPARE(img.bytes(), before);
    QVERIFY(m_rig->drain());
    QCOMPARE(m_rig->backend.configBytes(), before);
    if (!commands.isEmpty()) {
        QList<quint32> sent;
        for (const RecordedReport& r : m_rig->backend.recorder().reports())
            sent << r.command;
        // Both lists are sorted, so the order of sending is not checked, but the number of reports
        // of each kind is.
        std::sort(sent.begin(), sent.end());
        std::sort(commands.begin(), commands.end());
        QCOMPARE(sent, commands);
    }

    m_history->redo();
    QCOMPARE(img.bytes(), after);
    QVERIFY(m_rig->drain());
    QCOMPARE(m_rig->backend.configBytes(), after);
}

void TestEditHistory::newEditDropsTheRedoBranch()
{
    DataManager* dm = m_rig->data.get();
    // Read before the first edit, so the last undo can be compared with the true starting value.
    const double gain = dm->outputGain(0);
    const double delay = dm->outputDelay(0);
    dm->setOutputGain(0, -3.0, true);
    m_history->flush();
    dm->setOutputDelay(0, delay + 1.5);
    m_history->flush();
    m_history->undo();
    QVERIFY(m_history->canRedo());
    QCOMPARE(m_history->redoText(), QStringLiteral("CH1 delay"));
    QCOMPARE(dm->outputDelay(0), delay);

    // The same field as the step below, right after an undo: a new step, not a merge into it.
    dm->setOutputGain(0, -5.0, true);
    m_history->flush();
    QVERIFY(!m_history->canRedo());
    QCOMPARE(m_history->redoText(), QString());
    // The dropped delay step leaves the -3.0 and -5.0 gain steps. Had the new edit merged into the
    // one below, the count would be 1 and the next undo would skip -3.0.
    QCOMPARE(m_history->count(), 2);

    m_history->undo();
    QCOMPARE(dm->outputGain(0), -3.0);
    m_history->undo();
    QCOMPARE(dm->outputGain(0), gain);
    QCOMPARE(m_rig->image().bytes(), m_rig->device->flatDefaults().bytes());
}

using Action = std::function<bool(ModelRig&)>;
Q_DECLARE_METATYPE(Action)

void TestEditHistory::historyClears_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("clears");
    QTest::newRow("scene saved") << Action([](ModelRig& r) { return r.data->saveScene(1); }) << false;
    // The scene loaded is the one just saved, and the history is expected to clear all the same.
    QTest::newRow("scene loaded") << Action([](ModelRig& r) { return r.data->saveScene(1) && r.data->loadScene(1); }) << true;
    QTest::newRow("scene file imported") << Action([](ModelRig& r) {
        return r.data->writeSceneData(r.device->flatDefaults().sceneBytes(), -1);
    }) << true;
    QTest::newRow("configuration read") << Action([](ModelRig& r) {
        // The spy is attached before the reload, so the signal cannot slip by; a timeout returns
        // false and fails the row.
        QSignalSpy loaded(r.device.get(), &DSPDevice::dspParaLoaded);
        r.data->reloadParams();
        return loaded.wait(ModelRig::WaitMs);
    }) << true;
    // Both end with a configuration read; it is waited for, so that it lands in this row.
    QTest::newRow("factory reset") << Action([](ModelRig& r) {
        QSignalSpy loaded(r.device.get(), &DSPDevice::dspParaLoaded);
        // The signal may already have arrived inside factoryReset(). wait() only sees later
        // emissions, so the count is looked at first.
        return r.data->factoryReset() && (loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));
    }) << true;
    QTest::newRow("reconnection") << Action([](ModelRig& r) {
        r.backend.unplug();
        // The device has to be seen as disconnected before it is plugged in again, so that the
        // wait for loading follows a real reconnection.
        if (!waitUntil([&r] { return !r.device->isConnected(); }, ModelRig::WaitMs))
            return false;
        r.backend.plug();
        return r.waitLoaded();
    }) << true;
}

void TestEditHistory::historyClears()
{
    QFETCH(Action, action);
    QFETCH(bool, clears);
    m_rig->data->setOutputGain(0, -3.0, true);
    m_history->flush();
    m_rig->data->setOutputDelay(0, 1.5);
    m_history->flush();
    // Leaves the gain step to undo and the delay step to redo, so each row shows what happens to
    // both directions. count() includes the undone step, hence 2 when nothing clears.
    m_history->undo();
    QVERIFY(m_history->canUndo() && m_history->canRedo());
    // Created after the edits above, so it records only signals raised by the action: at least one
    // if the history clears, none if it stays.
    QSignalSpy changed(m_history.get(), &EditHistory::changed);

    QVERIFY(action(*m_rig));
    QCOMPARE(m_history->canUndo(), !clears);
    QCOMPARE(m_history->canRedo(), !clears);
    QCOMPARE(m_history->count(), clears ? 0 : 2);
    QCOMPARE(changed.isEmpty(), !clears);
}

void TestEditHistory::offlineUndoSendsNothing()
{
    DataManager* dm = m_rig->data.get();
    m_rig->backend.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->device->isConnected(), ModelRig::WaitMs);
    // Whatever was sent before the cable came out is settled and cleared here, so anything
    // recorded later was sent by the steps below or by the reconnection.
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();
    const UCharBuffer before = m_rig->image().bytes();

    link(0, {0, 2});
    dm->setBandGain(3, 6.0);
    m_history->flush();
    dm->applySpeakerType(1, 17, 0);
    m_history->flush();
    // Edits made while disconnected still become steps: one for the linked gain, one for the
    // speaker type.
    QCOMPARE(m_history->count(), 2);
    m_history->undo();
    m_history->undo();
    QCOMPARE(m_rig->image().bytes(), before);
    m_history->redo();
    // Channel 2 was only linked, so this shows that redo reaches the whole set offline too.
    QCOMPARE(m_rig->data->bandGain(2, 3), 6.0);
    QCOMPARE(DSPDevice::pendingCommands(), 0);
    // Nothing was kept for later either: plugged in again, the processor hears the
    // connection's loader probe and the configuration load, and nothing else.
    QVERIFY(replug());
    const QList<RecordedReport> heard = m_rig->backend.recorder().reports();
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!heard.isEmpty());
    for (const RecordedReport& report : heard)
        QVERIFY(report.command == CmdReadConfig || report.command == CmdUpgradeReady);
    QVERIFY(m_rig->backend.recorder().count(CmdReadConfig) > 0);
}

// Gives the tests a QCoreApplication, and so an event loop, without needing a display. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
