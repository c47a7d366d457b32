/*
 * Makes a channel's packed RGB value an opaque colour; zero gives an invalid one.
 */
#include "eq/ChannelColor.h"

#include "model/ChannelColors.h"

QColor channelColor(int index)
{
    const quint32 rgb = channelRgb(index);
    return rgb ? QColor(QRgb(0xFF000000u | rgb)) : QColor();
}
