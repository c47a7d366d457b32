// Firmware upgrade and factory reset: the two operations that replace what the processor
// holds, each preceded by a backup of the configuration and the stored scenes.
#include "device/DSPDevice.h"

#include "device/DataTransfer.h"
#include "device/DeviceUi.h"
#include "device/FirmwareImage.h"
#include "device/LongOperation.h"
#include "device/QEventWaiter.h"
#include "device/SceneFile.h"
#include "device/DspConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <iterator>

namespace {

constexpr int UpgradeWatchdogMs = 10000;
constexpr int PrepareMs = 1000;
constexpr int ReadyRetryMs = 100;
constexpr int ReadyPollTimeoutMs = 1000;
constexpr int BeforeImageMs = 1000;
constexpr int ImageTimeoutMs = 3000;
constexpr int BeforeVerifyMs = 2000;
constexpr int VerifyTimeoutMs = 1000;
constexpr int BeforeFinishMs = 1000;
constexpr int QuietAfterUpgradeMs = 10000;
constexpr int ResetSettleMs = 2000;
constexpr int AfterResetNoticeMs = 1000;
constexpr int BackupNoticeMs = 2000;
constexpr int ReadyAnswerSize = 6;
constexpr int BackupReadTimeoutMs = 1000;

double g_timeScale = 1.0;
int g_watchdogMs = UpgradeWatchdogMs;
QString g_backupRoot;

int scaled(int ms)
{
    return int(ms * g_timeScale);
}

void notice(const QString& text, bool showOk)
{
    deviceUi().showMsg(text, QString(), showOk);
}

// A new, empty folder named after the current time; empty when it cannot be made.
QString makeBackupFolder()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    QDir root(DSPDevice::backupRoot());
    for (int n = 1; n < 100; ++n) {
        const QString name = n == 1 ? stamp : QStringLiteral("%1-%2").arg(stamp).arg(n);
        if (root.exists(name))
            continue;
        if (!root.mkpath(name))
            return QString();
        return root.filePath(name);
    }
    return QString();
}

} // namespace

QString DSPDevice::backupRoot()
{
    if (!g_backupRoot.isEmpty())
        return g_backupRoot;
    // The user's data folder, under the tool's own name (~/.local/share/tuvo/backups on Linux).
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("tuvo/backups"));
}

void DSPDevice::setBackupRoot(const QString& root)
{
    g_backupRoot = root;
}

void DSPDevice::setUpgradeTimeScale(double scale)
{
    g_timeScale = scale < 0.0 ? 0.0 : scale;
}

void DSPDevice::setUpgradeWatchdogMs(int ms)
{
    g_watchdogMs = ms;
}

void DSPDevice::doUpgradeTimeout()
{
    m_upgradeTimedOut = true;
    notice(tr("Upgrade timeout, please re-plug the USB, and then try to upgrade again!"), true);
    // A ready poll would otherwise wait for as long as the loader stays away, and a transfer
    // for as long as a silent loader keeps quiet, which may be for ever: they end now, and with
    // them the wait.
    for (CmdCode code : {CmdUpgradeReady, CmdUpgradeData, CmdUpgradeVerify, CmdUpgradeFinish})
        m_transfer->cancel(code);
}

bool DSPDevice::backupBeforeErase()
{
    // Without a processor nothing can be erased, and the operation stops on its own.
    if (!isConnected())
        return true;
    const QPointer<DSPDevice> self(this);
    LongOperation op;
    notice(tr("Saving a backup of the configuration and the stored scenes ..."), false);
    // The live configuration as the processor holds it, not the image: in the first seconds
    // after plug-in that is still the defaults. A load under way gives way to this read.
    m_transfer->cancel(CmdReadConfig);
    UCharBuffer live(layout::ConfigSize);
    if (!m_transfer->readData(CmdReadConfig, layout::ConfigSize, live.data(), true, BackupReadTimeoutMs) || !self
        || op.isStopped()) {
        if (self && !op.isStopped())
            notice(tr("Read data failed !"), true);
        return false;
    }
    live.resize(layout::SceneSize);
    notice(tr("Saving a backup of the configuration and the stored scenes ..."), false);
    const QString folder = makeBackupFolder();
    // The live configuration is stored in no position: it goes out as position 0, as a saved
    // scene file of it would.
    bool ok = !folder.isEmpty()
        && scenefile::write(QDir(folder).filePath(scenefile::liveFileName()), live, 0, m_inputCount, m_outputCount);
    for (int pos = 0; ok && pos < DspConfig::SceneCount; ++pos) {
        if (!m_params->isSceneOccupied(pos))
            continue;
        UCharBuffer data;
        ok = readSceneData(&data, pos);
        if (!self || op.isStopped())
            return false;
        ok = ok
            && scenefile::write(QDir(folder).filePath(QStringLiteral("scene-%1.dspcfg").arg(pos + 1)), data, pos,
                                m_inputCount, m_outputCount);
    }
    const QString shown = QDir::toNativeSeparators(folder.isEmpty() ? backupRoot() : folder);
    m_lastBackupFolder = ok ? folder : QString();
    if (ok) {
        qInfo("Backup saved in %s", qPrintable(shown));
        notice(tr("Backup saved in %1").arg(shown), true);
        settle(scaled(BackupNoticeMs));
        return self && !op.isStopped();
    }
    qWarning("Backup in %s failed !!!", qPrintable(shown));
    return deviceUi().confirm(tr("The backup in %1 could not be saved. Do you want to continue without a backup?")
                                  .arg(shown))
        && self;
}

