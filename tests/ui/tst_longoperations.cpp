#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ScriptedSceneUi.h"
#include "device/DataTransfer.h"
#include "device/DataWriter.h"
#include "device/DeviceUi.h"
#include "device/LongOperation.h"
#include "device/SceneFile.h"
#include "model/ConfigManger.h"
#include "model/MessagePause.h"
#include "ui/ReadWriteOptionBox.h"
#include "ui/ScenePosButton.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"
#include "widgets/MsgBoxDeviceUi.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Every operation that keeps the user waiting behind a notice, against every fault that
// applies to it: the cable pulled, a processor that stops answering, sweep points that never
// become usable, the notice's Cancel button and Escape. For each it checks what the user and
// the processor would see: the operation ends within its bound, the notice says what happened,
// nothing of the operation goes out after the fault, the scene positions and the image are what
// the processor holds, no notice is left open, and an edit reaches the processor afterwards.
// Then an upgrade attempt of every outcome, each followed by Read, Load Default Scene and a
// scene-file import, which must complete and close their notices.

namespace {

enum class Op {
    Load,
    SceneRead,
    SceneWrite,
    SceneDelete,
    SaveWhole,
    LoadWhole,
    ImportCurrent,
    LoadDefault,
    DeleteDefault,
    Reset,
    Upgrade,
    Sweep,
    SpeakerTest,
};

enum class Fault { Unplug, Silent, NeverReady, Cancel, Escape };

// The real message box, with the questions and the file choice answered from presets. Every
// notice is kept with the sequence number the next report would have carried when it was
// shown, so a test can tell what went out after it.
class NoticeUi : public DeviceUi
{
public:
    struct Shown {
        QString text;
        quint32 nextSequence;
    };

    NoticeUi() { setDeviceUi(this); }
    ~NoticeUi() override { setDeviceUi(nullptr); }

    void showMsg(const QString& text, const QString& title, bool showOk) override
    {
        shown.append({text, DataWriter::nextSequence()});
        MsgBoxDeviceUi::instance()->showMsg(text, title, showOk);
    }
    void closeAfter(int ms) override { MsgBoxDeviceUi::instance()->closeAfter(ms); }
    void closeMsg() override { MsgBoxDeviceUi::instance()->closeMsg(); }
    bool confirm(const QString& question) override
    {
        questions << question;
        return confirmReply;
    }
    QString askOpenFile(const QString&) override { return fileReply; }
    void showResult(const QString& text) override
    {
        shown.append({text, DataWriter::nextSequence()});
        MsgBoxDeviceUi::instance()->showResult(text);
    }
    void setCancelAction(std::function<void()> action) override
    {
        MsgBoxDeviceUi::instance()->setCancelAction(std::move(action));
    }

    // The sequence at the first notice with this text; 0 when it was not shown.
    quint32 sequenceAt(const QString& text) const
    {
        for (const Shown& s : shown) {
            if (s.text == text)
                return s.nextSequence;
        }
        return 0;
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    // The last notice before the configuration was read again (a cancel may re-read it).
    QString lastBeforeReload() const
    {
        for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
            if (!it->text.startsWith(QStringLiteral("Loading ... ")))
                return it->text;
        }
        return QString();
    }

