#include "eq/ChannelColor.h"

#include <iterator>

namespace {

constexpr QRgb ChannelColors[] = {
    qRgb(66, 117, 191),  qRgb(160, 217, 246), qRgb(0, 155, 76),   qRgb(172, 206, 34),
    qRgb(240, 133, 25),  qRgb(245, 177, 147), qRgb(228, 0, 130),  qRgb(213, 153, 97),
    qRgb(232, 59, 39),   qRgb(254, 225, 54),  qRgb(98, 189, 234), qRgb(194, 121, 180),
};

} // namespace

QColor channelColor(int index)
{
    if (index < 0 || index >= int(std::size(ChannelColors)))
        return QColor();
    return QColor(ChannelColors[index]);
}
