/*
 * Qt Test cases that click through the real scene widgets and dialogs, then compare three things:
 * what the widgets show, what the recording UI logged, and what the virtual processor received or
 * stored. One rig is built in initTestCase() and shared by the tests, so processor and device
 * state carries over from one to the next. Tests that depend on which scenes are stored therefore
 * begin with prepare(), which resets the processor, reloads the device and empties both logs. Qt
 * Test runs the slots in declaration order, so a test that leaves the rig unusable affects those
 * declared after it.
 */
#include "common/IsolatedAppMain.h"
#include "common/SceneRig.h"
#include "common/WhenDialogShown.h"
#include "common/RecordingDeviceUi.h"
#include "model/ConfigManger.h"
#include "model/MessagePause.h"
#include "ui/DialogSceneUi.h"
#include "ui/ReadWriteOptionBox.h"
#include "ui/SceneFileSelctor.h"
#include "ui/SceneSelector.h"
#include "ui/ScenePosButton.h"
#include "widgets/ComboBox.h"
#include "widgets/Dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>

// The scene box, the position selector and the scene-file selector as the user meets them:
// texts, enabling, marks, what their buttons make the processor do, and the file actions
// run through these real dialogs against the virtual processor.
class TestSceneWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boxLayoutAndTexts();
    void marksFollowTheProcessor();
    void positionClickEnablesReadAndDelete_data();
    void positionClickEnablesReadAndDelete();
    void writeSavesTheCheckedPosition();
    void readLoadsAndReadsBack();
    void overwriteAndDeleteAskFirst_data();
    void overwriteAndDeleteAskFirst();
    void deleteChecksTheReselectedPosition();
    void selectorItems_data();
    void selectorItems();
    void saveAsDefaultWithNothingStoredOffersNone();
    void fileSelectorRows();
    void multiSelectionFillsRowsByHeader();
    void backupsLiveFileIsLeftOut();
    void lookupTakesAnyPosition();
    void filesChangedAfterChoosingAreSkipped();
    void importThroughTheDialogs();
    void roundTripThroughTheDialogs();
    void chineseTexts();
    void writeWithoutProcessorFails();   // unplugs the processor: keep last

private:
    void prepare(const QList<int>& occupied, int current);
    UCharBuffer distinctScene(int pos);
    // 11932 is the shortest file the selector accepts: multiSelectionFillsRowsByHeader() shows
    // 11931 being passed over and 11940 being taken.
    QString writeFile(const QString& name, int position, const UCharBuffer& data, int size = 11932);
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Shared by all tests and not rebuilt between them, so anything a test changes on it, such as
    // confirmReply, has to be put back.
    std::unique_ptr<SceneRig> m_scene;
    // Replaced before each test. Dropping the old QTemporaryDir deletes its files, so a path from
    // writeFile() is good only within one test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The program's dialogs, with the system's file dialogs replaced by preset answers.
class PresetFiles : public DialogSceneUi
{
public:
    // Construction installs this object as the scene UI and destruction uninstalls it, so it must
    // stay alive while the dialogs or actions under test run. Two must not overlap, because the
    // end of either leaves no scene UI installed.
    explicit PresetFiles(DataManager& dm)
        : DialogSceneUi(&dm)
    {
        setSceneUi(this);
    }
    ~PresetFiles() override { setSceneUi(nullptr); }
    QString askSaveFile(const QString&) override { return savePath; }
    // Each call uses up one preset path. The empty check is needed because takeFirst() must not be
    // called on an empty list; a null string is returned instead.
    QString askOpenFile(const QString&) override { return openPaths.isEmpty() ? QString() : openPaths.takeFirst(); }
    QStringList askOpenFiles(const QString&) override { return multiPaths; }
    QString askDirectory(const QString&) override { return directory; }

    QString savePath;
    QStringList openPaths;   // one per look-up, in order
    QStringList multiPaths;
    QString directory;
};

QStringList itemTexts(const ComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Renders the widget off screen and reads its top left pixel, which lies on the outline, so the
// colour of a position button's mark can be compared with a qRgb() value.
QRgb cornerPixel(QWidget* w)
{
    return w->grab().toImage().pixel(0, 0);
}

} // namespace

