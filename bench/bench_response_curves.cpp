// The combined response curves of twelve channels (33 elements each), as the EQ display computes
// them on every repaint, at window ratio 1 and 2. Prints the median and the 90th percentile per
// set of twelve curves, next to a baseline measured in the same run: the same curves evaluated
// column by column with a plain cosine for every column, the direct reading of the drawing rules.

#include "common/ClassicReference.h"
#include "eq/ResponseMath.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace response;
using classicref::columnRule;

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
