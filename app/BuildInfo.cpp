/*
 * Yields the date and time this source was last compiled, as one literal.
 */
#include "app/BuildInfo.h"

const char* buildStamp()
{
    return __DATE__ " " __TIME__;
}
