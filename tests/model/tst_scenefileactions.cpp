/*
 * Runs scene export and import end to end and compares the resulting bytes, messages and recorded
 * commands. One rig serves the whole run, while the scripted choices and the temporary folder are
 * replaced before each test. While the processor is connected, a test calls prepare() to set the
 * stored scenes and the current position, scripts its choices, then calls the action. Qt Test runs
 * the slots in declaration order, and the last two depend on it: one unplugs the processor and the
 * next needs it to stay unplugged.
 */
#include "common/IsolatedAppMain.h"
#include "common/SceneRig.h"
#include "common/PermissionsObeyed.h"
#include "common/RecordingDeviceUi.h"
#include "common/ScriptedSceneUi.h"
#include "model/ConfigManger.h"
#include "model/MessagePause.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>

// The scene-file actions of the File menu against the virtual processor: what reaches the
// files, the positions and the live image, and the messages on the way. The file and position
// choices are scripted; the dialogs that make them are tested with the scene widgets.
class TestSceneFileActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exportOneScene();
    void exportAllScenes();
    void exportAllWithNothingStored();
    void exportIntoReadOnlyFolder_data();
    void exportIntoReadOnlyFolder();
    void importOneSceneIntoAPosition();
    void importIntoTheCurrentPositionReloads();
    void importAllReloadsTheCurrentSceneOnce();
    void importAllElsewhereDoesNotReload();
    void cancelledChoicesDoNothing();
    void exportWhileDisconnected();   // from here on the processor is unplugged
    void importWhileDisconnected_data();
    void importWhileDisconnected();

private:
    void prepare(const QList<int>& occupied, int current);
    UCharBuffer distinctScene(int pos);
    QByteArray fileBytes(const QString& path);
    scenefile::Entry entry(int pos, const UCharBuffer& data) { return scenefile::Entry{pos, data}; }

    // The rig lives from initTestCase() to the end of the run, so processor state carries over
    // between tests; the other two are renewed by init(), which also runs before each data row.
    std::unique_ptr<SceneRig> m_scene;
    std::unique_ptr<ScriptedSceneUi> m_choices;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSceneFileActions::initTestCase()
{
    registerLinkMetaTypes();
    m_scene = std::make_unique<SceneRig>();
    QVERIFY(m_scene->rig.waitLoaded());
}

