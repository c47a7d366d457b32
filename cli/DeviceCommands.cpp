// upgrade FILE and reset: the two operations that replace what the processor holds, each
// after the same backup the window makes, with the outcome told in words and exit codes.
#include "cli/Commands.h"
#include "cli/ProcessorSession.h"
#include "cli/ProgressLine.h"
#include "cli/Terminal.h"
#include "device/DSPDevice.h"
#include "device/FirmwareImage.h"

#include <QDir>

namespace {

// Pads to eight lower-case digits, so 0x1A2B becomes "0x00001a2b" and two checksums printed in one
// message line up digit by digit.
QString hex(quint32 word)
{
    return QStringLiteral("0x%1").arg(word, 8, 16, QLatin1Char('0'));
}

// The backup reads the stored scenes one by one: their progress lines say what for.
void nameBackupReads(ProcessorSession& session)
{
    session.progress()->setSubject(QStringLiteral("the stored scenes for the backup"));
}

void tellBackup(const QString& folder)
{
    // An empty folder name means there is no backup to report, as when the upgrade goes on from
    // the loader, so nothing is printed.
    if (!folder.isEmpty())
        terminal::out(QStringLiteral("Backup saved in %1").arg(QDir::toNativeSeparators(folder)));
}

} // namespace

// Turns the status of the loaded image into a message and exit code. It reads the first argument
// directly, so the argument count from the command table must have been enforced before.
Outcome checkUpgrade(const Request& request)
{
    // The window's checks, before the processor is touched.
    const QString path = request.args.at(0);
    const QString shown = QDir::toNativeSeparators(path);
    // Only the status is used and the loaded image is dropped; runUpgrade passes the path on, not
    // the image.
    switch (FirmwareImage::load(path).status()) {
    case FirmwareImage::Status::Empty:
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1: empty or unreadable, not a firmware image").arg(shown));
    case FirmwareImage::Status::TooLarge:
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1: larger than 16 MiB, not a firmware image").arg(shown));
    case FirmwareImage::Status::SceneFile:
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1: a scene file, not a firmware image").arg(shown));
    case FirmwareImage::Status::Ok:
        break;
    }
    return Outcome::success();
}

// The device does the whole upgrade inside one call and leaves a report; this function only
// translates that report into output and an exit code.
Outcome runUpgrade(ProcessorSession& session, const Request& request)
{
    DSPDevice& device = *session.device();
    const bool fromLoader = device.isInLoader();
    if (fromLoader)
        terminal::err(QStringLiteral("The processor waits in its firmware loader: the upgrade is finished from the image on, "
                                     "without backup."));
    // Has to come before the upgrade call, because the backup is read inside it.
    nameBackupReads(session);
    device.firmwareUpgrade(request.args.at(0));
    const DSPDevice::UpgradeReport& report = device.lastUpgrade();
    // Told before the result is looked at, so the folder is also named when the upgrade failed
    // afterwards.
    tellBackup(report.backupFolder);
    switch (report.result) {
    case DSPDevice::UpgradeResult::Upgraded:
        terminal::out(QStringLiteral("Upgraded: the processor's checksum %1 is the file's.").arg(hex(report.processorChecksum)));
        return Outcome::success();
    case DSPDevice::UpgradeResult::Cancelled:
        return Outcome::failure(ExitDeclined, QStringLiteral("declined: the processor was not touched"));
    case DSPDevice::UpgradeResult::InvalidFile:
        return checkUpgrade(request);
    case DSPDevice::UpgradeResult::NotEntered:
        return Outcome::failure(ExitTransferFailed, QStringLiteral("Upgrade failed: the processor did not restart into its "
                                                                   "loader; its firmware is unchanged."));
    case DSPDevice::UpgradeResult::TimedOut:
        return Outcome::failure(ExitTransferFailed, QStringLiteral("Upgrade failed: transfer failed, the loader stopped "
                                                                   "answering. Run the upgrade again to finish it."));
    case DSPDevice::UpgradeResult::Failed:
        return Outcome::failure(ExitTransferFailed, QStringLiteral("Upgrade failed: transfer failed, the loader refused a "
                                                                   "step or went away. Run the upgrade again to finish it."));
    case DSPDevice::UpgradeResult::ChecksumMismatch:
        return Outcome::failure(ExitTransferFailed, QStringLiteral("Upgrade failed: checksum mismatch, the processor "
                                                                   "computed %1 where the file's is %2.")
                                                        .arg(hex(report.processorChecksum), hex(report.fileChecksum)));
    }
    // Reached only by a result that none of the cases above handles.
    return Outcome::failure(ExitFailed, QStringLiteral("Upgrade failed."));
}

// The reset takes no arguments and no file, so there is nothing to refuse beforehand.
Outcome checkReset(const Request&)
{
    return Outcome::success();
}

// Runs the reset, names the backup, then waits for the configuration to load; success is printed
// only after that load.
Outcome runReset(ProcessorSession& session, const Request&)
{
    DSPDevice& device = *session.device();
    nameBackupReads(session);
    const bool reset = device.factoryReset();
    tellBackup(device.lastBackupFolder());
    if (!reset) {
        // factoryReset returns false both for a refusal and for a failure. This question separates
        // them, so that a user who said no gets ExitDeclined and not a transfer error.
        if (device.factoryResetDeclined())
            return Outcome::failure(ExitDeclined, QStringLiteral("declined: the processor was not touched"));
        return session.transferFailure(QStringLiteral("The factory reset"));
    }
    // The reset ends by reading the whole configuration again.
    const Outcome loaded = session.waitForLoad();
    // A failed load is handed back as it is, and the line saying that the settings were restored
    // is not printed.
    if (!loaded.ok())
        return loaded;
    terminal::out(QStringLiteral("Factory settings restored; scene 1 loaded."));
    return Outcome::success();
}
