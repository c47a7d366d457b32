#include "model/DelayAlignment.h"

#include "model/DataManager.h"

#include <algorithm>
#include <cmath>

namespace DelayAlignment {

namespace {

bool found(const SpeakerReading& r)
{
    return std::isfinite(r.distanceM) && r.distanceM > 0.0;
}

} // namespace

QList<Proposal> propose(const DataManager& data)
{
    QList<Proposal> out;
    double farthest = 0.0;
    for (int c = 0; c < data.outputCount(); ++c) {
        const SpeakerReading r = data.testResults(c);
        if (!found(r))
            continue;
        Proposal p;
        p.channel = c;
        p.distanceM = r.distanceM;
        p.currentMs = data.outputDelay(c);
        out << p;
        farthest = std::max(farthest, r.distanceM);
    }
    for (Proposal& p : out) {
        const double exact = (farthest - p.distanceM) / SpeedOfSoundMps * 1000.0;
        // As the delay field takes it: whole steps, inside the range.
        const double stepsPerMs = std::round(1.0 / DataManager::delayStep);
        const double stepped = std::round(exact * stepsPerMs) / stepsPerMs;
        p.proposedMs = std::clamp(stepped, DataManager::delayMin, DataManager::delayMax);
        p.limited = stepped > DataManager::delayMax;
    }
    return out;
}

void apply(DataManager& data, const QList<Proposal>& proposals)
{
    // The facade sets exactly the channel it is given (pair links act in the delay row only),
    // so linked channels each get their own figure here.
    for (const Proposal& p : proposals)
        data.setOutputDelay(p.channel, p.proposedMs);
}

} // namespace DelayAlignment