    QList<Shown> shown;
    QStringList questions;
    bool confirmReply = true;
    QString fileReply;
};

const QString Disconnected = QStringLiteral("Device disconnected, waiting connect ...");
const QString SweepStopped = QStringLiteral("Frequency sweep stopped before the end.");
const QString NoSignal = QStringLiteral(
    "No usable signal from the microphone: check the microphone and the volume, then try again.");
const QString UpgradeQuestion = QStringLiteral("Stopping now leaves the processor waiting for firmware. Stop anyway?");

constexpr int ImageBytes = 4000;
constexpr double ShortLimits = 0.1;   // 1 s for a silent processor, 2 s for no signal
constexpr int ShortWatchdogMs = 1000;
constexpr int Slack = 8000;           // the machine may be busy

// The report whose reply the fault waits for: the operation is then inside its wait.
quint32 triggerOf(Op op)
{
    switch (op) {
    case Op::Load:
        return CmdReadConfig;
    case Op::SceneRead:
    case Op::LoadDefault:
        return CmdLoadScene;
    case Op::SceneWrite:
        return CmdSaveScene;
    case Op::SceneDelete:
    case Op::DeleteDefault:
        return CmdDeleteScene;
    case Op::SaveWhole:
        return CmdReadSceneData;
    case Op::LoadWhole:
    case Op::ImportCurrent:
        return CmdWriteSceneData;
    case Op::Reset:
        return CmdFactoryReset;
    case Op::Upgrade:
        return CmdUpgradeData;
    case Op::Sweep:
        return CmdReadSweepPoints;
    case Op::SpeakerTest:
        return CmdReadSpeakerDistances;
    }
    return 0;
}

// What the notice says last when the cable is pulled during the operation.
QString unpluggedText(Op op)
{
    switch (op) {
    case Op::Load:
    case Op::SceneRead:
        return Disconnected;
    case Op::SceneWrite:
        return QStringLiteral("Scene 2 was not written completely.");
    case Op::SceneDelete:
        return QStringLiteral("Delete sence 3 failed !");
    case Op::SaveWhole:
        return QStringLiteral("Read scene 1 failed !");
    case Op::LoadWhole:
        return QStringLiteral("Scene 2 was not written completely.");
    case Op::ImportCurrent:
        return QStringLiteral("Scene 1 was not written completely.");
    case Op::LoadDefault:
        return QStringLiteral("Load default scene 1 failed !");
    case Op::DeleteDefault:
        return QStringLiteral("Delete default sence failed !");
    case Op::Reset:
        return QStringLiteral("Factory reset failed !");
    case Op::Upgrade:
        return QStringLiteral("Upgrade failed, please re-plug the USB, and then try again!");
    case Op::Sweep:
        return SweepStopped;
    case Op::SpeakerTest:
        return QStringLiteral("Delay and phase test failed.");
    }
    return QString();
}

// The position an interrupted write leaves not reliable, or -1.
int doubtfulAfterUnplug(Op op)
{
    switch (op) {
    case Op::SceneWrite:
    case Op::LoadWhole:
        return 1;
    case Op::ImportCurrent:
        return 0;
    default:
        return -1;
    }
}

} // namespace

class TestLongOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyFaultEndsTheOperation_data();
    void everyFaultEndsTheOperation();
    void afterAnUpgradeAttemptEverythingCompletes_data();
    void afterAnUpgradeAttemptEverythingCompletes();
    void escapeWithoutOperationClosesOnlyAClosableNotice();

private:
    void prepareScenes();
    UCharBuffer distinctScene(int pos) const;
    QString writeSceneFile(int pos);
    QString writeImage();
    void run(Op op);
    bool restore();
    bool noticeGone() const { return !MsgBox::instance(); }
    bool idle() const
    {
        return !LongOperation::isRunning() && !m_rig->device->transfer()->isOutstanding(CmdReadConfig);
    }
    void closeResult();

    std::unique_ptr<NoticeUi> m_ui;
    std::unique_ptr<ScriptedSceneUi> m_scenes;
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<ReadWriteOptionBox> m_box;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLongOperations::initTestCase()
{
    registerLinkMetaTypes();
    m_ui = std::make_unique<NoticeUi>();
    m_scenes = std::make_unique<ScriptedSceneUi>();
    m_rig = std::make_unique<ModelRig>(6, 10, true);
    m_config = std::make_unique<ConfigManger>();
    m_config->attach(m_rig->data.get());
    QVERIFY(m_rig->waitLoaded());
    messagepause::setScale(0.01);
    DSPDevice::setUpgradeTimeScale(0.01);
    // Scene-wise tweeter questions are not the subject here.
    m_config->setTweeterFloorSetting(0);
    m_box = std::make_unique<ReadWriteOptionBox>(*m_rig->data);
    m_box->show();
}

void TestLongOperations::init()
{
    QVERIFY(waitUntil([&] { return idle() && noticeGone(); }, ModelRig::WaitMs));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    DSPDevice::setBackupRoot(m_dir->filePath(QStringLiteral("backups")));
    DSPDevice::setUpgradeWatchdogMs(10000);
    m_rig->device->setTimeLimitScale(1.0);
    prepareScenes();
    m_ui->shown.clear();
    m_ui->questions.clear();
    m_ui->confirmReply = true;
    m_rig->backend.recorder().clear();
}

void TestLongOperations::cleanup()
{
    QVERIFY(restore());
}