// A failed check here makes Qt Test skip the test functions, so none of them runs against a rig
// that never finished loading.
void TestSceneWidgets::initTestCase()
{
    registerLinkMetaTypes();
    m_scene = std::make_unique<SceneRig>();
    QVERIFY(m_scene->rig.waitLoaded());
}

// Runs before each test function and again before each data row. It empties the UI log but leaves
// the processor and its recorder alone; prepare() does that.
void TestSceneWidgets::init()
{
    m_scene->ui.calls.clear();
    m_dir = std::make_unique<QTemporaryDir>();
}

// A failed check returns from the test at once, possibly with a dialog still up. Ending every
// remaining top-level Dialog keeps it from meeting the next test.
void TestSceneWidgets::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w))
            d->done(1);
}

// Gives each position its own bytes, so a comparison shows which scene ended up where. Position 4,
// for example, gets gain -3.0 - 4 = -7.0 on output 2 and delay 0.2 * 5 = 1.0 on output 7.
UCharBuffer TestSceneWidgets::distinctScene(int pos)
{
    DspConfig c = DspConfig::makeDefault(6, 10);
    c.setOutputGain(2, -3.0 - pos);
    c.setOutputDelay(7, 0.2 * (pos + 1));
    return c.sceneBytes();
}

// Writes a scene file whose header carries the given position, independent of both the file name
// and the data. Returns the full path, or a null string if opening or writing fails. Writing the
// same name again replaces the file.
QString TestSceneWidgets::writeFile(const QString& name, int position, const UCharBuffer& data, int size)
{
    QByteArray bytes = scenefile::compose(data, position, 6, 10);
    // Cuts the composed bytes to the requested size or pads them with zeros, which is how tests
    // get files that are too short or have extra bytes at the end.
    bytes.resize(size, '\0');
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != size)
        return QString();
    return path;
}

// Brings processor and device to a known state: exactly the occupied positions stored, each with
// its distinctScene() data, and the given one current. A failed check in here marks the test as
// failed but returns only from this helper, so the calling test still goes on.
void TestSceneWidgets::prepare(const QList<int>& occupied, int current)
{
    // Lets outstanding traffic finish first, so that a late request from the previous test cannot
    // land on the freshly reset processor.
    QVERIFY(m_scene->rig.drain());
    m_scene->rig.backend.withProcessor([&](VirtualProcessor& p) {
        p.factoryReset();
        // A factory reset leaves position 0 stored, so the mask is cleared before the wanted
        // scenes go in. The current scene is set last, so the requested value stands whatever
        // storing does to it.
        p.config().setSceneMask(0);
        for (int pos : occupied)
            p.storeScene(pos, distinctScene(pos));
        p.config().setCurrentScene(current);
    });
    // Forgets the scene an earlier test loaded; otherwise its selected mark would carry over into
    // the next box.
    m_scene->rig.device->setLoadedScene(-1);
    // The spy must exist before the load starts, or a quick dspParaLoaded could be missed and the
    // wait would time out.
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    m_scene->rig.device->loadDspConfigs();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    // Cleared only after the reload, whose own traffic would otherwise be counted. Checks such as
    // sentCount() being 0 rely on this.
    m_scene->rig.backend.recorder().clear();
    m_scene->ui.calls.clear();
}

void TestSceneWidgets::boxLayoutAndTexts()
{
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    QCOMPARE(box.findChild<QLabel*>("m_pPosLabel")->text(), QStringLiteral("POS"));
    QCOMPARE(box.writeButton()->text(), QStringLiteral("Write"));
    QCOMPARE(box.readButton()->text(), QStringLiteral("Read"));
    QCOMPARE(box.deleteButton()->text(), QString());
    QVERIFY(!box.deleteButton()->icon().isNull());
    QCOMPARE(box.writeButton()->objectName(), QStringLiteral("RWButton"));
    QCOMPARE(box.deleteButton()->objectName(), QStringLiteral("DelButton"));
    QCOMPARE(box.height(), 68);
    QCOMPARE(box.writeButton()->size(), QSize(66, 22));
    QCOMPARE(box.deleteButton()->size(), QSize(22, 22));
    // Positions count from 0 in the code and from 1 on screen: positionButton(4) reads "5" and is
    // named m_pPosBtn5.
    for (int pos = 0; pos < 10; ++pos) {
        ScenePosButton* b = box.positionButton(pos);
        QCOMPARE(b->objectName(), QStringLiteral("m_pPosBtn%1").arg(pos + 1));
        QCOMPARE(b->text(), QString::number(pos + 1));
        QCOMPARE(b->height(), 26);
        QVERIFY(b->y() > box.writeButton()->y());   // the second row
    }
    // Re-translating keeps the Delete button an icon.
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the text can be checked on the next
    // line without running the event loop.
    QCoreApplication::sendEvent(&box, &change);
    QCOMPARE(box.deleteButton()->text(), QString());
}

