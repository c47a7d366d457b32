#include "dsp/AutoEq.h"

#include "dsp/BandCentres.h"
#include "dsp/BandSolver.h"
#include "dsp/ExactResponse.h"
#include "dsp/FilterDesign.h"
#include "dsp/Limits.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace autoeq {

namespace {

using namespace bandsolver;

using response::BandCentresHz;

constexpr double DipDepthDb = 6.0;           // deeper than this below its surroundings ...
constexpr double DipWidthOct = 1.0 / 3.0;    // ... and narrower than this is a cancellation
constexpr double DipEdgeDb = 3.0;            // a dip's width is measured this far down
const double DipMargin = std::exp2(1.0 / 24.0);     // a dip is left alone this far either side
constexpr double SmallestGainDb = 0.1;       // a band that does less is left unused
constexpr double DoneDb = 0.3;               // nothing left larger than this: stop adding bands
// The fit needs no more points than this per octave once the measurement is smoothed.
constexpr double FitPointsPerOctave = 20.0;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The target as this channel should meet it: shaped by its own crossovers, which the
// equaliser leaves alone rather than fight their slopes.
double shapedTarget(const eqtarget::Target& target, const response::Elements& channel, double hz)
{
    double db = target.at(hz);
    for (int e : {response::HighPass, response::LowPass}) {
        const dsp::Cascade c = dsp::elementFilter(channel[size_t(e)], e);
        if (!c.isIdentity())
            db += dsp::magnitudeDb(c.at(hz));
    }
    return db;
}

// A Q whose bandwidth spans the stretch around point k where the wish keeps its sign and at
// least half its size.
double qAround(const std::vector<double>& wish, const std::vector<double>& hz, size_t k)
{
    const double peak = wish[k];
    size_t lo = k;
    size_t hi = k;
    while (lo > 0 && wish[lo - 1] * peak > 0.0 && std::abs(wish[lo - 1]) >= std::abs(peak) / 2.0)
        --lo;
    while (hi + 1 < wish.size() && wish[hi + 1] * peak > 0.0 && std::abs(wish[hi + 1]) >= std::abs(peak) / 2.0)
        ++hi;
    const double octaves = std::max(std::log2(hz[hi] / hz[lo]), 1.0 / 12.0);
    const double r = std::exp2(octaves);
    return std::clamp(std::sqrt(r) / (r - 1.0), dsp::QMin, dsp::QMax);
}

struct Prepared {
    std::vector<double> hz;          // measured points inside 20 Hz .. 20 kHz
    std::vector<double> measuredDb;  // smoothed; dips filled from their surroundings
    std::vector<double> currentDb;   // the old bands
    std::vector<char> inRange;
    std::vector<char> inDip;
    std::vector<Dip> dips;
    double offset = 0.0;
    std::vector<double> targetDb;    // placed
};

// The fit's points and what it knows about them.
Prepared prepare(const Measurement& measured, const response::Elements& current, const eqtarget::Target& target,
                 const Settings& settings)
{
    Prepared p;
    std::vector<double> raw;
    for (size_t i = 0; i < std::min(measured.hz.size(), measured.db.size()); ++i) {
        const double f = measured.hz[i];
        if (f >= dsp::FreqMin * 0.999 && f <= dsp::FreqMax * 1.001 && std::isfinite(measured.db[i])
            && (p.hz.empty() || f > p.hz.back())) {
            p.hz.push_back(f);
            raw.push_back(measured.db[i]);
        }
    }
    const size_t n = p.hz.size();
    const std::vector<double> reference = smoothing::octave(p.hz, raw, 2.0);
    p.inRange.assign(n, 0);
    p.inDip.assign(n, 0);
    for (size_t k = 0; k < n; ++k)
        p.inRange[k] = p.hz[k] >= settings.fromHz * 0.999 && p.hz[k] <= settings.toHz * 1.001;

    // Narrow dips: stretches well below the half-octave surroundings. They are filled from the
    // surroundings before smoothing, so that smoothing does not spread them into their
    // neighbours, and no boost is asked for where they are.
    std::vector<double> filled = raw;
    for (size_t k = 0; k < n;) {
        if (!p.inRange[k] || reference[k] - raw[k] <= DipEdgeDb) {
            ++k;
            continue;
        }
        size_t end = k;
        size_t deepest = k;
        while (end + 1 < n && p.inRange[end + 1] && reference[end + 1] - raw[end + 1] > DipEdgeDb) {
            ++end;
            if (reference[end] - raw[end] > reference[deepest] - raw[deepest])
                deepest = end;
        }
        const double depth = reference[deepest] - raw[deepest];
        const double lo = k > 0 ? std::sqrt(p.hz[k - 1] * p.hz[k]) : p.hz[k];
        const double hi = end + 1 < n ? std::sqrt(p.hz[end] * p.hz[end + 1]) : p.hz[end];
        if (depth > DipDepthDb && std::log2(hi / lo) < DipWidthOct) {
            p.dips.push_back({p.hz[deepest], depth, lo, hi});
            for (size_t j = 0; j < n; ++j) {
                if (p.hz[j] >= lo / DipMargin && p.hz[j] <= hi * DipMargin) {
                    p.inDip[j] = 1;
                    filled[j] = std::max(raw[j], reference[j]);
                }
            }
        }
        k = end + 1;
    }
    p.measuredDb = smoothing::octave(p.hz, filled, settings.smoothing);

    p.currentDb.assign(n, 0.0);
    for (int b = 0; b < BandCount; ++b) {
        const dsp::Cascade c = dsp::elementFilter(current[size_t(b)], b);
        if (c.isIdentity())
            continue;
        for (size_t k = 0; k < n; ++k)
            p.currentDb[k] += dsp::magnitudeDb(c.at(p.hz[k]));
    }

    double meanMeasured = 0.0;
    double meanTarget = 0.0;
    int count = 0;
    for (size_t k = 0; k < n; ++k) {
        if (p.inRange[k] && !p.inDip[k]) {
            meanMeasured += p.measuredDb[k];
            meanTarget += shapedTarget(target, current, p.hz[k]);
            ++count;
        }
    }
    p.offset = count > 0 ? (meanMeasured - meanTarget) / count : 0.0;
    p.targetDb.resize(n);
    for (size_t k = 0; k < n; ++k)
        p.targetDb[k] = shapedTarget(target, current, p.hz[k]) + p.offset;
    return p;
}

Problem problemOf(const Prepared& p, const Settings& settings)
{
    Problem pr;
    const double boost = std::clamp(settings.maxBoostDb, 0.0, dsp::GainMax);
    pr.gainHi = boost;
    pr.graphic = settings.graphic;
    pr.logfLo = std::log(std::max(dsp::FreqMin, settings.fromHz));
    pr.logfHi = std::log(std::min(dsp::FreqMax, settings.toHz));
    if (pr.logfHi < pr.logfLo)
        std::swap(pr.logfLo, pr.logfHi);
    // A dense measurement is thinned to the points the fit needs (every dip point kept).
    const size_t n = p.hz.size();
    const double perOctave = n > 1 ? (n - 1) / std::log2(p.hz.back() / p.hz.front()) : 1.0;
    const size_t step = std::max<size_t>(1, size_t(std::lround(perOctave / FitPointsPerOctave)));
    for (size_t k = 0; k < n; ++k) {
        if (!p.inRange[k] || (k % step != 0 && !p.inDip[k]))
            continue;
        const double w = 2.0 * dsp::Pi * p.hz[k] / dsp::SampleRate;
        pr.hz.push_back(p.hz[k]);
        pr.c1.push_back(std::cos(w));
        pr.c2.push_back(std::cos(2.0 * w));
        // Undo what the speaker does (with the old bands taken out), never boosting a dip.
        double d = p.targetDb[k] - (p.measuredDb[k] - p.currentDb[k]);
        d = std::clamp(d, dsp::GainMin, boost);
        if (p.inDip[k])
            d = std::min(d, 0.0);
        pr.desired.push_back(d);
    }
    return pr;
}

Residual residualOf(const std::vector<double>& hz, const std::vector<double>& db, const eqtarget::Target& target,
                    const response::Elements& channel, const Settings& settings, const std::vector<Dip>& dips)
{
    Residual r;
    const auto excluded = [&](double f) {
        return std::any_of(dips.begin(), dips.end(), [&](const Dip& d) { return f >= d.fromHz / DipMargin && f <= d.toHz * DipMargin; });
    };
    std::vector<size_t> used;
    double mean = 0.0;
    for (size_t k = 0; k < hz.size(); ++k) {
        if (hz[k] >= settings.fromHz * 0.999 && hz[k] <= settings.toHz * 1.001 && !excluded(hz[k])) {
            used.push_back(k);
            mean += db[k] - shapedTarget(target, channel, hz[k]);
        }
    }
    if (used.empty())
        return r;
    mean /= double(used.size());
    double sum = 0.0;
    bool out = false;
    for (size_t k : used) {
        const double dev = db[k] - shapedTarget(target, channel, hz[k]) - mean;
        sum += dev * dev;
        if (std::abs(dev) > r.maxDb) {
            r.maxDb = std::abs(dev);
            r.maxAtHz = hz[k];
        }
        if (std::abs(dev) > ToleranceDb) {
            if (!out)
                r.outside.push_back({hz[k], hz[k]});
            r.outside.back().second = hz[k];
            out = true;
        } else {
            out = false;
        }
    }
    r.rmsDb = std::sqrt(sum / double(used.size()));
    return r;
}

// Puts fitted bands into the 31 slots in order of frequency, each near the standard centre of
// its slot; the slots left over keep their frequency and Q at 0 dB.
Bands slotted(std::vector<Band> fitted, const response::Elements& current)
{
    std::sort(fitted.begin(), fitted.end(), [](const Band& a, const Band& b) { return a.hz < b.hz; });
    Bands out{};
    for (int s = 0; s < BandCount; ++s) {
        const response::Element& e = current[size_t(s)];
        const bool usable = e.frequency >= dsp::FreqMin && e.frequency <= dsp::FreqMax && std::isfinite(e.q)
            && e.q >= dsp::QMin && e.q <= dsp::QMax;
        out[size_t(s)] = usable ? Band{e.frequency, 0.0, e.q} : Band{BandCentresHz[size_t(s)], 0.0, 1.41};
    }
    const int k = int(fitted.size());
    if (k == 0)
        return out;
    // Monotone assignment with the least total distance in octaves to the slots' centres.
    const double inf = 1e300;
    std::vector<double> cost(size_t((k + 1) * (BandCount + 1)), inf);
    const auto at = [&](int i, int s) -> double& { return cost[size_t(i * (BandCount + 1) + s)]; };
    for (int s = 0; s <= BandCount; ++s)
        at(0, s) = 0.0;
    for (int i = 1; i <= k; ++i) {
        for (int s = i; s <= BandCount; ++s) {
            const double d = std::abs(std::log2(double(fitted[size_t(i - 1)].hz) / BandCentresHz[size_t(s - 1)]));
            at(i, s) = std::min(at(i, s - 1), at(i - 1, s - 1) + d);
        }
    }
    int s = BandCount;
    for (int i = k; i >= 1; --i) {
        while (s > i && at(i, s) == at(i, s - 1))
            --s;
        out[size_t(s - 1)] = fitted[size_t(i - 1)];
        --s;
    }
    return out;
}

Band rounded(const Param& p)
{
    Band b;
    b.hz = int(std::lround(std::clamp(std::exp(p.logf), dsp::FreqMin, dsp::FreqMax)));
    b.gainDb = std::round(p.gain * 10.0) / 10.0;
    b.q = std::clamp(std::round(std::exp(p.logq) * 100.0) / 100.0, dsp::QMin, dsp::QMax);
    return b;
}

// Holds the finished bands to the boost limit everywhere and to no boost at the dips, by
// easing the boosting bands off a tenth of a decibel at a time.
void keepLimits(Bands& bands, double maxBoost, const std::vector<Dip>& dips)
{
    std::vector<double> check;
    for (int j = 0; j < 400; ++j)
        check.push_back(dsp::FreqMin * std::pow(dsp::FreqMax / dsp::FreqMin, j / 399.0));
    for (const Band& b : bands)
        check.push_back(b.hz);
    for (int round = 0; round < 200; ++round) {
        double worst = 0.0;
        double worstHz = 0.0;
        for (double f : check) {
            const double over = bandsDb(bands, f) - maxBoost;
            if (over > worst + 1e-9)
                worst = over, worstHz = f;
        }
        for (const Dip& d : dips) {
            for (int j = 0; j <= 8; ++j) {
                const double f = d.fromHz * std::pow(d.toHz / d.fromHz, j / 8.0);
                const double over = bandsDb(bands, f);
                if (over > 0.0 && over > worst + 1e-9)
                    worst = over, worstHz = f;
            }
        }
        if (worst <= 1e-6)
            return;
        // The boosting band that contributes most there gives way.
        int give = -1;
        double most = 0.0;
        for (int i = 0; i < BandCount; ++i) {
            if (bands[size_t(i)].gainDb <= 0.0)
                continue;
            const dsp::Cascade c = dsp::peaking(bands[size_t(i)].gainDb, bands[size_t(i)].hz, bands[size_t(i)].q);
            const double db = dsp::magnitudeDb(c.at(worstHz));
            if (db > most)
                most = db, give = i;
        }
        if (give < 0)
            return;
        Band& b = bands[size_t(give)];
        b.gainDb = std::max(0.0, std::round((b.gainDb - std::max(0.1, std::min(worst, b.gainDb) / 2.0)) * 10.0) / 10.0);
    }
}

Result finish(const Prepared& p, const Settings& settings, Bands bands, const eqtarget::Target& target,
              const response::Elements& current)
{
    Result r;
    keepLimits(bands, std::clamp(settings.maxBoostDb, 0.0, dsp::GainMax), p.dips);
    r.bands = bands;
    r.hz = p.hz;
    r.measuredDb = p.measuredDb;
    r.targetDb = p.targetDb;
    r.targetOffsetDb = p.offset;
    r.fromHz = settings.fromHz;
    r.toHz = settings.toHz;
    r.dips = p.dips;
    r.equaliserDb.resize(p.hz.size());
    r.predictedDb.resize(p.hz.size());
    for (size_t k = 0; k < p.hz.size(); ++k) {
        r.equaliserDb[k] = bandsDb(bands, p.hz[k]);
        r.predictedDb[k] = p.measuredDb[k] - p.currentDb[k] + r.equaliserDb[k];
    }
    for (const Band& b : bands)
        r.bandsUsed += b.gainDb != 0.0 ? 1 : 0;
    r.before = residualOf(p.hz, p.measuredDb, target, current, settings, p.dips);
    r.after = residualOf(p.hz, r.predictedDb, target, current, settings, p.dips);
    return r;
}

} // namespace

