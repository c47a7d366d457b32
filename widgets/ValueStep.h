#pragma once

#include <cmath>

// The grid a number field shows its value on, and values put on it. A control beside a field
// hands on only values the field can show, so the processor holds what the user reads.

// The step of a field showing this many decimals: 1, 0.1, 0.01, ...
inline double displayedStep(int decimals)
{
    return std::pow(10.0, -decimals);
}

// The multiple of step nearest to value (halves away from zero); the value itself for a step
// of 0 or less. A decimal step gives the double nearest the decimal figure (3 × 0.1 is 0.3,
// not 0.30000000000000004), so the value compares equal to the one typed.
inline double snapToStep(double value, double step)
{
    if (!(step > 0.0) || !std::isfinite(value))
        return value;
    const double perUnit = 1.0 / step;
    const double whole = std::round(perUnit);
    if (whole >= 1.0 && std::abs(perUnit - whole) < 1e-9)
        return std::round(value * whole) / whole;
    return std::round(value / step) * step;
}
