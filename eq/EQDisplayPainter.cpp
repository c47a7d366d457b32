/*
 * Paints the response display, keeping what rarely changes in a cache passed in by the caller.
 * paint first brings the cached pictures up to date, then gives the curve calculator its geometry
 * and mode, and only then draws scales, curves, overlays, markers and readouts. Marker pictures
 * are drawn once around a fixed anchor and placed at each marker afterwards, so each of them has a
 * bounds function that must cover whatever its draw function paints. Curve rows go through
 * curveRow and stroke, which cut away what lies far outside the plot.
 */
#include "eq/EQDisplayPainter.h"

#include "eq/ChannelColor.h"
#include "eq/CurveFill.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

using response::Element;

namespace {

const QColor MarkerPurple(109, 15, 242);
const QColor PlotBackground(0, 0, 0, 30);
const QColor GridColor(255, 255, 255, 100);
const QColor ScaleColor(Qt::black);
const QColor ReadoutBacking(255, 255, 255, 230);
// The acoustic sum: no channel's colour, drawn over them with a dark edge so it reads on the
// light plot and over any fill.
const QColor SumColor(Qt::white);
const QColor SumEdge(0, 0, 0, 150);
// Out of 255, so one fill is about 12 percent opaque; where two overlap they come to about 22
// percent.
constexpr int FillAlpha = 30;
constexpr int DbStep = 5;
// Any row far enough below the top that a band box above its marker lies fully inside.
constexpr int SpriteRow = 4096;

int t(double v) { return int(v); }   // design sizes truncate toward zero

QString text(const char* source)
{
    // The context must match the one in the translation files, or the source text comes back
    // unchanged.
    return QCoreApplication::translate("EQDisplayPanel", source);
}

QString tagText(int element)
{
    return text(element == response::HighPass ? "HPF" : "LPF");
}

} // namespace

const QVector<int>& EQDisplayPainter::labelFrequencies()
{
    // A label appears only for a value that is also among the tick frequencies, because
    // drawFrequencyScale walks the ticks and looks each one up here.
    static const QVector<int> labels = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    return labels;
}

const std::array<int, response::EqBandCount>& EQDisplayPainter::tickFrequencies()
{
    return response::BandCentresHz;
}

EQDisplayPainter::EQDisplayPainter(QPainter* painter, const response::Geometry& g, const eqdisplay::Ratios& r,
                                   const QFont& font, const QSize& size, Cache* cache)
    : m_p(painter), m_g(g), m_r(r), m_font(font), m_metrics(font), m_size(size), m_cache(cache)
{
    // This ratio sizes the cached pictures and is part of their key, so a move to a screen of
    // another density rebuilds them.
    m_dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    m_bottom = t(m_g.row(response::BottomDb));
    m_top = t(m_g.row(response::TopDb));
}

QRect EQDisplayPainter::plotClip() const
{
    const int x20 = t(m_g.x20);
    // The extra row keeps the bottom row itself inside: with m_top 10 and m_bottom 210 the height
    // is 201.
    return QRect(x20, m_top, t(m_g.curveRight - m_g.x20), m_bottom - m_top + 1);
}

void EQDisplayPainter::paint(const QVector<Channel>& channels, const Options& options)
{
    prepareCache();
    // Geometry and mode have to be set before any drawing, since curveRow and stroke ask the
    // calculator whether its curves are exact.
    m_cache->m_curves.setGeometry(m_g);
    m_cache->m_curves.setExact(options.exact);
    m_p->save();
    m_p->setFont(m_font);
    m_p->drawImage(QPoint(0, 0), m_cache->m_scales);

    // In layers, each with the channels in order (later over earlier): the curves, then the
    // band markers, then the high- and low-pass tags, last the readout. So no curve covers a
    // marker, no band box a filter tag, and nothing the selected element's numbers.
    m_p->setRenderHint(QPainter::Antialiasing, true);
    drawCurves(channels, options.sum);
    drawOverlays(channels);
    for (const Channel& c : channels)
        drawMarkers(c, false);
    for (const Channel& c : channels)
        drawMarkers(c, true);
    for (const Channel& c : channels) {
        // A negative index means that the channel has no selected element.
        if (c.selectedElement >= 0)
            drawReadout(c);
    }
    m_p->restore();
}

