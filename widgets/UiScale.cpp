#include "widgets/UiScale.h"

#include "app/SysManager.h"

int UiScale::w(double designWidth)
{
    const SysManager* sys = SysManager::instance();
    return int(designWidth * (sys ? sys->widthRatio() : 1.0));
}

int UiScale::h(double designHeight)
{
    const SysManager* sys = SysManager::instance();
    return int(designHeight * (sys ? sys->heightRatio() : 1.0));
}

int UiScale::m(double designSize)
{
    const SysManager* sys = SysManager::instance();
    return int(designSize * (sys ? sys->minRatio() : 1.0));
}

QFont UiScale::font(int designPixelSize, bool bold)
{
    const SysManager* sys = SysManager::instance();
    QFont font = sys ? sys->baseFont() : QFont();
    font.setPixelSize(qMax(1, m(designPixelSize)));
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

double UiScale::rx()
{
    const SysManager* sys = SysManager::instance();
    return sys ? sys->widthRatio() : 1.0;
}

double UiScale::ry()
{
    const SysManager* sys = SysManager::instance();
    return sys ? sys->heightRatio() : 1.0;
}
