#include "eq/EQDisplayPainter.h"

#include "eq/ChannelColor.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using response::Element;

namespace {

const QColor MarkerPurple(109, 15, 242);
const QColor PlotBackground(0, 0, 0, 30);
const QColor GridColor(255, 255, 255, 100);
const QColor ScaleColor(Qt::black);
const QColor ReadoutBacking(255, 255, 255, 230);
constexpr int FillAlpha = 30;
constexpr int DbStep = 5;

int t(double v) { return int(v); }   // design sizes truncate toward zero

QString text(const char* source)
{
    return QCoreApplication::translate("EQDisplayPanel", source);
}

} // namespace

const QVector<int>& EQDisplayPainter::labelFrequencies()
{
    static const QVector<int> labels = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    return labels;
}

const QVector<int>& EQDisplayPainter::tickFrequencies()
{
    static const QVector<int> ticks = {20,   25,   31,   40,   50,   63,    80,    100,   125,   160,  200,
                                       250,  315,  400,  500,  630,  800,   1000,  1250,  1600,  2000, 2500,
                                       3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    return ticks;
}

EQDisplayPainter::EQDisplayPainter(QPainter* painter, const response::Geometry& g, const eqdisplay::Ratios& r,
                                   const QFont& font, const QSize& size)
    : m_p(painter), m_g(g), m_r(r), m_font(font), m_metrics(font), m_size(size)
{
    m_bottom = t(m_g.row(response::BottomDb));
    m_top = t(m_g.row(response::TopDb));
}

void EQDisplayPainter::paint(const QVector<Channel>& channels)
{
    m_p->save();
    m_p->setFont(m_font);
    drawPlotBackground();
    drawDbScale();
    drawFrequencyScale();

    // In layers, each with the channels in order (later over earlier): every curve, then the
    // band markers, then the high- and low-pass tags, last the readout. So no curve covers a
    // marker, no band box a filter tag, and nothing the selected element's numbers.
    m_p->setRenderHint(QPainter::Antialiasing, true);
    for (const Channel& c : channels)
        drawCurve(c);
    for (const Channel& c : channels)
        drawMarkers(c, false);
    for (const Channel& c : channels)
        drawMarkers(c, true);
    for (const Channel& c : channels) {
        if (c.selectedElement >= 0)
            drawReadout(c);
    }
    m_p->restore();
}

void EQDisplayPainter::drawPlotBackground()
{
    m_p->fillRect(QRectF(QPointF(m_g.gridLeft, m_g.row(response::TopDb)),
                         QPointF(m_g.gridRight, m_g.row(response::BottomDb))),
                  PlotBackground);
}

void EQDisplayPainter::drawDbScale()
{
    const int right = t(m_g.gridLeft - 4 * m_r.rx);
    const int left = t(right - 8 * m_r.rx);
    const int fh = m_metrics.height();
    const QPen scalePen(ScaleColor, 1);
    const QPen gridPen(GridColor, 1);

    for (int dB = int(response::BottomDb); dB <= int(response::TopDb); ++dB) {
        const int z = t(m_g.row(dB));
        const bool major = dB % DbStep == 0;
        m_p->setPen(scalePen);
        m_p->drawLine(t(right - (major ? 6 : 3) * m_r.rx), z, right, z);
        if (!major)
            continue;
        const QRect box(t(left - 20 * m_r.rx), z - fh / 2, t(20 * m_r.rm), fh);
        m_p->drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(dB));
        m_p->setPen(gridPen);
        m_p->drawLine(m_g.gridLeft, z, m_g.gridRight, z);
    }
    m_p->setPen(gridPen);
    const QPointF top(0, m_g.row(response::TopDb));
    const QPointF bottom(0, m_g.row(response::BottomDb));
    for (int x : {m_g.gridLeft, m_g.gridRight})
        m_p->drawLine(QPointF(x, top.y()), QPointF(x, bottom.y()));
}