bool TestLongOperations::restore()
{
    m_rig->backend.clearFaults();
    m_rig->backend.withProcessor([](VirtualProcessor& p) {
        p.measureScript().clear();
        p.setStuckImageWord(-1, 0);
    });
    bool inLoader = false;
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { inLoader = p.mode() == VirtualProcessor::Mode::Loader; });
    if (inLoader || !m_rig->backend.isPlugged()) {
        m_rig->backend.unplug();
        if (!waitUntil([&] { return !m_rig->device->isConnected(); }, ModelRig::WaitMs))
            return false;
        m_rig->backend.withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Processor); });
        m_rig->backend.plug();
        if (!waitUntil([&] { return m_rig->device->isConnected(); }, ModelRig::WaitMs))
            return false;
    }
    // A result the user closes is closed; any other notice closes on its own.
    if (!waitUntil([&] { return idle(); }, ModelRig::WaitMs))
        return false;
    closeResult();
    return waitUntil([&] { return idle() && noticeGone(); }, ModelRig::WaitMs);
}

void TestLongOperations::closeResult()
{
    MsgBox* box = MsgBox::instance();
    if (box && box->isOkShown())
        box->closeBox();
}

UCharBuffer TestLongOperations::distinctScene(int pos) const
{
    UCharBuffer scene = m_rig->device->flatDefaults().sceneBytes();
    for (int i = 0; i < 64; ++i)
        scene[100 + i] = static_cast<unsigned char>(pos * 17 + i);
    return scene;
}

void TestLongOperations::prepareScenes()
{
    QVERIFY(m_rig->drain());
    m_rig->backend.withProcessor([&](VirtualProcessor& p) {
        p.factoryReset();
        p.config().setSceneMask(0);
        for (int pos : {0, 1, 2})
            p.storeScene(pos, distinctScene(pos));
        p.config().setCurrentScene(0);
    });
    m_rig->device->setLoadedScene(-1);
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    m_rig->device->loadDspConfigs();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    QVERIFY(waitUntil([&] { return idle() && noticeGone(); }, ModelRig::WaitMs));
}

QString TestLongOperations::writeSceneFile(int pos)
{
    const QString path = m_dir->filePath(QStringLiteral("scene-%1.dspcfg").arg(pos + 1));
    return ConfigManger::writeSceneFile(path, distinctScene(pos + 5), pos) ? path : QString();
}

QString TestLongOperations::writeImage()
{
    QByteArray image(ImageBytes, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7 + 3);
    const QString path = m_dir->filePath(QStringLiteral("image.bin"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size())
        return QString();
    return path;
}

void TestLongOperations::run(Op op)
{
    DataManager* dm = m_rig->data.get();
    auto clickPosition = [&](int pos, QPushButton* action) {
        m_box->positionButton(pos)->setChecked(true);
        m_box->doPosBtnClicked(m_box->positionButton(pos));
        action->click();
    };
    switch (op) {
    case Op::Load:
        dm->reloadParams();
        break;
    case Op::SceneRead:
        clickPosition(1, m_box->readButton());
        break;
    case Op::SceneWrite:
        clickPosition(1, m_box->writeButton());
        break;
    case Op::SceneDelete:
        clickPosition(2, m_box->deleteButton());
        break;
    case Op::SaveWhole:
        m_scenes->directory = m_dir->filePath(QStringLiteral("whole"));
        QDir().mkpath(m_scenes->directory);
        m_config->exportAllScene();
        break;
    case Op::LoadWhole:
        m_scenes->entries = {scenefile::Entry{1, distinctScene(6)}, scenefile::Entry{2, distinctScene(7)}};
        m_config->importAllScene();
        break;
    case Op::ImportCurrent:
        m_scenes->position = 0;
        m_scenes->entries = {ConfigManger::readSceneFile(writeSceneFile(0))};
        m_config->importScene();
        break;
    case Op::LoadDefault:
        m_config->loadDefaultScene();
        break;
    case Op::DeleteDefault:
        m_config->delDefaultScene();
        break;
    case Op::Reset:
        dm->factoryReset();
        break;
    case Op::Upgrade:
        m_ui->fileReply = writeImage();
        dm->firmwareUpgrade();
        break;
    case Op::Sweep:
        dm->startFreqSweep(0);
        break;
    case Op::SpeakerTest:
        dm->startSpeakerTest(-20.0);
        break;
    }
}

void TestLongOperations::everyFaultEndsTheOperation_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Fault>("fault");
    const QList<QPair<Op, const char*>> ops = {
        {Op::Load, "configuration load"},     {Op::SceneRead, "scene Read"},
        {Op::SceneWrite, "scene Write"},      {Op::SceneDelete, "scene Delete"},
        {Op::SaveWhole, "Save Whole Scene"},  {Op::LoadWhole, "Load Whole Scene"},
        {Op::ImportCurrent, "import into the current scene"},
        {Op::LoadDefault, "Load Default Scene"}, {Op::DeleteDefault, "Delete Default Scene"},
        {Op::Reset, "factory reset"},         {Op::Upgrade, "firmware upgrade"},
        {Op::Sweep, "frequency sweep"},       {Op::SpeakerTest, "speaker test"},
    };
    const QList<QPair<Fault, const char*>> faults = {
        {Fault::Unplug, "cable pulled"}, {Fault::Silent, "processor silent"},
        {Fault::NeverReady, "points never ready"}, {Fault::Cancel, "Cancel"}, {Fault::Escape, "Escape"},
    };
    for (const auto& [op, opName] : ops) {
        for (const auto& [fault, faultName] : faults) {
            if (fault == Fault::NeverReady && op != Op::Sweep)
                continue;
            QTest::addRow("%s, %s", opName, faultName) << op << fault;
        }
    }
}

