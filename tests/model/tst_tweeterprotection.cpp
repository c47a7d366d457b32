/*
 * Drives DataManager edits, undo and redo, scene loads and scene-file imports, then compares three
 * records: the confirm texts the scripted UI was shown, the reports that reached the virtual
 * processor, and the bytes of the tool's configuration image. One SceneRig, built at the start,
 * serves the whole run, so init() brings it back to a known state: CH1 and CH2 protected, the
 * floor at 1000 Hz, the UI answering "no". A test that wants a "yes" sets confirmReply before it
 * acts. Tests that prepare state through the link drain it or wait for it, then empty the
 * recorder, so that later counts belong to the step under test.
 */
#include "common/IsolatedAppMain.h"
#include "common/SceneRig.h"
#include "common/ScriptedSceneUi.h"
#include "model/history/EditHistory.h"
#include "vproc/VirtualProcessor.h"

#include <QtTest>

#include <memory>

// Tweeter protection against the virtual processor: each way of leaving a tweeter's high-pass
// off or below the floor asks once, with the installer's text, and a "no" sends nothing and
// changes nothing; a "yes" goes ahead as without protection.
class TestTweeterProtection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editsAsk_data();
    void editsAsk();
    void nothingNewlyExposedAsksNothing_data();
    void nothingNewlyExposedAsksNothing();
    void undoAndRedoAsk_data();
    void undoAndRedoAsk();
    void sceneLoadAsks_data();
    void sceneLoadAsks();
    void sceneFilesAskOnceForAll_data();
    void sceneFilesAskOnceForAll();
    void floorComesFromTheSettings();

private:
    // The kinds travel through the int column "kind" of editsAsk_data() and are cast back for
    // edit().
    enum Edit { HighPassLow, HighPassOff, SlopeToOff, RoleOnBypassed, RoleOnly, Copy, Linked };

    ModelRig& rig() { return m_scene->rig; }
    DataManager& dm() { return *m_scene->rig.data; }
    // The tweeters protected: CH1 FL TW and CH2 FR TW with their high-pass at 2 kHz, 24 dB/oct.
    void protect(DspConfig& image);
    // A scene that leaves CH2's high-pass at 300 Hz, the rest as protected.
    UCharBuffer exposingScene();
    void edit(Edit kind);
    // Copies the raw block, so a snapshot taken before an edit keeps its old content while the
    // image changes.
    QByteArray imageBytes() { return QByteArray(reinterpret_cast<const char*>(&rig().image().block()), int(sizeof(layout::DspConfigBlock))); }
    QStringList questions() const;
    int commandsSent(quint32 command) { return int(rig().sent(command).size()); }

    std::unique_ptr<SceneRig> m_scene;
};

namespace {

// Compared as a whole string, so a changed word, role name or unit in the product's question fails
// the test. Shared by the direct edit and the undo, which must ask in the same words.
const QString Ch1At200 = QStringLiteral(
    "This leaves CH1 (FL TW) with its high-pass at 200 Hz: tweeters can be damaged below 1 kHz. Continue?");

} // namespace

void TestTweeterProtection::initTestCase()
{
    registerLinkMetaTypes();
    m_scene = std::make_unique<SceneRig>();
    // A failure here makes Qt Test skip the test functions, which could not work without a loaded
    // configuration.
    QVERIFY(rig().waitLoaded());
}

void TestTweeterProtection::init()
{
    QVERIFY(rig().reset());
    // Has to follow reset(), which would otherwise undo it. It writes straight into the image, so
    // it is no edit: the "no" cases later expect a sent count of 0 without clearing the recorder
    // first.
    protect(rig().image());
    dm().setSelectedChannel(rig().ch(0));
    dm().setEqChannels({rig().ch(0)});
    dm().setTweeterFloor(1000);
    m_scene->ui.calls.clear();
    // "No" is the default, so a question that should not have come also blocks its edit, and the
    // missing report gives it away.
    m_scene->ui.confirmReply = false;
}

void TestTweeterProtection::cleanup()
{
    dm().setTweeterFloor(0);
    // Waits for the link to finish, so that a late report of this test is not counted in the next
    // one.
    QVERIFY(rig().drain());
}