void TestSceneFileActions::init()
{
    m_scene->ui.calls.clear();
    m_choices.reset();   // uninstalls itself: gone before the next one installs
    m_choices = std::make_unique<ScriptedSceneUi>();
    // Replacing the object also deletes the previous test's folder with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

UCharBuffer TestSceneFileActions::distinctScene(int pos)
{
    // Gain and delay both depend on pos, so scenes of different positions differ in their bytes
    // and a mix-up shows in a comparison. Position 6 gives a gain of -8.0 on output 1 and a delay
    // of 0.7 on output 4.
    DspConfig c = DspConfig::makeDefault(6, 10);
    c.setOutputGain(1, -2.0 - pos);
    c.setOutputDelay(4, 0.1 * (pos + 1));
    return c.sceneBytes();
}

QByteArray TestSceneFileActions::fileBytes(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, so a missing export fails the byte comparison in
    // the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestSceneFileActions::prepare(const QList<int>& occupied, int current)
{
    QVERIFY(m_scene->rig.drain());
    m_scene->rig.backend.withProcessor([&](VirtualProcessor& p) {
        // The mask is cleared first because the processor still holds the scenes of earlier tests;
        // only the positions in occupied are stored again.
        p.config().setSceneMask(0);
        for (int pos : occupied)
            p.storeScene(pos, distinctScene(pos));
        p.config().setCurrentScene(current);
        // distinctScene() leaves output 5 at its default, so this gain makes the live state differ
        // from each stored scene. A test can then tell a real reload from an image that was merely
        // left alone.
        p.config().setOutputGain(5, -9.0);   // live parameters of no position
    });
    // The spy must exist before the load is requested, as it records only what is emitted after
    // its creation.
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    m_scene->rig.device->loadDspConfigs();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    // Setup traffic and its messages are dropped, so a test counts only what its own action
    // causes.
    m_scene->rig.backend.recorder().clear();
    m_scene->ui.calls.clear();
}

void TestSceneFileActions::exportOneScene()
{
    prepare({2, 6}, 2);
    // Position 6 is not the current one, so the bytes have to come from the stored scene and not
    // from the live image.
    m_choices->position = 6;
    m_choices->savePath = m_dir->filePath("one.dspcfg");
    m_scene->config.exportScene();

    QCOMPARE(m_choices->asked, (QStringList{"Export scene ...", "Select a file to save scene ..."}));
    // Export offers occupied positions only; import, tested further down, offers them all.
    QCOMPARE(m_choices->modes, QList<SceneUi::PositionMode>{SceneUi::OccupiedPositions});
    QCOMPARE(fileBytes(m_choices->savePath), scenefile::compose(distinctScene(6), 6, 6, 10));
    const QStringList shown = m_scene->ui.messages();
    // Positions count from 0 and messages from 1: position 6 is shown as scene 7.
    QCOMPARE(shown.first(), QStringLiteral("Reading scene 7 from device ..."));
    QVERIFY(shown.contains("Reading ... 100%"));
    // Only the first and the last two messages have a fixed place; progress texts lie between
    // them.
    QCOMPARE(shown.mid(shown.size() - 2),
             (QStringList{"Write scene 7 to file ...", "Write scene 7 to file successful !"}));
}

void TestSceneFileActions::exportAllScenes()
{
    prepare({0, 3, 9}, 3);
    m_choices->directory = m_dir->path();
    // A file of the same name is overwritten.
    QFile old(m_dir->filePath("scene-4.dspcfg"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    m_scene->config.exportAllScene();

    QCOMPARE(m_choices->asked, QStringList{"Select a directory to save scene ..."});
    // The folder lists names in text order, so scene-10 comes before scene-4. The steps checked
    // below follow the positions instead: 1, 4, 10.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             (QStringList{"scene-1.dspcfg", "scene-10.dspcfg", "scene-4.dspcfg"}));
    for (int pos : {0, 3, 9})
        QCOMPARE(fileBytes(m_dir->filePath(QStringLiteral("scene-%1.dspcfg").arg(pos + 1))),
                 scenefile::compose(distinctScene(pos), pos, 6, 10));
    QStringList steps;
    for (const QString& text : m_scene->ui.messages())
        if (!text.startsWith("Reading ..."))
            steps << text;
    QCOMPARE(steps, (QStringList{"Read scene 1 ...", "Write scene 1 to file ...", "Write scene 1 to file successful !",
                                 "Read scene 4 ...", "Write scene 4 to file ...", "Write scene 4 to file successful !",
                                 "Read scene 10 ...", "Write scene 10 to file ...", "Write scene 10 to file successful !",
                                 "Export scene finished !"}));
}

void TestSceneFileActions::exportAllWithNothingStored()
{
    prepare({}, 0);
    m_choices->directory = m_dir->path();
    m_scene->config.exportAllScene();
    QCOMPARE(m_scene->ui.messages(), QStringList{"No valid scene !"});
    // The check for stored scenes comes before the directory choice, so the user isn't asked for a
    // folder that would stay empty.
    QCOMPARE(m_choices->asked, QStringList{});
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{});
}

void TestSceneFileActions::exportIntoReadOnlyFolder_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("one scene") << false;
    QTest::newRow("every scene") << true;
}

void TestSceneFileActions::exportIntoReadOnlyFolder()
{
    QFETCH(bool, all);
    prepare({1}, 1);
    const QString path = m_dir->filePath("scene-2.dspcfg");
    // The old file holds scene data 7 while position 1 is exported, so a replaced file can't be
    // mistaken for the old one.
    const QByteArray old = scenefile::compose(distinctScene(7), 7, 6, 10);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    f.close();
    m_choices->position = 1;
    m_choices->savePath = path;
    m_choices->directory = m_dir->path();
    // Without write permission the folder takes no new entries, but it can still be listed and the
    // file read. The old file itself stays writable, so it is the folder's permission that has to
    // make the export fail.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        const PermissionsObeyed obeyed;
        // Confirms the premise: a user whom permissions don't bind could write anyway and the test
        // would prove nothing. AT_EACCESS asks for the effective user, not the real one.
        QVERIFY(faccessat(AT_FDCWD, QFile::encodeName(m_dir->path()).constData(), W_OK, AT_EACCESS) != 0);
        if (all)
            m_scene->config.exportAllScene();
        else
            m_scene->config.exportScene();
    }
    // Write permission has to return before the temporary folder can be deleted with its contents.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(m_scene->ui.messages().contains("Write scene 2 to file failed !"));
    QVERIFY(!m_scene->ui.messages().contains("Write scene 2 to file successful !"));
    QCOMPARE(fileBytes(path), old);
    // Hidden files are listed too, so a partial file left behind under a dotted name would show
    // up.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scene-2.dspcfg"});
}

void TestSceneFileActions::importOneSceneIntoAPosition()
{
    prepare({0}, 0);
    m_choices->position = 4;
    m_choices->entries = {entry(4, distinctScene(8))};
    m_scene->config.importScene();

    QCOMPARE(m_choices->asked, (QStringList{"Import to scene ...", "Select scene file ..."}));
    QCOMPARE(m_choices->modes, QList<SceneUi::PositionMode>{SceneUi::AllPositions});
    // The chosen position is passed on to the file choice; importing many files passes -1 instead.
    QCOMPARE(m_choices->targets, QList<int>{4});
    QCOMPARE(m_scene->rig.backend.sceneBytes(4), distinctScene(8));
    QCOMPARE(m_scene->rig.data->sceneStates()[4], true);
    QCOMPARE(m_scene->ui.messages().first(), QStringLiteral("Write data to scene 5 ..."));
    QCOMPARE(m_scene->ui.lastMessage(), QStringLiteral("Write data to scene 5 success !"));
    QCOMPARE(m_scene->rig.backend.recorder().count(CmdLoadScene), 0);   // not the current scene
}

void TestSceneFileActions::importIntoTheCurrentPositionReloads()
{
    prepare({0, 2}, 2);
    m_choices->position = 2;
    m_choices->entries = {entry(2, distinctScene(5))};
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    m_scene->config.importScene();
    // The signal may already have come while importScene() ran, and wait() only notices new
    // emissions, so the count is looked at first.
    QVERIFY(loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));
    QCOMPARE(m_scene->rig.backend.recorder().count(CmdLoadScene), 1);
    QVERIFY(m_scene->ui.messages().contains("Refresh parameter ..."));
    // Equality also means that the -9.0 set on output 5 by prepare() is gone, so the whole scene
    // was loaded again.
    QCOMPARE(m_scene->rig.image().sceneBytes(), distinctScene(5));
}

