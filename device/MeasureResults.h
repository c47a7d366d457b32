#pragma once

#include "dsp/MeasurementPoints.h"

#include <QVector>

// What the measurements leave behind, per output channel.

// A frequency sweep's curve: 400 points in dB, how many of them the display may draw, and
// how many have arrived from the processor.
struct SweepCurve {
    static constexpr int PointCount = measure::SweepPointCount;
    static constexpr double Unmeasured = 50.0;   // above the plot: a point not yet measured

    QVector<double> points = QVector<double>(PointCount, Unmeasured);
    int shown = 0;
    int received = 0;

    // The frequency the processor plays at point 0..399.
    static double frequency(int index) { return measure::sweepPointFrequency(index); }
};

// The delay and phase test's finding for one speaker: all zero when none answered. The
// processor reports the distance; the delay is the time sound takes over it, which the
// parameter facade fills in with the model's speed of sound.
struct SpeakerReading {
    double delayMs = 0.0;
    double phaseDeg = 0.0;   // 0 or 180
    double distanceM = 0.0;
};
