#include "common/FirmwareFile.h"
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "device/DataTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString FinishQuestion = QStringLiteral("The processor is waiting for new firmware: an earlier upgrade did not "
                                              "finish. Choose the firmware file and finish the upgrade now?");
const QString RebootQuestion = QStringLiteral("Device will reboot and enter upgrade process! Do you want continue ?");
const QString Failed = QStringLiteral("Upgrade failed, please re-plug the USB, and then try again!");
const QString TimedOut = QStringLiteral("Upgrade timeout, please re-plug the USB, and then try again!");

using Fault = std::function<void(ModelRig&, ReactingDeviceUi&)>;

} // namespace

Q_DECLARE_METATYPE(Fault)

// A firmware upgrade cut short at any step leaves the tool able to go on: after the cable is
// plugged in again a processor in its application is connected and loaded, and one left in
// its loader is recognised and finished, ending in its application with the whole image.
class TestUpgradeRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pulledCableAtEveryStep_data();
    void pulledCableAtEveryStep();
    void startUpInTheLoaderIsRecognisedAndFinished();
    void silentLoadProbesForTheLoader();

private:
    bool upgradeFromFile();
    bool replug(ModelRig& rig);
    void checkProcessorHoldsTheImage(ModelRig& rig);
    QStringList backupFolders() const;

    std::unique_ptr<ReactingDeviceUi> m_ui;
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_image;
};

void TestUpgradeRecovery::initTestCase()
{
    registerLinkMetaTypes();
    qRegisterMetaType<Fault>();
    m_ui = std::make_unique<ReactingDeviceUi>();
    DSPDevice::setUpgradeTimeScale(0.01);
}

void TestUpgradeRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    DSPDevice::setBackupRoot(m_dir->filePath(QStringLiteral("backups")));
    DSPDevice::setUpgradeWatchdogMs(5000);
    m_image = m_dir->filePath(QStringLiteral("app.bin"));
    QFile file(m_image);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(firmware()) == 5001);
    file.close();
    m_ui->calls.clear();
    m_ui->reactions.clear();
    m_ui->confirmReply = true;
    m_ui->fileReply = m_image;
}

void TestUpgradeRecovery::cleanup()
{
    m_rig.reset();
}

bool TestUpgradeRecovery::upgradeFromFile()
{
    return m_rig->data->firmwareUpgrade();
}

bool TestUpgradeRecovery::replug(ModelRig& rig)
{
    rig.backend.clearFaults();
    if (rig.backend.isPlugged()) {
        rig.backend.unplug();
        if (!waitUntil([&] { return !rig.device->isConnected(); }, ModelRig::WaitMs))
            return false;
    }
    rig.backend.recorder().clear();
    rig.backend.plug();
    return waitUntil([&] { return rig.device->isConnected(); }, ModelRig::WaitMs);
}

void TestUpgradeRecovery::checkProcessorHoldsTheImage(ModelRig& rig)
{
    // Once it has restarted.
    QVERIFY(waitUntil([&] { return rig.backend.mode() == VirtualProcessor::Mode::Processor; }, ModelRig::WaitMs));
    const UCharBuffer held = rig.backend.upgradeImage();
    const QByteArray file = firmware();
    QCOMPARE(int(held.size()), 5004);
    const QByteArray bytes(reinterpret_cast<const char*>(held.constData()), int(held.size()));
    QCOMPARE(bytes.left(5001), file);
    QCOMPARE(bytes.mid(5001), QByteArray(3, '\0'));
    QCOMPARE(wordSum(bytes.left(5000)), wordSum(file));
}

