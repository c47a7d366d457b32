#include "vproc/VirtualRoom.h"

#include "device/MeasureResults.h"
#include "dsp/ExactResponse.h"
#include "dsp/FilterDesign.h"

#include <QtMath>

#include <cmath>

namespace {

constexpr double SpeedOfSoundMPerMs = 0.34;
constexpr double NoiseFloorDb = -85.0;

// Where each speaker role sits from the listening position, in metres (index = role code).
constexpr std::array<double, 21> RoleDistance = {
    0.00,                   // NOTUSED
    1.05, 1.40,             // FL FULL, FR FULL
    0.85, 1.20,             // FL TW, FR TW
    0.95, 1.30,             // FL MR, FR MR
    1.00, 1.35,             // FL WF, FR WF
    0.95, 0.90,             // CENTER2, CENTER1
    1.70, 1.85,             // RL TW, RR TW
    1.75, 1.90,             // RL MR, RR MR
    1.80, 1.95,             // RL WF, RR WF
    2.30, 2.40,             // SUB1, SUB2
    1.75, 1.90,             // RL FULL, RR FULL
};

bool isTweeter(int role) { return role == 3 || role == 4 || role == 11 || role == 12; }
bool isSubwoofer(int role) { return role == 17 || role == 18; }

// A Butterworth-like skirt: 0 dB in the pass band, order x 6 dB/oct beyond the corner.
double skirtDb(double ratio, double order)
{
    if (order <= 0.0 || ratio <= 0.0)
        return 0.0;
    return -10.0 * std::log10(1.0 + std::pow(ratio, 2.0 * order));
}

} // namespace

std::array<unsigned char, VirtualRoom::MicBands> VirtualRoom::nextMicLevels(const DspConfig& config)
{
    std::array<unsigned char, MicBands> levels{};
    const double t = m_micStep++;
    // Music through the system: a cabin boom in the low bands, falling towards the top; a
    // slow swell over time and a little flicker on every poll.
    const double volumeDb = qBound(-40.0, double(config.block().outputVolume), 6.0);
    for (int k = 0; k < MicBands; ++k) {
        const double boom = 28.0 * std::exp(-std::pow((k - 5) / 3.5, 2.0));
        const double base = 150.0 + boom - 1.6 * k + 1.5 * volumeDb;
        const double swell = 12.0 * std::sin(t * 0.09 + k * 0.4);
        const double flicker = m_random.bounded(13) - 6;
        levels[size_t(k)] = static_cast<unsigned char>(qBound(0.0, base + swell + flicker, 255.0));
    }
    return levels;
}

double VirtualRoom::sweepFrequency(int index)
{
    return SweepCurve::frequency(index);
}

bool VirtualRoom::hasSpeaker(const DspConfig& config, int channel)
{
    if (!config.isChannel(channel) || !config.isOutputOn(channel))
        return false;
    const int role = config.speakerRole(channel);
    return role >= 1 && role < int(RoleDistance.size());
}

double VirtualRoom::speakerDb(const DspConfig& config, int channel, double f) const
{
    const int role = config.speakerRole(channel);
    // The driver's own bandwidth.
    double db = -22.0;
    if (isTweeter(role))
        db += skirtDb(1800.0 / f, 2.0);
    else if (isSubwoofer(role))
        db += skirtDb(f / 180.0, 2.0) + skirtDb(25.0 / f, 1.0);
    else
        db += skirtDb(55.0 / f, 2.0);

    // What this car does to it, drawn from the room's seed, different for every channel.
    QRandomGenerator car(m_roomSeed * 7919u + quint32(channel) * 104729u + 17u);
    const auto uniform = [&car](double lo, double hi) { return lo + (hi - lo) * car.generateDouble(); };
    // Cabin gain below 80 Hz.
    db += uniform(5.0, 10.0) / (1.0 + std::pow(f / 80.0, 2.0));
    // A few resonances and dips in the midrange.
    const int features = 3 + int(car.bounded(3));
    for (int i = 0; i < features; ++i) {
        const double hz = 150.0 * std::pow(5000.0 / 150.0, uniform(0.0, 1.0));
        const double gain = uniform(4.0, 10.0) * (car.bounded(2) ? 1.0 : -1.0);
        db += dsp::magnitudeDb(dsp::peaking(gain, hz, uniform(1.2, 6.0)).at(f));
    }
    // One deep narrow cancellation.
    const double nullHz = 300.0 * std::pow(10.0, uniform(0.0, 1.0));
    db += dsp::magnitudeDb(dsp::peaking(-uniform(15.0, 24.0), nullHz, uniform(10.0, 16.0)).at(f));
    // The top rises or falls from 2 kHz, by a few dB per decade.
    const double tilt = uniform(-4.0, 3.0);
    if (f > 2000.0)
        db += tilt * std::log10(f / 2000.0);
    return db;
}

