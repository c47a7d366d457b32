// Scene positions in the processor: the commands, the bookkeeping after a confirmed command,
// and the transfer of a position's scene data.
#include "device/DSPDevice.h"

#include "device/DataTransfer.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"
#include "device/LongOperation.h"

#include <QPointer>
#include <QTimer>

namespace {

// Pauses that give the processor time to settle after switching scenes, and before a
// scene-data transfer starts on the position just selected.
constexpr int ReselectPauseMs = 1000;
constexpr int ReloadAfterReselectMs = 1000;
constexpr int ReadSelectPauseMs = 1000;
constexpr int WriteSelectPauseMs = 10;
constexpr int SceneTransferTimeoutMs = 1000;

} // namespace

bool DSPDevice::sceneCommand(CmdCode code, int pos)
{
    if (!DspConfig::isScene(pos))
        return false;
    // Waited for behind the caller's notice: cancellable, and bounded by the stall limit.
    LongOperation op;
    const qint32 position = pos;
    if (execCommand(code, &position, int(sizeof(position))) && !op.isStopped())
        return true;
    // Cancelled while it was out: the processor may have done it all the same, and what it
    // holds is read again.
    if (op.stopReason() == LongOperation::Stop::Cancelled)
        reloadWhenStopped();
    return false;
}

bool DSPDevice::saveScene(int pos)
{
    LongOperation op;
    const bool wasConnected = isConnected();
    if (!sceneCommand(CmdSaveScene, pos)) {
        // A cable pulled or a stop while the processor was storing leaves the position unknown.
        if (wasConnected && (!isConnected() || op.isStopped()) && DspConfig::isScene(pos)) {
            m_sceneDoubtful[size_t(pos)] = true;
            deviceUi().showMsg(incompleteSceneText(pos), QString(), true);
        }
        return false;
    }
    m_params->setCurrentScene(pos);
    m_params->setSceneOccupied(pos, true);
    m_loadedScene = pos;
    return true;
}

bool DSPDevice::loadScene(int pos)
{
    if (!sceneCommand(CmdLoadScene, pos))
        return false;
    m_loadedScene = pos;
    return true;
}

int DSPDevice::replacementScene(int deleted) const
{
    for (int n = deleted - 1; n >= 0; --n)
        if (m_params->isSceneOccupied(n))
            return n;
    for (int n = deleted + 1; n < DspConfig::SceneCount; ++n)
        if (m_params->isSceneOccupied(n))
            return n;
    return -1;
}

bool DSPDevice::deleteScene(int pos)
{
    LongOperation op;
    if (!sceneCommand(CmdDeleteScene, pos))
        return false;
    m_params->setSceneOccupied(pos, false);
    if (m_loadedScene == pos)
        m_loadedScene = -1;
    // The processor keeps its current scene index on a deleted position; a neighbour takes
    // over. With none left the index stays where it was.
    if (pos != m_params->currentScene())
        return true;
    const int next = replacementScene(pos);
    if (next < 0)
        return true;

    // The deletion itself was confirmed: a stop after it only leaves the neighbour unloaded.
    const QPointer<DSPDevice> self(this);
    settle(ReselectPauseMs);
    if (!self || op.isStopped())
        return true;
    const qint32 position = next;
    postCommand(CmdSetDefaultScene, &position, int(sizeof(position)));
    m_params->setCurrentScene(next);

    settle(ReselectPauseMs);
    if (!self || op.isStopped())
        return true;
    if (loadScene(next))
        QTimer::singleShot(scaledPause(ReloadAfterReselectMs), this, &DSPDevice::loadDspConfigs);
    return true;
}

bool DSPDevice::selectSceneSlot(int pos)
{
    if (sceneCommand(CmdSelectSceneSlot, pos))
        return true;
    deviceUi().showMsg(tr("Send request failed !"), QString(), true);
    return false;
}

bool DSPDevice::readSceneData(UCharBuffer* out, int pos)
{
    if (!out)
        return false;
    LongOperation op;
    if (!selectSceneSlot(pos))
        return false;
    const QPointer<DSPDevice> self(this);
    settle(ReadSelectPauseMs);
    if (!self || op.isStopped())
        return false;
    // The processor may have gone during the pause; the engine would wait for it forever.
    UCharBuffer data(layout::SceneSize);
    if (!isConnected() || !m_transfer->readData(CmdReadSceneData, layout::SceneSize, data.data(), true, SceneTransferTimeoutMs)
        || op.isStopped()) {
        if (self)
            deviceUi().showMsg(tr("Read data failed !"), QString(), true);
        return false;
    }
    *out = data;
    // What the processor holds there is known again.
    m_sceneDoubtful[size_t(pos)] = false;
    return true;
}

bool DSPDevice::writeSceneData(const UCharBuffer& data, int pos)
{
    // Only a whole scene goes out: a part would leave the position half old, half new.
    if (data.size() != layout::SceneSize)
        return false;
    LongOperation op;
    if (!selectSceneSlot(pos))
        return false;
    const QPointer<DSPDevice> self(this);
    settle(WriteSelectPauseMs);
    if (!self || op.isStopped())
        return false;
    // From the first chunk on, the position holds what the processor got of it: trusted again
    // only once the whole scene went out and reads back the same.
    bool sent = isConnected();
    if (sent) {
        m_sceneDoubtful[size_t(pos)] = true;
        sent = m_transfer->sendData(CmdWriteSceneData, data.constData(), layout::SceneSize, true,
                                    SceneTransferTimeoutMs)
            && self && !op.isStopped();
    }
    if (!self)
        return false;
    if (!sent) {
        deviceUi().showMsg(m_sceneDoubtful[size_t(pos)] ? incompleteSceneText(pos) : tr("Write data failed !"), QString(),
                           true);
        return false;
    }
    m_params->setSceneOccupied(pos, true);
    return verifySceneData(pos, data);
}

bool DSPDevice::verifySceneData(int pos, const UCharBuffer& expected)
{
    if (!DspConfig::isScene(pos))
        return false;
    LongOperation op;
    m_sceneDoubtful[size_t(pos)] = true;
    UCharBuffer back;
    const QPointer<DSPDevice> self(this);
    const bool read = readSceneData(&back, pos);
    if (!self)
        return false;
    if (!read || back != expected || op.isStopped()) {
        m_sceneDoubtful[size_t(pos)] = true;
        deviceUi().showMsg(incompleteSceneText(pos), QString(), true);
        return false;
    }
    return true;
}

bool DSPDevice::isSceneReliable(int pos) const
{
    return !DspConfig::isScene(pos) || !m_sceneDoubtful[size_t(pos)];
}

QString DSPDevice::incompleteSceneText(int pos)
{
    return tr("Scene %1 was not written completely.").arg(pos + 1);
}
