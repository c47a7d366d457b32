#pragma once

#include "dsp/FilterDesign.h"
#include "dsp/Limits.h"

#include <vector>

// The least-squares core of the equalisation fit: peaking bands moved together until their sum
// in dB comes closest to a wished-for curve, inside the processor's limits.
namespace autoeq::bandsolver {

// A band as the fit moves it: log frequency, gain in dB, log Q.
struct Param {
    double logf = 0.0;
    double gain = 0.0;
    double logq = 0.0;
};

struct Problem {
    std::vector<double> hz;          // the fit points
    std::vector<double> c1, c2;      // cos w, cos 2w of each fit point
    std::vector<double> desired;     // what the equaliser should do there, dB
    double logfLo = 0.0, logfHi = 0.0;
    double gainLo = dsp::GainMin, gainHi = dsp::GainMax;
    bool graphic = false;            // only the gains move
    size_t points() const { return desired.size(); }
};

// The bands, their rows in dB over the fit points, the rows' sum and the cost.
struct State {
    std::vector<Param> bands;
    std::vector<double> rows;   // band i's dB at point k: rows[i * points + k]
    std::vector<double> sum;
    double cost = 0.0;
};

// Param within the processor's limits and the problem's frequency range.
Param clamped(Param p, const Problem& pr);
// Computes rows, sum and cost for the bands as they are.
void evaluate(State& s, const Problem& pr);
// Levenberg-Marquardt over the bands' parameters (only band `only` when it is not -1),
// kept inside the limits after every step; stops early when a step gains nothing.
void refine(State& s, const Problem& pr, int iterations, int only = -1);

} // namespace autoeq::bandsolver