// ---- the cache ----

void EQDisplayPainter::prepareCache()
{
    // The pictures are rebuilt only when this key changes, so a new input to any of them belongs
    // in it. The tag texts are included, so a change of language redraws the tags.
    const QString key = QStringLiteral("%1x%2@%3 %4/%5/%6 %7 %8 %9")
                            .arg(m_size.width()).arg(m_size.height()).arg(m_dpr)
                            .arg(m_r.rx).arg(m_r.ry).arg(m_r.rm)
                            .arg(m_font.key(), tagText(response::HighPass), tagText(response::LowPass));
    if (key == m_cache->m_key)
        return;
    m_cache->m_key = key;

    QImage& scales = m_cache->m_scales;
    // Rounded up so that a fractional ratio loses no edge: 801 wide at 1.25 is 1001.25, which
    // gives 1002 device pixels.
    scales = QImage(int(std::ceil(m_size.width() * m_dpr)), int(std::ceil(m_size.height() * m_dpr)),
                    QImage::Format_ARGB32_Premultiplied);
    scales.setDevicePixelRatio(m_dpr);
    // A new QImage holds undefined pixels, and the scales leave much of it unpainted.
    scales.fill(Qt::transparent);
    {
        // The painter lives in this block so that it has finished with the picture before anything
        // else uses it.
        QPainter p(&scales);
        p.setFont(m_font);
        drawPlotBackground(p);
        drawDbScale(p);
        drawFrequencyScale(p);
    }

    const QPoint origin(0, 0);
    m_cache->m_dot = Sprite::make(origin, dotBounds(origin), m_dpr, [&](QPainter& p) { drawDot(p, origin); });
    // t truncates toward zero, so an anchor at row 0 would round the box the wrong way. With ry
    // 1.25 the box lies 32.5 rows up: from row 200 that truncates to 167, 33 rows up, but from row
    // 0 to -32. The large anchor keeps the rows positive.
    const QPoint boxAnchor(0, SpriteRow);
    m_cache->m_boxes.clear();
    for (int j = 0; j < response::EqBandCount; ++j) {
        m_cache->m_boxes.append(Sprite::make(boxAnchor, boxBounds(boxAnchor, j), m_dpr, [&](QPainter& p) {
            p.setFont(m_font);
            drawBandBox(p, boxAnchor, j);
        }));
    }
    // Filter markers always sit on the 0 dB row.
    const QPoint tagAnchor(0, t(m_g.zeroRow));
    // Relies on LowPass following HighPass directly; drawMarkers picks the tag by the same
    // difference.
    for (int k = 0; k < 2; ++k) {
        const int element = response::HighPass + k;
        m_cache->m_tags[k] = Sprite::make(tagAnchor, tagBounds(tagAnchor, element), m_dpr, [&](QPainter& p) {
            p.setFont(m_font);
            drawFilterTag(p, tagAnchor, element);
        });
    }
    // Rings are made on demand by ring() for the size of the moment, so they have to go with the
    // rest.
    m_cache->m_rings.clear();
}

const Sprite& EQDisplayPainter::ring(const QColor& color)
{
    // Made at the first use of a colour. The reference returned points into m_rings, so use it
    // before the next call can insert another entry, as drawMarkers does.
    auto it = m_cache->m_rings.find(color.rgba());
    if (it == m_cache->m_rings.end()) {
        const QPoint origin(0, 0);
        it = m_cache->m_rings.insert(color.rgba(), Sprite::make(origin, ringBounds(origin), m_dpr, [&](QPainter& p) {
            drawRing(p, origin, color);
        }));
    }
    return *it;
}

// ---- scales ----

void EQDisplayPainter::drawPlotBackground(QPainter& p) const
{
    p.fillRect(QRectF(QPointF(m_g.gridLeft, m_g.row(response::TopDb)),
                      QPointF(m_g.gridRight, m_g.row(response::BottomDb))),
               PlotBackground);
}

