/*
 * Moves peaking bands until their summed dB curve lies as close as possible to the desired one, in
 * the least-squares sense. Decibels of filters in series add, so the state keeps one row per band
 * plus their sum, and moving a band replaces only its own row. evaluate builds rows, sum and cost
 * from the bands and must have run before refine, which starts from them and keeps them matching
 * the bands through each accepted step.
 */
#include "dsp/BandSolver.h"

#include <algorithm>
#include <cmath>

namespace autoeq::bandsolver {

namespace {

// The magnitude of one section in dB at z = e^(jw), from cos w and cos 2w.
double sectionDb(const dsp::Biquad& s, double c1, double c2)
{
    // The squared magnitude multiplied out: the squares, neighbouring products times 2 cos w, the
    // outer product times 2 cos 2w. The denominator is the same with a0 = 1.
    const double num = s.b0 * s.b0 + s.b1 * s.b1 + s.b2 * s.b2 + 2.0 * (s.b0 * s.b1 + s.b1 * s.b2) * c1
        + 2.0 * s.b0 * s.b2 * c2;
    const double den = 1.0 + s.a1 * s.a1 + s.a2 * s.a2 + 2.0 * (s.a1 + s.a1 * s.a2) * c1 + 2.0 * s.a2 * c2;
    // num and den are powers, hence the factor 10 instead of 20.
    return 10.0 * std::log10(num / den);
}

// One band's dB at every fit point.
void bandRow(const Param& p, const Problem& pr, double* row)
{
    // Frequency and Q are held as logarithms, so no step of the solver can make them zero or
    // negative.
    const dsp::Cascade c = dsp::peaking(p.gain, std::exp(p.logf), std::exp(p.logq));
    const size_t m = pr.points();
    if (c.isIdentity()) {
        std::fill(row, row + m, 0.0);
        return;
    }
    const dsp::Biquad& s = c.sections[0];
    for (size_t k = 0; k < m; ++k)
        row[k] = sectionDb(s, pr.c1[k], pr.c2[k]);
}


// A little pressure towards small gains keeps bands from fighting each other.
constexpr double GainPenalty = 1e-3;

// The squared error plus a gain penalty that grows with the number of points, so its weight does
// not depend on how dense the grid is. One band at 10 dB over 200 points adds 1e-3 x 200 x 100 /
// 100 = 0.2.
double costOf(const std::vector<double>& sum, const std::vector<Param>& bands, const Problem& pr)
{
    double c = 0.0;
    for (size_t k = 0; k < pr.points(); ++k) {
        const double e = sum[k] - pr.desired[k];
        c += e * e;
    }
    double g2 = 0.0;
    for (const Param& b : bands)
        g2 += b.gain * b.gain;
    return c + GainPenalty * double(pr.points()) * g2 / 100.0;
}

// Solves A x = b for a symmetric positive definite A (n x n, row-major) by Cholesky; false
// when A is not positive definite.
bool solve(std::vector<double> a, std::vector<double>& b, int n)
{
    // The lower triangle of the local copy becomes the Cholesky factor L; the caller's matrix is
    // left as it was.
    for (int j = 0; j < n; ++j) {
        double d = a[size_t(j * n + j)];
        for (int k = 0; k < j; ++k)
            d -= a[size_t(j * n + k)] * a[size_t(j * n + k)];
        // Written as a negation so that a NaN pivot is refused as well.
        if (!(d > 0.0))
            return false;
        d = std::sqrt(d);
        a[size_t(j * n + j)] = d;
        for (int i = j + 1; i < n; ++i) {
            double v = a[size_t(i * n + j)];
            for (int k = 0; k < j; ++k)
                v -= a[size_t(i * n + k)] * a[size_t(j * n + k)];
            a[size_t(i * n + j)] = v / d;
        }
    }
    // Forward substitution with L, then backward with its transpose; b ends up holding the
    // solution.
    for (int i = 0; i < n; ++i) {
        double v = b[size_t(i)];
        for (int k = 0; k < i; ++k)
            v -= a[size_t(i * n + k)] * b[size_t(k)];
        b[size_t(i)] = v / a[size_t(i * n + i)];
    }
    for (int i = n - 1; i >= 0; --i) {
        double v = b[size_t(i)];
        for (int k = i + 1; k < n; ++k)
            v -= a[size_t(k * n + i)] * b[size_t(k)];
        b[size_t(i)] = v / a[size_t(i * n + i)];
    }
    return true;
}

} // namespace

// The gain limits come from the problem, so a caller can allow less boost than the processor does,
// while the Q limits are fixed. Each lower limit must not exceed its upper one, as std::clamp
// requires.
Param clamped(Param p, const Problem& pr)
{
    p.logf = std::clamp(p.logf, pr.logfLo, pr.logfHi);
    p.gain = std::clamp(p.gain, pr.gainLo, pr.gainHi);
    p.logq = std::clamp(p.logq, std::log(dsp::QMin), std::log(dsp::QMax));
    return p;
}

// Rebuilds everything from the bands alone, so it also clears any rounding built up in sum by
// refine's incremental updates. c1 and c2 must be as long as desired.
void evaluate(State& s, const Problem& pr)
{
    const size_t m = pr.points();
    s.rows.assign(s.bands.size() * m, 0.0);
    s.sum.assign(m, 0.0);
    for (size_t i = 0; i < s.bands.size(); ++i) {
        double* row = s.rows.data() + i * m;
        bandRow(s.bands[i], pr, row);
        for (size_t k = 0; k < m; ++k)
            s.sum[k] += row[k];
    }
    s.cost = costOf(s.sum, s.bands, pr);
}

// Levenberg-Marquardt over the bands' parameters (only band `only` when it is not -1; only
// the gains in graphic mode), kept inside the processor's limits after every step.
void refine(State& s, const Problem& pr, int iterations, int only)
{
    const size_t m = pr.points();
    // Columns per band run log frequency, gain, log Q; in graphic mode the gain is the only one.
    const int perBand = pr.graphic ? 1 : 3;
    const int first = only < 0 ? 0 : only;
    const int last = only < 0 ? int(s.bands.size()) : only + 1;
    const int n = (last - first) * perBand;
    if (n <= 0)
        return;
    std::vector<double> jac(size_t(n) * m);
    std::vector<double> row(m);
    std::vector<double> residual(m);
    double lambda = 1e-2;
    for (int it = 0; it < iterations; ++it) {
        for (size_t k = 0; k < m; ++k)
            residual[k] = s.sum[k] - pr.desired[k];
        // Forward differences: a band's parameter moves only that band's row.
        for (int i = first; i < last; ++i) {
            // The unmoved row is taken from the state, not recomputed, so a stale row would give
            // wrong slopes.
            const double* base = s.rows.data() + size_t(i) * m;
            for (int p = 0; p < perBand; ++p) {
                Param moved = s.bands[size_t(i)];
                const int which = pr.graphic ? 1 : p;
                // The gain moves by 0.001 dB, the logarithms by 0.0001, which is about 0.01 % of
                // the frequency or Q.
                const double h = which == 1 ? 1e-3 : 1e-4;
                (which == 0 ? moved.logf : which == 1 ? moved.gain : moved.logq) += h;
                bandRow(moved, pr, row.data());
                double* col = jac.data() + size_t((i - first) * perBand + p) * m;
                for (size_t k = 0; k < m; ++k)
                    col[k] = (row[k] - base[k]) / h;
            }
        }
        // The normal equations: a is J^T J and g is J^T times the residual.
        std::vector<double> a(size_t(n) * size_t(n), 0.0);
        std::vector<double> g(size_t(n), 0.0);
        for (int x = 0; x < n; ++x) {
            const double* cx = jac.data() + size_t(x) * m;
            for (int y = 0; y <= x; ++y) {
                const double* cy = jac.data() + size_t(y) * m;
                double v = 0.0;
                for (size_t k = 0; k < m; ++k)
                    v += cx[k] * cy[k];
                a[size_t(x * n + y)] = a[size_t(y * n + x)] = v;
            }
            double v = 0.0;
            for (size_t k = 0; k < m; ++k)
                v += cx[k] * residual[k];
            g[size_t(x)] = v;
        }
        // The gain penalty's own gradient and curvature.
        const double penalty = GainPenalty * double(m) / 100.0;
        // Both terms leave out the factor 2 of the derivative, as J^T J and J^T r do, so penalty
        // and error keep the proportion they have in costOf.
        for (int i = first; i < last; ++i) {
            const int x = (i - first) * perBand + (pr.graphic ? 0 : 1);
            a[size_t(x * n + x)] += penalty;
            g[size_t(x)] += penalty * s.bands[size_t(i)].gain;
        }
        bool accepted = false;
        for (int attempt = 0; attempt < 8 && !accepted; ++attempt) {
            std::vector<double> damped = a;
            // Damping in proportion to each diagonal entry treats dB and logarithms alike. The
            // 1e-9 keeps the matrix solvable when a column is zero, as for the frequency and Q of
            // a band at 0 dB.
            for (int x = 0; x < n; ++x)
                damped[size_t(x * n + x)] += lambda * (a[size_t(x * n + x)] + 1e-9);
            std::vector<double> step = g;
            if (!solve(damped, step, n)) {
                lambda *= 4.0;
                continue;
            }
            // The step is tried on a copy, so a rejected one leaves the state untouched.
            State trial = s;
            for (int i = first; i < last; ++i) {
                Param& b = trial.bands[size_t(i)];
                const size_t x = size_t((i - first) * perBand);
                if (pr.graphic) {
                    b.gain -= step[x];
                } else {
                    b.logf -= step[x];
                    b.gain -= step[x + 1];
                    b.logq -= step[x + 2];
                }
                b = clamped(b, pr);
                // clamped may also have moved the frequency or Q, which graphic mode must not
                // change, so both are put back.
                if (pr.graphic)
                    b.logf = s.bands[size_t(i)].logf, b.logq = s.bands[size_t(i)].logq;
                double* r = trial.rows.data() + size_t(i) * m;
                const double* old = s.rows.data() + size_t(i) * m;
                bandRow(b, pr, r);
                for (size_t k = 0; k < m; ++k)
                    trial.sum[k] += r[k] - old[k];
            }
            trial.cost = costOf(trial.sum, trial.bands, pr);
            // Only a strictly lower cost is taken, so refine never makes the fit worse, and a NaN
            // cost is rejected too.
            if (trial.cost < s.cost) {
                // Measured before the move below overwrites s. At a cost of 50, a gain under about
                // 5e-6 ends the refinement.
                const bool tiny = s.cost - trial.cost < 1e-7 * (s.cost + 1e-12);
                s = std::move(trial);
                // Success moves towards a plain Gauss-Newton step, failure towards short, cautious
                // ones: from 0.01, the eighth attempt in a row is damped by about 164.
                lambda = std::max(lambda / 3.0, 1e-7);
                accepted = true;
                if (tiny)
                    return;
            } else {
                lambda *= 4.0;
            }
        }
        // The state has not changed, so another round would start from the same slopes; stop here.
        if (!accepted)
            return;
    }
}

} // namespace autoeq::bandsolver
