/*
 * Looks up a colour in a fixed table.
 */
#include "model/ChannelColors.h"

#include <iterator>

namespace {

constexpr quint32 ChannelColors[] = {
    0x4275BF, 0xA0D9F6, 0x009B4C, 0xACCE22, 0xF08519, 0xF5B193,
    0xE40082, 0xD59961, 0xE83B27, 0xFEE136, 0x62BDEA, 0xC279B4,
};

} // namespace

quint32 channelRgb(int index)
{
    // The bound follows the table's length: with twelve entries, 12 already gives 0.
    if (index < 0 || index >= int(std::size(ChannelColors)))
        return 0;
    return ChannelColors[index];
}
