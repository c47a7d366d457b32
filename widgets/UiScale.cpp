/*
 * Multiplies design sizes by the ratios ScaleService reports at the moment of the call, so sizes a
 * caller has stored must be computed again after the ratios change.
 */
#include "widgets/UiScale.h"

#include "widgets/ScaleService.h"

int UiScale::w(double designWidth)
{
    return int(designWidth * ScaleService::instance()->widthRatio());
}

int UiScale::h(double designHeight)
{
    return int(designHeight * ScaleService::instance()->heightRatio());
}

int UiScale::m(double designSize)
{
    return int(designSize * ScaleService::instance()->minRatio());
}

QFont UiScale::font(int designPixelSize, bool bold)
{
    QFont font = ScaleService::instance()->baseFont();
    // QFont needs a pixel size above 0, which truncation at a small ratio could produce.
    font.setPixelSize(qMax(1, m(designPixelSize)));
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

double UiScale::rx()
{
    return ScaleService::instance()->widthRatio();
}

double UiScale::ry()
{
    return ScaleService::instance()->heightRatio();
}
