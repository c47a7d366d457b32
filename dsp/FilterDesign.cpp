#include "dsp/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dsp {

namespace {

// A band gain beyond this is a damaged value; it is taken as this much.
constexpr double GainLimit = 200.0;

// One pole of a normalised analogue low-pass prototype (corner 1 rad/s): a conjugate pair
// s^2 + (w0 / Q) s + w0^2, or a real pole s + w0 when q is 0.
struct PrototypePole {
    double w0 = 1.0;
    double q = 0.0;
};
using Prototype = std::vector<PrototypePole>;

// The Butterworth prototype: every pole on the unit circle.
Prototype butterworth(int n)
{
    Prototype poles;
    for (int k = 0; k < n / 2; ++k)
        poles.push_back({1.0, 1.0 / (2.0 * std::sin((2 * k + 1) * Pi / (2.0 * n)))});
    if (n % 2)
        poles.push_back({1.0, 0.0});
    return poles;
}

// The roots of a monic polynomial (coefficients c[0] + c[1] s + ... + s^n) by simultaneous
// Newton steps (Durand-Kerner); enough for the well-separated roots of a Bessel polynomial.
std::vector<Complex> roots(const std::vector<double>& c)
{
    const int n = int(c.size()) - 1;
    const auto value = [&](Complex s) {
        Complex v = 1.0;
        for (int k = n - 1; k >= 0; --k)
            v = v * s + c[size_t(k)];
        return v;
    };
    std::vector<Complex> r(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        r[size_t(k)] = std::pow(Complex(0.4, 0.9), k) * (1.0 + 0.5 * n);
    for (int iteration = 0; iteration < 500; ++iteration) {
        double moved = 0.0;
        for (int k = 0; k < n; ++k) {
            Complex d = 1.0;
            for (int m = 0; m < n; ++m) {
                if (m != k)
                    d *= r[size_t(k)] - r[size_t(m)];
            }
            const Complex step = value(r[size_t(k)]) / d;
            r[size_t(k)] -= step;
            moved = std::max(moved, std::abs(step) / std::max(1.0, std::abs(r[size_t(k)])));
        }
        if (moved < 1e-15)
            break;
    }
    return r;
}

// The Bessel prototype scaled so its magnitude is 1/sqrt(2) at 1 rad/s.
Prototype bessel(int n)
{
    // The reverse Bessel polynomial: a_k = (2n - k)! / (2^(n - k) k! (n - k)!), a_n = 1.
    std::vector<double> c(size_t(n) + 1);
    for (int k = 0; k <= n; ++k) {
        double a = 1.0;
        for (int m = n + 1; m <= 2 * n - k; ++m)
            a *= m;   // (2n - k)! / n!
        for (int m = 2; m <= k; ++m)
            a /= m;
        for (int m = 0; m < n - k; ++m)
            a /= 2.0;
        double nFact = 1.0;
        for (int m = 2; m <= n; ++m)
            nFact *= m;
        for (int m = 2; m <= n - k; ++m)
            nFact /= m;   // n! / (n - k)!
        c[size_t(k)] = a * nFact;
    }
    const std::vector<Complex> p = roots(c);

    // |H(j w)|^2 = a0^2 / |prod (j w - p)|^2 falls through 1/2 once; find where by bisection.
    const auto power = [&](double w) {
        double d = 1.0;
        for (const Complex& pk : p)
            d *= std::norm(Complex(0.0, w) - pk) / std::norm(pk);
        return 1.0 / d;
    };
    double lo = 0.0, hi = 1.0;
    while (power(hi) > 0.5)
        hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-16 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        (power(mid) > 0.5 ? lo : hi) = mid;
    }
    const double w3 = 0.5 * (lo + hi);

    Prototype poles;
    for (const Complex& pk : p) {
        const Complex s = pk / w3;
        if (std::fabs(s.imag()) < 1e-9 * std::abs(s))
            poles.push_back({std::abs(s), 0.0});
        else if (s.imag() > 0.0)
            poles.push_back({std::abs(s), std::abs(s) / (-2.0 * s.real())});
    }
    return poles;
}

const Prototype& prototype(Family family, int n)
{
    static const auto table = [] {
        std::array<std::array<Prototype, MaxOrder + 1>, 2> t;
        for (int k = 1; k <= MaxOrder; ++k) {
            t[0][size_t(k)] = butterworth(k);
            t[1][size_t(k)] = bessel(k);
        }
        return t;
    }();
    return table[family == Family::Bessel ? 1 : 0][size_t(n)];
}

// One prototype pole as a digital section of a pass with pre-warped corner k = tan(pi fc / fs),
// under the bilinear transform s = (1 - z^-1) / (1 + z^-1).
Biquad section(Pass pass, const PrototypePole& pole, double k)
{
    // A low-pass moves its poles to w0 k; a high-pass (s -> k / s) to k / w0, with the same Q.
    const double w = pass == Pass::Low ? pole.w0 * k : k / pole.w0;
    Biquad s;
    if (pole.q == 0.0) {
        const double a0 = 1.0 + w;
        s.a1 = (w - 1.0) / a0;
        if (pass == Pass::Low) {
            s.b0 = s.b1 = w / a0;
        } else {
            s.b0 = 1.0 / a0;
            s.b1 = -1.0 / a0;
        }
        return s;
    }
    const double a0 = 1.0 + w / pole.q + w * w;
    s.a1 = (2.0 * w * w - 2.0) / a0;
    s.a2 = (1.0 - w / pole.q + w * w) / a0;
    const double g = (pass == Pass::Low ? w * w : 1.0) / a0;
    const double middle = pass == Pass::Low ? 2.0 : -2.0;
    s.b0 = g;
    s.b1 = middle * g;
    s.b2 = g;
    return s;
}

bool usableFrequency(double hz, double fs)
{
    return std::isfinite(hz) && hz > 0.0 && hz < 0.5 * fs;
}

} // namespace