bool DSPDevice::firmwareUpgrade(const QString& chosenPath)
{
    // One device-wide operation at a time.
    if (isBusy()) {
        notice(LongOperation::busyText(), true);
        return false;
    }
    // A second operation while one waits (from a question shown meanwhile) is refused.
    if (m_inOperation)
        return false;
    const QPointer<DSPDevice> self(this);
    m_inOperation = true;
    const bool ok = upgradeFrom(chosenPath);
    if (self)
        m_inOperation = false;
    return ok;
}

bool DSPDevice::upgradeFrom(const QString& chosenPath)
{
    m_lastUpgrade = UpgradeReport();
    m_lastBackupFolder.clear();
    const QString path = chosenPath.isEmpty() ? deviceUi().askOpenFile(tr("Select a upgrade file ...")) : chosenPath;
    if (path.isEmpty())
        return false;
    const FirmwareImage image = FirmwareImage::load(path);
    const QString shownPath = QDir::toNativeSeparators(path);
    if (image.status() != FirmwareImage::Status::Ok)
        m_lastUpgrade.result = UpgradeResult::InvalidFile;
    switch (image.status()) {
    case FirmwareImage::Status::Empty:
        notice(QStringLiteral("Invaid package !"), true);
        return false;
    case FirmwareImage::Status::TooLarge:
        notice(tr("%1 is larger than 16 MiB, it is not a firmware image !").arg(shownPath), true);
        return false;
    case FirmwareImage::Status::SceneFile:
        notice(tr("%1 is a scene file, not a firmware image !").arg(shownPath), true);
        return false;
    case FirmwareImage::Status::Ok:
        break;
    }
    // The loader has restarted already and holds no configuration: nothing to ask, nothing
    // to save, and no scene command it could answer.
    if (m_inLoader)
        return runUpgrade(image, UpgradeStep::Image);
    const QString question = tr("Device will reboot and enter upgrade process! Do you want continue ?")
        + QStringLiteral("\n\n") + tr("%1 (%2 bytes)").arg(QFileInfo(path).fileName()).arg(image.size());
    if (!deviceUi().confirm(question))
        return false;
    const QPointer<DSPDevice> self(this);
    LongOperation op;
    if (!backupBeforeErase() || !self || op.isStopped())
        return false;
    m_lastUpgrade.backupFolder = m_lastBackupFolder;
    return runUpgrade(image);
}

bool DSPDevice::offerToFinishUpgrade()
{
    if (!m_inLoader || m_inOperation)
        return false;
    if (!deviceUi().confirm(tr("The processor is waiting for new firmware: an earlier upgrade did not finish. "
                               "Choose the firmware file and finish the upgrade now?")))
        return false;
    // The loader may have gone while the question waited.
    return m_inLoader && firmwareUpgrade();
}

// What the steps of one upgrade share: the image, its summary and the loader's verdict.
struct UpgradeRun {
    const FirmwareImage& image;
    wire::UpgradeSummary summary;
    wire::UpgradeSummary answer{};
};