response::Elements VirtualRoom::channelElements(const DspConfig& config, int channel)
{
    response::Elements elements{};
    if (!config.isChannel(channel))
        return elements;
    const layout::ChannelConfig& ch = config.block().channels[channel];
    const bool bypassed = config.isEqBypassed(channel);
    for (int j = 0; j < response::ElementCount; ++j) {
        const layout::FilterBand& band = ch.bands[j];
        response::Element& e = elements[size_t(j)];
        e.gain = bypassed && j < response::EqBandCount ? 0.0 : band.gain;
        e.q = band.q;
        e.frequency = std::isfinite(band.frequency) ? int(std::lround(qBound(0.0f, band.frequency, 100000.0f))) : 0;
        e.order = band.order;
    }
    return elements;
}

double VirtualRoom::responseDb(const DspConfig& config, int channel, double f) const
{
    if (!hasSpeaker(config, channel))
        return NoiseFloorDb + 2.0 * std::sin(f / 37.0);

    // What the processor does to the channel, as it runs its filters.
    const layout::ChannelConfig& ch = config.block().channels[channel];
    const response::Elements elements = channelElements(config, channel);
    double db = speakerDb(config, channel, f) + dsp::magnitudeDb(dsp::channelResponse(elements, f));
    db += qBound(-40.0, double(ch.gain), 12.0) + qBound(-40.0, double(config.block().outputVolume), 6.0);
    return db;
}

float VirtualRoom::sweepValue(const DspConfig& config, int channel, int index) const
{
    double db = responseDb(config, channel, sweepFrequency(index));
    if (!std::isfinite(db))
        db = NoiseFloorDb;
    // Above 1 kHz the microphone's position shows: a little ripple of its own for every sweep.
    const double f = sweepFrequency(index);
    if (f > 1000.0 && hasSpeaker(config, channel)) {
        QRandomGenerator noise(m_roomSeed * 31u + quint32(m_position) * 65537u + quint32(channel) * 401u + quint32(index));
        db += (noise.generateDouble() - 0.5) * 1.2 * std::min(1.0, std::log2(f / 1000.0) / 2.0);
    }
    return float(std::pow(10.0, qBound(-95.0, db, -0.5) / 10.0));
}

float VirtualRoom::speakerDistance(const DspConfig& config, int channel)
{
    if (!hasSpeaker(config, channel))
        return 0.002f * float(channel % 3);
    const double delay = qBound(0.0, config.outputDelay(channel), 20.0);
    return float(RoleDistance[size_t(config.speakerRole(channel))] + delay * SpeedOfSoundMPerMs);
}

float VirtualRoom::speakerPhase(const DspConfig& config, int channel)
{
    if (!hasSpeaker(config, channel))
        return 0.004f;
    // A channel set to 180 degrees plays inverted, and the test hears it so.
    const bool inverted = std::fabs(config.outputPhase(channel) - 180.0) < 1.0;
    const float magnitude = 0.35f + 0.05f * float(channel % 4);
    return inverted ? magnitude : -magnitude;
}
