/*
 * Runs the tool's scene commands against a virtual processor and compares three views of the
 * outcome: the reports the processor received, the bookkeeping in DataManager and the messages
 * shown to the user. One rig serves the whole run, so a test first calls prepare() to put
 * processor, image and recorders into a known state, then acts through DataManager or the config
 * object. Commands are checked by their first word, which for the scene commands is the position.
 * Timed steps, such as the re-read after a deletion, are observed with signal spies while the
 * event loop runs.
 */
#include "common/IsolatedAppMain.h"
#include "common/SceneRig.h"
#include "common/RecordingDeviceUi.h"
#include "common/ScriptedSceneUi.h"
#include "model/ConfigManger.h"
#include "model/MessagePause.h"

#include <QElapsedTimer>
#include <QtTest>

// Scene positions in the virtual processor: what saving, loading and deleting send, the
// bookkeeping the tool keeps after each answer, the scene data of a position both ways, and
// the default-scene actions of the File menu with the messages they show.
class TestScenePositions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void saveMakesThePositionCurrentAndSelected();
    void loadSelectsThePosition();
    void deletingTheCurrentSceneReselects_data();
    void deletingTheCurrentSceneReselects();
    void deletingTheOnlyCurrentSceneKeepsTheIndex();
    void deletedSelectionReadsAsNone();
    void sceneDataToAndFromAPosition();
    void partialSceneDataIsRefused();
    void transferCutByUnplugShowsTheFailure();
    void loadDefaultScene();
    void saveAsDefaultScene();
    void saveAsDefaultSceneCancelled();
    void deleteDefaultScene();
    void withoutProcessor_data();
    void withoutProcessor();   // unplugs the processor: keep last

private:
    // Fills the processor's positions (each with its own data), makes `current` its current
    // scene, and reads the block back as after a fresh connection.
    void prepare(const QList<int>& occupied, int current);
    UCharBuffer distinctScene(int pos);
    QList<quint32> words(quint32 command);

    // Built once in initTestCase() and shared by the tests, so occupied positions, pause scale and
    // connection state carry over from one test to the next unless init() or prepare() resets
    // them.
    std::unique_ptr<SceneRig> m_scene;
};

void TestScenePositions::initTestCase()
{
    registerLinkMetaTypes();
    m_scene = std::make_unique<SceneRig>();
    // When this check fails, Qt Test runs none of the test functions, so they can rely on a loaded
    // rig.
    QVERIFY(m_scene->rig.waitLoaded());
}

void TestScenePositions::init()
{
    m_scene->ui.calls.clear();
    // Some tests set the scale to 1.0, and a failed check leaves a test at once. Restoring the
    // short pauses here works in both cases, where a line at the end of those tests would be
    // skipped.
    m_scene->rig.device->setPauseScale(ModelRig::PauseScale);
}

UCharBuffer TestScenePositions::distinctScene(int pos)
{
    DspConfig c = DspConfig::makeDefault(6, 10);
    c.setOutputGain(0, -1.0 - pos);
    c.setOutputGain(9, -20.0 + pos);
    return c.sceneBytes();
}

void TestScenePositions::prepare(const QList<int>& occupied, int current)
{
    QVERIFY(m_scene->rig.drain());
    m_scene->rig.backend.withProcessor([&](VirtualProcessor& p) {
        // The mask is emptied before the positions are stored, so that those occupied by an
        // earlier test do not remain beside the listed ones.
        p.config().setSceneMask(0);
        for (int pos : occupied)
            p.storeScene(pos, distinctScene(pos));
        p.config().setCurrentScene(current);
        p.config().setOutputGain(3, -7.0);   // live parameters of no position
    });
    // Forgets the selection of the previous test. The read below then selects the current scene,
    // which loadSelectsThePosition() relies on in its first check.
    m_scene->rig.device->setLoadedScene(-1);
    // The spy is connected before the read is requested, so the signal cannot slip past it.
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    m_scene->rig.device->loadDspConfigs();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    QCOMPARE(m_scene->rig.image().currentScene(), current);
    // Cleared last, because the read above sends commands of its own. What a test counts
    // afterwards comes from its own actions.
    m_scene->rig.backend.recorder().clear();
    m_scene->ui.calls.clear();
}

