#pragma once

// Where frequencies and gains land on the EQ display: a logarithmic frequency axis and a linear
// dB axis in pixels. Nothing here knows a widget: callers pass the widget's size and the window
// ratios.
namespace response {

// The dB range the plot shows.
constexpr double TopDb = 15.0;
constexpr double BottomDb = -20.0;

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
    // The exact frequency of a column, in Hz: the inverse of column().
    double frequencyOf(double column) const;
    double gainAt(double row) const;
};

} // namespace response
