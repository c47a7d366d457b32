#pragma once

#include "dsp/Elements.h"
#include "dsp/FilterDesign.h"

// The exact response of a channel's elements as the processor runs them, at any frequency, and
// of what the channel's output stage adds on its way to the listener.
namespace dsp {

// The filter an element runs: an EQ band is a peaking section (gain, Q, centre); the high- or
// low-pass is the crossover of its order and family. Identity for an EQ band at 0 dB, a filter
// switched off (order 0) and a value the processor could not run.
Cascade elementFilter(const response::Element& e, int element);

// The product of a channel's 31 bands and its two filters.
Complex channelResponse(const response::Elements& elements, double hz);

// A channel's output stage: its gain, its switch (a muted channel gives nothing), its delay
// and its polarity (phase 0 or 180 degrees).
struct OutputStage {
    double gainDb = 0.0;
    bool on = true;
    double delayMs = 0.0;
    double phaseDeg = 0.0;
};
// The stage's factor at a frequency: gain x e^(-j w delay) x e^(j phase); 0 when muted.
Complex outputFactor(const OutputStage& stage, double hz);

// Magnitude in dB (floored at MinDb, so silence stays a number) and phase in degrees
// (-180 .. 180).
constexpr double MinDb = -1000.0;
double magnitudeDb(Complex h);
double phaseDeg(Complex h);

} // namespace dsp