// Reduces the recorded reports of one command to their first words, keeping the recorder's order.
// An empty list means that the command was not sent since the recorder was last cleared.
QList<quint32> TestScenePositions::words(quint32 command)
{
    QList<quint32> out;
    for (const RecordedReport& r : m_scene->rig.sent(command))
        out << r.word(0);
    return out;
}

void TestScenePositions::saveMakesThePositionCurrentAndSelected()
{
    prepare({0}, 0);
    DataManager* dm = m_scene->rig.data.get();
    QSignalSpy changed(dm, &DataManager::paramStateChanged);
    QVERIFY(dm->saveScene(3));
    QCOMPARE(words(CmdSaveScene), QList<quint32>{3});
    QCOMPARE(dm->currentScene(), 3);
    QCOMPARE(dm->sceneStates()[3], true);
    QCOMPARE(dm->selectedScenePos(), 3);
    QCOMPARE(changed.count(), 1);
    // The processor keeps its live parameters in the position.
    QCOMPARE(m_scene->rig.backend.sceneBytes(3), m_scene->rig.image().sceneBytes());

    // Positions run from 0 to 9, so 10 and -1 are the nearest values outside. Both are refused
    // without a report, yet each still emits paramStateChanged, which takes the count from 1 to 3.
    QVERIFY(!dm->saveScene(10));
    QVERIFY(!dm->saveScene(-1));
    QCOMPARE(words(CmdSaveScene), QList<quint32>{3});
    QCOMPARE(changed.count(), 3);
}

void TestScenePositions::loadSelectsThePosition()
{
    prepare({1, 2}, 1);
    DataManager* dm = m_scene->rig.data.get();
    QCOMPARE(dm->selectedScenePos(), 1);   // the current scene, once the first block is read
    QVERIFY(dm->loadScene(2));
    QCOMPARE(words(CmdLoadScene), QList<quint32>{2});
    QCOMPARE(dm->selectedScenePos(), 2);
    // Loading moves the selection and leaves the current scene alone: position 2 is selected while
    // 1 stays current. Saving, in the test above, moves both.
    QCOMPARE(dm->currentScene(), 1);
}

// The test deletes position 4 in each row. The successor is the nearest occupied position below
// it, so {0, 2, 4, 9} gives 2 and not 0; with nothing below, {4, 7} gives 7.
void TestScenePositions::deletingTheCurrentSceneReselects_data()
{
    QTest::addColumn<QList<int>>("occupied");
    QTest::addColumn<int>("next");
    QTest::newRow("one below") << QList<int>{1, 4, 7} << 1;
    QTest::newRow("none below") << QList<int>{4, 7} << 7;
    QTest::newRow("highest below") << QList<int>{0, 2, 4, 9} << 2;
}

void TestScenePositions::deletingTheCurrentSceneReselects()
{
    QFETCH(QList<int>, occupied);
    QFETCH(int, next);
    prepare(occupied, 4);
    // The pauses as designed: when the block is read again is part of what is tested.
    m_scene->rig.device->setPauseScale(1.0);
    DataManager* dm = m_scene->rig.data.get();
    // Makes position 4 the selected one as well as the current one. The recorder is cleared after
    // it, so the load command counted below can come only from the deletion.
    QVERIFY(dm->loadScene(4));
    m_scene->rig.backend.recorder().clear();

    QSignalSpy loaded(dm, &DataManager::dspParamLoaded);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(dm->deleteScene(4));
    QCOMPARE(words(CmdDeleteScene), QList<quint32>{4});
    QCOMPARE(words(CmdSetDefaultScene), QList<quint32>{quint32(next)});
    QCOMPARE(words(CmdLoadScene), QList<quint32>{quint32(next)});
    QCOMPARE(dm->currentScene(), next);
    QCOMPARE(dm->selectedScenePos(), next);
    QCOMPARE(dm->sceneStates()[4], false);
    // When deleteScene() returns, the commands are sent and the bookkeeping has moved on, but the
    // block has not been read again. These two checks must come before the event loop gets a
    // chance to run the delayed read.
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(m_scene->rig.backend.recorder().count(CmdReadConfig), 0);

    // About three seconds after the delete the whole block is read again, and shows the scene
    // the processor now runs.
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    // The bound leaves 300 ms of tolerance under the nominal three seconds. The clock starts
    // before the delete, so the time deleteScene() itself takes is included.
    QVERIFY2(clock.elapsed() >= 2700, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_scene->rig.image().sceneBytes(), distinctScene(next));
    QCOMPARE(m_scene->rig.image().currentScene(), next);
    QCOMPARE(m_scene->rig.image().isSceneOccupied(4), false);
}