void TestTweeterProtection::protect(DspConfig& image)
{
    // Indexes are zero-based: 0 and 1 are CH1 and CH2. Order 4 at 6 dB/oct per order gives the 24
    // dB/oct.
    for (int c : {0, 1})
        image.setBand(c, layout::HighPassBand, 4.0f, 2000.0f, DspConfig::CrossoverGainField, float(DataManager::ButterworthQ));
}

UCharBuffer TestTweeterProtection::exposingScene()
{
    DspConfig scene = DspConfig::makeDefault(6, 10);
    protect(scene);
    // Must come after protect(), which would put CH2 back to 2000 Hz. With 300 Hz against a floor
    // of 1000 and CH1 still at 2000, the question has to name CH2 alone.
    scene.setBand(1, layout::HighPassBand, 2.0f, 300.0f, DspConfig::CrossoverGainField, float(DataManager::ButterworthQ));
    return scene.sceneBytes();
}

// Keeps the confirm calls in the order they came and passes over other UI calls, so an empty list
// means that nothing was asked.
QStringList TestTweeterProtection::questions() const
{
    QStringList out;
    for (const RecordingDeviceUi::Call& c : m_scene->ui.calls)
        if (c.kind == RecordingDeviceUi::Call::Confirm)
            out << c.text;
    return out;
}

void TestTweeterProtection::edit(Edit kind)
{
    DspConfig& image = rig().image();
    switch (kind) {
    case HighPassLow:
        // No channel is given: the edit goes to the one init() selected, CH1.
        dm().setBandFrequency(layout::HighPassBand, 200);
        break;
    case HighPassOff:
        dm().setBandOrder(layout::HighPassBand, 0.0);
        break;
    case SlopeToOff:
        // The high-pass can be switched off through the gain setter as well as through its order,
        // and both ways must lead to the same question.
        dm().setBandGain(layout::HighPassBand, 0.0);
        break;
    case RoleOnBypassed:
        // A bypassed channel takes the role without its crossover: CH3's high-pass stays off.
        image.setEqBypass(2, true);
        dm().applySpeakerType(2, 3, 0);
        break;
    case RoleOnly:
        // Index 4 is CH5. Its high-pass is off already, so the new role by itself creates the
        // exposure.
        dm().setSpeakerType(4, 12);
        break;
    case Copy:
        // CH3 (FL FULL) runs without a high-pass.
        dm().copyChannelSettings(2, {0}, false);
        break;
    case Linked:
        // Both tweeters become edit targets, so one frequency change exposes two channels and the
        // question has to list both.
        dm().setEqChannels({rig().ch(0), rig().ch(1)});
        dm().setBandFrequency(layout::HighPassBand, 200);
        break;
    }
}

void TestTweeterProtection::editsAsk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("question");
    QTest::addColumn<quint32>("command");   // the edit's own record
    const struct {
        const char* name;
        Edit kind;
        QString question;
        quint32 command;
    } rows[] = {
        {"high-pass below the floor", HighPassLow, Ch1At200, CmdSetHighPass},
        {"high-pass off", HighPassOff,
         "This leaves CH1 (FL TW) with its high-pass off: tweeters can be damaged below 1 kHz. Continue?", CmdSetHighPass},
        {"slope wheeled to off", SlopeToOff,
         "This leaves CH1 (FL TW) with its high-pass off: tweeters can be damaged below 1 kHz. Continue?", CmdSetHighPass},
        {"tweeter role on a bypassed channel", RoleOnBypassed,
         "This leaves CH3 (FL TW) with its high-pass off: tweeters can be damaged below 1 kHz. Continue?", CmdSetSpeakerRole},
        {"tweeter role alone", RoleOnly,
         "This leaves CH5 (RR TW) with its high-pass off: tweeters can be damaged below 1 kHz. Continue?", CmdSetSpeakerRole},
        {"copy of a channel without high-pass", Copy,
         "This leaves CH1 (FL TW) with its high-pass off: tweeters can be damaged below 1 kHz. Continue?", CmdSetHighPass},
        {"linked tweeters, one question", Linked,
         "This leaves CH1 (FL TW) with its high-pass at 200 Hz, CH2 (FR TW) with its high-pass at 200 Hz: "
         "tweeters can be damaged below 1 kHz. Continue?", CmdSetHighPass},
    };
    // Seven edits with two answers give 14 rows. The answer is the last word of the row name, and
    // editsAsk() reads it from there, so a renamed suffix would turn "yes" rows into "no" rows.
    for (const auto& r : rows) {
        for (bool yes : {false, true})
            QTest::addRow("%s, %s", r.name, yes ? "yes" : "no") << int(r.kind) << r.question << r.command;
    }
}

