// A channel's measurement for the equalisation fit, and the fitted bands written back.
#include "model/DataManager.h"

#include "model/ChannelFilters.h"
#include "model/OutputChannel.h"

// A channel with no entry gives a default-constructed measurement, not an error.
ChannelMeasurement DataManager::measurement(int chn) const
{
    return m_measurements.value(chn);
}

bool DataManager::addMeasurementPosition(int chn)
{
    if (!isChannel(chn))
        return false;
    // Works on a copy that is stored only after a complete sweep, so a failed or partial one
    // leaves the kept measurement as it was.
    ChannelMeasurement kept = m_measurements.value(chn);
    if (!kept.source.isEmpty())
        kept = ChannelMeasurement();   // a file's curve is not a position of this car
    if (!startFreqSweep(chn))
        return false;
    const SweepCurve taken = sweepResult(chn);
    if (taken.received < SweepCurve::PointCount)
        return false;
    // At the limit the oldest position makes room for the new one.
    if (kept.positions.size() >= ChannelMeasurement::MaxPositions)
        kept.positions.removeFirst();
    kept.positions.append(taken);
    kept.time = QDateTime::currentDateTime();
    m_measurements.insert(chn, kept);
    emit measurementChanged(chn);
    return true;
}

void DataManager::clearMeasurement(int chn)
{
    if (m_measurements.remove(chn) > 0)
        emit measurementChanged(chn);
}

// Takes the sweep result already there and replaces whatever was kept with this single position,
// where addMeasurementPosition() runs a sweep and adds to the earlier ones.
void DataManager::keepSweepAsMeasurement(int chn)
{
    const SweepCurve curve = sweepResult(chn);
    if (curve.received < SweepCurve::PointCount)
        return;
    ChannelMeasurement m;
    m.positions.append(curve);
    m.time = QDateTime::currentDateTime();
    m_measurements.insert(chn, m);
    emit measurementChanged(chn);
}

response::Elements DataManager::channelElements(int chn) const
{
    return isChannel(chn) ? channelfilters::elements(*m_channels.at(chn)) : response::Elements{};
}

// The defaults follow from the channel's own filters; only the graphic flag comes from the
// equaliser type in use.
autoeq::Settings DataManager::fitSettings(int chn) const
{
    autoeq::Settings s = autoeq::defaultSettings(channelElements(chn));
    s.graphic = m_eqType == Geq;
    return s;
}

bool DataManager::applyFittedBands(const QVector<int>& channels, const autoeq::Bands& bands)
{
    FilterImport import;
    for (const autoeq::Band& b : bands)
        import.bands.append({b.hz, b.gainDb, b.q});
    import.graphic = m_eqType == Geq;
    return writeFilters(channels, import, EditField::Kind::FittedEq);
}

// The plain mean of the dB values inside the fit range, both ends included: 80, 84 and 88 give 84.
// With no point in range it is 0, which leaves the curves unshifted.
double DataManager::measurementLevel(int chn) const
{
    const autoeq::Measurement m = measurement(chn).points();
    const autoeq::Settings range = fitSettings(chn);
    double sum = 0.0;
    int count = 0;
    for (size_t k = 0; k < m.hz.size(); ++k) {
        if (m.hz[k] >= range.fromHz && m.hz[k] <= range.toHz) {
            sum += m.db[k];
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

// Shifts every point by the level, also those outside the fit range: with a level of 84, a point
// at 80 dB becomes -4.
QVector<QPointF> DataManager::measurementCurve(int chn) const
{
    QVector<QPointF> curve;
    const autoeq::Measurement m = measurement(chn).points();
    const double level = measurementLevel(chn);
    for (size_t k = 0; k < m.hz.size(); ++k)
        curve.append(QPointF(m.hz[k], m.db[k] - level));
    return curve;
}

void DataManager::setFitPreview(int chn, const autoeq::Result& fit)
{
    m_fitPreview = FitPreview();
    m_fitPreview.channel = chn;
    // The same level as in measurementCurve(), so that measurement, target and prediction line up.
    const double level = measurementLevel(chn);
    for (size_t k = 0; k < fit.hz.size(); ++k) {
        // The target is kept only within the fitted range, the prediction over all points. The 0.1
        // % margin keeps edge points that rounding moved slightly outside: from 100 Hz, the limit
        // is 99.9.
        if (fit.hz[k] >= fit.fromHz * 0.999 && fit.hz[k] <= fit.toHz * 1.001)
            m_fitPreview.target.append(QPointF(fit.hz[k], fit.targetDb[k] - level));
        m_fitPreview.predicted.append(QPointF(fit.hz[k], fit.predictedDb[k] - level));
    }
    emit fitPreviewChanged();
}

void DataManager::clearFitPreview()
{
    // A negative channel means no preview is set, so clearing again emits nothing.
    if (m_fitPreview.channel < 0)
        return;
    m_fitPreview = FitPreview();
    emit fitPreviewChanged();
}