// With no other position occupied there is nothing to re-select: the current index stays at 5
// although that position is now empty, while the selection becomes -1.
void TestScenePositions::deletingTheOnlyCurrentSceneKeepsTheIndex()
{
    prepare({5}, 5);
    DataManager* dm = m_scene->rig.data.get();
    QSignalSpy loaded(dm, &DataManager::dspParamLoaded);
    QVERIFY(dm->deleteScene(5));
    QCOMPARE(dm->currentScene(), 5);
    QCOMPARE(dm->sceneStates(), QVector<bool>(10, false));
    QCOMPARE(dm->selectedScenePos(), -1);
    // A re-read would follow a re-selection by three settling pauses; a timer that runs out
    // after those marks the moment it would have come.
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy passed(&marker, &QTimer::timeout);
    // The extra millisecond makes up for the fraction that the conversion to int cuts off, so the
    // timer does not end early. Waiting for it runs the event loop, and a read that had been
    // scheduled would show up in the spy.
    marker.start(int(3000 * ModelRig::PauseScale) + 1);
    QVERIFY(passed.wait(ModelRig::WaitMs));
    QCOMPARE(loaded.count(), 0);
    // Compares the complete list of commands, so a set-default, load or read command would fail
    // here too.
    QCOMPARE(m_scene->rig.backend.recorder().commands(), QList<quint32>{CmdDeleteScene});
}

// Keeps the selected and the current position apart: 1 is current and 4 is selected, so deleting 4
// clears the selection and leaves the current scene as it was.
void TestScenePositions::deletedSelectionReadsAsNone()
{
    prepare({1, 4, 7}, 1);
    DataManager* dm = m_scene->rig.data.get();
    QVERIFY(dm->loadScene(4));
    QCOMPARE(dm->selectedScenePos(), 4);
    QVERIFY(dm->deleteScene(4));
    QCOMPARE(dm->selectedScenePos(), -1);
    QCOMPARE(m_scene->rig.device->loadedScene(), -1);
    QCOMPARE(dm->currentScene(), 1);   // not the current scene: no re-selection
    QCOMPARE(words(CmdSetDefaultScene), QList<quint32>{});
    // A position that is saved again is selected again.
    QVERIFY(dm->saveScene(4));
    QCOMPARE(dm->selectedScenePos(), 4);
}