void TestSceneWidgets::marksFollowTheProcessor()
{
    // Scene 4 is current and scene 7 is then loaded, so the two marks sit on different buttons and
    // can be told apart. The box is created afterwards, so the first checks cover the state it
    // picks up at construction.
    prepare({1, 4, 7}, 4);
    QVERIFY(m_scene->rig.data->loadScene(7));
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (int pos = 0; pos < 10; ++pos) {
        const bool occupied = pos == 1 || pos == 4 || pos == 7;
        QCOMPARE(box.positionButton(pos)->isFlat(), !occupied);
        QCOMPARE(box.positionButton(pos)->isCurrentScene(), pos == 4);
        QCOMPARE(box.positionButton(pos)->isSelectedPos(), pos == 7);
    }
    // The button checked at the start is the loaded scene, not the current one.
    QVERIFY(box.positionButton(7)->isChecked());
    // Red outline for the current scene, green for the one last loaded, none otherwise.
    QCOMPARE(cornerPixel(box.positionButton(4)), qRgb(255, 0, 0));
    QCOMPARE(cornerPixel(box.positionButton(7)), qRgb(0, 255, 0));
    QVERIFY(cornerPixel(box.positionButton(1)) != qRgb(255, 0, 0));
    QVERIFY(cornerPixel(box.positionButton(1)) != qRgb(0, 255, 0));

    // A save elsewhere moves both marks there.
    QVERIFY(m_scene->rig.data->saveScene(2));
    // Position 2 was empty, so it must also stop being flat. Nothing waits between saveScene() and
    // these checks: the open box has to be up to date by the time the call returns.
    QVERIFY(box.positionButton(2)->isCurrentScene());
    QVERIFY(box.positionButton(2)->isSelectedPos());
    QVERIFY(!box.positionButton(2)->isFlat());
    QVERIFY(!box.positionButton(4)->isCurrentScene());
    QVERIFY(box.positionButton(2)->isChecked());
}

// Read needs a stored scene at the clicked position. Delete needs that and at least one other
// stored scene, so with only {3} stored it stays off even on position 3, while with {3, 8} it is
// on for 8.
void TestSceneWidgets::positionClickEnablesReadAndDelete_data()
{
    QTest::addColumn<QList<int>>("occupied");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("remove");
    QTest::newRow("the only scene") << QList<int>{3} << 3 << true << false;
    QTest::newRow("empty, one stored") << QList<int>{3} << 5 << false << false;
    QTest::newRow("one of two") << QList<int>{3, 8} << 8 << true << true;
    QTest::newRow("empty, two stored") << QList<int>{3, 8} << 0 << false << false;
}

void TestSceneWidgets::positionClickEnablesReadAndDelete()
{
    QFETCH(QList<int>, occupied);
    QFETCH(int, clicked);
    QFETCH(bool, read);
    QFETCH(bool, remove);
    prepare(occupied, occupied.first());
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    click(box.positionButton(clicked));
    QVERIFY(box.positionButton(clicked)->isChecked());
    QCOMPARE(box.readButton()->isEnabled(), read);
    QCOMPARE(box.deleteButton()->isEnabled(), remove);
    QVERIFY(box.writeButton()->isEnabled());
}

