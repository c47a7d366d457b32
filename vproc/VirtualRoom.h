#pragma once

#include "device/DspConfig.h"
#include "dsp/Elements.h"

#include <QRandomGenerator>

#include <array>

// The car cabin the virtual processor's measurement microphone listens to: a plausible
// spectrum that drifts like a real room; for every channel a speaker with what a car does to
// it (cabin gain, resonances, a deep narrow cancellation, a rising or falling top), heard
// through the channel's own equaliser and crossovers with the exact filter math; and speaker
// distances by speaker role. Deterministic for a given seed, so tests can rely on it; each
// sweep stands for a new microphone position, with its own little noise above 1 kHz.
class VirtualRoom
{
public:
    static constexpr int MicBands = 32;
    static constexpr int SweepPoints = 400;

    explicit VirtualRoom(quint32 seed = 2018) : m_random(seed), m_roomSeed(seed) {}
    void reseed(quint32 seed) { m_random.seed(seed); m_micStep = 0; }
    // Another car: every channel's speaker response changes with the seed.
    void setRoomSeed(quint32 seed) { m_roomSeed = seed; }
    quint32 roomSeed() const { return m_roomSeed; }
    // A sweep starts: the microphone stands somewhere else than for the sweep before.
    void startSweep() { ++m_position; }
    int position() const { return m_position; }

    // One microphone poll: 32 band levels on a 0..255 scale; each poll moves a little.
    std::array<unsigned char, MicBands> nextMicLevels(const DspConfig& config);

    // The frequency of sweep point 0..399: 20 Hz to 20 kHz, evenly spaced in octaves.
    static double sweepFrequency(int index);
    // The level the microphone hears at a sweep point of one channel, as the raw linear
    // value the processor reports (0 dB = 1.0), always within -95..-0.5 dB.
    float sweepValue(const DspConfig& config, int channel, int index) const;
    // What the microphone hears of a channel at a frequency, in dB, without the noise: the
    // speaker in this car through the channel's filters, gain and the output volume.
    double responseDb(const DspConfig& config, int channel, double frequency) const;
    // A channel's filter elements as the processor runs them (its bands flat when bypassed).
    static response::Elements channelElements(const DspConfig& config, int channel);
    // The speaker in this car alone, before the processor touches it.
    double speakerDb(const DspConfig& config, int channel, double frequency) const;

    // Speaker test: the distance in metres the test hears for a channel (its delay included),
    // and the raw phase reading (sign = polarity, magnitude > 0.02 when a speaker answers).
    // Both are about zero for channels without a speaker (role "NOTUSED", muted or absent).
    static float speakerDistance(const DspConfig& config, int channel);
    static float speakerPhase(const DspConfig& config, int channel);

private:
    static bool hasSpeaker(const DspConfig& config, int channel);

    QRandomGenerator m_random;
    int m_micStep = 0;
    quint32 m_roomSeed;
    int m_position = 0;
};
