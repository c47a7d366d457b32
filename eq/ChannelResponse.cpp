#include "eq/ChannelResponse.h"

#include "model/OutputChannel.h"

namespace response {

Elements channelElements(const OutputChannel& channel)
{
    Elements elements;
    for (int j = 0; j < ElementCount; ++j) {
        Element& e = elements[size_t(j)];
        e.gain = channel.bandGain(j);
        e.q = channel.bandQ(j);
        e.frequency = channel.bandFrequency(j);
        e.order = channel.bandOrder(j);
    }
    return elements;
}

} // namespace response
