/*
 * Drives firmware upgrades and factory resets through the data facade against one simulated
 * processor, and checks the commands that reach it, the messages shown and the backup files
 * written. A test scripts the user through m_ui (the answer to a question, the file picked, a
 * reaction to a message), makes a facade call, then reads the recorder and the list of UI calls.
 * The rig and the UI outlive the single test, so init() empties their records and restores the
 * defaults, while cleanup() lifts faults and plugs the processor back in. A test may therefore end
 * with the cable pulled, but not with a changed processor mode.
 */
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "device/DataTransfer.h"
#include "device/SceneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The tests hang reactions on these texts and cut the message list at them, so they must match the
// shown wording exactly.
const QString WaitingReady = QStringLiteral("Waiting device ready to upgrade ...");
const QString ResetSuccess = QStringLiteral("Factory reset success !");

} // namespace

// Firmware upgrade and factory reset against the virtual processor, through the facade: what
// reaches the processor, what the user is told, and the backup made before anything is erased.
class TestFirmwareUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs these slots in the order declared, and a _data slot supplies the rows of the
    // slot named without the suffix. The order matters for upgradeStarted():
    // withoutProcessorNothingGoesOut() expects it false, fullUpgradeReconnectsAndReadsAgain()
    // expects it true, and init() does not reset it.
    void reloadReadsTheImageBeforeAnyUpgrade();
    void cancelledChoicesSendNothing_data();
    void cancelledChoicesSendNothing();
    void emptyFileIsAnInvalidPackage();
    void unsuitableFilesAreRefusedBeforeTheQuestion_data();
    void unsuitableFilesAreRefusedBeforeTheQuestion();
    void questionNamesFileAndSize();
    void withoutProcessorNothingGoesOut_data();
    void withoutProcessorNothingGoesOut();
    void backupHoldsLiveConfigurationAndEveryStoredScene();
    void failedBackupAsksBeforeErasing_data();
    void failedBackupAsksBeforeErasing();
    void factoryResetLoadsTheFirstScene();
    void factoryResetWhoseSceneLoadFails();
    void silentLoaderEndsInTimeout();
    void checksumMismatchIsAFailure();
    void fullUpgradeReconnectsAndReadsAgain();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    bool replug();
    bool upgrade(const QByteArray& image);
    QStringList backupFolders() const;
    // The shown messages from the first occurrence of the given one onwards, that one included;
    // empty if it was never shown.
    QStringList messagesFrom(const QString& first) const;

    // Declared before the rig, so it is destroyed after it: the device never outlives the UI that
    // it talks to.
    std::unique_ptr<ReactingDeviceUi> m_ui;
    std::unique_ptr<ModelRig> m_rig;
    // Both folders are replaced in init(), which deletes the previous test's files with them.
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<QTemporaryDir> m_backups;
};

void TestFirmwareUpgrade::initTestCase()
{
    registerLinkMetaTypes();
    m_ui = std::make_unique<ReactingDeviceUi>();
    // The same pair, 6 and 10, goes into makeDefault() and scenefile::compose() below; the
    // expected file bytes match only while these agree.
    m_rig = std::make_unique<ModelRig>(6, 10, true);
    QVERIFY(m_rig->waitLoaded());
    // A static setting that stays for the whole run; init() sets the watchdog again but not this
    // scale.
    DSPDevice::setUpgradeTimeScale(0.01);
}

void TestFirmwareUpgrade::init()
{
    // A test that left the processor unreachable shows up here, before the next one can fail for
    // the wrong reason.
    QVERIFY(m_rig->device->isConnected());
    QVERIFY(m_rig->drain());
    // A configuration read left over from the previous test would otherwise finish in the middle
    // of this one and be counted as its traffic.
    QVERIFY(waitUntil([&] { return !m_rig->device->transfer()->isOutstanding(CmdReadConfig); }, ModelRig::WaitMs));
    m_files = std::make_unique<QTemporaryDir>();
    m_backups = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid() && m_backups->isValid());
    // The subfolder is named but not created. It comes into being with the first backup, so an
    // empty backupFolders() means that none was made.
    DSPDevice::setBackupRoot(m_backups->filePath("backups"));
    // Undoes the 300 ms that silentLoaderEndsInTimeout() sets.
    DSPDevice::setUpgradeWatchdogMs(10000);
    m_ui->calls.clear();
    m_ui->reactions.clear();
    // By default the user agrees to every question but picks no file; a test that upgrades has to
    // supply fileReply itself.
    m_ui->confirmReply = true;
    m_ui->fileReply.clear();
    // Cleared after the waiting above, so that what was still under way is not counted.
    m_rig->backend.recorder().clear();
}

