#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

// The translucent fill under the response curves, built as one image. Every curve is a function
// of the column, and every fill runs from its curve down to the same bottom row, so in each
// column the channels that fill a pixel change only where a curve starts: the column splits
// into a few runs of one colour each, the covering channels' colours laid over each other in
// channel order. Drawing the image over the plot gives what filling each curve's polygon in
// turn would give, for a fraction of the cost.
namespace curvefill {

struct Curve {
    QColor color;                 // with its fill alpha
    const double* rows = nullptr; // one row per curve column, in logical pixels
    int firstColumn = 0;          // the logical column of rows[0]
    int count = 0;
};

// Fills *layer (premultiplied ARGB, device pixels, ratio dpr) for the logical rectangle area:
// transparent above the curves, the composed colours from each curve down to the area's bottom
// row. The image is (re)allocated to the area's size in device pixels.
void build(QImage* layer, const QRect& area, double dpr, const std::vector<Curve>& curves);

} // namespace curvefill
