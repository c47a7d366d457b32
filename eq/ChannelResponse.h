#pragma once

#include "eq/ResponseMath.h"

class OutputChannel;

namespace response {

// The 33 filter elements of a live channel, as the facade reports them.
Elements channelElements(const OutputChannel& channel);

} // namespace response
