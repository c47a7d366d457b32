#pragma once

#include "dsp/Elements.h"
#include "dsp/EqTarget.h"

#include <array>
#include <vector>

// Equalisation from a measurement: the 31 bands of a channel chosen so that the measured
// response with them comes as close to a target as the processor's limits allow. Pure numbers
// and deterministic: the same measurement and settings give the same bands.
namespace autoeq {

constexpr int BandCount = response::EqBandCount;

struct Band {
    int hz = 1000;
    double gainDb = 0.0;
    double q = 1.0;
};
using Bands = std::array<Band, BandCount>;

// A measured response by rising frequency (only the points that were measured).
struct Measurement {
    std::vector<double> hz;
    std::vector<double> db;
};

constexpr double DefaultMaxBoostDb = 6.0;
constexpr double DefaultSmoothing = 6.0;

struct Settings {
    double fromHz = 20.0;                   // the correction range
    double toHz = 20000.0;
    double maxBoostDb = DefaultMaxBoostDb;  // no band, and no frequency of the whole equaliser, boosts more
    double smoothing = DefaultSmoothing;    // 1/N octave applied to the measurement before fitting; 0 none
    bool graphic = false;                   // bands keep their frequencies and Qs; only the gains change
};

// The correction range by default: the channel's pass band between its crossovers (a filter
// switched off leaves that end open), within 20 Hz .. 20 kHz.
Settings defaultSettings(const response::Elements& channel);

// A narrow cancellation the fit left alone: deeper than 6 dB below its surroundings and
// narrower than a third of an octave. Boost cannot fill it, so none is spent there.
struct Dip {
    double hz = 0.0;        // the deepest point
    double depthDb = 0.0;
    double fromHz = 0.0;    // where it starts and ends
    double toHz = 0.0;
};

// How far a curve is from the target over the correction range, leaving out the dips.
struct Residual {
    double rmsDb = 0.0;
    double maxDb = 0.0;       // the largest deviation, either way
    double maxAtHz = 0.0;
    // The stretches (from, to in Hz) further than the tolerance from the target.
    std::vector<std::pair<double, double>> outside;
    bool within() const { return outside.empty(); }
};
// How far either way from the target a deviation may go and still count as met; the verdict
// the window and tuvo-cli give names it.
constexpr double ToleranceDb = 1.5;

struct Result {
    Bands bands{};
    int bandsUsed = 0;
    // On the fit's grid (the measured frequencies inside 20 Hz .. 20 kHz):
    std::vector<double> hz;
    std::vector<double> measuredDb;    // the smoothed measurement
    // The target as the channel should meet it (shaped by its crossovers, which stay), placed at
    // the measurement's mean level.
    std::vector<double> targetDb;
    std::vector<double> predictedDb;   // the smoothed measurement with these bands instead of the old ones
    std::vector<double> equaliserDb;   // the new bands alone
    double targetOffsetDb = 0.0;       // where the target was placed
    double fromHz = 0.0;               // the correction range fitted
    double toHz = 0.0;
    std::vector<Dip> dips;
    Residual before;
    Residual after;                    // predicted
    // Where the fit's time went, in milliseconds: smoothing and finding the dips; placing the
    // bands one by one; refining them all together and keeping the limits.
    double prepareMs = 0.0;
    double placeMs = 0.0;
    double refineMs = 0.0;
};

// Fits the bands. current holds the channel's elements as the measurement was taken: its
// bands are taken out of the measurement (and in graphic mode give the frequencies and Qs),
// its crossovers stay. Bands the fit does not use keep their frequency and Q at 0 dB.
Result fit(const Measurement& measured, const response::Elements& current, const eqtarget::Target& target,
           const Settings& settings);

// The method of simple tools, as a yardstick: one band on each of the largest peaks and dips of
// the smoothed error, each set to undo its extreme on its own.
Result plainFit(const Measurement& measured, const response::Elements& current, const eqtarget::Target& target,
                const Settings& settings);

// A new measurement of the channel against the target (placed at its mean level), leaving out
// the given dips.
Residual residual(const Measurement& measured, const response::Elements& channel, const eqtarget::Target& target,
                  const Settings& settings, const std::vector<Dip>& dips);

// The response of a set of bands at a frequency, in dB.
double bandsDb(const Bands& bands, double hz);

} // namespace autoeq
