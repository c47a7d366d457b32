/*
 * Carries one position's scene data to or from the processor and turns a failed transfer into an
 * Outcome that names the scene. The progress line gets its subject before the transfer starts.
 * Positions are zero-based in the calls and count from 1 in the texts.
 */
#include "cli/SceneTransfer.h"

#include "cli/ProcessorSession.h"
#include "cli/ProgressLine.h"
#include "model/DataManager.h"

namespace {

QString sceneName(int pos)
{
    return QStringLiteral("scene %1").arg(pos + 1);
}

} // namespace

Outcome readScene(ProcessorSession& session, int pos, UCharBuffer* data)
{
    session.progress()->setSubject(sceneName(pos));
    if (session.data()->readSceneData(data, pos))
        return Outcome::success();
    return session.transferFailure(QStringLiteral("Reading %1").arg(sceneName(pos)));
}

Outcome writeScene(ProcessorSession& session, const UCharBuffer& data, int pos)
{
    session.progress()->setSubject(sceneName(pos));
    if (session.data()->writeSceneData(data, pos))
        return Outcome::success();
    return session.transferFailure(QStringLiteral("Writing %1").arg(sceneName(pos)));
}

Outcome reloadCurrentScene(ProcessorSession& session)
{
    DataManager& dm = *session.data();
    // The load has to come first: reload() would otherwise fetch the image from before the
    // overwritten scene was taken up.
    if (!dm.loadScene(dm.currentScene()))
        return session.transferFailure(QStringLiteral("Loading the current scene"));
    return session.reload();
}