void TestScenePositions::sceneDataToAndFromAPosition()
{
    prepare({0}, 0);
    DataManager* dm = m_scene->rig.data.get();
    QSignalSpy changed(dm, &DataManager::paramStateChanged);
    const UCharBuffer data = distinctScene(8);

    QVERIFY(dm->writeSceneData(data, 5));
    QCOMPARE(m_scene->rig.backend.sceneBytes(5), data);
    QCOMPARE(dm->sceneStates()[5], true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(words(CmdSelectSceneSlot), QList<quint32>{5});
    const QList<quint32> order = m_scene->rig.backend.recorder().commands();
    // The slot has to be chosen before any data goes out, since the position is named in this
    // command.
    QCOMPARE(order.first(), quint32(CmdSelectSceneSlot));
    // 297 full reports carry 2970 words and one more carries the remaining 7.
    QCOMPARE(order.count(CmdWriteSceneData), 298);   // 2977 words, ten to a report
    QVERIFY(m_scene->ui.messages().contains("Writing ... 100%"));

    UCharBuffer back;
    QVERIFY(dm->readSceneData(&back, 5));
    QCOMPARE(back, data);
    // The recorder was not cleared in between: the first 5 comes from the write, the second from
    // the read.
    QCOMPARE(words(CmdSelectSceneSlot), (QList<quint32>{5, 5}));
    QVERIFY(m_scene->ui.messages().contains("Reading ... 100%"));
    QCOMPARE(m_scene->ui.count(RecordingDeviceUi::Call::ShowMsg) > 0, true);
    QVERIFY(!m_scene->ui.messages().contains("Read data failed !"));
    // The live image is not touched by either transfer.
    QCOMPARE(m_scene->rig.image().outputGain(3), -7.0);
}

void TestScenePositions::partialSceneDataIsRefused()
{
    prepare({0}, 0);
    DataManager* dm = m_scene->rig.data.get();
    // A scene is 2977 words of four bytes, 11908 bytes, so this buffer is a single byte short. The
    // empty buffer is the other extreme, and the calls with position 10 fail on the position
    // although the data is whole.
    QVERIFY(!dm->writeSceneData(UCharBuffer(11907, 1), 2));
    QVERIFY(!dm->writeSceneData(UCharBuffer(), 2));
    QVERIFY(!dm->writeSceneData(distinctScene(1), 10));
    UCharBuffer out;
    QVERIFY(!dm->readSceneData(&out, 10));
    // The refusal comes before the slot is selected, so the processor sees no part of the
    // transfer.
    QCOMPARE(m_scene->rig.sentCount(), 0);
    QCOMPARE(dm->sceneStates()[2], false);
}

void TestScenePositions::transferCutByUnplugShowsTheFailure()
{
    prepare({0, 3}, 0);
    // At full length the pause is long enough for the 300 ms timer to fire inside it. With
    // shortened pauses the read could be finished before the processor goes away.
    m_scene->rig.device->setPauseScale(1.0);
    DataManager* dm = m_scene->rig.data.get();
    // The processor goes away after the position is selected, during the pause before reading.
    QTimer::singleShot(300, [this] { m_scene->rig.backend.unplug(); });
    UCharBuffer out;
    QVERIFY(!dm->readSceneData(&out, 3));
    QVERIFY(out.isEmpty());
    QCOMPARE(m_scene->ui.lastMessage(), QStringLiteral("Read data failed !"));

    // The rig is shared, so the connection is restored and the block loaded before the next test
    // starts.
    m_scene->rig.backend.plug();
    QVERIFY(m_scene->rig.waitLoaded());
}

void TestScenePositions::loadDefaultScene()
{
    prepare({1, 2}, 2);
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    m_scene->config.loadDefaultScene();
    QCOMPARE(words(CmdLoadScene), QList<quint32>{2});
    // The signal may already have arrived while loadDefaultScene() was running. wait() counts only
    // new signals and would then time out, so the count is looked at first.
    QVERIFY(loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));
    QCOMPARE(m_scene->ui.messages().first(), QStringLiteral("Loading default scene ..."));
    QCOMPARE(m_scene->ui.calls.first().showOk, false);
    QCOMPARE(m_scene->rig.image().sceneBytes(), distinctScene(2));
}

void TestScenePositions::saveAsDefaultScene()
{
    prepare({1, 6}, 1);
    // The object is not passed to anything: it answers the position question by existing, so it
    // must be created before the action and stay in scope until the action is over.
    ScriptedSceneUi choice;
    choice.position = 6;
    m_scene->config.saveAsDefaultScene();
    QCOMPARE(choice.asked, QStringList{"Select a scene ..."});
    QCOMPARE(choice.modes, QList<SceneUi::PositionMode>{SceneUi::OccupiedPositions});
    QCOMPARE(words(CmdSetDefaultScene), QList<quint32>{6});
    QCOMPARE(m_scene->rig.data->currentScene(), 6);
    // Positions count from 0 and the messages from 1, so position 6 is called scene 7.
    QCOMPARE(m_scene->ui.messages(), QStringList{"Save scene 7 as default successful !"});
    int current = -1;
    // Reads the index from the processor itself, since the tool's own bookkeeping could be right
    // without the command having taken effect.
    m_scene->rig.backend.withProcessor([&](VirtualProcessor& p) { current = p.config().currentScene(); });
    QCOMPARE(current, 6);
}