bool DSPDevice::runUpgrade(const FirmwareImage& image, UpgradeStep first)
{
    const QPointer<DSPDevice> self(this);
    m_lastUpgrade.fileChecksum = image.checksum();
    // The upgrade talks to the processor from here on; a probe or a load of the connection
    // would only stand in its way (a late probe would cancel the ready wait).
    endConnectionChecks();
    LongOperation op;
    if (first == UpgradeStep::Enter && (!enterLoader() || !self || op.isStopped())) {
        if (self)
            m_lastUpgrade.result = op.isStopped() ? UpgradeResult::Cancelled : UpgradeResult::NotEntered;
        return false;
    }
    // From here the upgrade's watchdog bounds every wait (the processor re-enumerates).
    op.setOwnTimeLimit(true);
    // A loader taken from the image on was started before; its firmware changes from here on,
    // as an entered processor's does once it took the order.
    m_upgradeStarted = true;

    // The processor now re-enumerates as its loader: the connection follows silently.
    m_upgrading = true;
    emit upgradingChanged(true);
    m_upgradeTimedOut = false;
    m_upgradeWatchdog->setInterval(g_watchdogMs);
    m_upgradeWatchdog->start();

    // The steps after the enter step, in their order; each ends with its own checks, and the
    // first that fails ends the sequence.
    UpgradeRun run{image, image.summary()};
    // Entered after the ready wait, the image's size is told here.
    if (first == UpgradeStep::Image)
        announceImage(run);
    bool allDone = true;
    for (int step = qMax(int(UpgradeStep::ReadyWait), int(first)); step <= int(UpgradeStep::Finish) && allDone;
         ++step) {
        allDone = runUpgradeStep(UpgradeStep(step), run);
        if (!self)
            return false;
    }
    return endUpgrade(run, allDone);
}

bool DSPDevice::runUpgradeStep(UpgradeStep step, UpgradeRun& run)
{
    switch (step) {
    case UpgradeStep::ReadyWait:
        return waitLoaderReady(run);
    case UpgradeStep::Image:
        return sendImage(run);
    case UpgradeStep::Verify:
        return verifyImage(run);
    case UpgradeStep::Finish:
        return finishUpgrade(run);
    case UpgradeStep::Enter:
        break;
    }
    return false;
}

bool DSPDevice::enterLoader()
{
    const QPointer<DSPDevice> self(this);
    notice(tr("Prepare for upgrade ..."), false);
    m_transfer->abortAll();
    settle(scaled(PrepareMs));
    if (!self)
        return false;

    notice(tr("Reset device ..."), false);
    if (!execCommand(CmdEnterUpgrade, nullptr, 0)) {
        if (self)
            notice(tr("Reset DSP failed !"), true);
        return false;
    }
    if (!self)
        return false;
    // The processor has taken the order: from here on it may be in its loader.
    m_upgradeStarted = true;
    return true;
}

bool DSPDevice::waitLoaderReady(UpgradeRun& run)
{
    const QPointer<DSPDevice> self(this);
    notice(tr("Waiting device ready to upgrade ..."), false);
    bool ready = true;
    unsigned char answer[ReadyAnswerSize] = {};
    // The poll fails when the device goes away (and comes back as the loader); the watchdog
    // ends the waiting.
    while (!m_transfer->readData(CmdUpgradeReady, ReadyAnswerSize, answer, false, ReadyPollTimeoutMs)) {
        if (!self)
            return false;
        if (m_upgradeTimedOut || LongOperation::isStopping()) {
            ready = false;
            break;
        }
        settle(scaled(ReadyRetryMs));
        if (!self)
            return false;
    }
    if (!self)
        return false;
    announceImage(run);
    return ready;
}

void DSPDevice::announceImage(const UpgradeRun& run)
{
    notice(tr("Prepare upgrading, app size:%1 ...").arg(run.image.size()), false);
    m_upgradeWatchdog->start();
}

bool DSPDevice::sendImage(UpgradeRun& run)
{
    const QPointer<DSPDevice> self(this);
    settle(scaled(BeforeImageMs));
    if (!self)
        return false;
    m_upgradeWatchdog->start();
    if (!m_device)
        return false;
    // Stopping half way leaves the processor in its loader without firmware: the user is asked.
    LongOperation op;
    op.setOwnTimeLimit(true);
    op.setCancelQuestion(tr("Stopping now leaves the processor waiting for firmware. Stop anyway?"));
    const bool sent = m_transfer->sendData(CmdUpgradeData, run.image.bytes().constData(), run.image.size(), true,
                                           ImageTimeoutMs);
    return self && sent && !m_upgradeTimedOut && !op.isStopped();
}

bool DSPDevice::verifyImage(UpgradeRun& run)
{
    const QPointer<DSPDevice> self(this);
    settle(scaled(BeforeVerifyMs));
    if (!self)
        return false;
    m_upgradeWatchdog->start();
    const bool verified = m_transfer->query(CmdUpgradeVerify, &run.summary, int(sizeof run.summary),
                                            int(sizeof run.answer), &run.answer, false, VerifyTimeoutMs);
    return self && verified && !m_upgradeTimedOut;
}

