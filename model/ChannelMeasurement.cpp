/*
 * Averages the sweeps of several positions, then lists the measured points as frequency and level
 * pairs.
 */
#include "model/ChannelMeasurement.h"

#include <cmath>

SweepCurve ChannelMeasurement::average() const
{
    SweepCurve out;
    if (positions.isEmpty())
        return out;
    // A single curve is returned whole, with its own shown and received counts.
    if (positions.size() == 1)
        return positions.first();
    int measured = 0;
    for (int j = 0; j < SweepCurve::PointCount; ++j) {
        double power = 0.0;
        bool all = true;
        for (const SweepCurve& p : positions) {
            // A curve with too few points counts as unmeasured from its end on.
            const double db = p.points.value(j, SweepCurve::Unmeasured);
            if (db == SweepCurve::Unmeasured) {
                all = false;
                break;
            }
            // Levels are added as power, not as decibels: 80 and 70 dB average to about 77.4 dB,
            // not 75.
            power += std::pow(10.0, db / 10.0);
        }
        if (all) {
            out.points[j] = 10.0 * std::log10(power / positions.size());
            ++measured;
        }
    }
    out.shown = SweepCurve::PointCount;
    out.received = measured;
    return out;
}

autoeq::Measurement ChannelMeasurement::points() const
{
    autoeq::Measurement m;
    const SweepCurve curve = average();
    for (int j = 0; j < SweepCurve::PointCount; ++j) {
        if (curve.points.at(j) == SweepCurve::Unmeasured)
            continue;
        m.hz.push_back(SweepCurve::frequency(j));
        m.db.push_back(curve.points.at(j));
    }
    return m;
}
