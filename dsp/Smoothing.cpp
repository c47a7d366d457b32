/*
 * Averages power over a sliding window, using running sums and two indices that move only forward,
 * so the frequencies must already rise.
 */
#include "dsp/Smoothing.h"

#include <cmath>
#include <cstddef>

namespace smoothing {

std::vector<double> octave(const std::vector<double>& hz, const std::vector<double>& db, double fraction)
{
    const size_t n = std::min(hz.size(), db.size());
    std::vector<double> out(db.begin(), db.begin() + std::ptrdiff_t(n));
    if (!(fraction > 0.0) || n < 2)
        return out;
    // Running sums of power, so each window is two lookups.
    std::vector<double> sum(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        sum[i + 1] = sum[i] + std::pow(10.0, db[i] / 10.0);
    // Half the window lies on each side: fraction 3 gives 2^(1/6), about 1.122, so 1000 Hz takes
    // in roughly 891 to 1122 Hz.
    const double half = std::exp2(0.5 / fraction);
    size_t lo = 0;
    size_t hi = 0;
    for (size_t i = 0; i < n; ++i) {
        const double from = hz[i] / half;
        const double to = hz[i] * half;
        // Stopping at i keeps the point itself in the window, so the divisor is at least 1.
        while (lo < i && hz[lo] < from)
            ++lo;
        if (hi < i)
            hi = i;
        while (hi + 1 < n && hz[hi + 1] <= to)
            ++hi;
        out[i] = 10.0 * std::log10((sum[hi + 1] - sum[lo]) / double(hi + 1 - lo));
    }
    return out;
}

} // namespace smoothing
