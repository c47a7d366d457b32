#pragma once

#include <QRgb>

// An antialiased line of one pixel blends its colour into the rows it straddles: the pixel
// lies on the way from the background towards the colour, at least a third of it.
inline bool isTintedWith(QRgb pixel, QRgb colour, QRgb background)
{
    const double d[3] = {double(qRed(colour) - qRed(background)), double(qGreen(colour) - qGreen(background)),
                         double(qBlue(colour) - qBlue(background))};
    const double p[3] = {double(qRed(pixel) - qRed(background)), double(qGreen(pixel) - qGreen(background)),
                         double(qBlue(pixel) - qBlue(background))};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double f = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / dd;
    double off = 0.0;
    for (int i = 0; i < 3; ++i)
        off += (p[i] - f * d[i]) * (p[i] - f * d[i]);
    return f > 0.33 && off < 20.0 * 20.0;
}
