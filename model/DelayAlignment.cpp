#include "model/DelayAlignment.h"

#include "model/Acoustics.h"
#include "model/DataManager.h"
#include "model/EditScope.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // The test hears every speaker through its channel, present delay included: a reported
    // distance is the speaker's path plus the way sound travels during that delay. Aligning
    // the paths, not the reports, keeps a second proposal after a re-test where the first one
    // left the delays.
    QList<double> paths;
    double farthest = -std::numeric_limits<double>::infinity();
    for (int c = 0; c < data.outputCount(); ++c) {
        const SpeakerReading r = data.testResults(c);
        if (!found(r))
            continue;
        Proposal p;
        p.channel = c;
        p.distanceM = r.distanceM;
        p.currentMs = data.outputDelay(c);
        p.currentPhase = data.outputPhase(c) != 0.0 ? 180.0 : 0.0;
        p.proposedPhase = r.phaseDeg != 0.0 ? 180.0 : 0.0;
        out << p;
        const double path = r.distanceM - acoustics::metresForMs(p.currentMs);
        paths << path;
        farthest = std::max(farthest, path);
    }
    const double stepsPerMs = std::round(1.0 / DataManager::delayStep);
    for (int i = 0; i < out.size(); ++i) {
        Proposal& p = out[i];
        const double exact = acoustics::msForMetres(farthest - paths.at(i));
        // As the delay field takes it: whole steps, inside the range.
        const double stepped = std::round(exact * stepsPerMs) / stepsPerMs;
        p.proposedMs = std::clamp(stepped, DataManager::delayMin, DataManager::delayMax);
        p.limited = stepped > DataManager::delayMax;
    }
    return out;
}

void apply(DataManager& data, const QList<Proposal>& proposals)
{
    QVector<int> channels;
    for (const Proposal& p : proposals) {
        if (float(p.proposedMs) != float(p.currentMs) || (p.setPhase && p.changesPhase()))
            channels << p.channel;
    }
    // One step to undo, delays and phases together.
    const EditScope edit(&data, EditField::Kind::ApplyDelays, channels);
    // The facade sets exactly the channel it is given (pair links act in the delay row only),
    // so linked channels each get their own figure here.
    for (const Proposal& p : proposals) {
        data.setOutputDelay(p.channel, p.proposedMs);
        if (p.setPhase && p.changesPhase())
            data.setOutputPhase(p.channel, p.proposedPhase);
    }
}

} // namespace DelayAlignment
