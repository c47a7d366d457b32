#pragma once

#include <cmath>

// Which frequency each of the processor's measurement points stands for. One definition for
// everything that places, corrects or fits them (the plots, the microphone calibration, the
// fit, the files, the virtual room), so a point's frequency never depends on how it is drawn.
namespace measure {

constexpr double LowestHz = 20.0;
constexpr double HighestHz = 20000.0;

// A frequency sweep: 400 points from 20 Hz to 20 kHz, evenly spaced in octaves, both ends
// included (point 0 at 20 Hz, point 399 at 20 kHz).
constexpr int SweepPointCount = 400;
inline double sweepPointFrequency(int j)
{
    const int i = j < 0 ? 0 : j >= SweepPointCount ? SweepPointCount - 1 : j;
    return LowestHz * std::pow(HighestHz / LowestHz, i / double(SweepPointCount - 1));
}

// The live spectrum: 64 bands sharing 20 Hz to 20 kHz in equal parts in octaves. Band i runs
// from edge i to edge i + 1 and stands for its geometric centre.
constexpr int SpectrumBandCount = 64;
inline double spectrumBandEdge(int i)
{
    const int k = i < 0 ? 0 : i > SpectrumBandCount ? SpectrumBandCount : i;
    return LowestHz * std::pow(HighestHz / LowestHz, k / double(SpectrumBandCount));
}
inline double spectrumBandCentre(int i)
{
    const int k = i < 0 ? 0 : i >= SpectrumBandCount ? SpectrumBandCount - 1 : i;
    return LowestHz * std::pow(HighestHz / LowestHz, (k + 0.5) / SpectrumBandCount);
}

} // namespace measure
