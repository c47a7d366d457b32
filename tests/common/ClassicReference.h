#pragma once

// The illustrative curves' drawing rules read literally, one column at a time with plain
// cosines, and the channels the tests and the benchmark draw with them. The reference the
// walked curves are checked against and measured beside.

#include "dsp/ClassicCurves.h"

#include <cmath>
#include <vector>

namespace classicref {

using namespace response;

const float ButterworthCode = 0.70710677f;
inline float familyCode(int t) { return float(t * 0.013 + 0.70710677); }

// Every band at 0 dB, both crossovers off.
inline Elements flatChannel()
{
    Elements e;
    for (int j = 0; j < EqBandCount; ++j)
        e[size_t(j)] = {0.0, 5.8, 20 + 600 * j, 1.0};
    e[HighPass] = {0.0, ButterworthCode, 20, 0.0};
    e[LowPass] = {0.0, ButterworthCode, 20000, 0.0};
    return e;
}

inline Element crossover(int hz, int order, double code = ButterworthCode)
{
    return {-6.0 * order, code, hz, double(order)};
}

// The display's usual size at ratio 1, and the same scaled.
inline Geometry usual(double ratio = 1.0)
{
    return Geometry::forSize(int(1120 * ratio), int(260 * ratio), ratio, ratio);
}

// The drawing rules, one column at a time with plain cosines: pointCount() rows.
inline void columnRule(const Geometry& g, const Elements& elements, std::vector<double>* out)
{
    const int n = g.pointCount();
    const double y0 = g.zeroRow;
    out->assign(size_t(n), y0);
    std::vector<double>& rows = *out;
    const double w = 2.26 * (g.column(20000) - g.column(20));
    for (int j : {HighPass, LowPass}) {
        const Element& e = elements[size_t(j)];
        if (e.order == 0.0)
            continue;
        const double d = kneeDivisor(e.q);
        const double xf = g.column(e.frequency);
        const double a = (g.row(-e.gain) - y0) / (1.0 - std::cos(TwoPi / d));
        for (int i = 0; i < n; ++i) {
            const int x = g.curveLeft + i;
            if (j == HighPass) {
                const double phi = (x - (xf + w / d - w)) * (TwoPi / w);
                if (phi >= TwoPi / 2 && phi <= TwoPi)
                    rows[size_t(i)] += a * (std::cos(phi) - 1.0);
            } else {
                const double phi = (x - (xf - w / d)) * (TwoPi / w);
                if (phi >= 0 && phi <= TwoPi)
                    rows[size_t(i)] += a * (std::cos(phi) - 1.0);
            }
        }
    }
    for (int b = 0; b < EqBandCount; ++b) {
        const Element& e = elements[size_t(b)];
        const double h = (y0 - g.row(e.gain)) / 2.0;
        const double f = e.frequency;
        const double xl = g.column(f - 0.5 * f / e.q);
        const double xr = 2 * g.column(f) - xl;
        const double k = TwoPi / (xr - xl);
        for (int x = int(xl); x < xr; ++x) {
            const int i = x - g.curveLeft;
            const double phi = (x - xl) * k;
            if (i > 0 && i < n - 1 && phi >= 0 && phi <= TwoPi)
                rows[size_t(i)] += h * (std::cos(phi) - 1.0);
        }
    }
}

inline std::vector<double> columnRule(const Geometry& g, const Elements& elements)
{
    std::vector<double> rows;
    columnRule(g, elements, &rows);
    return rows;
}

} // namespace classicref
