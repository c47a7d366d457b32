/*
 * Builds the filter an element's values call for and multiplies those filters into a channel's
 * response. Results stay complex until magnitudeDb or phaseDeg reduces them, so phase is still
 * there when channels are summed.
 */
#include "dsp/ExactResponse.h"

#include <algorithm>
#include <cmath>

namespace dsp {

Cascade elementFilter(const response::Element& e, int element)
{
    if (element == response::HighPass || element == response::LowPass) {
        // Orders below 0.5 mean no filter, while 0.5 itself rounds up to 1. The cap at MaxOrder
        // comes before rounding, so lround gets a small number.
        if (!std::isfinite(e.order) || !(e.order >= 0.5))
            return {};
        const int order = int(std::lround(std::min(e.order, double(MaxOrder))));
        const auto family = Family(std::clamp(response::familyIndex(e.q), 0, 2));
        return crossover(element == response::HighPass ? Pass::High : Pass::Low, family, order, e.frequency);
    }
    if (element < 0 || element >= response::EqBandCount)
        return {};
    return peaking(e.gain, e.frequency, e.q);
}

Complex channelResponse(const response::Elements& elements, double hz)
{
    Complex h = 1.0;
    for (int j = 0; j < response::ElementCount; ++j) {
        const Cascade c = elementFilter(elements[size_t(j)], j);
        if (!c.isIdentity())
            h *= c.at(hz);
    }
    return h;
}

Complex outputFactor(const OutputStage& stage, double hz)
{
    if (!stage.on || !std::isfinite(stage.gainDb))
        return 0.0;
    const double delay = std::isfinite(stage.delayMs) ? stage.delayMs / 1000.0 : 0.0;
    const double phase = std::isfinite(stage.phaseDeg) ? stage.phaseDeg * Pi / 180.0 : 0.0;
    // For example, 20 dB gives a factor of 10, and 1 ms at 250 Hz turns the phase by -90 degrees.
    return std::polar(std::pow(10.0, stage.gainDb / 20.0), phase - 2.0 * Pi * hz * delay);
}

double magnitudeDb(Complex h)
{
    const double power = std::norm(h);
    // Written as a negation so that NaN takes the floor too.
    if (!(power > 0.0))
        return MinDb;
    return std::max(MinDb, 10.0 * std::log10(power));
}

double phaseDeg(Complex h)
{
    return std::arg(h) * 180.0 / Pi;
}

} // namespace dsp
