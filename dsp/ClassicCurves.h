#pragma once

#include "dsp/Elements.h"
#include "dsp/PlotGeometry.h"

#include <vector>

// The illustrative response curves of the EQ display, in screen space: each filter element drawn
// as a cosine-shaped piece whose pixel offsets from the 0 dB row add up. Not a simulation of the
// processor's filters; its shapes are kept exactly as they have always been drawn.
namespace response {

// The curves have always used this value of 2 pi; keep it so the shapes stay where they were.
constexpr double TwoPi = 6.2831852;

// The divisor of the crossover knee: how far (in parts of the shape's width) the curve regains
// 0 dB from the corner. 30 Butterworth, 38 Bessel, 25 Linkwitz and anything above.
int kneeDivisor(double familyCode);

// The columns of an EQ band: left end, centre and right end; symmetric in octaves about the
// centre. False when the band cannot be drawn (frequency not positive, Q not above 0.5, or a
// value that is not a number).
struct BandSpan {
    double left = 0.0;
    double centre = 0.0;
    double right = 0.0;
};
bool bandSpan(const Geometry& g, int frequency, double q, BandSpan* span);

// The shape of a high- or low-pass element over every curve column (pointCount() rows,
// row i at column curveLeft + i). The order field is not consulted: a slope of 0 is flat.
void filterRows(const Geometry& g, const Element& e, int element, std::vector<double>* rows);

// A channel's combined curve: high- and low-pass when switched on, then the 31 bands; the
// first and last point take no band contribution. pointCount() rows.
void combinedRows(const Geometry& g, const Elements& elements, std::vector<double>* rows);

// The selected band on its own: one row per column from *first = trunc(left) while left of the
// band's right end (row k at column *first + k). Empty when the band cannot be drawn.
void bandRows(const Geometry& g, const Element& band, int* first, std::vector<double>* rows);

} // namespace response