// Follows a write to an empty position from the click to the updated buttons. The checks come
// straight after the click, so the save and its read-back must be complete when the button's
// handler returns.
void TestSceneWidgets::writeSavesTheCheckedPosition()
{
    prepare({0}, 0);
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    click(box.positionButton(5));
    click(box.writeButton());
    QCOMPARE(m_scene->rig.backend.recorder().last(CmdSaveScene).word(0), 5u);
    // An empty position is written without a question, and read back after the save.
    QCOMPARE(m_scene->ui.count(RecordingDeviceUi::Call::Confirm), 0);
    QCOMPARE(m_scene->rig.backend.recorder().last(CmdSelectSceneSlot).word(0), 5u);
    QVERIFY(m_scene->rig.backend.recorder().count(CmdReadSceneData) > 0);
    // The save must report every percentage from 0 to 100 exactly once and in order, 101 messages
    // in all. In the pattern only %1 is replaced; the last percent sign stays, giving "Saving ...
    // 7%".
    QStringList expected;
    for (int i = 0; i <= 100; ++i)
        expected << QStringLiteral("Saving ... %1%").arg(i);
    QCOMPARE(m_scene->ui.messages().filter(QStringLiteral("Saving")), expected);
    QVERIFY(!box.positionButton(5)->isDoubtful());
    QCOMPARE(m_scene->ui.calls.last().kind, RecordingDeviceUi::Call::CloseAfter);
    QCOMPARE(m_scene->ui.calls.last().ms, 1000);
    QVERIFY(box.positionButton(5)->isCurrentScene());
    QVERIFY(!box.positionButton(5)->isFlat());
    QVERIFY(box.readButton()->isEnabled());
    // Scenes 0 and 5 are both stored now, so deleting one would still leave another and the button
    // is on.
    QVERIFY(box.deleteButton()->isEnabled());
}

void TestSceneWidgets::readLoadsAndReadsBack()
{
    prepare({2, 6}, 2);
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    click(box.positionButton(6));
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    click(box.readButton());
    QCOMPARE(m_scene->rig.backend.recorder().last(CmdLoadScene).word(0), 6u);
    // The signal may already have arrived while the click was being handled. wait() sees only new
    // emissions, so the count is checked first to avoid a false timeout.
    QVERIFY(loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));
    QCOMPARE(m_scene->ui.messages().first(), QStringLiteral("Loading ..."));
    QCOMPARE(m_scene->ui.calls.first().showOk, false);
    // Scene 6 has its own gain and delay, so equal bytes prove that this scene was loaded rather
    // than scene 2.
    QCOMPARE(m_scene->rig.image().sceneBytes(), distinctScene(6));
    QVERIFY(box.positionButton(6)->isSelectedPos());
}

// The questions use the number shown on the button, so position 4 is asked about as scene 5.
void TestSceneWidgets::overwriteAndDeleteAskFirst_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("question");
    QTest::newRow("overwrite, declined") << true << false << "Overwrite scene 5?";
    QTest::newRow("overwrite, agreed") << true << true << "Overwrite scene 5?";
    QTest::newRow("delete, declined") << false << false << "Delete scene 5?";
    QTest::newRow("delete, agreed") << false << true << "Delete scene 5?";
}

void TestSceneWidgets::overwriteAndDeleteAskFirst()
{
    QFETCH(bool, write);
    QFETCH(bool, agree);
    QFETCH(QString, question);
    prepare({1, 4}, 1);
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    click(box.positionButton(4));
    // Set before the click, because the question is asked and answered while the click is being
    // handled.
    m_scene->ui.confirmReply = agree;
    click(write ? box.writeButton() : box.deleteButton());
    QCOMPARE(m_scene->ui.calls.first().kind, RecordingDeviceUi::Call::Confirm);
    QCOMPARE(m_scene->ui.calls.first().text, question);
    const quint32 code = write ? CmdSaveScene : CmdDeleteScene;
    QCOMPARE(m_scene->rig.backend.recorder().count(code), agree ? 1 : 0);
    // Declining must keep everything off the link, not just the save or delete command.
    if (!agree)
        QCOMPARE(m_scene->rig.sentCount(), 0);
    // init() does not reset the reply, and later tests on the shared rig, such as the delete test
    // that follows, need the question to be agreed to.
    m_scene->ui.confirmReply = true;
}