void TestTweeterProtection::editsAsk()
{
    QFETCH(int, kind);
    QFETCH(QString, question);
    QFETCH(quint32, command);
    const bool yes = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("yes"));
    m_scene->ui.confirmReply = yes;
    const QByteArray before = imageBytes();
    QSignalSpy edited(&dm(), &DataManager::edited);

    edit(Edit(kind));
    // Comparing the whole list checks the wording and also that there was exactly one question.
    QCOMPARE(questions(), QStringList{question});
    if (!yes) {
        QCOMPARE(rig().sentCount(), 0);
        QCOMPARE(edited.count(), 0);
        if (kind != RoleOnBypassed)   // the test itself bypassed CH3
            QCOMPARE(imageBytes(), before);
        return;
    }
    // More than zero instead of one, since an edit may need several reports; the edited signal
    // must still come exactly once.
    QVERIFY(commandsSent(command) > 0);
    QCOMPARE(edited.count(), 1);
    // Exposed now, the same edit again asks nothing more.
    m_scene->ui.calls.clear();
    // The high-pass is already off or below the floor from the first round, so no channel becomes
    // newly exposed. For the linked edit this holds for CH1 and CH2 together.
    edit(Edit(kind));
    QCOMPARE(questions(), QStringList());
}

void TestTweeterProtection::nothingNewlyExposedAsksNothing_data()
{
    QTest::addColumn<int>("floor");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<bool>("alreadyExposed");
    QTest::newRow("protection off") << 0 << 200 << false;
    QTest::newRow("above the floor") << 1000 << 1200 << false;
    // The limit itself is allowed: 1000 Hz at a floor of 1000 asks nothing, 999 Hz would be below
    // it.
    QTest::newRow("at the floor") << 1000 << 1000 << false;
    QTest::newRow("lower floor") << 150 << 200 << false;
    QTest::newRow("already exposed, moved further") << 1000 << 200 << true;
}

void TestTweeterProtection::nothingNewlyExposedAsksNothing()
{
    QFETCH(int, floor);
    QFETCH(int, frequency);
    QFETCH(bool, alreadyExposed);
    dm().setTweeterFloor(floor);
    // Set in the image directly, because reaching 500 Hz by an edit would itself raise the
    // question. The edit then moves an exposed channel from 500 to 200 Hz.
    if (alreadyExposed)
        rig().image().setBandFrequency(0, layout::HighPassBand, 500.0f);
    dm().setBandFrequency(layout::HighPassBand, frequency);
    QCOMPARE(questions(), QStringList());
    const QList<RecordedReport> sent = rig().sent(CmdSetHighPass);
    // Silence alone could also mean that the edit was dropped, so the one report and its frequency
    // prove that it went out.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].as<wire::BandRecord>().frequency, float(frequency));
}

void TestTweeterProtection::undoAndRedoAsk_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestTweeterProtection::undoAndRedoAsk()
{
    QFETCH(bool, yes);
    // CH1's high-pass was at 200 Hz and raised to 2 kHz: taking that back exposes it again.
    rig().image().setBandFrequency(0, layout::HighPassBand, 200.0f);
    // Created after the 200 Hz was written, so that 200 Hz is the state undo returns to.
    EditHistory history(&dm());
    dm().setBandFrequency(layout::HighPassBand, 2000);
    history.flush();
    QCOMPARE(questions(), QStringList());
    // Drain first, then clear: the other way round, reports of the raise could still arrive and be
    // counted as the undo's.
    QVERIFY(rig().drain());
    rig().backend.recorder().clear();
    const QByteArray raised = imageBytes();

    m_scene->ui.confirmReply = yes;
    history.undo();
    QCOMPARE(questions(), QStringList{Ch1At200});
    if (!yes) {
        QCOMPARE(rig().sentCount(), 0);
        QCOMPARE(imageBytes(), raised);
        // A refused undo leaves the step where it was: it can be tried again, and there is nothing
        // to redo.
        QVERIFY(history.canUndo());
        QVERIFY(!history.canRedo());
        return;
    }
    QCOMPARE(rig().sent(CmdSetHighPass).size(), 1);
    QCOMPARE(rig().image().bandFrequency(0, layout::HighPassBand, rig().device->flatDefaults()), 200);
    // Redoing protects again: no question.
    m_scene->ui.calls.clear();
    history.redo();
    QCOMPARE(questions(), QStringList());
    QCOMPARE(imageBytes(), raised);
}