UnitDelay UnitDelay::at(double hz, double fs)
{
    const double w = 2.0 * Pi * hz / fs;
    return {std::polar(1.0, -w), std::polar(1.0, -2.0 * w)};
}

Complex Cascade::at(double hz, double fs) const
{
    const UnitDelay z = UnitDelay::at(hz, fs);
    Complex h = 1.0;
    for (int i = 0; i < count; ++i)
        h *= sections[size_t(i)].at(z.z1, z.z2);
    return h;
}

Cascade peaking(double gainDb, double centreHz, double q, double fs)
{
    Cascade c;
    if (!std::isfinite(gainDb) || gainDb == 0.0 || !usableFrequency(centreHz, fs) || !std::isfinite(q)
        || !(q > 0.0))
        return c;
    const double a = std::pow(10.0, std::clamp(gainDb, -GainLimit, GainLimit) / 40.0);
    const double w0 = 2.0 * Pi * centreHz / fs;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double cosW0 = std::cos(w0);
    const double a0 = 1.0 + alpha / a;
    Biquad s;
    s.b0 = (1.0 + alpha * a) / a0;
    s.b1 = -2.0 * cosW0 / a0;
    s.b2 = (1.0 - alpha * a) / a0;
    s.a1 = -2.0 * cosW0 / a0;
    s.a2 = (1.0 - alpha / a) / a0;
    c.append(s);
    return c;
}

Cascade crossover(Pass pass, Family family, int order, double cornerHz, double fs)
{
    Cascade c;
    if (order <= 0 || !usableFrequency(cornerHz, fs))
        return c;
    const int n = std::min(order, MaxOrder);
    const double k = std::tan(Pi * cornerHz / fs);
    if (family == Family::Linkwitz && n % 2 == 0) {
        for (int half = 0; half < 2; ++half) {
            for (const PrototypePole& pole : prototype(Family::Butterworth, n / 2))
                c.append(section(pass, pole, k));
        }
        return c;
    }
    for (const PrototypePole& pole : prototype(family, n))
        c.append(section(pass, pole, k));
    return c;
}

} // namespace dsp
