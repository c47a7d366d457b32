/*
 * Waits by constructing a temporary event waiter for the scaled milliseconds, cut to a whole
 * number.
 */
#include "model/MessagePause.h"

#include "device/QEventWaiter.h"

namespace messagepause {

namespace {
double g_scale = 1.0;
}

void pause(int ms)
{
    QEventWaiter{int(ms * g_scale)};
}

void setScale(double scale)
{
    g_scale = scale < 0.0 ? 0.0 : scale;
}

} // namespace messagepause