void TestFirmwareUpgrade::cleanup()
{
    // Faults go first: replug() waits for a complete load, which dropped replies would prevent.
    m_rig->backend.clearFaults();
    if (!m_rig->backend.isPlugged())
        QVERIFY(replug());
}

// Returns the full path, or an empty string if the file could not be opened or was written short.
// As a fileReply, the empty string means that the user chose nothing.
QString TestFirmwareUpgrade::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_files->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Plugs the processor in and waits until its configuration has been loaded, not merely until the
// connection stands, so the caller gets a device that is ready for use.
bool TestFirmwareUpgrade::replug()
{
    // The spy must exist before plug(), or a quick load could be over before anyone listens.
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    m_rig->backend.plug();
    return loaded.wait(ModelRig::WaitMs) && m_rig->device->isConnected();
}

// Picks a file with these bytes and runs the upgrade; the result is the facade's own. The name is
// fixed, so a second call in one test overwrites the first image.
bool TestFirmwareUpgrade::upgrade(const QByteArray& image)
{
    m_ui->fileReply = writeFile("image.bin", image);
    return m_rig->data->firmwareUpgrade();
}

QStringList TestFirmwareUpgrade::backupFolders() const
{
    // A folder that does not exist yields an empty list, which is how the tests see that no backup
    // was begun.
    return QDir(m_backups->filePath("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QStringList TestFirmwareUpgrade::messagesFrom(const QString& first) const
{
    const QStringList all = m_ui->messages();
    const int at = int(all.indexOf(first));
    return at < 0 ? QStringList() : all.mid(at);
}

void TestFirmwareUpgrade::reloadReadsTheImageBeforeAnyUpgrade()
{
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    m_rig->data->reloadParams();
    // Checked before the event loop runs again, so the answer cannot have been handled yet: the
    // request must be outstanding as soon as reloadParams() returns.
    QVERIFY(m_rig->device->transfer()->isOutstanding(CmdReadConfig));
    QVERIFY(loaded.wait(ModelRig::WaitMs));
}

// chooseFile also decides how many questions are expected. A reset needs no file, yet its row says
// true because its question is asked once.
void TestFirmwareUpgrade::cancelledChoicesSendNothing_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("chooseFile");
    QTest::newRow("upgrade, no file chosen") << false << false;
    QTest::newRow("upgrade, question declined") << false << true;
    QTest::newRow("factory reset, question declined") << true << true;
}

void TestFirmwareUpgrade::cancelledChoicesSendNothing()
{
    QFETCH(bool, reset);
    QFETCH(bool, chooseFile);
    m_ui->confirmReply = false;
    // 64 bytes that are neither empty nor a scene file, so the upgrade gets as far as its
    // question.
    if (chooseFile)
        m_ui->fileReply = writeFile("image.bin", QByteArray(64, '\x5a'));
    const bool ok = reset ? m_rig->data->factoryReset() : m_rig->data->firmwareUpgrade();
    QVERIFY(!ok);
    QCOMPARE(m_ui->count(RecordingDeviceUi::Call::Confirm), chooseFile ? 1 : 0);
    // Declining is silent: no message, no command and, for the reset, no backup either.
    QCOMPARE(m_ui->messages(), QStringList());
    QCOMPARE(m_rig->sentCount(), 0);
    QCOMPARE(backupFolders(), QStringList());
}

void TestFirmwareUpgrade::emptyFileIsAnInvalidPackage()
{
    // The path is valid and the content empty, which sets this case apart from choosing no file:
    // here the user is told.
    m_ui->fileReply = writeFile("empty.bin", QByteArray());
    QVERIFY(!m_rig->data->firmwareUpgrade());
    QCOMPARE(m_ui->messages(), QStringList{"Invaid package !"});
    QCOMPARE(m_ui->calls.last().showOk, true);
    QCOMPARE(m_ui->count(RecordingDeviceUi::Call::Confirm), 0);
    QCOMPARE(m_rig->sentCount(), 0);
}

void TestFirmwareUpgrade::unsuitableFilesAreRefusedBeforeTheQuestion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A genuine scene file, later saved as chosen.bin, so it has to be recognised by its content
    // and not by its suffix.
    const QByteArray scene = scenefile::compose(DspConfig::makeDefault(6, 10).sceneBytes(), 0, 6, 10);
    QTest::newRow("scene file") << scene << QStringLiteral("%1 is a scene file, not a firmware image !");
    // One byte past the limit: 16 * 1024 * 1024 is 16777216, the file has 16777217.
    QTest::newRow("over 16 MiB") << QByteArray(16 * 1024 * 1024 + 1, '\x01')
                                 << QStringLiteral("%1 is larger than 16 MiB, it is not a firmware image !");
}

void TestFirmwareUpgrade::unsuitableFilesAreRefusedBeforeTheQuestion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    m_ui->fileReply = writeFile("chosen.bin", bytes);
    // An empty path would end the upgrade as a cancelled choice, without the message under test.
    QVERIFY(!m_ui->fileReply.isEmpty());
    QVERIFY(!m_rig->data->firmwareUpgrade());
    QCOMPARE(m_ui->messages(), QStringList{message.arg(QDir::toNativeSeparators(m_ui->fileReply))});
    QCOMPARE(m_ui->count(RecordingDeviceUi::Call::Confirm), 0);
    QCOMPARE(m_rig->sentCount(), 0);
}

