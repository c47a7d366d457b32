#pragma once

#include "device/DspConfig.h"

#include <QRandomGenerator>

#include <array>

// The car cabin the virtual processor's measurement microphone listens to: a plausible
// spectrum that drifts like a real room, sweep responses shaped by each channel's own
// equaliser and crossovers, and speaker distances by speaker role. Deterministic for a
// given seed, so tests can rely on it.
class VirtualRoom
{
public:
    static constexpr int MicBands = 32;
    static constexpr int SweepPoints = 400;

    explicit VirtualRoom(quint32 seed = 2018) : m_random(seed) {}
    void reseed(quint32 seed) { m_random.seed(seed); m_micStep = 0; }

    // One microphone poll: 32 band levels on a 0..255 scale; each poll moves a little.
    std::array<unsigned char, MicBands> nextMicLevels(const DspConfig& config);

    // The frequency of sweep point 0..399: 20 Hz to 20 kHz, evenly spaced in octaves.
    static double sweepFrequency(int index);
    // The level the microphone hears at a sweep point of one channel, as the raw linear
    // value the processor reports (0 dB = 1.0), always within -95..-0.5 dB.
    static float sweepValue(const DspConfig& config, int channel, int index);

    // Speaker test: the distance in metres the test hears for a channel (its delay included),
    // and the raw phase reading (sign = polarity, magnitude > 0.02 when a speaker answers).
    // Both are about zero for channels without a speaker (role "NOTUSED", muted or absent).
    static float speakerDistance(const DspConfig& config, int channel);
    static float speakerPhase(const DspConfig& config, int channel);

private:
    static bool hasSpeaker(const DspConfig& config, int channel);
    static double responseDb(const DspConfig& config, int channel, double frequency);

    QRandomGenerator m_random;
    int m_micStep = 0;
};
