#include "dsp/PlotGeometry.h"

#include "dsp/Limits.h"

#include <algorithm>
#include <cmath>

namespace response {

namespace {

const double Ln2 = std::log(2.0);
// Octaves from 1 Hz to the top of the axis: the axis is scaled so 20 kHz lands on the last column.
const double OctavesTo20k = std::log(dsp::FreqMax) / Ln2;
// The gain that sits on the plot's nominal bottom row.
const int GainRef = int(dsp::GainMin);

int toward0(double v) { return int(v); }   // pixel positions truncate toward zero

} // namespace

Geometry Geometry::forSize(int width, int height, double rx, double ry)
{
    Geometry g;
    g.marginX = toward0(2 * rx);
    g.marginY = toward0(2 * ry);
    g.innerWidth = width - 2 * g.marginX;
    g.innerHeight = height - 2 * g.marginY;
    g.gridLeft = toward0(40 * rx);
    g.gridRight = toward0(g.innerWidth - 20 * rx);
    g.plotTop = toward0(5 * ry);
    g.plotBottom = toward0(g.innerHeight - 36 * ry);
    g.curveLeft = toward0(20 * rx + g.gridLeft);
    g.curveRight = toward0(g.gridRight - 20 * rx);
    g.axisShift = toward0(426 * rx);
    g.pxPerOctave = (g.curveRight + g.axisShift - g.curveLeft) / OctavesTo20k;
    g.pxPerDb = (g.plotBottom - g.plotTop + 1) / (TopDb - BottomDb + 1.0);
    g.zeroRow = g.plotBottom - g.pxPerDb * (0 - GainRef);
    g.x20 = g.column(dsp::FreqMin);
    return g;
}

int Geometry::pointCount() const
{
    return std::max(0, curveRight - curveLeft + 1);
}

double Geometry::column(double frequency) const
{
    return curveLeft + pxPerOctave * (std::log(frequency) / Ln2) - axisShift;
}

double Geometry::row(double dB) const
{
    return plotBottom - (dB - GainRef) * pxPerDb;
}

int Geometry::frequencyAt(double col) const
{
    if (!(pxPerOctave > 0.0) || !std::isfinite(col))
        return 0;
    // Whole hertz, truncated; far right of the axis reads as the largest whole number.
    const double octaves = (col - curveLeft + axisShift) / pxPerOctave;
    return toward0(std::pow(2.0, std::min(octaves, 30.0)));
}

double Geometry::frequencyOf(double col) const
{
    return std::pow(2.0, (col - curveLeft + axisShift) / pxPerOctave);
}

double Geometry::gainAt(double r) const
{
    if (!(pxPerDb > 0.0))
        return GainRef;
    return (plotBottom - r) / pxPerDb + GainRef;
}

} // namespace response