void TestFirmwareUpgrade::questionNamesFileAndSize()
{
    m_ui->confirmReply = false;
    // Ten characters without a terminating zero give the "10 bytes" of the question. Declining it
    // ends the upgrade there.
    QVERIFY(!upgrade("0123456789"));
    QCOMPARE(m_ui->calls.first().kind, RecordingDeviceUi::Call::AskOpenFile);
    QCOMPARE(m_ui->calls.first().text, QStringLiteral("Select a upgrade file ..."));
    // The question follows the file dialog directly; nothing is shown between the two.
    const RecordingDeviceUi::Call question = m_ui->calls.at(1);
    QCOMPARE(question.kind, RecordingDeviceUi::Call::Confirm);
    // The question gives the bare file name, whereas the refusals above give the whole path.
    QCOMPARE(question.text, QStringLiteral("Device will reboot and enter upgrade process! Do you want continue ?\n\n"
                                           "%1 (10 bytes)")
                                .arg(QFileInfo(m_ui->fileReply).fileName()));
}

void TestFirmwareUpgrade::withoutProcessorNothingGoesOut_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QStringList>("shown");
    // The upgrade announces two steps before it finds that the reset cannot be sent; the factory
    // reset fails at once, without mentioning a backup.
    QTest::newRow("upgrade") << false << QStringList{"Prepare for upgrade ...", "Reset device ...", "Reset DSP failed !"};
    QTest::newRow("factory reset") << true << QStringList{"Factory reset failed !"};
}

void TestFirmwareUpgrade::withoutProcessorNothingGoesOut()
{
    QFETCH(bool, reset);
    QFETCH(QStringList, shown);
    m_rig->backend.unplug();
    // The device notices the missing cable with a delay. Calling the facade earlier would test a
    // processor that still counts as connected.
    QVERIFY(waitUntil([&] { return !m_rig->device->isConnected(); }, ModelRig::WaitMs));
    // Drops whatever the loss of the connection itself may have shown.
    m_ui->calls.clear();
    m_ui->fileReply = writeFile("image.bin", QByteArray(16, '\x01'));
    const bool ok = reset ? m_rig->data->factoryReset() : m_rig->data->firmwareUpgrade();
    QVERIFY(!ok);
    QCOMPARE(m_ui->messages(), shown);
    QCOMPARE(m_ui->calls.last().showOk, true);
    // Counts reports of every command, so not even a configuration read for a backup went out.
    QCOMPARE(m_rig->backend.recorder().count(), 0);
    // An upgrade that fails at the reset of the processor does not count as started.
    QVERIFY(!m_rig->device->upgradeStarted());
}

