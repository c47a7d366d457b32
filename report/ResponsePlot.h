#pragma once

#include "device/DspConfig.h"
#include "dsp/Elements.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace report {

// A channel's filters as the display draws them: with the EQ bypassed, the bands read flat.
response::Elements channelElements(const DspConfig& config, const DspConfig& flat, int chn);

// The channel's exact response as (frequency in Hz, gain in dB) points from 20 Hz to 20 kHz:
// the processor's filters, as the EQ display draws them.
QVector<QPointF> responsePoints(const response::Elements& elements);

struct Curve {
    QVector<QPointF> points;   // (Hz, dB)
    QColor color;
    bool dashed = false;       // a muted channel
};

// The display's axes in a rectangle of device units: logarithmic 20 Hz to 20 kHz across, the
// display's dB range up the side, with grid, labels and the curves clipped to the plot.
// unit: device units per millimetre.
void drawPlot(QPainter& painter, const QRectF& area, const QList<Curve>& curves, double unit);

} // namespace report
