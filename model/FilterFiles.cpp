/*
 * Converts between a channel's stored filters or sweep curves and the plain structures that the
 * file formats use. Exports read the facade and label the result with tool, model, channel and
 * time. Imports only build a value, a FilterImport or a SweepCurve, which the caller then hands to
 * the facade; nothing here changes a channel.
 */
#include "model/FilterFiles.h"

#include "device/DspConfig.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace filterfiles {

namespace {

QString toolName()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("tuvo") : QStringLiteral("tuvo %1").arg(version);
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("d MMM yyyy HH:mm:ss"));
}

} // namespace

QVector<filterlist::Band> channelBands(const DataManager& dm, int chn)
{
    QVector<filterlist::Band> bands;
    // One snapshot is taken before the loop, so all the bands come from the same state of the
    // image.
    const DspConfig image = dm.snapshot();
    for (int k = 0; k < DataManager::eqBandCount(); ++k) {
        const layout::FilterBand b = image.band(chn, k);
        bands.append({int(std::lround(b.frequency)), double(b.gain), double(b.q)});
    }
    return bands;
}

filterlist::ExportInfo exportInfo(const DataManager& dm, int chn)
{
    return {toolName(), QLatin1String(dm.model().name), QStringLiteral("CH%1").arg(chn + 1), now()};
}

filterlist::Offer offerOf(const ProcessorModel& model)
{
    return {model.slopes, model.families};
}

// Peaking bands win over a graphic curve, and bands beyond the channel's count are cut off, since
// writeFilters() would refuse a longer list. If the list has neither, bands stays empty, and
// writing that import sets every equalizer band to 0 dB.
DataManager::FilterImport importOf(const filterlist::Result& list, bool crossovers, bool preamp)
{
    DataManager::FilterImport import;
    if (!list.bands.isEmpty()) {
        import.bands = list.bands.mid(0, DataManager::eqBandCount());
    } else if (!list.graphic.isEmpty()) {
        QVector<int> centres;
        for (int k = 0; k < DataManager::eqBandCount(); ++k)
            centres << DspConfig::isoFrequency(k);
        const QVector<double> gains = filterlist::graphicGains(list.graphic, centres);
        // The Q of 1.0 only fills the field: with graphic set, writeFilters() keeps each band's
        // own Q.
        for (int k = 0; k < centres.size(); ++k)
            import.bands.append({centres[k], gains[k], 1.0});
        import.graphic = true;
    }
    if (crossovers) {
        for (const filterlist::Crossover& x : list.crossovers) {
            // The first high-pass and the first low-pass fill their slots; later ones of the same
            // kind are ignored.
            std::optional<DataManager::Filter>& slot = x.highPass ? import.highPass : import.lowPass;
            if (!slot)
                slot = DataManager::Filter{x.frequency, x.order, x.family};
        }
    }
    if (preamp && list.preamp)
        import.outputGainChange = *list.preamp;
    return import;
}

QVector<measurementfile::Point> sweepPoints(const SweepCurve& curve)
{
    QVector<measurementfile::Point> points;
    for (int j = 0; j < curve.points.size() && j < SweepCurve::PointCount; ++j) {
        if (curve.points[j] != SweepCurve::Unmeasured)
            points.append({SweepCurve::frequency(j), curve.points[j], 0.0});
    }
    return points;
}

// Needs points with positive, rising frequencies. Fewer than two points give a curve with no
// levels and received at 0.
SweepCurve sweepOf(const QVector<measurementfile::Point>& points)
{
    SweepCurve curve;
    curve.shown = SweepCurve::PointCount - 1;
    int k = 0;
    for (int j = 0; j < SweepCurve::PointCount && points.size() >= 2; ++j) {
        const double hz = SweepCurve::frequency(j);
        if (hz < points.first().hz || hz > points.last().hz)
            continue;
        // k never moves back, because the sweep frequencies rise with j. The bound keeps points[k
        // + 1] valid: with points at 100, 200 and 400 Hz, 300 Hz moves k to 1 and stops there,
        // between 200 and 400.
        while (k + 2 < points.size() && points[k + 1].hz < hz)
            ++k;
        const measurementfile::Point& a = points[k];
        const measurementfile::Point& b = points[k + 1];
        // Position between the neighbours on a log axis: 200 Hz between 100 and 400 Hz gives t =
        // 0.5, so levels of 0 and 6 dB yield 3 dB.
        const double t = std::log(hz / a.hz) / std::log(b.hz / a.hz);
        curve.points[j] = a.db + t * (b.db - a.db);
        ++curve.received;
    }
    return curve;
}

measurementfile::Header sweepHeader(const DataManager& dm, int chn, int positions)
{
    return {toolName(), QLatin1String(dm.model().name), QStringLiteral("CH%1").arg(chn + 1), positions, now()};
}

} // namespace filterfiles