void TestFirmwareUpgrade::backupHoldsLiveConfigurationAndEveryStoredScene()
{
    // Two stored scenes and live parameters of no position, all different.
    QList<UCharBuffer> stored;
    m_rig->backend.withProcessor([&](VirtualProcessor& p) {
        // With the mask at 0 no position counts as stored, so the backup can hold no scenes but
        // the two stored next.
        p.config().setSceneMask(0);
        for (int pos : {1, 4}) {
            DspConfig c = DspConfig::makeDefault(6, 10);
            // Gives -4.0 for position 1 and -7.0 for position 4, so that swapped files would be
            // noticed.
            c.setOutputGain(2, -3.0 - pos);
            p.storeScene(pos, c.sceneBytes());
            stored << c.sceneBytes();
        }
        // Changes the processor behind the device's back; the load below brings the device's image
        // up to date.
        p.config().setOutputDelay(7, 1.25);
    });
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    m_rig->device->loadDspConfigs();
    QVERIFY(loaded.wait(ModelRig::WaitMs));
    // Taken before the reset, which replaces the live configuration.
    const UCharBuffer live = m_rig->image().sceneBytes();
    m_ui->calls.clear();

    QVERIFY(m_rig->data->factoryReset());

    const QStringList folders = backupFolders();
    QCOMPARE(folders.size(), 1);
    // The folder is named by date and time, with dashes in the time because Windows does not allow
    // colons in file names.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d$").match(folders.first()).hasMatch(),
             qPrintable(folders.first()));
    const QDir folder(QDir(m_backups->filePath("backups")).filePath(folders.first()));
    // Positions count from 0 and file names from 1: position 1 is scene-2 and position 4 is
    // scene-5. Empty positions get no file. The outer parentheses keep the commas of the list from
    // splitting the macro's arguments.
    QCOMPARE(folder.entryList(QDir::Files), (QStringList{"current.dspcfg", "scene-2.dspcfg", "scene-5.dspcfg"}));
    // A file that cannot be opened gives an empty array, which fails the comparison.
    const auto bytesOf = [&](const QString& name) {
        QFile f(folder.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The live configuration belongs to no position and is written with position 0; the scenes
    // carry their own, 1 and 4.
    QCOMPARE(bytesOf("current.dspcfg"), scenefile::compose(live, 0, 6, 10));
    QCOMPARE(bytesOf("scene-2.dspcfg"), scenefile::compose(stored.at(0), 1, 6, 10));
    QCOMPARE(bytesOf("scene-5.dspcfg"), scenefile::compose(stored.at(1), 4, 6, 10));
    // The user is told where, before the processor is touched.
    const QStringList shown = m_ui->messages();
    const int saved = int(shown.indexOf(QStringLiteral("Backup saved in %1").arg(QDir::toNativeSeparators(folder.path()))));
    // indexOf() gives -1 for a missing message and 0 for the first, so this demands that the
    // message is there and comes after the announcement of the backup.
    QVERIFY(saved > 0);
    QCOMPARE(shown.first(), QStringLiteral("Saving a backup of the configuration and the stored scenes ..."));
    QVERIFY(saved < shown.indexOf(QStringLiteral("Factory reseting, please wait ...")));
    // And the processor has really been reset since: the stored scenes are gone.
    QCOMPARE(m_rig->backend.sceneBytes(4), UCharBuffer(layout::SceneSize, 0));
}

void TestFirmwareUpgrade::failedBackupAsksBeforeErasing_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("user stops") << false;
    QTest::newRow("user goes on") << true;
}

void TestFirmwareUpgrade::failedBackupAsksBeforeErasing()
{
    QFETCH(bool, goOn);
    // A file where the backup folder should be: nothing can be created under it.
    const QString blocked = writeFile("blocked", "x");
    // init() points the root at a fresh folder again before the next test.
    DSPDevice::setBackupRoot(blocked);
    // The reset's question is answered yes, the backup's as the row says.
    m_ui->reactions.insert(QStringLiteral("Saving a backup of the configuration and the stored scenes ..."),
                           [this, goOn] { m_ui->confirmReply = goOn; });
    const bool reset = m_rig->data->factoryReset();
    QCOMPARE(reset, goOn);
    // Two questions in both rows: agreeing to the reset does not cover going on without a backup.
    QCOMPARE(m_ui->count(RecordingDeviceUi::Call::Confirm), 2);
    QList<RecordingDeviceUi::Call> questions;
    for (const auto& call : m_ui->calls)
        if (call.kind == RecordingDeviceUi::Call::Confirm)
            questions << call;
    // The question names the configured root, not a time-stamped folder below it.
    QCOMPARE(questions.at(1).text,
             QStringLiteral("The backup in %1 could not be saved. Do you want to continue without a backup?")
                 .arg(QDir::toNativeSeparators(blocked)));
    QCOMPARE(m_rig->sent(CmdFactoryReset).size(), goOn ? 1 : 0);
}