void EQDisplayPainter::drawDbScale(QPainter& p) const
{
    const int right = t(m_g.gridLeft - 4 * m_r.rx);
    const int left = t(right - 8 * m_r.rx);
    const int fh = m_metrics.height();
    const QPen scalePen(ScaleColor, 1);
    const QPen gridPen(GridColor, 1);

    for (int dB = int(response::BottomDb); dB <= int(response::TopDb); ++dB) {
        const int z = t(m_g.row(dB));
        // This holds for negative levels too, as the remainder of -10 by 5 is 0. Such a level gets
        // a longer tick, a number and a grid line.
        const bool major = dB % DbStep == 0;
        p.setPen(scalePen);
        p.drawLine(t(right - (major ? 6 : 3) * m_r.rx), z, right, z);
        if (!major)
            continue;
        const QRect box(t(left - 20 * m_r.rx), z - fh / 2, t(20 * m_r.rm), fh);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(dB));
        p.setPen(gridPen);
        p.drawLine(m_g.gridLeft, z, m_g.gridRight, z);
    }
    // The last tick may have left the scale pen set, so the grid pen is chosen again for the two
    // side lines.
    p.setPen(gridPen);
    const double top = m_g.row(response::TopDb);
    const double bottom = m_g.row(response::BottomDb);
    for (int x : {m_g.gridLeft, m_g.gridRight})
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
}

void EQDisplayPainter::drawFrequencyScale(QPainter& p) const
{
    const int fh = m_metrics.height();
    const int labelWidth = t(40 * m_r.rx);
    p.setPen(QPen(ScaleColor, 1));
    for (int f : tickFrequencies()) {
        const int a = t(m_g.column(f));
        if (labelFrequencies().contains(f)) {
            p.drawLine(a, m_bottom, a, t(m_bottom + 6 * m_r.ry));
            // The text is centred in a box 13 * ry taller than the font, which leaves about 6.5
            // rows free above it at ry 1, just clear of the 6-row tick.
            const QRect box(a - labelWidth / 2, m_bottom, labelWidth, t(13 * m_r.ry + fh));
            p.drawText(box, Qt::AlignCenter, QString::number(f));
        } else {
            p.drawLine(a, m_bottom, a, t(m_bottom + 3 * m_r.ry));
        }
    }
}

// ---- marker pictures ----

QRect EQDisplayPainter::dotBounds(const QPoint& marker) const
{
    // The 2 leaves room for the outer half of the pen and the smoothed edge. With ry 1 the reach
    // is 6 and the square 13 wide, with the marker in its middle.
    const int reach = t(4 * m_r.ry) + 2;
    return QRect(marker.x() - reach, marker.y() - reach, 2 * reach + 1, 2 * reach + 1);
}

void EQDisplayPainter::drawDot(QPainter& p, const QPoint& marker) const
{
    const int radius = t(4 * m_r.ry);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(MarkerPurple);
    p.drawEllipse(QPointF(marker), radius, radius);
}

QRect EQDisplayPainter::boxBounds(const QPoint& marker, int element) const
{
    const int side = t(12 * m_r.rx);
    // A number wider than its box spills out equally on both sides, because it is centred. A width
    // of 15 on a side of 12 gives 3 / 2 = 1 more on each side, and the margin of 2 takes up the
    // lost half.
    const int overflow = std::max(0, m_metrics.horizontalAdvance(QString::number(element + 1)) - side) / 2;
    const int left = marker.x() - side / 2 - overflow - 2;
    const int top = t(marker.y() - 26 * m_r.ry) - 2;
    // The picture goes down past the marker row, since the connecting line ends there.
    return QRect(left, top, side + 2 * overflow + 4, marker.y() + 2 - top);
}

void EQDisplayPainter::drawBandBox(QPainter& p, const QPoint& marker, int element) const
{
    const int side = t(12 * m_r.rx);
    const QRect box(marker.x() - side / 2, t(marker.y() - 26 * m_r.ry), side, side);
    p.setPen(MarkerPurple);
    p.setBrush(MarkerPurple);
    // The line is drawn before the box, which then covers its upper end.
    p.drawLine(QPointF(box.x() + side / 2.0, box.y() + side / 2.0), marker);
    p.drawRoundedRect(box, t(3 * m_r.ry), 25, Qt::RelativeSize);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, QString::number(element + 1));
}