void TestLongOperations::everyFaultEndsTheOperation()
{
    QFETCH(Op, op);
    QFETCH(Fault, fault);
    VirtualHidBackend& backend = m_rig->backend;
    const quint32 trigger = triggerOf(op);

    if (op == Op::SpeakerTest) {
        // Results of an earlier test, which the failed one must leave alone.
        std::array<float, MeasureScript::Speakers> distances{};
        std::array<float, MeasureScript::Speakers> phases{};
        for (int c = 0; c < MeasureScript::Speakers; ++c) {
            distances[size_t(c)] = 1.0f + 0.25f * float(c);
            phases[size_t(c)] = 0.5f;
        }
        backend.withProcessor([&](VirtualProcessor& p) { p.measureScript().setSpeakerReadings(distances, phases); });
        QVERIFY(m_rig->data->startSpeakerTest(-20.0));
        QVERIFY(waitUntil([&] { return idle() && noticeGone(); }, ModelRig::WaitMs));
        QCOMPARE(m_rig->device->speakerReading(2).distanceM, 1.5);
        backend.recorder().clear();
        m_ui->shown.clear();
    }

    // Short limits only where they are what the row is about: elsewhere the held reply must
    // not run out before the test acts.
    int bound = Slack;
    if (fault == Fault::Silent) {
        m_rig->device->setTimeLimitScale(ShortLimits);
        DSPDevice::setUpgradeWatchdogMs(ShortWatchdogMs);
        bound += 2000;
    }
    if (fault == Fault::NeverReady) {
        m_rig->device->setTimeLimitScale(ShortLimits);
        backend.withProcessor([](VirtualProcessor& p) { p.measureScript().setSweepNeverReady(true); });
        bound += 2000;
    } else {
        // The processor stops answering at the operation's characteristic step: for the silent
        // rows that is the fault, for the others it holds the operation inside its wait.
        backend.dropRepliesFrom(trigger, 600000);
    }

    QList<double> distancesBefore;
    for (int c = 0; c < 10; ++c)
        distancesBefore << m_rig->device->speakerReading(c).distanceM;

    bool finished = false;
    QTimer::singleShot(0, this, [&] {
        run(op);
        finished = true;
    });
    const auto ended = [&] { return finished && !LongOperation::isRunning(); };

    // The fault, once the operation waits for the trigger's answer. The operation waits in
    // local event loops nested in this test's, so the fault is applied from a timer that fires
    // inside them.
    quint32 faultSequence = 0;
    bool applied = false;
    QString faultProblem;
    QTimer injector;
    if (fault == Fault::Unplug || fault == Fault::Cancel || fault == Fault::Escape) {
        connect(&injector, &QTimer::timeout, this, [&] {
            if (applied || backend.recorder().count(trigger) == 0 || !LongOperation::isRunning())
                return;
            if (fault == Fault::Unplug) {
                applied = true;
                faultSequence = DataWriter::nextSequence();
                backend.unplug();
                backend.clearFaults();
                return;
            }
            MsgBox* box = MsgBox::instance();
            auto* cancel = box ? box->findChild<QPushButton*>(QStringLiteral("CancelButton")) : nullptr;
            if (!cancel || !cancel->isVisible())
                return;
            applied = true;
            if (cancel->text() != QLatin1String("Cancel"))
                faultProblem = QStringLiteral("the button reads ") + cancel->text();
            // The processor answers again: whatever it is asked from now on (a re-read of the
            // configuration) it answers.
            backend.clearFaults();
            if (fault == Fault::Cancel)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                QTest::keyClick(box->dialog(), Qt::Key_Escape);
        });
        injector.start(1);
    }
    QVERIFY2(waitUntil([&] { return applied || ended(); }, ModelRig::WaitMs + bound), "the operation never reached its step");
    QVERIFY2(faultProblem.isEmpty(), qPrintable(faultProblem));
    if (fault == Fault::Unplug || fault == Fault::Cancel || fault == Fault::Escape)
        QVERIFY2(applied, "the operation ended before the fault");

    // Ends within its bound.
    QVERIFY2(waitUntil(ended, bound), "the operation did not end within its bound");

    // What the notice says.
    QString said;
    if (fault == Fault::Cancel || fault == Fault::Escape) {
        said = op == Op::Sweep ? SweepStopped + QLatin1Char('\n') + LongOperation::cancelledText()
                               : LongOperation::cancelledText();
        // The upgrade asks before it stops its image half way.
        QCOMPARE(m_ui->questions.contains(UpgradeQuestion), op == Op::Upgrade);
    } else if (fault == Fault::Silent) {
        said = op == Op::Upgrade ? QStringLiteral("Upgrade timeout, please re-plug the USB, and then try again!")
            : op == Op::Sweep    ? SweepStopped + QLatin1Char('\n') + LongOperation::silentText()
                                 : LongOperation::silentText();
    } else if (fault == Fault::NeverReady) {
        said = SweepStopped + QLatin1Char('\n') + NoSignal;
    } else {
        said = unpluggedText(op);
    }
    QVERIFY2(m_ui->sequenceAt(said) != 0, qPrintable(QStringLiteral("never said: ") + said));
    QCOMPARE(m_ui->lastBeforeReload(), said);
    if (fault != Fault::Unplug) {
        // The upgrade's watchdog says its first word before the closing one.
        faultSequence = op == Op::Upgrade && fault == Fault::Silent
            ? m_ui->sequenceAt(QStringLiteral("Upgrade timeout, please re-plug the USB, and then try to upgrade again!"))
            : m_ui->sequenceAt(said);
        QVERIFY(faultSequence != 0);
    }

    // Nothing of the operation went out after the fault (a re-read of the configuration after a
    // cancel is the tool's own, not the operation's).
    QVERIFY(m_rig->drain());
    for (const RecordedReport& r : backend.recorder().reports()) {
        if (r.sequence >= faultSequence && r.command != CmdReadConfig)
            QFAIL(qPrintable(QStringLiteral("sent after the fault: %1").arg(r.command, 0, 16)));
    }

    // The cancelled notice closes by itself; a result closes with OK, and then no notice is left.
    if (fault == Fault::Cancel || fault == Fault::Escape) {
        QVERIFY(waitUntil([&] { return idle() && noticeGone(); }, ModelRig::WaitMs));
    } else {
        QVERIFY(waitUntil([&] { return idle(); }, ModelRig::WaitMs));
        if (MsgBox* box = MsgBox::instance()) {
            QVERIFY(box->isOkShown());
            box->closeBox();
        }
    }
    QVERIFY(restore());
    QVERIFY(!QApplication::activeModalWidget());

    // Scene positions and image as the processor holds them (unknowable while it is silent).
    if (fault != Fault::Silent) {
        QVector<bool> held;
        UCharBuffer config;
        int current = -1;
        backend.withProcessor([&](VirtualProcessor& p) {
            held = p.config().sceneStates();
            current = p.config().currentScene();
            config = p.configBytes();
        });
        QCOMPARE(m_rig->data->sceneStates(), held);
        QCOMPARE(m_rig->data->currentScene(), current);
        if (op != Op::Sweep && op != Op::SpeakerTest)   // measurements leave the image alone
            QVERIFY(m_rig->device->params().bytes() == config);
    }
    if (fault == Fault::Unplug && doubtfulAfterUnplug(op) >= 0) {
        const int pos = doubtfulAfterUnplug(op);
        QVERIFY(!m_rig->data->isSceneReliable(pos));
        QVERIFY(m_box->positionButton(pos)->isDoubtful());
    }

    // A measurement that did not end keeps what came before or what arrived.
    if (op == Op::SpeakerTest) {
        for (int c = 0; c < 10; ++c)
            QCOMPARE(m_rig->device->speakerReading(c).distanceM, distancesBefore.at(c));
    }
    if (op == Op::Sweep) {
        const SweepCurve curve = m_rig->device->sweepCurve(0);
        QVERIFY(curve.received < SweepCurve::PointCount);
        QCOMPARE(curve.shown, qMax(0, curve.received - 1));
        for (int i = curve.received; i < SweepCurve::PointCount; ++i)
            QCOMPARE(curve.points.at(i), SweepCurve::Unmeasured);
    }

    // The window takes an edit afterwards: it reaches the processor.
    backend.recorder().clear();
    const double gain = m_rig->device->params().outputGain(3) == -4.0 ? -5.0 : -4.0;
    m_rig->data->setOutputGain(3, gain, true);
    QVERIFY(m_rig->drain());
    QCOMPARE(backend.recorder().count(CmdSetChannelGain), 1);
}