void TestSceneWidgets::deleteChecksTheReselectedPosition()
{
    prepare({1, 4, 7}, 4);
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    // No position was clicked and nothing has been loaded since prepare(), so the box starts on
    // the current scene.
    QVERIFY(box.positionButton(4)->isChecked());
    click(box.deleteButton());
    QCOMPARE(m_scene->ui.messages().first(), QStringLiteral("Delete sence 5 ..."));
    QCOMPARE(m_scene->ui.lastMessage(), QStringLiteral("Delete sence 5 successfully !"));
    // After scene 4 is gone, position 1 becomes both current and checked. Positions 1 and 7 remain
    // stored, which is why Delete is still enabled below.
    QVERIFY(box.positionButton(1)->isChecked());
    QVERIFY(box.positionButton(1)->isCurrentScene());
    QVERIFY(box.positionButton(4)->isFlat());
    QVERIFY(box.readButton()->isEnabled());
    QVERIFY(box.deleteButton()->isEnabled());
}

// Mode 0 lists only the stored scenes, or the single item "None" with position -1 when there are
// none. Mode 1 lists all ten, whatever is stored.
void TestSceneWidgets::selectorItems_data()
{
    QTest::addColumn<QList<int>>("occupied");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("firstPosition");
    QTest::newRow("occupied") << QList<int>{1, 4} << 0 << QStringList{"Scene 2", "Scene 5"} << 1;
    QTest::newRow("none occupied") << QList<int>{} << 0 << QStringList{"None"} << -1;
    QTest::newRow("all") << QList<int>{1} << 1
                         << QStringList{"Scene 1", "Scene 2", "Scene 3", "Scene 4", "Scene 5",
                                        "Scene 6", "Scene 7", "Scene 8", "Scene 9", "Scene 10"}
                         << 0;
}

void TestSceneWidgets::selectorItems()
{
    QFETCH(QList<int>, occupied);
    QFETCH(int, mode);
    QFETCH(QStringList, items);
    QFETCH(int, firstPosition);
    // value(0) gives 0 for the empty list, where first() would not be allowed.
    prepare(occupied, occupied.value(0));
    SceneSelector selector(mode, m_scene->rig.data->sceneStates());
    QCOMPARE(itemTexts(selector.comboBox()), items);
    QCOMPARE(selector.position(), firstPosition);
    selector.comboBox()->setCurrentIndex(items.size() - 1);
    // The item index is not the position: with {1, 4} in mode 0 the last item has index 1 but
    // stands for position 4. For the empty list, value(-1, -1) falls back to -1, the position of
    // "None".
    QCOMPARE(selector.position(), mode == 1 ? 9 : occupied.value(occupied.size() - 1, -1));
    QCOMPARE(selector.dialogSize(), QSize(280, 150));
    QCOMPARE(selector.comboBox()->size(), QSize(110, 20));
}

void TestSceneWidgets::saveAsDefaultWithNothingStoredOffersNone()
{
    prepare({}, 0);
    PresetFiles files(*m_scene->rig.data);
    QStringList offered;
    // The handler is set up before the action starts, since the dialog appears during
    // saveAsDefaultScene(). If the dialog never came up, offered would stay empty and the
    // comparison below would fail.
    whenDialogShown<SceneSelector>([&](Dialog* dialog, SceneSelector* s) {
        offered = itemTexts(s->comboBox());
        QCOMPARE(dialog->title(), QStringLiteral("Select a scene ..."));
        QTest::mouseClick(s->findChildren<QPushButton*>().first(), Qt::LeftButton);   // OK
    });
    m_scene->config.saveAsDefaultScene();
    QCOMPARE(offered, QStringList{"None"});
    // Confirming "None" must end quietly, with no command sent and no message shown.
    QCOMPARE(m_scene->rig.sentCount(), 0);
    QCOMPARE(m_scene->ui.messages(), QStringList{});
}

