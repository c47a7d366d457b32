// export-scene N FILE and import-scene FILE N: one position to or from one scene file.
#include "cli/Commands.h"
#include "cli/ProcessorSession.h"
#include "cli/SceneFileCheck.h"
#include "cli/SceneTransfer.h"
#include "cli/Terminal.h"
#include "device/DSPDevice.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"

#include <QDir>

// Tests the position only; whether the file can be written shows when runExportScene writes it.
Outcome checkExportScene(const Request& request)
{
    if (positionArgument(request.args.at(0)) < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("export-scene: \"%1\" is no position (1 to 10)").arg(request.args.at(0)));
    return Outcome::success();
}

// Expects a position that checkExportScene has accepted. Position 3 on the command line is pos 2
// from here on, and messages add the 1 back.
Outcome runExportScene(ProcessorSession& session, const Request& request)
{
    const int pos = positionArgument(request.args.at(0));
    const QString path = request.args.at(1);
    // value() answers false for an index past the end, so a position the processor does not list
    // counts as empty.
    if (!session.data()->sceneStates().value(pos))
        return Outcome::failure(ExitFailed, QStringLiteral("position %1 is empty").arg(pos + 1));
    UCharBuffer data;
    // The whole scene is read before the file is touched, so a failed transfer leaves an existing
    // file as it was.
    const Outcome read = readScene(session, pos, &data);
    if (!read.ok())
        return read;
    if (!ConfigManger::writeSceneFile(path, data, pos))
        return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be written").arg(QDir::toNativeSeparators(path)));
    terminal::out(QStringLiteral("Wrote scene %1 to %2").arg(pos + 1).arg(QDir::toNativeSeparators(path)));
    return Outcome::success();
}

// The file comes first here and the position second, the reverse of export-scene.
Outcome checkImportScene(const Request& request)
{
    if (positionArgument(request.args.at(1)) < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("import-scene: \"%1\" is no position (1 to 10)").arg(request.args.at(1)));
    return Outcome::success();
}

// The file is checked against the connected model before anything is sent, so an unusable one
// leaves the stored scene alone.
Outcome runImportScene(ProcessorSession& session, const Request& request)
{
    const QString path = request.args.at(0);
    const int pos = positionArgument(request.args.at(1));
    const DSPDevice& device = *session.device();
    const CheckedSceneFile checked = checkSceneFile(path, device.inputCount(), device.outputCount());
    if (!checked.isUsable())
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), checked.why));
    // Into the position asked for, whatever position the header names, as the window does.
    const Outcome written = writeScene(session, checked.entry.data, pos);
    if (!written.ok())
        return written;
    // Other positions are only storage, but the current one is also what the processor runs. If
    // the reload fails, the command reports that failure although the position has already been
    // overwritten.
    if (pos == session.data()->currentScene()) {
        const Outcome reloaded = reloadCurrentScene(session);
        if (!reloaded.ok())
            return reloaded;
    }
    terminal::out(QStringLiteral("Wrote %1 to position %2").arg(QDir::toNativeSeparators(path)).arg(pos + 1));
    return Outcome::success();
}