void EQDisplayPainter::drawFrequencyScale()
{
    const int fh = m_metrics.height();
    const int labelWidth = t(40 * m_r.rx);
    m_p->setPen(QPen(ScaleColor, 1));
    for (int f : tickFrequencies()) {
        const int a = t(m_g.column(f));
        if (labelFrequencies().contains(f)) {
            m_p->drawLine(a, m_bottom, a, t(m_bottom + 6 * m_r.ry));
            const QRect box(a - labelWidth / 2, m_bottom, labelWidth, t(13 * m_r.ry + fh));
            m_p->drawText(box, Qt::AlignCenter, QString::number(f));
        } else {
            m_p->drawLine(a, m_bottom, a, t(m_bottom + 3 * m_r.ry));
        }
    }
}

void EQDisplayPainter::drawCurve(const Channel& c)
{
    const QColor color = channelColor(c.index);
    const int x20 = t(m_g.x20);
    const QRect plot(x20, m_top, t(m_g.curveRight - m_g.x20), m_bottom - m_top + 1);
    m_p->setClipRect(plot);

    m_p->setPen(QPen(color, 1));
    m_p->drawLine(QPointF(m_g.curveLeft, m_g.zeroRow), QPointF(m_g.gridRight, m_g.zeroRow));

    QPolygonF outline = response::combinedCurve(m_g, c.elements);
    if (!outline.isEmpty()) {
        outline.prepend(QPointF(m_g.curveLeft, m_bottom));
        outline.append(QPointF(m_g.curveRight, m_bottom));
        m_p->drawPolyline(outline);
        QColor fill = color;
        fill.setAlpha(FillAlpha);
        m_p->setPen(Qt::NoPen);
        m_p->setBrush(fill);
        m_p->drawPolygon(outline);
        m_p->setBrush(Qt::NoBrush);
    }
    m_p->setClipping(false);
}

void EQDisplayPainter::drawMarkers(const Channel& c, bool filters)
{
    const QColor color = channelColor(c.index);
    for (int j = filters ? response::HighPass : 0; j < (filters ? response::ElementCount : response::EqBandCount); ++j) {
        const Element& e = c.elements[size_t(j)];
        if (!eqdisplay::hasMarker(e, j))
            continue;
        const QPoint marker = eqdisplay::markerPoint(m_g, e, j);
        const bool filter = filters;
        if (filter)
            drawFilterTag(marker, j);
        drawDot(marker);
        if (filter) {
            const int radius = t(10 * m_r.ry);
            m_p->setPen(QPen(color, 2 * m_r.ry));
            m_p->setBrush(Qt::NoBrush);
            m_p->drawEllipse(QPointF(marker), radius, radius);
        }
        if (j == c.selectedElement)
            drawSelection(c, j, marker);
        else if (!filter)
            drawBandBox(marker, j);
    }
}

void EQDisplayPainter::drawFilterTag(const QPoint& marker, int element)
{
    const int w = t(30 * m_r.rx);
    const int h = t(16 * m_r.ry);
    const QRect box(marker.x() - w / 2, t(m_g.zeroRow - h / 2.0 - 26 * m_r.ry), w, h);
    m_p->setPen(MarkerPurple);
    m_p->setBrush(MarkerPurple);
    m_p->drawLine(QPointF(box.x() + w / 2.0, box.y() + h / 2.0), marker);
    m_p->drawRoundedRect(box, t(3 * m_r.ry), 25, Qt::RelativeSize);
    m_p->setPen(Qt::white);
    m_p->drawText(box, Qt::AlignCenter, text(element == response::HighPass ? "HPF" : "LPF"));
}

void EQDisplayPainter::drawBandBox(const QPoint& marker, int element)
{
    const int side = t(12 * m_r.rx);
    const QRect box(marker.x() - side / 2, t(marker.y() - 26 * m_r.ry), side, side);
    m_p->setPen(MarkerPurple);
    m_p->setBrush(MarkerPurple);
    m_p->drawLine(QPointF(box.x() + side / 2.0, box.y() + side / 2.0), marker);
    m_p->drawRoundedRect(box, t(3 * m_r.ry), 25, Qt::RelativeSize);
    m_p->setPen(Qt::white);
    m_p->drawText(box, Qt::AlignCenter, QString::number(element + 1));
}