QStringList TestUpgradeRecovery::backupFolders() const
{
    return QDir(m_dir->filePath(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

void TestUpgradeRecovery::pulledCableAtEveryStep_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("watchdogMs");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("leftInLoader");

    // The backup's scene read loses its cable; the user then stops at the backup question.
    QTest::newRow("backup") << Fault([](ModelRig& rig, ReactingDeviceUi& ui) {
        rig.backend.unplugOn(CmdReadSceneData);
        ui.reactions.insert(QStringLiteral("Read data failed !"), [&ui] { ui.confirmReply = false; });
    }) << 5000 << QStringLiteral("Read data failed !") << false;
    // The processor takes the command and restarts into its loader; its answer is lost.
    QTest::newRow("enter") << Fault([](ModelRig& rig, ReactingDeviceUi&) { rig.backend.unplugOn(CmdEnterUpgrade); })
                           << 5000 << QStringLiteral("Reset DSP failed !") << true;
    // The ready wait goes on without a processor until the watchdog ends it. (Its time must
    // outlast a ready poll's re-send, 1000 ms, which the restart into the loader can take.)
    QTest::newRow("ready wait") << Fault([](ModelRig& rig, ReactingDeviceUi&) { rig.backend.unplugOn(CmdUpgradeReady); })
                                << 3000 << TimedOut << true;
    // 157 reports of eight words: the 16th is a tenth of the way, the 141st nine tenths.
    QTest::newRow("image at 10 %") << Fault([](ModelRig& rig, ReactingDeviceUi&) { rig.backend.unplugOn(CmdUpgradeData, 15); })
                                   << 5000 << Failed << true;
    QTest::newRow("image at 90 %") << Fault([](ModelRig& rig, ReactingDeviceUi&) { rig.backend.unplugOn(CmdUpgradeData, 140); })
                                   << 5000 << Failed << true;
    QTest::newRow("verify") << Fault([](ModelRig& rig, ReactingDeviceUi&) { rig.backend.unplugOn(CmdUpgradeVerify); })
                            << 5000 << Failed << true;
    // The loader got the finish and the whole image: it starts the new firmware.
    QTest::newRow("finish") << Fault([](ModelRig& rig, ReactingDeviceUi&) { rig.backend.unplugOn(CmdUpgradeFinish); })
                            << 5000 << Failed << false;
    // Half way through the image the loader falls silent; the watchdog speaks, the user re-plugs.
    QTest::newRow("watchdog") << Fault([](ModelRig& rig, ReactingDeviceUi& ui) {
        ui.reactions.insert(QStringLiteral("Sending app ... 50%"), [&rig] { rig.backend.dropRepliesFor(600000); });
    }) << 3000 << TimedOut << true;
}

void TestUpgradeRecovery::pulledCableAtEveryStep()
{
    QFETCH(Fault, fault);
    QFETCH(int, watchdogMs);
    QFETCH(QString, shown);
    QFETCH(bool, leftInLoader);
    m_rig = std::make_unique<ModelRig>(6, 10, true);
    ModelRig& rig = *m_rig;
    rig.backend.setReenumerationDelays(10, 30);
    // A stored scene, so that the backup reads from the processor.
    rig.backend.withProcessor([](VirtualProcessor& p) { p.storeScene(3, DspConfig::makeDefault(6, 10).sceneBytes()); });
    QVERIFY(rig.waitLoaded());
    DSPDevice::setUpgradeWatchdogMs(watchdogMs);
    fault(rig, *m_ui);

    QVERIFY(!upgradeFromFile());
    QVERIFY2(m_ui->messages().contains(shown), qPrintable(m_ui->messages().join(QLatin1Char('\n'))));
    // The cable went where the row says (the silent loader's stays in).
    QCOMPARE(rig.backend.isPlugged(), QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("watchdog"));
    QVERIFY(!rig.device->isUpgrading());

    // Plugged in again (the silent loader as the user would: out and in).
    DSPDevice::setUpgradeWatchdogMs(5000);
    QVERIFY(replug(rig));
    if (!leftInLoader) {
        QVERIFY(rig.waitLoaded());
        QVERIFY(!rig.device->isInLoader());
        QCOMPARE(rig.image().bytes(), rig.backend.configBytes());
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("finish"))
            checkProcessorHoldsTheImage(rig);
        return;
    }

    // The loader is recognised: nothing is read from it, and the same upgrade finishes it from
    // the image on, without the question, the backup or any scene command.
    QVERIFY(waitUntil([&] { return rig.device->isInLoader(); }, ModelRig::WaitMs));
    QVERIFY(!rig.device->transfer()->isOutstanding(CmdReadConfig));
    const QStringList backupsBefore = backupFolders();
    m_ui->calls.clear();
    QSignalSpy loaded(rig.device.get(), &DSPDevice::dspParaLoaded);
    const bool finished = upgradeFromFile();
    QStringList seen;
    for (const QString& m : m_ui->messages())
        if (!m.startsWith(QStringLiteral("Sending app")) || m.endsWith(QStringLiteral("50%")))
            seen << m;
    QVERIFY2(finished, qPrintable(seen.join(QLatin1Char('\n'))));
    QCOMPARE(m_ui->count(RecordingDeviceUi::Call::Confirm), 0);
    QVERIFY(m_ui->messages().contains(QStringLiteral("Upgrade success!")));
    QCOMPARE(backupFolders(), backupsBefore);
    for (quint32 code : {quint32(CmdEnterUpgrade), quint32(CmdSelectSceneSlot), quint32(CmdReadSceneData)})
        QCOMPARE(rig.backend.recorder().count(code), 0);
    checkProcessorHoldsTheImage(rig);
    // Restarted as itself, the processor is connected and read again.
    QVERIFY(loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));
    QVERIFY(!rig.device->isInLoader());
    QCOMPARE(rig.image().bytes(), rig.backend.configBytes());
}

