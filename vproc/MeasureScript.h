#pragma once

#include <QList>
#include <QtGlobal>

#include <array>
#include <optional>

// Measurement answers a test sets in place of the virtual room's, so that exact raw values go
// over the real link: the microphone's band levels, the sweep's point batches one answer at a
// time, and the speaker test's distances and phases.
class MeasureScript
{
public:
    static constexpr int MicBands = 32;
    static constexpr int SweepBatch = 10;
    static constexpr int Speakers = 12;

    // One answer to a sweep point request, whatever start index was asked for.
    struct SweepAnswer {
        quint32 start = 0;
        std::array<float, SweepBatch> values{};
        quint32 code = 0;   // the reply code; 0 answers under the request's own code
    };

    // Every microphone poll answers these levels until cleared.
    void setMicLevels(const std::array<unsigned char, MicBands>& levels) { m_micLevels = levels; }
    const std::optional<std::array<unsigned char, MicBands>>& micLevels() const { return m_micLevels; }

    // Queued answers are used in order, one per request; then the room answers again.
    void queueSweepAnswer(const SweepAnswer& answer) { m_sweepAnswers.append(answer); }
    std::optional<SweepAnswer> takeSweepAnswer()
    {
        if (m_sweepAnswers.isEmpty())
            return std::nullopt;
        return m_sweepAnswers.takeFirst();
    }
    int queuedSweepAnswers() const { return int(m_sweepAnswers.size()); }

    // While set, every sweep answer marks all its points not ready: a microphone that hears
    // nothing of the sweep.
    void setSweepNeverReady(bool never) { m_sweepNeverReady = never; }
    bool sweepNeverReady() const { return m_sweepNeverReady; }

    // Every speaker test reads these per-channel values until cleared.
    void setSpeakerReadings(const std::array<float, Speakers>& distances, const std::array<float, Speakers>& phases)
    {
        m_distances = distances;
        m_phases = phases;
    }
    const std::optional<std::array<float, Speakers>>& distances() const { return m_distances; }
    const std::optional<std::array<float, Speakers>>& phases() const { return m_phases; }

    // Back to the room's answers.
    void clear() { *this = MeasureScript(); }

private:
    std::optional<std::array<unsigned char, MicBands>> m_micLevels;
    QList<SweepAnswer> m_sweepAnswers;
    std::optional<std::array<float, Speakers>> m_distances;
    std::optional<std::array<float, Speakers>> m_phases;
    bool m_sweepNeverReady = false;
};
