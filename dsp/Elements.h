#pragma once

#include <array>

// A channel's filter elements as plain numbers: 31 EQ bands, then the high- and low-pass.
namespace response {

constexpr int EqBandCount = 31;
constexpr int HighPass = 31;
constexpr int LowPass = 32;
constexpr int ElementCount = 33;

// One filter element as the channel reports it. EQ band: gain in dB, Q, centre frequency.
// High/low-pass: gain = -6 x order, q = the family code, corner frequency, order (0 = off).
struct Element {
    double gain = 0.0;
    double q = 0.0;
    int frequency = 0;
    double order = 0.0;
};
using Elements = std::array<Element, ElementCount>;

// The family index stored in a crossover's Q slot (0 Butterworth, 1 Bessel, 2 Linkwitz),
// truncated toward zero; anything below Butterworth (or not a number) reads as Butterworth.
int familyIndex(double familyCode);

} // namespace response