// A position from 0 up gives the selector a single row for that position, and -1 gives all ten
// rows plus the button for choosing several files. Both are shown first because isVisible() is
// false for children of a hidden widget.
void TestSceneWidgets::fileSelectorRows()
{
    SceneFileSelctor one(3);
    one.show();
    QCOMPARE(one.dialogSize(), QSize(600, 160));
    QVERIFY(!one.selectButton()->isVisible());
    for (int r = 0; r < 10; ++r)
        QCOMPARE(one.lookupButton(r)->isVisible(), r == 3);
    const auto labels = one.findChildren<QLabel*>();
    QStringList shown;
    for (QLabel* l : labels)
        if (l->isVisible())
            shown << l->text();
    QCOMPARE(shown, QStringList{"POS4"});

    SceneFileSelctor all(-1);
    all.show();
    QCOMPARE(all.dialogSize(), QSize(600, 500));
    QVERIFY(all.selectButton()->isVisible());
    QCOMPARE(all.selectButton()->text(), QStringLiteral("Select sence files ..."));
    for (int r = 0; r < 10; ++r) {
        QVERIFY(all.lookupButton(r)->isVisible());
        QCOMPARE(all.lookupButton(r)->text(), QStringLiteral("Look up ..."));
    }
    const auto fields = all.findChildren<QLineEdit*>();
    QCOMPARE(fields.size(), 10);
    // The path fields cannot be typed in; paths come in through the buttons.
    for (QLineEdit* f : fields)
        QVERIFY(!f->isEnabled());
}

// Each chosen file goes to the row named in its header. The data numbers differ from the header
// positions on purpose, so the entries show which file was read, not just which row was filled.
void TestSceneWidgets::multiSelectionFillsRowsByHeader()
{
    PresetFiles files(*m_scene->rig.data);
    const QString first3 = writeFile("a.dspcfg", 3, distinctScene(1));
    const QString later3 = writeFile("b.dspcfg", 3, distinctScene(2));
    const QString pos12 = writeFile("c.dspcfg", 12, distinctScene(3));
    const QString pos0 = writeFile("d.dspcfg", 0, distinctScene(4), 11940);
    const QString shortFile = writeFile("e.dspcfg", 5, distinctScene(5), 11931);
    // Order matters: both a and b name position 3, and the later one wins. c names position 12,
    // beyond the ten rows, and e is one byte short, so both drop out. d is longer than needed but
    // still accepted.
    files.multiPaths = {first3, pos12, later3, shortFile, pos0};
    SceneFileSelctor selector(-1);
    selector.show();
    click(selector.selectButton());
    QCOMPARE(selector.path(3), later3);
    QCOMPARE(selector.path(0), pos0);
    for (int r : {1, 2, 4, 5, 6, 7, 8, 9})
        QCOMPARE(selector.path(r), QString());
    QCOMPARE(m_scene->ui.messages(), QStringList{});   // invalid files are passed over silently
    const QList<scenefile::Entry> entries = selector.sceneFileEntries();
    QCOMPARE(entries.size(), 2);
    // Entries follow the rows, not the order of choosing: d was chosen last but comes first
    // because it fills row 0.
    QCOMPARE(entries[0].position, 0);
    QCOMPARE(entries[0].data, distinctScene(4));
    QCOMPARE(entries[1].position, 3);
    QCOMPARE(entries[1].data, distinctScene(2));
}

// The live file has a valid size and header. Another file naming position 0 is accepted in
// multiSelectionFillsRowsByHeader(), so it is the file name that keeps this one out.
void TestSceneWidgets::backupsLiveFileIsLeftOut()
{
    // A backup folder chosen whole: the live configuration also says position 0, but POS1
    // stays empty when no scene was stored there.
    PresetFiles files(*m_scene->rig.data);
    const QString live = writeFile("current.dspcfg", 0, distinctScene(1));
    const QString second = writeFile("scene-2.dspcfg", 1, distinctScene(2));
    files.multiPaths = {live, second};
    SceneFileSelctor selector(-1);
    click(selector.selectButton());
    QCOMPARE(selector.path(0), QString());
    QCOMPARE(selector.path(1), second);
    QCOMPARE(selector.sceneFileEntries().size(), 1);
}