void TestSceneFileActions::importAllReloadsTheCurrentSceneOnce()
{
    prepare({0, 3}, 3);
    // Position 3 is current and gets scene data 6, which differs from the data 3 stored there by
    // prepare().
    m_choices->entries = {entry(1, distinctScene(1)), entry(3, distinctScene(6)), entry(8, distinctScene(8))};
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    m_scene->config.importAllScene();
    QVERIFY(loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));

    QCOMPARE(m_choices->asked, QStringList{"Select scene files ..."});
    QCOMPARE(m_choices->targets, QList<int>{-1});
    for (int pos : {1, 8})
        QCOMPARE(m_scene->rig.backend.sceneBytes(pos), distinctScene(pos));
    QCOMPARE(m_scene->rig.backend.sceneBytes(3), distinctScene(6));
    // Position 0 was occupied before and stays so; 1 and 8 are new, and 3 is overwritten.
    QCOMPARE(m_scene->rig.data->sceneStates(),
             (QVector<bool>{true, true, false, true, false, false, false, false, true, false}));
    // One load of the current scene, after the last file was written.
    const QList<quint32> order = m_scene->rig.backend.recorder().commands();
    QCOMPARE(order.count(CmdLoadScene), 1);
    QVERIFY(order.lastIndexOf(CmdWriteSceneData) < order.indexOf(CmdLoadScene));
    // The command carries the position counted from 0, where the messages say scene 4.
    QCOMPARE(m_scene->rig.backend.recorder().last(CmdLoadScene).word(0), 3u);
    QStringList steps;
    for (const QString& text : m_scene->ui.messages())
        // Each write is read back after it (the "Reading ..." progress).
        if (!text.startsWith("Writing ...") && !text.startsWith("Loading ...") && !text.startsWith("Reading ..."))
            steps << text;
    // The finishing message belongs to the files; the refresh of the current scene is announced
    // after it.
    QCOMPARE(steps, (QStringList{"Write data to scene 2 ...", "Write data to scene 2 success !",
                                 "Write data to scene 4 ...", "Write data to scene 4 success !",
                                 "Write data to scene 9 ...", "Write data to scene 9 success !",
                                 "Import scene finished !", "Refresh parameter ..."}));
    QCOMPARE(m_scene->rig.image().sceneBytes(), distinctScene(6));
}

void TestSceneFileActions::importAllElsewhereDoesNotReload()
{
    prepare({0}, 0);
    m_choices->entries = {entry(5, distinctScene(5))};
    m_scene->config.importAllScene();
    QCOMPARE(m_scene->rig.backend.sceneBytes(5), distinctScene(5));
    QCOMPARE(m_scene->rig.backend.recorder().count(CmdLoadScene), 0);
    QCOMPARE(m_scene->ui.lastMessage(), QStringLiteral("Import scene finished !"));
}