void TestUpgradeRecovery::startUpInTheLoaderIsRecognisedAndFinished()
{
    m_rig = std::make_unique<ModelRig>(6, 10, true, true);
    ModelRig& rig = *m_rig;
    rig.backend.setReenumerationDelays(10, 30);
    QSignalSpy loaded(rig.device.get(), &DSPDevice::dspParaLoaded);
    QSignalSpy loader(rig.data.get(), &DataManager::loaderChanged);
    QVERIFY(loader.wait(ModelRig::WaitMs));
    QVERIFY(rig.data->isInLoader());
    QVERIFY(rig.data->isConnected());
    QCOMPARE(loaded.count(), 0);
    QVERIFY(!rig.device->transfer()->isOutstanding(CmdReadConfig));

    // Edits reach nothing: the loader would never answer them.
    QVERIFY(rig.drain());
    rig.backend.recorder().clear();
    rig.data->setOutVolume(40, true);
    QCOMPARE(DSPDevice::pendingCommands(), 0);
    QCOMPARE(rig.backend.recorder().count(), 0);

    m_ui->calls.clear();
    QVERIFY(rig.data->offerToFinishUpgrade());
    QCOMPARE(m_ui->calls.first().kind, RecordingDeviceUi::Call::Confirm);
    QCOMPARE(m_ui->calls.first().text, FinishQuestion);
    QCOMPARE(m_ui->calls.at(1).kind, RecordingDeviceUi::Call::AskOpenFile);
    QCOMPARE(m_ui->count(RecordingDeviceUi::Call::Confirm), 1);
    QVERIFY(m_ui->messages().contains(QStringLiteral("Sending app ... 100%")));
    QVERIFY(m_ui->messages().contains(QStringLiteral("Upgrade success!")));
    QCOMPARE(rig.backend.recorder().count(CmdEnterUpgrade), 0);
    QCOMPARE(backupFolders(), QStringList());
    const auto summary = rig.backend.recorder().last(CmdUpgradeFinish).as<wire::UpgradeSummary>();
    QCOMPARE(summary.size, 5001u);
    QCOMPARE(summary.checksum, wordSum(firmware()));
    checkProcessorHoldsTheImage(rig);

    // Back as itself: the configuration is read.
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    QVERIFY(!rig.data->isInLoader());
    QCOMPARE(rig.image().bytes(), rig.backend.configBytes());
}

void TestUpgradeRecovery::silentLoadProbesForTheLoader()
{
    // The processor restarted into its loader behind the tool's back: the next load's first
    // chunk goes unanswered, and the probe that follows finds the loader.
    m_rig = std::make_unique<ModelRig>(6, 10, true);
    ModelRig& rig = *m_rig;
    QVERIFY(rig.waitLoaded());
    QVERIFY(!rig.device->isInLoader());
    rig.backend.withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Loader); });
    rig.backend.recorder().clear();
    QSignalSpy loader(rig.data.get(), &DataManager::loaderChanged);
    rig.device->loadDspConfigs();
    QVERIFY(loader.wait(ModelRig::WaitMs));
    QVERIFY(rig.device->isInLoader());
    QVERIFY(!rig.device->transfer()->isOutstanding(CmdReadConfig));
    QCOMPARE(rig.backend.recorder().count(CmdUpgradeReady), 1);
    QCOMPARE(rig.backend.recorder().reports(CmdReadConfig).first().word(0), 0u);
}

TUVO_ISOLATED_TEST_MAIN(TestUpgradeRecovery)
#include "tst_upgraderecovery.moc"
