#pragma once

#include "device/UCharBuffer.h"

#include <QList>
#include <QString>

// What differs between two tunings, in the installer's words, one line per setting, channel by
// channel: "CH3 band 12: gain −3.0 → −4.5 dB", "CH1 high-pass: 80 Hz 24 dB/oct Linkwitz →
// 100 Hz", "mix: HIGH-IN in 2 → CH4: off → −6.0 dB". The texts come from the catalogue (context
// "TuneDiff"), so the window shows them in its language and tuvo-cli in English. Every byte of
// the scene counts: what no setting explains is still named, by its place in the scene, so two
// tunings without a line between them have the same fingerprint.
namespace tune {

// A tuning as compared: a scene's 11908 bytes and the channel counts of its model.
struct Tune {
    UCharBuffer scene;
    int inputs = 0;
    int outputs = 0;
};

struct Difference {
    // What changed, as a key for machines: "role", "high-pass", "low-pass", "band-gain",
    // "band-frequency", "band-q", "gain", "output", "delay", "phase", "eq", "mix", "data".
    QString setting;
    int channel = -1;   // 0-based output channel; -1 for data outside every channel
    int band = -1;      // 0..30 for the band settings
    QString input;      // mix: the input as the input page names it ("HIGH-IN in 2", "BT left")
    QString from;       // the value texts on either side of the arrow
    QString to;
    QString line;       // the whole line
};

// Empty when both hold the same bytes. Both must hold whole scenes for the same counts;
// compatible() says whether they do.
QList<Difference> compare(const Tune& a, const Tune& b);
bool compatible(const Tune& a, const Tune& b);

} // namespace tune
