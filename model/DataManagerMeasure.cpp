// The measurement operations of the facade: plain forwards to the device, so the measurement
// page talks to one object only.
#include "model/DataManager.h"

#include "model/Acoustics.h"

#include <algorithm>
#include <cmath>

bool DataManager::startFreqSweep(int row)
{
    if (!m_device)
        return false;
    // A new sweep replaces what was imported; the curve drawn from now on is the sweep's.
    m_importedSweeps.remove(row);
    if (!m_device->startFreqSweep(row))
        return false;
    keepSweepAsMeasurement(row);
    return true;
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
    QVector<double> levels = m_device ? m_device->micSpectrum() : QVector<double>();
    if (m_calibration.isValid()) {
        // Levels run from 0 to 100 for -100 to 0 dB.
        for (int i = 0; i < levels.size(); ++i)
            levels[i] = std::clamp(levels[i] - m_calibration.at(micPointFrequency(i)), 0.0, 100.0);
    }
    return levels;
}

double DataManager::micPointFrequency(int point)
{
    return measure::spectrumBandCentre(point);
}

SweepCurve DataManager::sweepResult(int chn) const
{
    const auto imported = m_importedSweeps.constFind(chn);
    if (imported != m_importedSweeps.constEnd())
        return imported->curve;
    SweepCurve curve = m_device ? m_device->sweepCurve(chn) : SweepCurve();
    if (m_calibration.isValid()) {
        for (int j = 0; j < curve.points.size(); ++j) {
            if (curve.points[j] != SweepCurve::Unmeasured)
                curve.points[j] -= m_calibration.at(SweepCurve::frequency(j));
        }
    }
    return curve;
}

void DataManager::setImportedSweep(int chn, const SweepCurve& curve, const QString& source)
{
    if (!isChannel(chn))
        return;
    m_importedSweeps.insert(chn, {curve, source});
    ChannelMeasurement m;
    m.positions.append(curve);
    m.source = source;
    m.time = QDateTime::currentDateTime();
    m_measurements.insert(chn, m);
    emit sweepImported(chn);
    emit freqSweepChanged();
    emit measurementChanged(chn);
}

QString DataManager::sweepSource(int chn) const
{
    return m_importedSweeps.value(chn).source;
}

void DataManager::setCalibration(const measurementfile::Calibration& calibration, const QString& name)
{
    m_calibration = calibration;
    m_calibrationName = calibration.isValid() ? name : QString();
    emit calibrationChanged();
    // The sweep shown was read through the old correction; live levels follow with the next
    // reading.
    emit freqSweepChanged();
}

SpeakerReading DataManager::testResults(int chn) const
{
    SpeakerReading r = m_device ? m_device->speakerReading(chn) : SpeakerReading();
    r.delayMs = acoustics::msForMetres(r.distanceM);
    return r;
}