bool DSPDevice::finishUpgrade(UpgradeRun& run)
{
    const QPointer<DSPDevice> self(this);
    settle(scaled(BeforeFinishMs));
    if (!self)
        return false;
    m_upgradeWatchdog->start();
    const bool finished = execCommand(CmdUpgradeFinish, &run.summary, int(sizeof run.summary));
    return self && finished && !m_upgradeTimedOut;
}

bool DSPDevice::endUpgrade(const UpgradeRun& run, bool allDone)
{
    // A processor that received a different image has not been upgraded.
    bool upgraded = false;
    m_lastUpgrade.processorChecksum = run.answer.checksum;
    m_lastUpgrade.result = m_upgradeTimedOut ? UpgradeResult::TimedOut : UpgradeResult::Failed;
    if (allDone) {
        m_lastUpgrade.result = UpgradeResult::ChecksumMismatch;
        if (run.answer.checksum == run.summary.checksum) {
            m_lastUpgrade.result = UpgradeResult::Upgraded;
            upgraded = true;
            deviceUi().showResult(tr("Upgrade success!"));
        } else {
            deviceUi().showResult(tr("Upgrade failed, recived crc(%1), need(%2) !")
                                      .arg(qint32(run.answer.checksum))
                                      .arg(qint32(run.summary.checksum)));
        }
    }
    // A step that stopped was either refused or overtaken by the watchdog. The result stays
    // until the user closes it, even when the processor restarts meanwhile.
    if (m_upgradeTimedOut)
        deviceUi().showResult(tr("Upgrade timeout, please re-plug the USB, and then try again!"));
    else if (!allDone)
        deviceUi().showResult(tr("Upgrade failed, please re-plug the USB, and then try again!"));

    const bool timedOut = m_upgradeTimedOut;
    m_upgrading = false;
    emit upgradingChanged(false);
    m_upgradeTimedOut = false;
    m_upgradeWatchdog->stop();
    const QPointer<DSPDevice> self(this);
    settle(scaled(QuietAfterUpgradeMs));
    if (!self)
        return false;
    // A step that failed leaves the processor wherever it got to, most likely in its loader:
    // it is looked at again as on a connection, once a stopped upgrade has unwound (nothing
    // goes out before). One that finished restarts and connects anew; one that went silent is
    // looked at when it comes back, so its result stays alone on the screen.
    if (!allDone && isConnected() && !timedOut)
        checkWhenStopped();
    return upgraded;
}

bool DSPDevice::factoryReset()
{
    if (isBusy()) {
        notice(LongOperation::busyText(), true);
        return false;
    }
    if (m_inOperation)
        return false;
    const QPointer<DSPDevice> self(this);
    m_inOperation = true;
    const bool ok = resetToFactory();
    if (self)
        m_inOperation = false;
    return ok;
}

bool DSPDevice::resetToFactory()
{
    m_resetDeclined = false;
    m_lastBackupFolder.clear();
    if (m_inLoader) {
        notice(tr("The processor is waiting for new firmware: finish the upgrade first."), true);
        return false;
    }
    if (!deviceUi().confirm(tr("The device will be restored to the factory settings and all configurations will be "
                               "erased. Do you want to continue?"))) {
        m_resetDeclined = true;
        return false;
    }
    const QPointer<DSPDevice> self(this);
    LongOperation op;
    if (!backupBeforeErase()) {
        if (self)
            m_resetDeclined = true;
        return false;
    }
    if (!self || op.isStopped())
        return false;
    if (!execCommand(CmdFactoryReset, nullptr, 0) || op.isStopped()) {
        if (self)
            notice(tr("Factory reset failed !"), true);
        // Cancelled after it went out: the processor may have reset all the same.
        if (self && op.stopReason() == LongOperation::Stop::Cancelled)
            reloadWhenStopped();
        return false;
    }
    if (!self)
        return false;
    notice(tr("Factory reseting, please wait ..."), false);
    settle(scaled(ResetSettleMs));
    if (self && op.isStopped())
        reloadWhenStopped();
    if (!self || op.isStopped())
        return false;
    notice(tr("Factory reset success !"), true);
    settle(scaled(AfterResetNoticeMs));
    if (self && op.isStopped())
        reloadWhenStopped();
    if (!self || op.isStopped())
        return false;
    const quint32 firstScene = 0;
    if (!execCommand(CmdLoadScene, &firstScene, int(sizeof firstScene)) || !self || op.isStopped()) {
        if (self && op.isStopped())
            reloadWhenStopped();
        return false;
    }
    m_loadedScene = 0;
    loadDspConfigs();
    return true;
}