void TestScenePositions::saveAsDefaultSceneCancelled()
{
    prepare({1, 6}, 1);
    ScriptedSceneUi choice;   // cancelled, or "None" chosen: position -1
    m_scene->config.saveAsDefaultScene();
    QCOMPARE(m_scene->rig.sentCount(), 0);
    QCOMPARE(m_scene->ui.messages(), QStringList{});
    QCOMPARE(m_scene->rig.data->currentScene(), 1);
}

void TestScenePositions::deleteDefaultScene()
{
    prepare({3, 8}, 8);
    m_scene->config.delDefaultScene();
    QCOMPARE(words(CmdDeleteScene), QList<quint32>{8});
    QCOMPARE(m_scene->ui.messages(), (QStringList{"Deleting default scene ...", "Delete default sence successfully !"}));
    QCOMPARE(m_scene->rig.data->currentScene(), 3);
    // The spy can be created this late because the re-read follows the deletion after a delay.
    // Waiting for it also keeps it from running into the next test.
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    QVERIFY(loaded.wait(ModelRig::WaitMs));   // the re-read that follows the re-selection
}

// Each row lists the complete sequence of messages. Scene numbers in them are positions plus one:
// the current position 2 appears as scene 3, the chosen position 5 as scene 6.
void TestScenePositions::withoutProcessor_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("load default") << "load" << QStringList{"Load default scene 3 failed !"};
    QTest::newRow("save as default") << "save default" << QStringList{"Failed to save scene 6 as default !"};
    QTest::newRow("delete default") << "delete"
                                    << QStringList{"Deleting default scene ...", "Delete default sence failed !"};
    QTest::newRow("read position") << "read" << QStringList{"Send request failed !"};
    QTest::newRow("write position") << "write" << QStringList{"Send request failed !"};
}

void TestScenePositions::withoutProcessor()
{
    QFETCH(QString, action);
    QFETCH(QStringList, messages);
    // The first row to run prepares and unplugs; later rows find the processor gone and reuse what
    // is left, with position 2 current and 5 selected. This also lets a row be run by itself.
    if (m_scene->rig.device->isConnected()) {
        prepare({2, 5}, 2);
        QVERIFY(m_scene->rig.data->loadScene(5));
        m_scene->rig.backend.unplug();
        // The tool learns of the unplugging with a delay, so the action has to wait until the
        // device reports itself disconnected.
        QVERIFY(QTest::qWaitFor([this] { return !m_scene->rig.device->isConnected(); }, ModelRig::WaitMs));
    }
    m_scene->ui.calls.clear();
    m_scene->rig.backend.recorder().clear();
    DataManager* dm = m_scene->rig.data.get();
    const QVector<bool> states = dm->sceneStates();
    QSignalSpy changed(dm, &DataManager::paramStateChanged);

    UCharBuffer out;
    if (action == "load")
        m_scene->config.loadDefaultScene();
    else if (action == "delete")
        m_scene->config.delDefaultScene();
    else if (action == "save default") {
        ScriptedSceneUi choice;
        choice.position = 5;
        m_scene->config.saveAsDefaultScene();
    }
    else if (action == "read")
        QVERIFY(!dm->readSceneData(&out, 5));
    else
        QVERIFY(!dm->writeSceneData(distinctScene(1), 5));

    // A failed action may leave messages but no other trace: the occupied positions, current scene
    // and selection stay as they were, and no report reaches the processor.
    QCOMPARE(m_scene->ui.messages(), messages);
    QCOMPARE(dm->sceneStates(), states);
    QCOMPARE(dm->currentScene(), 2);
    QCOMPARE(dm->selectedScenePos(), 5);
    QCOMPARE(m_scene->rig.backend.recorder().count(), 0);
    if (action == "load" || action == "delete" || action == "save default")
        QCOMPARE(changed.count(), 1);   // a refused command still tells the scene box
}

TUVO_ISOLATED_TEST_MAIN(TestScenePositions)
#include "tst_scenepositions.moc"
