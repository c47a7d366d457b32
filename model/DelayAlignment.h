#pragma once

#include <QList>

class DataManager;

// Output delays that let every speaker found by the delay and phase test arrive at the
// listening position together: the farthest speaker plays at once, each nearer one waits for
// the extra distance the farthest one's sound travels. The test measures each speaker through
// its channel's present delay, so that delay's share is taken off the reported distance first.
// With the delays go the polarities: a speaker the test heard at 180° gets its output phase at
// 180°, one heard at 0° whose output phase is 180° goes back to 0°.
namespace DelayAlignment {

struct Proposal {
    int channel = 0;
    double distanceM = 0.0;
    double currentMs = 0.0;
    double proposedMs = 0.0;   // inside the delay's range, in its steps
    bool limited = false;      // the exact figure lay beyond the delay's range
    double currentPhase = 0.0; // the output phase now, degrees
    double proposedPhase = 0.0;// as the test heard the speaker: 0 or 180
    bool setPhase = true;      // the installer keeps the phase change (when there is one)

    bool changesPhase() const { return proposedPhase != currentPhase; }
};

// One proposal per channel whose speaker was found (a measured distance above zero), in
// channel order; empty when no speaker was found. Applying it and testing again proposes the
// same delays.
QList<Proposal> propose(const DataManager& data);

// Sets each proposed delay, and each phase change kept, through the facade: one edit.
void apply(DataManager& data, const QList<Proposal>& proposals);

} // namespace DelayAlignment
