#pragma once

#include "dsp/Elements.h"
#include "dsp/ExactResponse.h"

class OutputChannel;

// A channel's filters and output stage as the facade holds them, in the numbers the
// signal-processing library takes: what the display draws and the command line prints.
namespace channelfilters {

// The 33 elements of the channel (31 bands, high-pass, low-pass).
response::Elements elements(const OutputChannel& channel);
// Its output gain, switch, delay and phase.
dsp::OutputStage outputStage(const OutputChannel& channel);

} // namespace channelfilters
