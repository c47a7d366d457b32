/*
 * Turns a channel's filter settings into a response curve and draws such curves on a logarithmic
 * frequency axis. channelElements() collects the filter parameters, responsePoints() samples their
 * combined response, and drawPlot() places the results on the page. Points stay in Hz and dB until
 * they are drawn, so the same curve fits a plot of any size. Grid lines and curves go through the
 * same two mapping functions, which is what keeps a curve aligned with its scale.
 */
#include "report/ResponsePlot.h"

#include "dsp/ExactResponse.h"
#include "dsp/Limits.h"
#include "dsp/PlotGeometry.h"
#include "report/Sheet.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace report {

namespace {

// Log-spaced frequencies of a curve: finer than the pen on a printed page.
constexpr int CurvePoints = 600;


// The position is the share of the logarithmic span: on an axis from 20 Hz to 20 kHz, 200 Hz is
// one of three decades and lies a third of the way across. hz must be above zero.
double xOf(const QRectF& plot, double hz)
{
    const double span = std::log(dsp::FreqMax / dsp::FreqMin);
    return plot.left() + plot.width() * std::log(hz / dsp::FreqMin) / span;
}

// Device y grows downwards, so the difference is taken from TopDb: TopDb lands on the top edge and
// BottomDb on the bottom one. Values beyond the range map outside the plot, where drawPlot() clips
// them.
double yOf(const QRectF& plot, double dB)
{
    return plot.top() + plot.height() * (response::TopDb - dB) / (response::TopDb - response::BottomDb);
}

// Only the two ends carry the unit: 20 gives "20 Hz", 500 gives "500", 2000 gives "2k" and 20000
// gives "20 kHz". The integer division drops any remainder, which is fine for the round values
// drawPlot() labels.
QString hzLabel(int hz)
{
    if (hz == int(dsp::FreqMin))
        return QStringLiteral("%1 Hz").arg(hz);
    if (hz == int(dsp::FreqMax))
        return QStringLiteral("%1 kHz").arg(hz / 1000);
    return hz >= 1000 ? QStringLiteral("%1k").arg(hz / 1000) : QString::number(hz);
}

} // namespace

response::Elements channelElements(const DspConfig& config, const DspConfig& flat, int chn)
{
    response::Elements elements;
    for (int j = 0; j < response::ElementCount; ++j) {
        response::Element& e = elements[size_t(j)];
        // Gain, Q and frequency are read with flat at hand, so a bypassed equaliser can yield the
        // defaults; the order comes from config alone.
        e.gain = config.bandGain(chn, j, flat);
        e.q = config.bandQ(chn, j, flat);
        e.frequency = config.bandFrequency(chn, j, flat);
        e.order = config.bandOrder(chn, j);
    }
    return elements;
}

QVector<QPointF> responsePoints(const response::Elements& elements)
{
    QVector<QPointF> points;
    points.reserve(CurvePoints);
    const double span = std::log(dsp::FreqMax / dsp::FreqMin);
    for (int i = 0; i < CurvePoints; ++i) {
        // Dividing by CurvePoints - 1 makes the first point fall on FreqMin and the last on
        // FreqMax. Over 20 Hz to 20 kHz each point is about 1.2 % above the one before.
        const double hz = dsp::FreqMin * std::exp(span * i / (CurvePoints - 1));
        points.append(QPointF(hz, dsp::magnitudeDb(dsp::channelResponse(elements, hz))));
    }
    return points;
}

void drawPlot(QPainter& painter, const QRectF& area, const QList<Curve>& curves, double unit)
{
    // Room for the dB labels on the left and the frequency labels below.
    const QRectF plot = area.adjusted(10 * unit, 2 * unit, -2 * unit, -7 * unit);
    // Font, pen, brush, render hint and clip all change below; the matching restore() gives the
    // caller its painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(plot, QColor(248, 248, 250));

    const QFont labels = Sheet::font(7);
    painter.setFont(labels);
    const QPen minor(QColor(222, 222, 228), 0.15 * unit);
    const QPen major(QColor(185, 185, 195), 0.2 * unit);
    const QPen zero(QColor(120, 120, 130), 0.3 * unit);
    // Walks 10 to 100, 100 to 1000 and so on, skipping what lies off the axis. A full decade such
    // as 100 Hz comes up twice: first as k = 10 with the minor pen, then as k = 1 of the next
    // decade, whose major line and label go on top.
    for (int decade = 10; decade <= 10000; decade *= 10) {
        for (int k = 1; k <= 10; ++k) {
            const int hz = decade * k;
            if (hz < dsp::FreqMin || hz > dsp::FreqMax)
                continue;
            const bool labelled = k == 1 || k == 2 || k == 5 || hz == int(dsp::FreqMin) || hz == int(dsp::FreqMax);
            const double x = xOf(plot, hz);
            painter.setPen(labelled ? major : minor);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            if (labelled) {
                painter.setPen(QColor(80, 80, 80));
                // The end labels stay inside the plot's width.
                const int align = hz == int(dsp::FreqMin) ? Qt::AlignLeft : hz == int(dsp::FreqMax) ? Qt::AlignRight
                                                                                                    : Qt::AlignHCenter;
                // The label's box is 16 mm wide: it starts at the line for the lowest frequency,
                // ends at it for the highest, and is centred on it (8 mm each side) otherwise.
                const double left = align == Qt::AlignLeft ? x : align == Qt::AlignRight ? x - 16 * unit : x - 8 * unit;
                painter.drawText(QRectF(left, plot.bottom() + 0.8 * unit, 16 * unit, 4 * unit), align | Qt::AlignTop,
                                 hzLabel(hz));
            }
        }
    }
    // The steps count up from BottomDb, so the stronger 0 dB line appears only while BottomDb is a
    // multiple of 5.
    for (int dB = int(response::BottomDb); dB <= int(response::TopDb); dB += 5) {
        const double y = yOf(plot, dB);
        painter.setPen(dB == 0 ? zero : major);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QColor(80, 80, 80));
        painter.drawText(QRectF(area.left(), y - 2 * unit, 8.5 * unit, 4 * unit), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(dB));
    }
    // The unit of the gains above them; the frequencies carry theirs at both ends.
    painter.drawText(QRectF(area.left(), area.top() - 3.5 * unit, 8.5 * unit, 4 * unit), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("dB"));

    // Clipping starts only now, because the labels drawn before lie outside the plot.
    painter.setClipRect(plot);
    for (const Curve& curve : curves) {
        QPainterPath path;
        for (int i = 0; i < curve.points.size(); ++i) {
            const QPointF p(xOf(plot, curve.points[i].x()), yOf(plot, curve.points[i].y()));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        QPen pen(curve.color, 0.45 * unit);
        if (curve.dashed)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    // The clip goes before the frame is drawn; it would cut off the outer half of the frame's
    // line.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(120, 120, 130), 0.25 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.restore();
}

} // namespace report
