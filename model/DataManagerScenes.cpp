#include "model/DataManager.h"

#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "model/TuneFingerprint.h"

#include <QCoreApplication>

// The facade's scene and device-wide operations, and what it tells of the connection.

// ---- connection ----

bool DataManager::isConnected() const
{
    return m_device && m_device->isConnected();
}

bool DataManager::isResponding() const
{
    return !m_device || m_device->isResponding();
}

bool DataManager::isInLoader() const
{
    return m_device && m_device->isInLoader();
}

QString DataManager::versionText() const
{
    if (m_device)
        return m_device->versionText();
    return QCoreApplication::translate("DSPDevice", "DSP Version: ")
        + QCoreApplication::translate("DSPDevice", "disconnected");
}

quint32 DataManager::connectedModelCode() const
{
    const DspConfig* p = params();
    return p ? p->modelCode() : 0;
}

void DataManager::setModel(const ProcessorModel* model)
{
    if (model)
        m_model = model;
}

// ---- scenes ----

int DataManager::currentScene() const
{
    const DspConfig* p = params();
    return p ? p->currentScene() : 0;
}

int DataManager::selectedScenePos() const
{
    const DspConfig* p = params();
    if (!p)
        return -1;
    const int pos = m_device->loadedScene();
    return p->isSceneOccupied(pos) ? pos : -1;
}

QVector<bool> DataManager::sceneStates() const
{
    const DspConfig* p = params();
    return p ? p->sceneStates() : QVector<bool>(DspConfig::SceneCount, false);
}

bool DataManager::isSceneReliable(int pos) const
{
    return !m_device || m_device->isSceneReliable(pos);
}

QString DataManager::incompleteSceneText(int pos)
{
    return DSPDevice::incompleteSceneText(pos);
}

bool DataManager::isBusy() const
{
    return DSPDevice::isBusy();
}

bool DataManager::setCurrentScene(int pos)
{
    DspConfig* p = params();
    bool ok = false;
    // Without a processor there is no one to store the choice: it is refused, not pretended.
    if (p && DspConfig::isScene(pos) && isConnected()) {
        const quint32 code = quint32(pos);
        post(CmdSetDefaultScene, &code, int(sizeof(code)));
        p->setCurrentScene(pos);
        ok = true;
    }
    emit paramStateChanged();
    return ok;
}

// Saving, loading and deleting a position wait for the processor's answer; the device
// connection keeps the bookkeeping that follows a confirmed command.
bool DataManager::saveScene(int pos)
{
    const bool ok = m_device && m_device->saveScene(pos);
    emit paramStateChanged();
    return ok;
}

bool DataManager::verifySavedScene(int pos)
{
    const DspConfig* p = params();
    // The processor stores its live parameters, which the image mirrors.
    return p && m_device->verifySceneData(pos, p->sceneBytes());
}

bool DataManager::loadScene(int pos, bool askFirst)
{
    if (askFirst && !tweetersAllowStoredScene(pos))
        return false;
    const bool ok = m_device && m_device->loadScene(pos);
    if (ok)
        emit paramsReplaced();
    emit paramStateChanged();
    return ok;
}

bool DataManager::deleteScene(int pos)
{
    const bool ok = m_device && m_device->deleteScene(pos);
    emit paramStateChanged();
    return ok;
}

void DataManager::reloadParams()
{
    // The device refuses while an upgrade runs; before and after it the processor's
    // configuration is read as at any other time.
    if (m_device)
        m_device->loadDspConfigs();
}

bool DataManager::factoryReset()
{
    const bool ok = m_device && m_device->factoryReset();
    if (ok)
        emit paramsReplaced();
    return ok;
}

bool DataManager::firmwareUpgrade()
{
    const bool ok = m_device && m_device->firmwareUpgrade();
    // Once the processor was told to take new firmware, nothing of its old state is certain.
    if (m_device && m_device->upgradeStarted())
        emit paramsReplaced();
    return ok;
}

bool DataManager::offerToFinishUpgrade()
{
    const bool ok = m_device && m_device->offerToFinishUpgrade();
    if (m_device && m_device->upgradeStarted())
        emit paramsReplaced();
    return ok;
}

QString DataManager::fingerprint() const
{
    const DspConfig* p = params();
    return p ? tune::fingerprint(p->sceneBytes()) : QString();
}

DspConfig DataManager::snapshot() const
{
    const DspConfig* p = params();
    return p ? *p : DspConfig(inputCount(), outputCount());
}

bool DataManager::readSceneData(UCharBuffer* out, int pos)
{
    const DspConfig* p = params();
    if (!out || !p)
        return false;
    if (pos < 0) {
        *out = p->sceneBytes();
        return true;
    }
    return m_device->readSceneData(out, pos);
}

bool DataManager::writeSceneData(const UCharBuffer& data, int pos, bool askFirst)
{
    DspConfig* p = params();
    if (!p)
        return false;
    if (askFirst && !tweetersAllowScenes({data}))
        return false;
    if (pos < 0) {
        // Anything but a whole scene is refused, so a short file cannot half-overwrite the image.
        if (!p->assignScene(data))
            return false;
        // As after a bulk read: every listener of the device and of this facade re-reads.
        emit m_device->dspParaLoaded();
        return true;
    }
    if (!m_device->writeSceneData(data, pos))
        return false;
    emit paramStateChanged();
    return true;
}
