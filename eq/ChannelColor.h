#pragma once

#include <QColor>

// The fixed display colour of output channel 0..11 (shown "CH1".."CH12"): its response curve,
// its display switch and its measurement traces. Any other index gives an invalid colour.
QColor channelColor(int index);
