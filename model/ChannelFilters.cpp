/*
 * Copies a channel's current values into plain structs; later changes to the channel do not reach
 * a copy already made.
 */
#include "model/ChannelFilters.h"

#include "model/OutputChannel.h"

namespace channelfilters {

response::Elements elements(const OutputChannel& channel)
{
    response::Elements elements;
    for (int j = 0; j < response::ElementCount; ++j) {
        response::Element& e = elements[size_t(j)];
        e.gain = channel.bandGain(j);
        e.q = channel.bandQ(j);
        e.frequency = channel.bandFrequency(j);
        e.order = channel.bandOrder(j);
    }
    return elements;
}

dsp::OutputStage outputStage(const OutputChannel& channel)
{
    // The values are matched by position, so their order must stay that of OutputStage.
    return {channel.gain(), channel.isOn(), channel.delay(), channel.phase()};
}

} // namespace channelfilters
