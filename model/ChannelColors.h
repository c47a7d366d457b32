#pragma once

#include <QtGlobal>

// The fixed colour of output channel 0..11 ("CH1".."CH12") as 0xRRGGBB: its response curve on
// the display, its display switch, its measurement traces and its curve in the tune report.
// Black (0) for any other index, which callers treat as no colour.
quint32 channelRgb(int index);
