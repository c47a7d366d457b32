#pragma once

#include <QString>

#include <vector>

// The response an equalised channel should have, as a level in dB at each frequency. Only its
// shape matters: the fit places it at the measured curve's mean level.
namespace eqtarget {

struct Target {
    QString name;               // "Flat", "Car" or the file's name
    std::vector<double> hz;     // by rising frequency; empty means flat
    std::vector<double> db;

    // Interpolated on the log-frequency axis, held constant beyond the first and last points.
    double at(double f) const;
};

Target flat();

// The curve most car tunes aim at: bassRiseDb at and below 60 Hz, falling straight on the
// log-frequency axis to 0 dB at 200 Hz, flat to 2 kHz, then falling straight to
// -0.75 x trebleFallDb at 10 kHz and -trebleFallDb at 20 kHz (by default +6 dB, -3 and -4 dB).
constexpr double CarBassRiseDb = 6.0;
constexpr double CarTrebleFallDb = 4.0;
Target car(double bassRiseDb = CarBassRiseDb, double trebleFallDb = CarTrebleFallDb);

// A house-curve file: "frequency dB" lines; lines starting with '*' or '#' are comments. The
// error says why nothing could be read.
struct Parsed {
    Target target;
    QString error;
};
Parsed parse(const QString& text, const QString& name);

} // namespace eqtarget