void TestFirmwareUpgrade::factoryResetLoadsTheFirstScene()
{
    // The load may finish while factoryReset() is still running, so the spy starts before it and
    // the count is looked at before waiting.
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    QVERIFY(m_rig->data->factoryReset());
    // Cutting at this message leaves out the lines about the backup that precede it.
    QCOMPARE(messagesFrom("Factory reseting, please wait ...").mid(0, 2),
             (QStringList{"Factory reseting, please wait ...", "Factory reset success !"}));
    QCOMPARE(m_ui->calls.at(m_ui->calls.size() - 1).showOk, true);
    QCOMPARE(m_rig->backend.recorder().count(CmdFactoryReset), 1);
    const QList<RecordedReport> loads = m_rig->sent(CmdLoadScene);
    QCOMPARE(loads.size(), 1);
    // The first scene is position 0 on the wire, the same number that loadedScene() reports.
    QCOMPARE(loads.first().word(0), 0u);
    QCOMPARE(m_rig->device->loadedScene(), 0);
    QVERIFY(loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));
    // Compares the whole image, to show that the device holds what the processor has after the
    // reset and not its old copy.
    QCOMPARE(m_rig->image().bytes(), m_rig->backend.configBytes());
}

void TestFirmwareUpgrade::factoryResetWhoseSceneLoadFails()
{
    // The cable goes while the success message is up: the scene load cannot be sent.
    m_ui->reactions.insert(ResetSuccess, [this] { m_rig->backend.unplug(); });
    // The result covers the reset and the scene load together: it is false although the reset
    // succeeded and was reported as such.
    QVERIFY(!m_rig->data->factoryReset());
    QVERIFY(m_ui->messages().contains(ResetSuccess));
    QCOMPARE(m_rig->backend.recorder().count(CmdFactoryReset), 1);
    QCOMPARE(m_rig->backend.recorder().count(CmdLoadScene), 0);
    QVERIFY(!m_rig->device->transfer()->isOutstanding(CmdReadConfig));
    // The backup read the configuration before the reset; nothing reads it after.
    const quint32 reset = m_rig->backend.recorder().last(CmdFactoryReset).sequence;
    for (const RecordedReport& r : m_rig->backend.recorder().reports(CmdReadConfig))
        QVERIFY(r.sequence < reset);
}

void TestFirmwareUpgrade::silentLoaderEndsInTimeout()
{
    // Short enough that the two timeouts below do not hold up the run.
    DSPDevice::setUpgradeWatchdogMs(300);
    // The loader never answers; once the watchdog has spoken, the user re-plugs.
    m_ui->reactions.insert(WaitingReady, [this] { m_rig->backend.dropReplies(1 << 30); });
    QVERIFY(!upgrade("0123456789"));
    // The watchdog speaks twice: first while waiting for the loader, then, after that message,
    // once more in the preparing step.
    QCOMPARE(messagesFrom(WaitingReady),
             (QStringList{WaitingReady, "Upgrade timeout, please re-plug the USB, and then try to upgrade again!",
                          "Prepare upgrading, app size:10 ...",
                          "Upgrade timeout, please re-plug the USB, and then try again!"}));
    // Without an answer from the loader no image data may go out, although it was asked whether it
    // is ready.
    QCOMPARE(m_rig->backend.recorder().count(CmdUpgradeData), 0);
    QVERIFY(m_rig->backend.recorder().count(CmdUpgradeReady) > 0);
    QVERIFY(!m_rig->device->isUpgrading());
    // The user re-plugs: the processor starts as itself again.
    m_rig->backend.unplug();
    QVERIFY(waitUntil([&] { return !m_rig->device->isConnected(); }, ModelRig::WaitMs));
    m_rig->backend.clearFaults();
    m_rig->backend.withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Processor); });
}