void TestTweeterProtection::sceneLoadAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestTweeterProtection::sceneLoadAsks()
{
    QFETCH(bool, yes);
    const UCharBuffer scene = exposingScene();
    rig().backend.withProcessor([&](VirtualProcessor& p) {
        // The reload below replaces the tool's image with the processor's configuration, so the
        // protection from init() would be lost unless the processor holds it too.
        protect(p.config());
        p.storeScene(4, scene);
    });
    // The spy exists before the load starts, so the signal cannot be missed.
    QSignalSpy loaded(rig().device.get(), &DSPDevice::dspParaLoaded);
    rig().device->loadDspConfigs();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    rig().backend.recorder().clear();
    m_scene->ui.calls.clear();
    m_scene->ui.confirmReply = yes;

    QCOMPARE(dm().loadScene(4), yes);
    QCOMPARE(questions(), QStringList{QStringLiteral(
        "This leaves CH2 (FR TW) with its high-pass at 300 Hz: tweeters can be damaged below 1 kHz. Continue?")});
    // The scene is read to be checked; it is loaded only with a yes.
    QCOMPARE(commandsSent(CmdLoadScene), yes ? 1 : 0);
}

void TestTweeterProtection::sceneFilesAskOnceForAll_data()
{
    QTest::addColumn<bool>("whole");   // "Load Whole Scene", else "Load Scene From File"
    QTest::addColumn<bool>("yes");
    for (bool whole : {false, true})
        for (bool yes : {false, true})
            QTest::addRow("%s, %s", whole ? "whole scene" : "one file", yes ? "yes" : "no") << whole << yes;
}

void TestTweeterProtection::sceneFilesAskOnceForAll()
{
    QFETCH(bool, whole);
    QFETCH(bool, yes);
    // Handed to no call, so it has to stay in scope until the import has returned.
    ScriptedSceneUi choices;
    choices.position = 6;
    choices.entries = {scenefile::Entry{6, exposingScene()}};
    // A second scene with the same exposure: two entries must still give one question.
    if (whole)
        choices.entries << scenefile::Entry{7, exposingScene()};
    m_scene->ui.confirmReply = yes;
    if (whole)
        m_scene->config.importAllScene();
    else
        m_scene->config.importScene();

    QCOMPARE(questions().size(), 1);
    QVERIFY(questions().first().contains(QLatin1String("CH2 (FR TW) with its high-pass at 300 Hz")));
    QCOMPARE(commandsSent(CmdWriteSceneData) > 0, yes);
}

void TestTweeterProtection::floorComesFromTheSettings()
{
    // Starts from 0, so the 1000 found in DataManager afterwards must have come from the settings.
    dm().setTweeterFloor(0);
    QCOMPARE(m_scene->config.tweeterFloorSetting(), 1000);   // nothing stored yet
    QCOMPARE(dm().tweeterFloor(), 1000);
    m_scene->config.setTweeterFloorSetting(0);
    QCOMPARE(dm().tweeterFloor(), 0);
    dm().setBandFrequency(layout::HighPassBand, 200);
    QCOMPARE(questions(), QStringList());
    m_scene->config.setTweeterFloorSetting(2500);
    // A second manager has no value of its own yet, so 2500 shows that the setting was stored and
    // not just remembered by the first.
    ConfigManger again;
    QCOMPARE(again.tweeterFloorSetting(), 2500);
    QCOMPARE(dm().tweeterFloor(), 2500);
}

TUVO_ISOLATED_TEST_MAIN(TestTweeterProtection)
#include "tst_tweeterprotection.moc"