QRect EQDisplayPainter::tagBounds(const QPoint& marker, int element) const
{
    const int w = t(30 * m_r.rx);
    const int h = t(16 * m_r.ry);
    const int overflow = std::max(0, m_metrics.horizontalAdvance(tagText(element)) - w) / 2;
    const int left = marker.x() - w / 2 - overflow - 2;
    // The tag is placed from the 0 dB row and the line ends at the marker, so the bounds span
    // both. With zeroRow and the marker at 100 and ry 1, the tag starts at row 66, top is 64,
    // bottom 102 and the height 39.
    const int top = std::min(t(m_g.zeroRow - h / 2.0 - 26 * m_r.ry), marker.y()) - 2;
    const int bottom = std::max(top + h + 2, marker.y()) + 2;
    return QRect(left, top, w + 2 * overflow + 4, bottom - top + 1);
}

void EQDisplayPainter::drawFilterTag(QPainter& p, const QPoint& marker, int element) const
{
    const int w = t(30 * m_r.rx);
    const int h = t(16 * m_r.ry);
    // The row comes from zeroRow and not from the marker, so the cached picture fits only because
    // its anchor is on that row as well.
    const QRect box(marker.x() - w / 2, t(m_g.zeroRow - h / 2.0 - 26 * m_r.ry), w, h);
    p.setPen(MarkerPurple);
    p.setBrush(MarkerPurple);
    p.drawLine(QPointF(box.x() + w / 2.0, box.y() + h / 2.0), marker);
    p.drawRoundedRect(box, t(3 * m_r.ry), 25, Qt::RelativeSize);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, tagText(element));
}

QRect EQDisplayPainter::ringBounds(const QPoint& marker) const
{
    // Half of the 2 * ry pen lies outside the radius, hence the added ry, rounded up. With ry 1
    // the reach is 10 + 1 + 2 = 13.
    const int reach = t(10 * m_r.ry) + int(std::ceil(m_r.ry)) + 2;
    return QRect(marker.x() - reach, marker.y() - reach, 2 * reach + 1, 2 * reach + 1);
}

void EQDisplayPainter::drawRing(QPainter& p, const QPoint& marker, const QColor& color) const
{
    const int radius = t(10 * m_r.ry);
    p.setPen(QPen(color, 2 * m_r.ry));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(marker), radius, radius);
}

// ---- per repaint ----

void EQDisplayPainter::drawCurves(const QVector<Channel>& channels, bool sum)
{
    const int n = int(channels.size());
    DisplayCurves& curves = m_cache->m_curves;
    // These pointers, and the raw ones in fills, are used after the rows of all channels are
    // computed, so a later channelRows call must not move earlier rows. The classic rows are kept
    // in a deque for that: growing it at the end leaves references to its elements valid.
    std::vector<const std::vector<double>*> rows(static_cast<size_t>(n));
    std::vector<curvefill::Curve> fills;
    for (int i = 0; i < n; ++i) {
        rows[size_t(i)] = &curves.channelRows(channels[i].index, channels[i].elements);
        QColor fill = channelColor(channels[i].index);
        fill.setAlpha(FillAlpha);
        fills.push_back({fill, rows[size_t(i)]->data(), m_g.curveLeft, int(rows[size_t(i)]->size())});
    }

    const QRect clip = plotClip();
    // This clip stays on for the fill, the outlines and the sum, until clipping is switched off at
    // the end.
    m_p->setClipRect(clip);
    // Each fill runs from its curve down to the bottom row; all of them in one picture.
    curvefill::build(&m_cache->m_fill, clip, m_dpr, fills);
    m_p->drawImage(clip.topLeft(), m_cache->m_fill);

    QPolygonF outline;
    for (int i = 0; i < n; ++i) {
        const QColor color = channelColor(channels[i].index);
        m_p->setPen(QPen(color, 1));
        // Each channel draws the 0 dB line in its own colour, the last one on top. The flat
        // stretches that elementCurve leaves out of an exact element lie on this line.
        m_p->drawLine(QPointF(m_g.curveLeft, m_g.zeroRow), QPointF(m_g.gridRight, m_g.zeroRow));
        const std::vector<double>& r = *rows[size_t(i)];
        if (r.empty())
            continue;
        // Two points more than rows, because the outline drops to the bottom row at each end: 100
        // rows give 102 points. The polygon is reused between channels, and each of its points is
        // written anew.
        outline.resize(int(r.size()) + 2);
        outline[0] = QPointF(m_g.curveLeft, m_bottom);
        for (int k = 0; k < int(r.size()); ++k)
            outline[k + 1] = QPointF(m_g.curveLeft + k, curveRow(r[size_t(k)]));
        outline[int(r.size()) + 1] = QPointF(m_g.curveRight, m_bottom);
        stroke(outline);
    }
    if (sum && n > 0)
        drawSum(channels);
    m_p->setClipping(false);
}

