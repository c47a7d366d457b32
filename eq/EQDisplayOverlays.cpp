// The curves the response display draws beside a channel's own: what was measured, and what a
// fit aims at and predicts.
#include "eq/EQDisplayPainter.h"

#include "eq/ChannelColor.h"

#include <QPainter>

#include <algorithm>

void EQDisplayPainter::drawOverlays(const QVector<Channel>& channels)
{
    const double width = std::max(1.5, 2.0 * m_r.rm);
    m_p->save();
    m_p->setClipRect(plotClip());
    for (const Channel& c : channels) {
        const QColor color = channelColor(c.index);
        // The measurement: dotted in the channel's colour.
        drawOverlay(c.measured, QPen(color, width, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin));
        // The target: dashed and dark, so it reads as no channel's on the light plot.
        drawOverlay(c.target, QPen(QColor(30, 30, 40), width, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
        // The prediction: solid, darker than the channel's own curve and its fill.
        drawOverlay(c.predicted, QPen(color.darker(160), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    m_p->restore();
}

void EQDisplayPainter::drawOverlay(const QVector<QPointF>& hzDb, const QPen& pen)
{
    if (hzDb.size() < 2)
        return;
    QPolygonF line;
    line.reserve(hzDb.size());
    for (const QPointF& p : hzDb)
        line.append(QPointF(m_g.column(p.x()), curveRow(m_g.row(p.y()))));
    m_p->setPen(pen);
    m_p->setBrush(Qt::NoBrush);
    m_p->drawPolyline(line);
}