void TestFirmwareUpgrade::checksumMismatchIsAFailure()
{
    // Flash word 0 reads back all ones: the loader's sum is 0xFFFFFFFF, ours is 0.
    m_rig->backend.withProcessor([](VirtualProcessor& p) { p.setStuckImageWord(0, 0xFFFFFFFFu); });
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    QVERIFY(!upgrade(QByteArray(8, '\0')));
    // Index -1 belongs to no word, so later upgrades read back what was written.
    m_rig->backend.withProcessor([](VirtualProcessor& p) { p.setStuckImageWord(-1, 0); });
    // The sums are printed as signed numbers: 0xFFFFFFFF appears as -1.
    QCOMPARE(m_ui->lastMessage(), QStringLiteral("Upgrade failed, recived crc(-1), need(0) !"));
    // The finish command is sent after a mismatch too; that is what lets the processor leave its
    // loader.
    QCOMPARE(m_rig->backend.recorder().count(CmdUpgradeFinish), 1);
    // The processor comes back from its loader and is read again once it is there.
    QVERIFY(waitUntil([&] { return loaded.count() > 0; }, ModelRig::WaitMs));
    QCOMPARE(m_rig->backend.mode(), VirtualProcessor::Mode::Processor);
}

void TestFirmwareUpgrade::fullUpgradeReconnectsAndReadsAgain()
{
    QVERIFY(upgrade("0123456789"));

    QCOMPARE(messagesFrom("Prepare for upgrade ...").first(), QStringLiteral("Prepare for upgrade ..."));
    const QStringList shown = messagesFrom(WaitingReady);
    QCOMPARE(shown.mid(0, 2), (QStringList{WaitingReady, "Prepare upgrading, app size:10 ..."}));
    // Looked up instead of compared in place, as the progress lines between are not pinned down.
    QVERIFY(shown.contains("Sending app ... 100%"));
    QVERIFY(shown.contains("Upgrade success!"));
    QVERIFY(!shown.contains("Upgrade failed, please re-plug the USB, and then try again!"));

    // Ten bytes go out as three words, the last padded with two zero bytes.
    const QList<RecordedReport> chunks = m_rig->backend.recorder().reports(CmdUpgradeData);
    QCOMPARE(chunks.size(), 1);
    const auto chunk = chunks.first().as<wire::UpgradeChunk>();
    QCOMPARE(chunk.header.wordOffset, 0u);
    QCOMPARE(chunk.header.wordCount, 3u);
    QCOMPARE(chunk.totalWords, 3u);
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(chunk.data), 12), QByteArray("0123456789\0\0", 12));
    // The loader keeps the padding as well: it holds 12 bytes, while the summaries below speak of
    // 10.
    const UCharBuffer received = m_rig->backend.upgradeImage();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(received.constData()), int(received.size())),
             QByteArray("0123456789\0\0", 12));
    // The sum covers the two whole words only.
    const quint32 sum = quint32(0x33323130u) + quint32(0x37363534u);
    // Verify and finish must carry the same figures, with the size in bytes before padding.
    for (quint32 code : {quint32(CmdUpgradeVerify), quint32(CmdUpgradeFinish)}) {
        const auto summary = m_rig->backend.recorder().last(code).as<wire::UpgradeSummary>();
        QCOMPARE(summary.marker, wire::UpgradeMarker);
        QCOMPARE(summary.size, 10u);
        QCOMPARE(summary.checksum, sum);
    }

    // The processor comes back as itself and the tool is connected to it again.
    QVERIFY(waitUntil([&] {
        return m_rig->device->isConnected() && m_rig->backend.mode() == VirtualProcessor::Mode::Processor;
    }, ModelRig::WaitMs));
    // The two flags differ: upgradeStarted() stays true once an upgrade has run, isUpgrading() is
    // true only while one does.
    QVERIFY(m_rig->device->upgradeStarted());
    QVERIFY(!m_rig->device->isUpgrading());

    // Once the upgrade has ended, the configuration is read again on request. The reconnection
    // checks the processor first and may start a load of its own meanwhile: either way a read
    // must reach the processor after the request and end in a load.
    QVERIFY(m_rig->drain());
    QVERIFY(waitUntil([&] { return !m_rig->device->transfer()->isOutstanding(CmdReadConfig); }, ModelRig::WaitMs));
    // Taken after the traffic has settled, so that a read from the reconnection is not mistaken
    // for the requested one.
    const int readsBefore = m_rig->backend.recorder().count(CmdReadConfig);
    QSignalSpy loaded(m_rig->device.get(), &DSPDevice::dspParaLoaded);
    m_rig->data->reloadParams();
    QVERIFY(loaded.count() > 0 || loaded.wait(ModelRig::WaitMs));
    QVERIFY(m_rig->backend.recorder().count(CmdReadConfig) > readsBefore);
}

TUVO_ISOLATED_TEST_MAIN(TestFirmwareUpgrade)
#include "tst_firmwareupgrade.moc"
