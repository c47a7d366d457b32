#pragma once

#include <vector>

// Fractional-octave smoothing of a level curve given at rising frequencies.
namespace smoothing {

// Each point becomes the power mean of the points within a window 1/fraction octave wide
// centred on it (so a narrow dip is filled by its surroundings rather than dragging them down).
// A fraction of 0 or less returns the curve as it is.
std::vector<double> octave(const std::vector<double>& hz, const std::vector<double>& db, double fraction);

} // namespace smoothing
