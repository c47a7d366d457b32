#pragma once

#include "dsp/Elements.h"

#include <array>
#include <cstddef>

// The standard third-octave centres, one per EQ band: where the bands of a new image start,
// the slots the fit sorts its bands into, the strips' first frequencies and the display's
// frequency ticks. Plain numbers, so that the device link may read them too.
namespace response {

constexpr std::array<int, EqBandCount> BandCentresHz = {
    20,   25,   31,   40,   50,   63,   80,    100,   125,   160,   200,
    250,  315,  400,  500,  630,  800,  1000,  1250,  1600,  2000,  2500,
    3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000,
};

// The centre of band 0..30, 0 for any other index.
constexpr int bandCentreHz(int band)
{
    return band >= 0 && band < EqBandCount ? BandCentresHz[std::size_t(band)] : 0;
}

} // namespace response
