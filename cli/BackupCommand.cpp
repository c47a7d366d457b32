// backup DIR: the live configuration and every occupied position as scene files, all or none.
#include "cli/Commands.h"
#include "cli/ProcessorSession.h"
#include "cli/SceneTransfer.h"
#include "cli/Terminal.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"

#include <QDir>
#include <QFile>

namespace {

// The names the window's backup before an erase gives its files.

QString positionFile(int pos)
{
    return QStringLiteral("scene-%1.dspcfg").arg(pos + 1);
}

struct PendingFile {
    QString name;
    UCharBuffer data;
    int headerPosition;
};

} // namespace

Outcome checkBackup(const Request& request)
{
    const QDir dir(request.args.at(0));
    // Old scene files beside the new ones would be restored with them later.
    if (dir.exists() && !dir.entryList({QStringLiteral("*.dspcfg")}, QDir::Files).isEmpty())
        return Outcome::failure(ExitFailed, QStringLiteral("%1 already holds scene files: choose an empty or new folder")
                                                .arg(QDir::toNativeSeparators(dir.path())));
    return Outcome::success();
}

Outcome runBackup(ProcessorSession& session, const Request& request)
{
    DataManager& dm = *session.data();
    QList<PendingFile> files;
    UCharBuffer live;
    dm.readSceneData(&live, -1);
    // The live configuration has no position: it goes out as the first, as the window exports it.
    files.append({scenefile::liveFileName(), live, 0});
    const QVector<bool> occupied = dm.sceneStates();
    for (int pos = 0; pos < occupied.size(); ++pos) {
        if (!occupied[pos])
            continue;
        UCharBuffer data;
        const Outcome read = readScene(session, pos, &data);
        if (!read.ok())
            return Outcome::failure(read.code, read.message + QStringLiteral(" Nothing was written."));
        files.append({positionFile(pos), data, pos});
    }

    const QDir dir(request.args.at(0));
    if (!QDir().mkpath(dir.path()))
        return Outcome::failure(ExitFailed, QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(dir.path())));
    QStringList written;
    for (const PendingFile& file : std::as_const(files)) {
        const QString path = dir.filePath(file.name);
        if (!ConfigManger::writeSceneFile(path, file.data, file.headerPosition)) {
            // All or none: the files of this backup written so far go again.
            for (const QString& done : std::as_const(written))
                QFile::remove(done);
            return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be written. Nothing was kept.").arg(QDir::toNativeSeparators(path)));
        }
        written << path;
    }
    for (const QString& path : std::as_const(written))
        terminal::out(QStringLiteral("Wrote %1").arg(QDir::toNativeSeparators(path)));
    return Outcome::success();
}