Settings defaultSettings(const response::Elements& channel)
{
    Settings s;
    const response::Element& hp = channel[response::HighPass];
    const response::Element& lp = channel[response::LowPass];
    if (hp.order >= 0.5 && hp.frequency > dsp::FreqMin && hp.frequency < dsp::FreqMax)
        s.fromHz = hp.frequency;
    if (lp.order >= 0.5 && lp.frequency > dsp::FreqMin && lp.frequency < dsp::FreqMax)
        s.toHz = lp.frequency;
    if (s.toHz <= s.fromHz)
        s = Settings();
    return s;
}

double bandsDb(const Bands& bands, double hz)
{
    double db = 0.0;
    for (const Band& b : bands) {
        const dsp::Cascade c = dsp::peaking(b.gainDb, b.hz, b.q);
        if (!c.isIdentity())
            db += dsp::magnitudeDb(c.at(hz));
    }
    return db;
}

Result fit(const Measurement& measured, const response::Elements& current, const eqtarget::Target& target,
           const Settings& settings)
{
    const auto started = std::chrono::steady_clock::now();
    const Prepared p = prepare(measured, current, target, settings);
    const Problem pr = problemOf(p, settings);
    const double prepareMs = msSince(started);
    if (pr.points() < 3)
        return finish(p, settings, slotted({}, current), target, current);

    State s;
    if (settings.graphic) {
        // The bands stay where they are; only the gains move, all together.
        for (int b = 0; b < BandCount; ++b) {
            const response::Element& e = current[size_t(b)];
            const double f = std::clamp(double(e.frequency), dsp::FreqMin, dsp::FreqMax);
            const double q = std::isfinite(e.q) ? std::clamp(e.q, dsp::QMin, dsp::QMax) : 1.41;
            s.bands.push_back({std::log(f), 0.0, std::log(q)});
        }
        evaluate(s, pr);
        const auto refining = std::chrono::steady_clock::now();
        refine(s, pr, 40);
        Bands bands{};
        for (int b = 0; b < BandCount; ++b) {
            const response::Element& e = current[size_t(b)];
            bands[size_t(b)] = {e.frequency, std::round(s.bands[size_t(b)].gain * 10.0) / 10.0, e.q};
        }
        Result r = finish(p, settings, bands, target, current);
        r.prepareMs = prepareMs;
        r.refineMs = msSince(refining);
        return r;
    }

    // Bands one at a time where the most is still wanted, each refined on its own and every
    // few all together; then all together to the end.
    const std::vector<double>& hz = pr.hz;
    const auto placing = std::chrono::steady_clock::now();
    evaluate(s, pr);
    std::vector<double> wish(pr.points());
    std::vector<char> tried(pr.points(), 0);   // where a band was tried and did not help
    int failures = 0;
    while (int(s.bands.size()) < BandCount && failures < 4) {
        size_t best = pr.points();
        for (size_t k = 0; k < pr.points(); ++k) {
            wish[k] = pr.desired[k] - s.sum[k];
            if (!tried[k] && (best == pr.points() || std::abs(wish[k]) > std::abs(wish[best])))
                best = k;
        }
        if (best == pr.points() || std::abs(wish[best]) < DoneDb)
            break;
        State grown = s;
        grown.bands.push_back(clamped({std::log(hz[best]), wish[best], std::log(qAround(wish, hz, best))}, pr));
        evaluate(grown, pr);
        refine(grown, pr, 8, int(grown.bands.size()) - 1);
        if (grown.bands.size() % 4 == 0)
            refine(grown, pr, 3);
        if (grown.cost > s.cost * 0.995) {
            // Not worth a band: look elsewhere next time.
            ++failures;
            for (size_t k = 0; k < pr.points(); ++k) {
                if (std::abs(std::log2(hz[k] / hz[best])) < 1.0 / 6.0)
                    tried[k] = 1;
            }
            continue;
        }
        s = std::move(grown);
    }
    const double placeMs = msSince(placing);
    const auto refining = std::chrono::steady_clock::now();
    refine(s, pr, 30);

    std::vector<Band> fitted;
    for (const Param& b : s.bands) {
        const Band r = rounded(b);
        if (std::abs(r.gainDb) >= SmallestGainDb)
            fitted.push_back(r);
    }
    Result r = finish(p, settings, slotted(fitted, current), target, current);
    r.prepareMs = prepareMs;
    r.placeMs = placeMs;
    r.refineMs = msSince(refining);
    return r;
}

