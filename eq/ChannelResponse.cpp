/*
 * Forwards to channelfilters::elements, so callers need only the response namespace.
 */
#include "eq/ChannelResponse.h"

#include "model/ChannelFilters.h"

namespace response {

Elements channelElements(const OutputChannel& channel)
{
    return channelfilters::elements(channel);
}

} // namespace response
