#pragma once

#include <QList>
#include <QString>

class DspConfig;

// Tweeters and their high-pass filters: a tweeter role (FL, FR, RL or RR TW) whose high-pass
// is off, or set below the floor, can be destroyed by the next note. What an action would
// leave is compared with what the processor holds now, and only a tweeter it newly exposes
// counts, so that a drag already below the floor is asked about once.
namespace tweeterguard {

// The floor the settings start with, in hertz.
constexpr int DefaultFloorHz = 1000;

struct Exposed {
    int channel = 0;
    int role = 0;
    int highPassHz = 0;   // 0 when the high-pass is off
};

bool isTweeter(int role);
// Every tweeter of the image that the floor does not protect.
QList<Exposed> exposed(const DspConfig& image, int floorHz);
// Those exposed in after that are not in before.
QList<Exposed> newlyExposed(const DspConfig& before, const DspConfig& after, int floorHz);
// "This leaves CH3 (FL TW) with its high-pass at 200 Hz: tweeters can be damaged below 1 kHz.
// Continue?", naming every tweeter given.
QString question(const QList<Exposed>& tweeters, int floorHz);
// "1 kHz", "800 Hz", "1.5 kHz".
QString frequencyText(int hz);

} // namespace tweeterguard
