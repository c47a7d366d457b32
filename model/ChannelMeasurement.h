#pragma once

#include "device/MeasureResults.h"
#include "dsp/AutoEq.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// What the tool knows of how a channel sounds in the car: its sweeps at one or more
// microphone positions (or a measurement read from a file), kept for the run.
struct ChannelMeasurement {
    static constexpr int MaxPositions = 8;

    QVector<SweepCurve> positions;   // calibrated, each complete
    QString source;                  // the file it was read from; empty for sweeps
    QDateTime time;                  // of the last position taken

    bool isEmpty() const { return positions.isEmpty(); }
    // The power average of the positions, point by point; a point not measured in one of
    // them stays unmeasured.
    SweepCurve average() const;
    // The average's measured points at their frequencies, for the fit.
    autoeq::Measurement points() const;
};