void EQDisplayPainter::drawSum(const QVector<Channel>& channels)
{
    std::vector<response::ExactCurves::Source> sources;
    // A source holds the address of the channel's elements, so it may not outlive channels.
    for (const Channel& c : channels)
        sources.push_back({c.index, &c.elements, c.stage});
    const std::vector<double>& r = m_cache->m_curves.sumRows(sources);
    QPolygonF line(int(r.size()));
    for (int k = 0; k < int(r.size()); ++k)
        line[k] = QPointF(m_g.curveLeft + k, curveRow(r[size_t(k)]));
    const double width = std::max(1.5, 2.0 * m_r.rm);
    // The dark line is 2 wider than the white one over it, so 1 shows on each side. With rm 1 they
    // are 4 and 2 wide; below rm 0.75 the white one stays at 1.5.
    m_p->setPen(QPen(SumEdge, width + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    stroke(line);
    m_p->setPen(QPen(SumColor, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    stroke(line);
}

void EQDisplayPainter::stroke(const QPolygonF& line)
{
    if (!m_cache->m_curves.isExact()) {
        m_p->drawPolyline(line);
        return;
    }
    // An exact curve spends long stretches in a stop band far under the plot: only the runs of
    // segments that touch the plot are given to the painter.
    const auto visible = [&](int k) {
        // Segment k joins points k and k + 1. Its whole span of rows is tested, so a steep segment
        // that crosses the plot with both ends outside is kept; the extra row at each edge allows
        // for the pen.
        const double a = line[k].y(), b = line[k + 1].y();
        return std::min(a, b) <= m_bottom + 1 && std::max(a, b) >= m_top - 1;
    };
    int start = -1;
    for (int k = 0; k + 1 < line.size(); ++k) {
        if (visible(k)) {
            if (start < 0)
                start = k;
            continue;
        }
        // Segments start to k - 1 are visible, so the run ends at point k: start 3 and k 6 give
        // the four points 3 to 6.
        if (start >= 0)
            m_p->drawPolyline(line.constData() + start, k - start + 1);
        start = -1;
    }
    // A run still open at the end takes all the remaining points.
    if (start >= 0)
        m_p->drawPolyline(line.constData() + start, int(line.size()) - start);
}

double EQDisplayPainter::curveRow(double row) const
{
    // Far outside the plot a curve only needs to leave it: keeps the painter's numbers small
    // for an exact stop band hundreds of decibels deep. The classic shapes are drawn as ever.
    if (!m_cache->m_curves.isExact())
        return row;
    // Rows may go one plot height past either edge. With the plot from 10 to 210 a row of 5000
    // becomes 410, which is still outside what stroke draws.
    const double reach = m_bottom - m_top;
    return std::clamp(row, m_top - reach, m_bottom + reach);
}

void EQDisplayPainter::drawMarkers(const Channel& c, bool filters)
{
    // Relies on the order of the elements: the bands from 0 up to EqBandCount, the filters from
    // HighPass up to ElementCount.
    const int first = filters ? response::HighPass : 0;
    const int end = filters ? response::ElementCount : response::EqBandCount;
    for (int j = first; j < end; ++j) {
        const Element& e = c.elements[size_t(j)];
        if (!eqdisplay::hasMarker(e, j))
            continue;
        const QPoint marker = eqdisplay::markerPoint(m_g, e, j);
        // The tag goes under the dot and the ring, because its line runs right to the marker.
        if (filters)
            m_cache->m_tags[j - response::HighPass].drawAt(m_p, marker);
        m_cache->m_dot.drawAt(m_p, marker);
        if (filters)
            ring(channelColor(c.index)).drawAt(m_p, marker);
        // A selected band shows its circle and own curve in place of the numbered box. A selected
        // filter keeps its tag and ring and gets these as well.
        if (j == c.selectedElement)
            drawSelection(c, j, marker);
        else if (!filters)
            m_cache->m_boxes[j].drawAt(m_p, marker);
    }
}

void EQDisplayPainter::drawSelection(const Channel& c, int element, const QPoint& marker)
{
    const QColor color = channelColor(c.index);
    const bool filter = eqdisplay::isFilter(element);
    const int radius = t((filter ? 10 : 8) * m_r.ry);
    // The width is truncated: with ry 0.4 a band's pen comes to 0, which Qt draws as a line one
    // pixel wide.
    m_p->setPen(QPen(color, t((filter ? 5 : 2) * m_r.ry)));
    m_p->setBrush(Qt::NoBrush);
    m_p->drawEllipse(QPointF(marker), radius, radius);

    // The element's own shape, under the plot clip.
    bool closed = false;
    // The call sets closed: a classic band comes back as a closed outline, the rest as an open
    // line, which is empty for an exact element that is flat everywhere.
    QPolygonF shape = m_cache->m_curves.elementCurve(c.index, c.elements, element, &closed);
    for (QPointF& point : shape)
        point.setY(curveRow(point.y()));
    m_p->setClipRect(plotClip());
    m_p->setPen(QPen(color, 1));
    // The brush is still off from the circle above, so the polygon is outlined and not filled.
    if (closed && !shape.isEmpty())
        m_p->drawPolygon(shape);
    else if (!shape.isEmpty())
        stroke(shape);
    // The clip must not stay on, as later markers and the readout may reach outside the plot.
    m_p->setClipping(false);
}

void EQDisplayPainter::drawReadout(const Channel& c)
{
    const int element = c.selectedElement;
    const Element& e = c.elements[size_t(element)];
    // A selected filter that is switched off has no marker, and so no readout.
    if (!eqdisplay::hasMarker(e, element))
        return;
    const QPoint marker = eqdisplay::markerPoint(m_g, e, element);
    const QLocale locale;

    QStringList lines;
    // Six significant digits without trailing zeros: 1000 and 31.5 appear as such. Unlike gain and
    // Q, this number does not follow the locale.
    lines << text("F: %1").arg(double(e.frequency), 0, 'g', 6);
    QPoint origin;
    const int step = t(12 * m_r.ry);
    if (eqdisplay::isFilter(element)) {
        // The numbers go below the 0 dB row because the filter's tag stands above it.
        origin = QPoint(t(marker.x() - 16 * m_r.rx), t(m_g.zeroRow + 25 * m_r.ry));
    } else {
        lines << text("G: %1").arg(locale.toString(e.gain, 'f', 1));
        lines << text("Q: %1").arg(locale.toString(e.q, 'f', 1));
        // Both are baselines of the first line, so the check at the top takes off the ascent and
        // the check at the bottom adds the span.
        const int above = t(marker.y() - 35 * m_r.ry);
        const int below = t(marker.y() + 20 * m_r.ry);
        // The readout goes above a boost and below a cut, but never off the widget or onto
        // the frequency labels: then it takes the other side.
        const int ascent = m_metrics.ascent();
        // From the first baseline to the foot of the last line: three lines with step 12 and
        // descent 3 give 27.
        const int span = step * (int(lines.size()) - 1) + m_metrics.descent();
        const bool fitsAbove = above - ascent >= 0;
        const bool fitsBelow = below + span <= m_bottom;
        // Rows grow downward, so the marker of a boost has the smaller row.
        const bool preferAbove = marker.y() < m_g.zeroRow;
        // When neither side fits, the preferred one stands, and the maximum with ascent below
        // still keeps the first line on the widget.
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
    // Keeps the backing on the widget: with a widget 500 wide, pad 2 and text 60 wide, x is at
    // most 437. The left limit is applied last, so it wins when the text is too wide to fit.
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
