#include "vproc/VirtualRoom.h"

#include "device/MeasureResults.h"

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

double VirtualRoom::responseDb(const DspConfig& config, int channel, double f)
{
    if (!hasSpeaker(config, channel))
        return NoiseFloorDb + 2.0 * std::sin(f / 37.0);

    const int role = config.speakerRole(channel);
    // The cabin: low-frequency gain, a few reflections, a little air loss at the top.
    double db = -22.0 + 6.0 / (1.0 + std::pow(f / 80.0, 2.0))
        + 2.5 * std::sin(2.0 * M_PI * 1.7 * std::log10(f / 20.0)) - 3.0 * (f / 20000.0);
    // The driver's own bandwidth.
    if (isTweeter(role))
        db += skirtDb(1800.0 / f, 2.0);
    else if (isSubwoofer(role))
        db += skirtDb(f / 180.0, 2.0) + skirtDb(25.0 / f, 1.0);
    else
        db += skirtDb(55.0 / f, 2.0);

    // What the processor does to the channel.
    const layout::ChannelConfig& ch = config.block().channels[channel];
    if (!config.isEqBypassed(channel)) {
        for (int b = 0; b < layout::EqBandCount; ++b) {
            const layout::FilterBand& band = ch.bands[b];
            if (!(band.frequency > 0.0f) || !std::isfinite(band.gain) || !std::isfinite(band.q))
                continue;
            const double x = band.q * (f / band.frequency - band.frequency / f);
            db += band.gain / (1.0 + x * x);
        }
    }
    const layout::FilterBand& hp = ch.bands[layout::HighPassBand];
    const layout::FilterBand& lp = ch.bands[layout::LowPassBand];
    if (hp.frequency > 0.0f)
        db += skirtDb(hp.frequency / f, qBound(0.0f, hp.order, 8.0f));
    if (lp.frequency > 0.0f)
        db += skirtDb(f / lp.frequency, qBound(0.0f, lp.order, 8.0f));
    db += qBound(-40.0, double(ch.gain), 12.0) + qBound(-40.0, double(config.block().outputVolume), 6.0);
    return db;
}

float VirtualRoom::sweepValue(const DspConfig& config, int channel, int index)
{
    double db = responseDb(config, channel, sweepFrequency(index));
    if (!std::isfinite(db))
        db = NoiseFloorDb;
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