Result plainFit(const Measurement& measured, const response::Elements& current, const eqtarget::Target& target,
                const Settings& settings)
{
    const Prepared p = prepare(measured, current, target, settings);
    const Problem pr = problemOf(p, settings);
    const std::vector<double>& hz = pr.hz;
    // The extremes of the wanted correction, largest first.
    std::vector<size_t> extremes;
    const std::vector<double>& d = pr.desired;
    for (size_t k = 0; k < d.size(); ++k) {
        const bool left = k == 0 || std::abs(d[k]) >= std::abs(d[k - 1]);
        const bool right = k + 1 == d.size() || std::abs(d[k]) > std::abs(d[k + 1]);
        if (left && right && std::abs(d[k]) >= 1.0)
            extremes.push_back(k);
    }
    std::stable_sort(extremes.begin(), extremes.end(), [&](size_t a, size_t b) { return std::abs(d[a]) > std::abs(d[b]); });
    std::vector<Band> bands;
    for (size_t k : extremes) {
        if (int(bands.size()) == BandCount)
            break;
        bands.push_back(rounded(clamped({std::log(hz[k]), d[k], std::log(qAround(d, hz, k))}, pr)));
    }
    return finish(p, settings, slotted(bands, current), target, current);
}

Residual residual(const Measurement& measured, const response::Elements& channel, const eqtarget::Target& target,
                  const Settings& settings, const std::vector<Dip>& dips)
{
    std::vector<double> hz;
    std::vector<double> db;
    for (size_t i = 0; i < std::min(measured.hz.size(), measured.db.size()); ++i) {
        if (std::isfinite(measured.db[i]) && measured.hz[i] > 0.0 && (hz.empty() || measured.hz[i] > hz.back())) {
            hz.push_back(measured.hz[i]);
            db.push_back(measured.db[i]);
        }
    }
    // The dips left are filled from their surroundings before smoothing, as the fit did.
    const std::vector<double> reference = smoothing::octave(hz, db, 2.0);
    for (size_t k = 0; k < hz.size(); ++k) {
        for (const Dip& d : dips) {
            if (hz[k] >= d.fromHz / DipMargin && hz[k] <= d.toHz * DipMargin)
                db[k] = std::max(db[k], reference[k]);
        }
    }
    return residualOf(hz, smoothing::octave(hz, db, settings.smoothing), target, channel, settings, dips);
}

} // namespace autoeq