// When a file is looked up for one row, the row decides the position and the header's own position
// is ignored: a file naming 7 goes into row 1 and comes out as an entry for position 1. The header
// must still be valid, and unlike in a multiple choice, a bad file is reported.
void TestSceneWidgets::lookupTakesAnyPosition()
{
    PresetFiles files(*m_scene->rig.data);
    const QString pos7 = writeFile("seven.dspcfg", 7, distinctScene(7));
    const QString pos12 = writeFile("twelve.dspcfg", 12, distinctScene(3));
    files.openPaths = {pos7, pos12};
    SceneFileSelctor selector(-1);
    selector.show();
    click(selector.lookupButton(1));
    QCOMPARE(selector.path(1), pos7);
    QCOMPARE(selector.path(7), QString());
    click(selector.lookupButton(1));   // an invalid file leaves the row as it was
    QCOMPARE(m_scene->ui.messages(), QStringList{"Invalid scene file !"});
    QCOMPARE(selector.path(1), pos7);
    const QList<scenefile::Entry> entries = selector.sceneFileEntries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].position, 1);
    QCOMPARE(entries[0].data, distinctScene(7));
}

void TestSceneWidgets::filesChangedAfterChoosingAreSkipped()
{
    PresetFiles files(*m_scene->rig.data);
    const QString a = writeFile("a.dspcfg", 2, distinctScene(2));
    const QString b = writeFile("b.dspcfg", 6, distinctScene(6));
    files.multiPaths = {a, b};
    SceneFileSelctor selector(-1);
    click(selector.selectButton());
    QCOMPARE(selector.path(2), a);
    // Overwrites the same path with 100 bytes after it was chosen. sceneFileEntries() must look at
    // the files again when called, because the row still held a good file a moment earlier.
    QVERIFY(!writeFile("a.dspcfg", 2, distinctScene(2), 100).isEmpty());   // cut short since
    const QList<scenefile::Entry> entries = selector.sceneFileEntries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].position, 6);
}

void TestSceneWidgets::importThroughTheDialogs()
{
    prepare({0}, 0);
    PresetFiles files(*m_scene->rig.data);
    files.openPaths = {writeFile("seven.dspcfg", 7, distinctScene(7))};
    QString selectorTitle;
    QString filesTitle;
    whenDialogShown<SceneSelector>([&](Dialog* dialog, SceneSelector* s) {
        selectorTitle = dialog->title();
        s->comboBox()->setCurrentIndex(1);   // "Scene 2"
        s->doOkBtnClicked();
        // Set up inside the first handler because importScene() cannot go on to its second dialog
        // until this handler has returned, so the second one is caught in time.
        whenDialogShown<SceneFileSelctor>([&](Dialog* d, SceneFileSelctor* f) {
            filesTitle = d->title();
            QTest::mouseClick(f->lookupButton(1), Qt::LeftButton);
            QTest::mouseClick(f->okButton(), Qt::LeftButton);
        });
    });
    m_scene->config.importScene();
    QCOMPARE(selectorTitle, QStringLiteral("Import to scene ..."));
    QCOMPARE(filesTitle, QStringLiteral("Select scene file ..."));
    QCOMPARE(m_scene->rig.backend.sceneBytes(1), distinctScene(7));
    // The file's header names position 7, but the data went to the chosen position 1. Position 7
    // must still be blank, 11908 zero bytes.
    QCOMPARE(m_scene->rig.backend.sceneBytes(7), UCharBuffer(11908, 0));
    QCOMPARE(m_scene->ui.lastMessage(), QStringLiteral("Write data to scene 2 success !"));
}

