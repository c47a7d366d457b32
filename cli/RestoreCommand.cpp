// restore DIR: every scene file of a folder back into the position its header names; files
// that cannot be used are named with the reason and the others still go.
#include "cli/Commands.h"
#include "cli/ProcessorSession.h"
#include "cli/SceneFileCheck.h"
#include "cli/SceneTransfer.h"
#include "cli/Terminal.h"
#include "device/DSPDevice.h"
#include "device/ProcessorModels.h"
#include "model/DataManager.h"

#include <QDir>
#include <QMap>

namespace {


} // namespace

Outcome checkRestore(const Request& request)
{
    const QDir dir(request.args.at(0));
    if (!dir.exists())
        return Outcome::failure(ExitUsage, QStringLiteral("%1: no such folder").arg(QDir::toNativeSeparators(dir.path())));
    return Outcome::success();
}

// Works in two passes. The first reads and checks every file and sorts the usable ones by position
// without writing; the second, after the question, writes them and carries on past a failed one.
// The exit code is decided at the end.
Outcome runRestore(ProcessorSession& session, const Request& request)
{
    DataManager& dm = *session.data();
    const DSPDevice& device = *session.device();
    const QDir dir(request.args.at(0));
    const QStringList names = dir.entryList({QStringLiteral("*.dspcfg")}, QDir::Files, QDir::Name);

    // Keyed by zero-based position. QMap iterates in key order, so the question lists the
    // positions, and the writes go out, from lowest to highest. fileOf holds the same keys and
    // serves the messages.
    QMap<int, scenefile::Entry> byPosition;
    QMap<int, QString> fileOf;
    int invalid = 0;
    for (const QString& name : names) {
        const QString path = QDir::toNativeSeparators(dir.filePath(name));
        // Skipped without counting as invalid, so its presence alone does not turn a complete
        // restore into a failure.
        if (name == scenefile::liveFileName()) {
            terminal::err(QStringLiteral("%1: the live configuration has no position; left out").arg(path));
            continue;
        }
        const CheckedSceneFile checked = checkSceneFile(dir.filePath(name), device.inputCount(), device.outputCount());
        if (!checked.isUsable()) {
            terminal::error(QStringLiteral("%1: %2").arg(path, checked.why));
            ++invalid;
            continue;
        }
        const int pos = checked.entry.position;
        // The files come sorted by name, so the first name wins: if a.dspcfg and b.dspcfg both
        // name position 3, a is kept and b is counted as invalid.
        if (byPosition.contains(pos)) {
            terminal::error(QStringLiteral("%1: position %2 comes from %3 already").arg(path).arg(pos + 1).arg(fileOf.value(pos)));
            ++invalid;
            continue;
        }
        byPosition.insert(pos, checked.entry);
        fileOf.insert(pos, path);
    }
    // Rejected files give ExitInvalidFile; a folder with no candidates, or only the live
    // configuration, gives ExitFailed.
    if (byPosition.isEmpty()) {
        return Outcome::failure(invalid ? ExitInvalidFile : ExitFailed,
                                QStringLiteral("%1 holds no scene file for the %2: nothing was written")
                                    .arg(QDir::toNativeSeparators(dir.path()), QLatin1String(session.model().name)));
    }

    QStringList targets;
    for (int pos : byPosition.keys())
        targets << QString::number(pos + 1);
    const QString question = QStringLiteral("Write %1 scene file(s) to position(s) %2 of the %3, replacing what they hold?")
                                 .arg(byPosition.size())
                                 .arg(targets.join(QStringLiteral(", ")), QLatin1String(session.model().name));
    if (!request.assumeYes && !terminal::askYesNo(question))
        return Outcome::failure(ExitDeclined, QStringLiteral("declined: nothing was written"));

    const int current = dm.currentScene();
    bool currentWritten = false;
    Outcome failed = Outcome::success();
    for (auto it = byPosition.cbegin(); it != byPosition.cend(); ++it) {
        const Outcome written = writeScene(session, it.value().data, it.key());
        if (!written.ok()) {
            terminal::error(QStringLiteral("%1: %2").arg(fileOf.value(it.key()), written.message));
            // The last failed write supplies the final code and message; each one has been
            // reported on its own line already.
            failed = written;
            continue;
        }
        terminal::out(QStringLiteral("Restored %1 to position %2").arg(fileOf.value(it.key())).arg(it.key() + 1));
        // Only a successful write counts, so a failed write to the current position does not by
        // itself cause a reload.
        currentWritten = currentWritten || it.key() == current;
    }
    // The processor runs the current scene as it was before: load it once, at the end.
    if (currentWritten) {
        const Outcome reloaded = reloadCurrentScene(session);
        // A reload failure is kept only if no write failed before it.
        if (!reloaded.ok() && failed.ok())
            failed = reloaded;
    }
    // A failed transfer outranks unusable files, so the message below about the others being
    // restored appears only when all writes and the reload succeeded.
    if (!failed.ok())
        return Outcome::failure(failed.code, QStringLiteral("restore incomplete: %1").arg(failed.message));
    if (invalid)
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1 file(s) could not be used; the others were restored").arg(invalid));
    return Outcome::success();
}