void TestSceneFileActions::cancelledChoicesDoNothing()
{
    prepare({0, 1}, 0);
    // -1 stands for a cancelled position choice, so both actions end before a file is asked for.
    m_choices->position = -1;
    m_scene->config.exportScene();
    m_scene->config.importScene();
    m_choices->position = 1;   // a position, but no file
    m_scene->config.exportScene();
    m_scene->config.importScene();
    m_scene->config.importAllScene();
    m_scene->config.exportAllScene();
    QCOMPARE(m_scene->ui.messages(), QStringList{});
    // Silence isn't enough: a cancelled action must not have sent a command either.
    QCOMPARE(m_scene->rig.sentCount(), 0);
}

void TestSceneFileActions::exportWhileDisconnected()
{
    prepare({0, 4}, 4);
    m_scene->rig.backend.unplug();
    // The disconnection is noticed later, through the event loop, and the offline path is taken
    // only once the device reports it.
    QVERIFY(QTest::qWaitFor([this] { return !m_scene->rig.device->isConnected(); }, ModelRig::WaitMs));
    m_scene->ui.calls.clear();
    m_scene->rig.data->setOutputGain(2, -4.5, true);   // an edit made while offline
    m_choices->savePath = m_dir->filePath("live.dspcfg");
    m_scene->config.exportScene();

    QCOMPARE(m_choices->asked, QStringList{"Select a file to save scene ..."});
    // Offline there is no position to choose: the live image is written, with the edit in it, and
    // the file carries position 0 although scene 4 was current.
    QCOMPARE(fileBytes(m_choices->savePath), scenefile::compose(m_scene->rig.image().sceneBytes(), 0, 6, 10));
    QCOMPARE(m_scene->ui.messages(), (QStringList{"Writing current scene configuration to file...",
                                            "Save the current scene configuration to the file successfully!"}));
}

void TestSceneFileActions::importWhileDisconnected_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("position 9") << 9 << 11932 << true;
    // The length is a minimum, not an exact size: 11932 and 11940 bytes pass, and 11931 is
    // refused.
    QTest::newRow("position 0, longer file") << 0 << 11940 << true;
    QTest::newRow("position 12") << 12 << 11932 << false;
    QTest::newRow("position -1") << -1 << 11932 << false;
    QTest::newRow("short file") << 3 << 11931 << false;
}

void TestSceneFileActions::importWhileDisconnected()
{
    QFETCH(int, position);
    QFETCH(int, size);
    QFETCH(bool, accepted);
    // Holds only after exportWhileDisconnected() has run; started on its own, this test stops
    // here.
    QVERIFY(!m_scene->rig.device->isConnected());
    // Each row starts from the flat defaults, otherwise an accepted row would leave scene data 3
    // in the image and the next could pass without importing.
    m_scene->rig.image().assign(m_scene->rig.device->flatDefaults().bytes());
    const UCharBuffer before = m_scene->rig.image().bytes();
    QByteArray bytes = scenefile::compose(distinctScene(3), position, 6, 10);
    // Cuts the file or pads it with zero bytes to the length of the row.
    bytes.resize(size, '\0');
    const QString path = m_dir->filePath("in.dspcfg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == size);
    f.close();
    m_choices->openPath = path;
    // The spy watches the data manager, not the device, because an offline import changes the
    // image without a device load.
    QSignalSpy loaded(m_scene->rig.data.get(), &DataManager::dspParamLoaded);
    m_scene->config.importScene();

    QCOMPARE(m_choices->asked, QStringList{"Select a scene file to import ..."});
    if (accepted) {
        QCOMPARE(m_scene->ui.messages(), (QStringList{"Importing scene file ...", "Scene file imported successfully!"}));
        // The position in the file is checked for validity but doesn't pick a target: rows 9 and 0
        // both end up in the live image.
        QCOMPARE(m_scene->rig.image().sceneBytes(), distinctScene(3));
        QCOMPARE(loaded.count(), 1);
    } else {
        QCOMPARE(m_scene->ui.messages(), QStringList{"The selected file is invalid!"});
        // A refused file must leave the whole image as it was, not just the scene part.
        QCOMPARE(m_scene->rig.image().bytes(), before);
        QCOMPARE(loaded.count(), 0);
    }
    QCOMPARE(m_scene->rig.backend.recorder().count(), 0);
}

TUVO_ISOLATED_TEST_MAIN(TestSceneFileActions)
#include "tst_scenefileactions.moc"
