// The measurement operations of the facade: plain forwards to the device, so the measurement
// page talks to one object only.
#include "model/DataManager.h"

#include "model/Acoustics.h"

bool DataManager::startFreqSweep(int row)
{
    return m_device && m_device->startFreqSweep(row);
}

bool DataManager::startSpeakerTest(double level)
{
    return m_device && m_device->startSpeakerTest(level);
}

void DataManager::startMicReading()
{
    if (m_device)
        m_device->startMicReading();
}

void DataManager::stopMicReading()
{
    if (m_device)
        m_device->stopMicReading();
}

QVector<double> DataManager::micSpectrum() const
{
    return m_device ? m_device->micSpectrum() : QVector<double>();
}

SweepCurve DataManager::sweepResult(int chn) const
{
    return m_device ? m_device->sweepCurve(chn) : SweepCurve();
}

SpeakerReading DataManager::testResults(int chn) const
{
    SpeakerReading r = m_device ? m_device->speakerReading(chn) : SpeakerReading();
    r.delayMs = acoustics::msForMetres(r.distanceM);
    return r;
}
