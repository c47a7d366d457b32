#include "model/MementoManager.h"

#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "model/DataManager.h"
#include "model/Memento.h"

namespace {
MementoManager* g_mementoManager = nullptr;
}

MementoManager::MementoManager(int outputCount, int inputCount, QObject* parent)
    : QObject(parent)
{
    for (int c = 0; c < outputCount; ++c)
        m_mementos.append(new Memento(inputCount, this));
    if (!g_mementoManager)
        g_mementoManager = this;
}

MementoManager::~MementoManager()
{
    if (g_mementoManager == this)
        g_mementoManager = nullptr;
}

MementoManager* MementoManager::instance()
{
    return g_mementoManager;
}

Memento* MementoManager::memento(int chn) const
{
    return chn >= 0 && chn < m_mementos.size() ? m_mementos.at(chn) : nullptr;
}

int MementoManager::currentSource() const
{
    // The facade is created after this manager; until then the image answers directly.
    if (const DataManager* dm = DataManager::instance())
        return dm->inputSource();
    if (const DSPDevice* dev = DSPDevice::instance())
        return dev->params().inputSource();
    return 0;
}

float MementoManager::mixMemory(int chn, int input) const
{
    const Memento* m = memento(chn);
    return m ? m->mixMemory(currentSource(), input) : 0.0f;
}

void MementoManager::setMixMemory(int chn, int input, float dB)
{
    if (Memento* m = memento(chn))
        m->setMixMemory(currentSource(), input, dB);
}
