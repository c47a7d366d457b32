// The combined response curves of twelve channels (33 elements each), as the EQ display computes
// them on every repaint, at window ratio 1 and 2. Prints the median and the 90th percentile per
// set of twelve curves, next to a baseline measured in the same run: the same curves evaluated
// column by column with a plain cosine for every column, the direct reading of the drawing rules.

#include "eq/ResponseMath.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace response;

namespace {

constexpr int Channels = 12;
constexpr int Rounds = 2000;

// A busy tuning: every band moved, Q from 0.7 to 9, both crossovers on, families mixed.
std::vector<Elements> busyTuning(bool wideBands)
{
    std::vector<Elements> channels(Channels);
    for (int c = 0; c < Channels; ++c) {
        Elements& e = channels[size_t(c)];
        for (int j = 0; j < EqBandCount; ++j) {
            const double q = wideBands ? 0.7 : 0.7 + 8.3 * (((j + c) * 7) % 31) / 30.0;
            const double gain = (((j * 5 + c * 3) % 31) - 18.0) + 0.5;
            e[size_t(j)] = {gain, q, int(20 * std::pow(1000.0, j / 30.0)), 1.0};
        }
        e[HighPass] = {-6.0 * (1 + c % 8), double(float(0.70710677 + 0.013 * (c % 3))), 40 + 30 * c, double(1 + c % 8)};
        e[LowPass] = {-6.0 * (1 + (c + 3) % 8), double(float(0.70710677 + 0.013 * ((c + 1) % 3))), 20000 - 1500 * c, double(1 + (c + 3) % 8)};
    }
    return channels;
}

// The drawing rules read literally: every column of every element through std::cos.
void columnRule(const Geometry& g, const Elements& elements, std::vector<double>* out)
{
    const int n = g.pointCount();
    const double y0 = g.zeroRow;
    out->assign(size_t(n), y0);
    double* rows = out->data();
    const double w = 2.26 * (g.column(20000) - g.column(20));
    for (int j : {HighPass, LowPass}) {
        const Element& e = elements[size_t(j)];
        if (e.order == 0.0)
            continue;
        const double d = kneeDivisor(e.q);
        const double xf = g.column(e.frequency);
        const double a = (g.row(-e.gain) - y0) / (1.0 - std::cos(TwoPi / d));
        const double origin = j == HighPass ? xf + w / d - w : xf - w / d;
        const double lo = j == HighPass ? TwoPi / 2 : 0.0;
        for (int i = 0; i < n; ++i) {
            const double phi = (g.curveLeft + i - origin) * (TwoPi / w);
            if (phi >= lo && phi <= TwoPi)
                rows[i] += a * (std::cos(phi) - 1.0);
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
                rows[i] += h * (std::cos(phi) - 1.0);
        }
    }
}

struct Figures {
    double median = 0.0;
    double p90 = 0.0;
};

// Microseconds per set of twelve curves.
template <typename Fn>
Figures measure(Fn&& oneSet)
{
    std::vector<double> us;
    us.reserve(Rounds);
    for (int r = 0; r < 50; ++r)
        oneSet();
    QElapsedTimer t;
    for (int r = 0; r < Rounds; ++r) {
        t.start();
        oneSet();
        us.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 9 / 10]};
}

volatile double g_sink = 0.0;

} // namespace

int main()
{
    std::printf("response curves of %d channels x %d elements, %d rounds each\n", Channels,
                ElementCount, Rounds);
    std::printf("%-22s %6s %7s %12s %12s %12s %8s\n", "tuning", "ratio", "points", "curves us",
                "polygons us", "baseline us", "ratio");
    for (bool wide : {false, true}) {
        const std::vector<Elements> tuning = busyTuning(wide);
        for (double ratio : {1.0, 2.0}) {
            const Geometry g = Geometry::forSize(int(1120 * ratio), int(260 * ratio), ratio, ratio);
            std::vector<double> rows;
            const Figures curves = measure([&] {
                for (const Elements& e : tuning) {
                    combinedRows(g, e, &rows);
                    g_sink = g_sink + rows[rows.size() / 2];
                }
            });
            const Figures polygons = measure([&] {
                for (const Elements& e : tuning)
                    g_sink = g_sink + combinedCurve(g, e).at(1).y();
            });
            const Figures baseline = measure([&] {
                for (const Elements& e : tuning) {
                    columnRule(g, e, &rows);
                    g_sink = g_sink + rows[rows.size() / 2];
                }
            });
            std::printf("%-22s %6.0f %7d %7.1f/%4.0f %7.1f/%4.0f %7.1f/%4.0f %8.3f\n",
                        wide ? "all bands at Q 0.7" : "busy, Q 0.7 to 9", ratio, g.pointCount(),
                        curves.median, curves.p90, polygons.median, polygons.p90,
                        baseline.median, baseline.p90, curves.median / baseline.median);
        }
    }
    std::printf("(median/90th percentile in microseconds per twelve curves; ratio = curves / baseline)\n");
    return 0;
}
