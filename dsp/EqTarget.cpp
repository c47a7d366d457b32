/*
 * Supplies the target level at any frequency from a short list of points. The built-in curves and
 * parsed files fill the same structure, and at does the interpolation, relying on rising
 * frequencies.
 */
#include "dsp/EqTarget.h"

#include "dsp/MeasurementFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace eqtarget {

double Target::at(double f) const
{
    // The negated test also sends a NaN frequency to 0 dB.
    if (hz.empty() || !(f > 0.0))
        return 0.0;
    if (f <= hz.front())
        return db.front();
    if (f >= hz.back())
        return db.back();
    // The end cases have returned already, so b is at least 1 and a is valid.
    const auto upper = std::lower_bound(hz.begin(), hz.end(), f);
    const size_t b = size_t(upper - hz.begin());
    const size_t a = b - 1;
    // On the default car curve, 109.5 Hz is halfway from 60 to 200 Hz in octaves: t = 0.5, giving
    // 3 dB.
    const double t = std::log(f / hz[a]) / std::log(hz[b] / hz[a]);
    return db[a] + t * (db[b] - db[a]);
}

Target flat()
{
    return {QCoreApplication::translate("EqTarget", "Flat"), {}, {}};
}

Target car(double bassRiseDb, double trebleFallDb)
{
    Target t;
    t.name = QCoreApplication::translate("EqTarget", "Car");
    t.hz = {60.0, 200.0, 2000.0, 10000.0, 20000.0};
    t.db = {bassRiseDb, 0.0, 0.0, -0.75 * trebleFallDb, -trebleFallDb};
    return t;
}

Parsed parse(const QString& text, const QString& name)
{
    Parsed parsed;
    const measurementfile::Curve curve = measurementfile::parse(text);
    if (!curve.error.isEmpty()) {
        parsed.error = QCoreApplication::translate("EqTarget", "%1 holds no lines of frequency and dB.").arg(name);
        return parsed;
    }
    parsed.target.name = name;
    for (const measurementfile::Point& p : curve.points) {
        parsed.target.hz.push_back(p.hz);
        parsed.target.db.push_back(p.db);
    }
    return parsed;
}

} // namespace eqtarget
