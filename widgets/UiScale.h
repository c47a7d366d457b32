#pragma once

#include <QFont>

// Design sizes (laid out for a 1169 x 750 window) scaled by the window ratios of ScaleService and
// truncated to whole pixels. Before the window is laid out every ratio is 1.
class UiScale
{
public:
    static int w(double designWidth);
    static int h(double designHeight);
    // Font pixel sizes and other sizes that follow the smaller of the two ratios.
    static int m(double designSize);
    // The ratios themselves, for sizes kept fractional (pen widths).
    static double rx();
    static double ry();
    // The shared base font at a scaled pixel size.
    static QFont font(int designPixelSize, bool bold = false);
};