void TestSceneWidgets::roundTripThroughTheDialogs()
{
    prepare({0, 2, 5, 9}, 5);
    // Snapshots all ten positions, empty ones included, so the final comparison also catches an
    // import that writes where nothing had been stored.
    std::array<UCharBuffer, 10> before;
    for (int pos = 0; pos < 10; ++pos)
        before[size_t(pos)] = m_scene->rig.backend.sceneBytes(pos);
    PresetFiles files(*m_scene->rig.data);
    files.directory = m_dir->path();
    m_scene->config.exportAllScene();
    QCOMPARE(m_scene->ui.lastMessage(), QStringLiteral("Export scene finished !"));
    QStringList exported;
    for (const QString& name : QDir(m_dir->path()).entryList({"*.dspcfg"}, QDir::Files))
        exported << m_dir->filePath(name);
    // One file for each stored scene, and none for the empty positions.
    QCOMPARE(exported.size(), 4);

    // Factory state: only position 0, holding the defaults.
    m_scene->rig.backend.withProcessor([](VirtualProcessor& p) { p.factoryReset(); });
    QSignalSpy loaded(m_scene->rig.device.get(), &DSPDevice::dspParaLoaded);
    // The reset was made directly on the processor, so the device has to load again to learn that
    // only position 0 is left.
    m_scene->rig.device->loadDspConfigs();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    // Makes sure the reset really removed the old data; otherwise the comparison at the end would
    // pass without any import.
    QVERIFY(m_scene->rig.backend.sceneBytes(2) != before[2]);

    files.multiPaths = exported;
    whenDialogShown<SceneFileSelctor>([&](Dialog* dialog, SceneFileSelctor* f) {
        QCOMPARE(dialog->title(), QStringLiteral("Select scene files ..."));
        QTest::mouseClick(f->selectButton(), Qt::LeftButton);
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    m_scene->config.importAllScene();
    QVERIFY(m_scene->ui.messages().contains("Import scene finished !"));
    for (int pos = 0; pos < 10; ++pos)
        QCOMPARE(m_scene->rig.backend.sceneBytes(pos), before[size_t(pos)]);
    QCOMPARE(m_scene->rig.data->sceneStates(),
             (QVector<bool>{true, false, true, false, false, true, false, false, false, true}));
}

// The widgets are created before the translator is installed, so the test covers changing the
// texts of existing widgets rather than creating them in Chinese.
void TestSceneWidgets::chineseTexts()
{
    ReadWriteOptionBox box(*m_scene->rig.data);
    SceneSelector selector(1, m_scene->rig.data->sceneStates());
    SceneFileSelctor files(-1);
    QTranslator zh;
    QVERIFY(zh.load(QStringLiteral(":/language/lang_zh_cn.qm")));
    QCoreApplication::installTranslator(&zh);
    // Installing a translator makes QApplication post LanguageChange events to the top-level
    // widgets. They are delivered here by hand because no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(box.writeButton()->text(), QString::fromUtf8("写入"));
    QCOMPARE(box.readButton()->text(), QString::fromUtf8("读取"));
    QCOMPARE(box.deleteButton()->text(), QString());
    QCOMPARE(selector.comboBox()->itemText(2), QString::fromUtf8("场景3"));
    QCOMPARE(files.lookupButton(0)->text(), QString::fromUtf8("浏览 ..."));
    // These two look up texts of classes that are not widgets, so their translation contexts are
    // covered as well.
    QCOMPARE(ConfigManger::tr("Export scene finished !"), QString::fromUtf8("场景导出完毕！"));
    QCOMPARE(DSPDevice::tr("Send request failed !"), QString::fromUtf8("发送请求失败！"));
    QCoreApplication::removeTranslator(&zh);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(box.writeButton()->text(), QStringLiteral("Write"));   // back on the language change
    QCOMPARE(selector.comboBox()->itemText(2), QStringLiteral("Scene 3"));
}

void TestSceneWidgets::writeWithoutProcessorFails()
{
    prepare({0, 1}, 0);
    m_scene->rig.backend.unplug();
    // The device notices the unplugging only after a while. Clicking earlier would test a link
    // that still counts as connected.
    QVERIFY(QTest::qWaitFor([this] { return !m_scene->rig.device->isConnected(); }, ModelRig::WaitMs));
    ReadWriteOptionBox box(*m_scene->rig.data);
    box.show();
    // Drops whatever the lost connection itself caused to be shown, so that only messages from the
    // clicks are compared.
    m_scene->ui.calls.clear();
    click(box.positionButton(3));
    click(box.writeButton());
    QCOMPARE(m_scene->ui.messages(), QStringList{"Failed to save current configuration !"});
    QVERIFY(box.positionButton(3)->isFlat());
    click(box.positionButton(1));
    click(box.readButton());   // an unconfirmed load shows nothing
    // The list is the same as before the Read click: the failed save's message is still the only
    // one.
    QCOMPARE(m_scene->ui.messages(), QStringList{"Failed to save current configuration !"});
}

// Because the Q_OBJECT class is defined in a .cpp file, the generated .moc file has to be included
// below, or its meta-object code would be missing at link time.
TUVO_ISOLATED_TEST_MAIN(TestSceneWidgets)
#include "tst_scenewidgets.moc"
