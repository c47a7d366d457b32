// Scene positions in the processor: the commands, the bookkeeping after a confirmed command,
// and the transfer of a position's scene data.
#include "device/DSPDevice.h"

#include "device/DataTransfer.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"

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
    const qint32 position = pos;
    return execCommand(code, &position, int(sizeof(position)));
}

bool DSPDevice::saveScene(int pos)
{
    if (!sceneCommand(CmdSaveScene, pos))
        return false;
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

    const QPointer<DSPDevice> self(this);
    settle(ReselectPauseMs);
    if (!self)
        return true;
    const qint32 position = next;
    postCommand(CmdSetDefaultScene, &position, int(sizeof(position)));
    m_params->setCurrentScene(next);

    settle(ReselectPauseMs);
    if (!self)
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
    if (!out || !selectSceneSlot(pos))
        return false;
    const QPointer<DSPDevice> self(this);
    settle(ReadSelectPauseMs);
    if (!self)
        return false;
    // The processor may have gone during the pause; the engine would wait for it forever.
    UCharBuffer data(layout::SceneSize);
    if (!isConnected() || !m_transfer->readData(CmdReadSceneData, layout::SceneSize, data.data(), true, SceneTransferTimeoutMs)) {
        if (self)
            deviceUi().showMsg(tr("Read data failed !"), QString(), true);
        return false;
    }
    *out = data;
    return true;
}

bool DSPDevice::writeSceneData(const UCharBuffer& data, int pos)
{
    // Only a whole scene goes out: a part would leave the position half old, half new.
    if (data.size() != layout::SceneSize || !selectSceneSlot(pos))
        return false;
    const QPointer<DSPDevice> self(this);
    settle(WriteSelectPauseMs);
    if (!self)
        return false;
    if (!isConnected() || !m_transfer->sendData(CmdWriteSceneData, data.constData(), layout::SceneSize, true, SceneTransferTimeoutMs)) {
        if (self)
            deviceUi().showMsg(tr("Write data failed !"), QString(), true);
        return false;
    }
    m_params->setSceneOccupied(pos, true);
    return true;
}
