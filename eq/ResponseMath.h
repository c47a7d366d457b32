#pragma once

#include <QPolygonF>

#include <array>
#include <vector>

// The illustrative response curves of the EQ display, in screen space: a logarithmic frequency
// axis, a linear dB axis, and each filter element drawn as a cosine-shaped piece whose pixel
// offsets from the 0 dB row add up. Nothing here knows a widget: callers pass the plot geometry
// (from the widget's size and the window ratios) and the channel's elements.
namespace response {

constexpr int EqBandCount = 31;
constexpr int HighPass = 31;
constexpr int LowPass = 32;
constexpr int ElementCount = 33;

// The curves have always used this value of 2 pi; keep it so the shapes stay where they were.
constexpr double TwoPi = 6.2831852;
// The dB range the plot shows.
constexpr double TopDb = 15.0;
constexpr double BottomDb = -20.0;

// One filter element as the channel reports it. EQ band: gain in dB, Q, centre frequency.
// High/low-pass: gain = -6 x order, q = the family code, corner frequency, order (0 = off).
struct Element {
    double gain = 0.0;
    double q = 0.0;
    int frequency = 0;
    double order = 0.0;
};
using Elements = std::array<Element, ElementCount>;

// The plot's pixel geometry, recomputed from the widget size on every resize. Integers are
// truncated toward zero; the scale factors stay exact.
struct Geometry {
    int marginX = 0, marginY = 0;       // outer margins
    int innerWidth = 0, innerHeight = 0;
    int gridLeft = 0, gridRight = 0;    // edges of the dB grid
    int plotTop = 0, plotBottom = 0;    // nominal top and bottom rows
    int curveLeft = 0, curveRight = 0;  // first and last curve column
    int axisShift = 0;                  // frequency-axis shift in pixels
    double pxPerOctave = 0.0;
    double pxPerDb = 0.0;
    double zeroRow = 0.0;               // the 0 dB row
    double x20 = 0.0;                   // the 20 Hz column, the plot's left clip edge

    // width, height: the widget's; rx, ry: the window's width and height ratios.
    static Geometry forSize(int width, int height, double rx, double ry);

    // Curve points, one per column from curveLeft to curveRight (0 when too small to draw).
    int pointCount() const;

    // Column of a frequency in Hz (> 0) and row of a gain in dB; rows grow downward.
    double column(double frequency) const;
    double row(double dB) const;
    // The inverses that mouse editing uses: whole hertz (truncated) and dB.
    int frequencyAt(double column) const;
    double gainAt(double row) const;
};

// The family index stored in a crossover's Q slot (0 Butterworth, 1 Bessel, 2 Linkwitz),
// truncated toward zero; anything below Butterworth (or not a number) reads as Butterworth.
int familyIndex(double familyCode);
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
QPolygonF combinedCurve(const Geometry& g, const Elements& elements);

// The selected band on its own: from (trunc(left), trunc(zero row)) one point per column while
// left of the band's right end; the caller closes it. Empty when the band cannot be drawn.
QPolygonF bandCurve(const Geometry& g, const Element& band);
// The selected high- or low-pass on its own, an open polyline over every curve column.
QPolygonF filterCurve(const Geometry& g, const Element& e, int element);

} // namespace response
