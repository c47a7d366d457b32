/*
 * Keeps one child memento per output and files mix levels under the input source the device
 * reports at the moment of the call. Reads and writes look the channel up first, so a channel out
 * of range reads as 0 and a write to it is dropped.
 */
#include "model/MementoManager.h"

#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "model/Memento.h"

MementoManager::MementoManager(int outputCount, int inputCount, const DSPDevice* device, QObject* parent)
    : QObject(parent)
    , m_device(device)
{
    // Position in the list is the channel number; a count of 0 or less leaves the list empty and
    // memento() then returns null for any channel.
    for (int c = 0; c < outputCount; ++c)
        m_mementos.append(new Memento(inputCount, this));
}

MementoManager::~MementoManager() = default;

Memento* MementoManager::memento(int chn) const
{
    return chn >= 0 && chn < m_mementos.size() ? m_mementos.at(chn) : nullptr;
}

int MementoManager::currentSource() const
{
    // The image the facade reads the source from too.
    return m_device ? m_device->params().inputSource() : 0;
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
