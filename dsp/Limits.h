#pragma once

// The ranges of the processor's filter parameters, as the tool offers them. One place for the
// numbers: the parameter facade clamps edits to them and the response curves scale to them.
namespace dsp {

constexpr double GainMin = -18.0;    // EQ band gain, dB
constexpr double GainMax = 12.0;
constexpr double SlopeMin = -48.0;   // crossover slope as a gain, dB/oct
constexpr double SlopeMax = 0.0;
constexpr double FreqMin = 20.0;     // Hz
constexpr double FreqMax = 20000.0;
constexpr double QMin = 0.7;
constexpr double QMax = 9.0;

} // namespace dsp