void EQDisplayPainter::drawDot(const QPoint& marker)
{
    const int radius = t(4 * m_r.ry);
    m_p->setPen(QPen(Qt::white, 1));
    m_p->setBrush(MarkerPurple);
    m_p->drawEllipse(QPointF(marker), radius, radius);
}

void EQDisplayPainter::drawSelection(const Channel& c, int element, const QPoint& marker)
{
    const QColor color = channelColor(c.index);
    const bool filter = eqdisplay::isFilter(element);
    const int radius = t((filter ? 10 : 8) * m_r.ry);
    m_p->setPen(QPen(color, t((filter ? 5 : 2) * m_r.ry)));
    m_p->setBrush(Qt::NoBrush);
    m_p->drawEllipse(QPointF(marker), radius, radius);

    // The element's own shape, under the plot clip.
    const Element& e = c.elements[size_t(element)];
    m_p->setClipRect(QRect(t(m_g.x20), m_top, t(m_g.curveRight - m_g.x20), m_bottom - m_top + 1));
    m_p->setPen(QPen(color, 1));
    if (filter) {
        m_p->drawPolyline(response::filterCurve(m_g, e, element));
    } else {
        const QPolygonF shape = response::bandCurve(m_g, e);
        if (!shape.isEmpty())
            m_p->drawPolygon(shape);
    }
    m_p->setClipping(false);
}

void EQDisplayPainter::drawReadout(const Channel& c)
{
    const int element = c.selectedElement;
    const Element& e = c.elements[size_t(element)];
    if (!eqdisplay::hasMarker(e, element))
        return;
    const QPoint marker = eqdisplay::markerPoint(m_g, e, element);
    const QLocale locale;

    QStringList lines;
    lines << text("F: %1").arg(double(e.frequency), 0, 'g', 6);
    QPoint origin;
    const int step = t(12 * m_r.ry);
    const bool filter = eqdisplay::isFilter(element);
    if (filter) {
        origin = QPoint(t(marker.x() - 16 * m_r.rx), t(m_g.zeroRow + 25 * m_r.ry));
    } else {
        lines << text("G: %1").arg(locale.toString(e.gain, 'f', 1));
        lines << text("Q: %1").arg(locale.toString(e.q, 'f', 1));
        const int above = t(marker.y() - 35 * m_r.ry);
        const int below = t(marker.y() + 20 * m_r.ry);
        // The readout goes above a boost and below a cut, but never off the widget or onto
        // the frequency labels: then it takes the other side.
        const int ascent = m_metrics.ascent();
        const int span = step * (int(lines.size()) - 1) + m_metrics.descent();
        const bool fitsAbove = above - ascent >= 0;
        const bool fitsBelow = below + span <= m_bottom;
        const bool preferAbove = marker.y() < m_g.zeroRow;
        int y = preferAbove ? above : below;
        if (preferAbove && !fitsAbove && fitsBelow)
            y = below;
        else if (!preferAbove && !fitsBelow && fitsAbove)
            y = above;
        origin = QPoint(t(marker.x() - 2 * m_r.rx), std::max(y, ascent));
    }

    int width = 0;
    for (const QString& line : std::as_const(lines))
        width = std::max(width, m_metrics.horizontalAdvance(line));
    const int pad = std::max(1, t(2 * m_r.rm));
    origin.setX(std::max(pad, std::min(origin.x(), m_size.width() - 1 - pad - width)));

    // A light backing keeps the numbers legible over markers and curves of any colour.
    const QRect backing(origin.x() - pad, origin.y() - m_metrics.ascent() - pad, width + 2 * pad,
                        step * (int(lines.size()) - 1) + m_metrics.height() + 2 * pad);
    m_p->setPen(Qt::NoPen);
    m_p->setBrush(ReadoutBacking);
    m_p->drawRoundedRect(backing, pad, pad);
    m_p->setBrush(Qt::NoBrush);
    m_p->setPen(MarkerPurple);
    for (int i = 0; i < lines.size(); ++i)
        m_p->drawText(QPoint(origin.x(), origin.y() + i * step), lines[i]);
}