void TestLongOperations::afterAnUpgradeAttemptEverythingCompletes_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("result");
    QTest::newRow("success") << "success" << "Upgrade success!";
    QTest::newRow("refused enter") << "refused enter" << "The processor stopped answering.";
    QTest::newRow("watchdog") << "watchdog" << "Upgrade timeout, please re-plug the USB, and then try again!";
    QTest::newRow("checksum mismatch") << "checksum" << "";
}

void TestLongOperations::afterAnUpgradeAttemptEverythingCompletes()
{
    QFETCH(QString, outcome);
    QFETCH(QString, result);
    VirtualHidBackend& backend = m_rig->backend;
    m_rig->device->setTimeLimitScale(ShortLimits);
    if (outcome == QLatin1String("watchdog"))
        DSPDevice::setUpgradeWatchdogMs(ShortWatchdogMs);
    if (outcome == QLatin1String("refused enter"))
        backend.failWrites(1000);   // the order never reaches the processor
    else if (outcome == QLatin1String("watchdog"))
        backend.dropRepliesFrom(CmdUpgradeReady, 600000);
    else if (outcome == QLatin1String("checksum"))
        backend.withProcessor([](VirtualProcessor& p) { p.setStuckImageWord(0, 0x12345678); });

    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    m_ui->fileReply = writeImage();
    bool finished = false;
    QTimer::singleShot(0, this, [&] {
        m_rig->data->firmwareUpgrade();
        finished = true;
    });
    QVERIFY(waitUntil([&] { return finished && !LongOperation::isRunning(); }, ModelRig::WaitMs));
    const QString shown = m_ui->lastBeforeReload();
    if (result.isEmpty())
        QVERIFY2(shown.startsWith(QStringLiteral("Upgrade failed, recived crc(")), qPrintable(shown));
    else
        QCOMPARE(shown, result);
    if (outcome == QLatin1String("success")) {
        // The processor restarts with its new firmware and is read again; the result stays.
        QVERIFY(waitUntil([&] { return loaded.count() > 0 && idle(); }, ModelRig::WaitMs));
        QVERIFY(MsgBox::instance());
        QCOMPARE(MsgBox::instance()->text(), result);
    }
    QVERIFY(restore());

    // Read, Load Default Scene and an import into the current scene each complete and close
    // their notice.
    const QList<std::function<void()>> followUps = {
        [&] { run(Op::SceneRead); },
        [&] { run(Op::LoadDefault); },
        [&] { run(Op::ImportCurrent); },
    };
    for (const auto& followUp : followUps) {
        QSignalSpy reloaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
        m_ui->shown.clear();
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            followUp();
            done = true;
        });
        QVERIFY(waitUntil([&] { return done && reloaded.count() > 0 && idle(); }, ModelRig::WaitMs));
        QVERIFY2(waitUntil([&] { return noticeGone(); }, ModelRig::WaitMs), qPrintable(m_ui->lastText()));
        QVERIFY(!m_ui->lastText().contains(QStringLiteral("fail")));
    }
}

void TestLongOperations::escapeWithoutOperationClosesOnlyAClosableNotice()
{
    // Outside an operation the notice has no Cancel, and Escape keeps the usual close rule.
    m_ui->showMsg(QStringLiteral("Working ..."), QString(), false);
    MsgBox* box = MsgBox::instance();
    QVERIFY(box && !box->isCancelShown());
    QTest::keyClick(box->dialog(), Qt::Key_Escape);
    QVERIFY(MsgBox::instance());
    m_ui->showMsg(QStringLiteral("Done."), QString(), true);
    QTest::keyClick(MsgBox::instance()->dialog(), Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return noticeGone(); }, ModelRig::WaitMs));
}

TUVO_ISOLATED_TEST_MAIN(TestLongOperations)
#include "tst_longoperations.moc"
