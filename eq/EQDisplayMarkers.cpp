/*
 * Turns a filter element's frequency and gain into a marker position on the plot, and tests a
 * pointer against it. Painting takes the truncated pixel from markerPoint while hitsMarker
 * compares with the untruncated position, but both go through the same column and row helpers.
 */
#include "eq/EQDisplayMarkers.h"

#include "widgets/ScaleService.h"

#include <cmath>

namespace eqdisplay {

Ratios Ratios::current()
{
    const ScaleService* scale = ScaleService::instance();
    Ratios r;
    r.rx = scale->widthRatio();
    r.ry = scale->heightRatio();
    r.rm = scale->minRatio();
    return r;
}

bool hasMarker(const response::Element& e, int element)
{
    if (isFilter(element))
        return e.order != 0.0;
    return element >= 0 && element < response::EqBandCount;
}

namespace {

// A damaged value must not turn into an undefined integer conversion.
int pixel(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The clamp to a million either way keeps the value within int before it is truncated toward
    // zero.
    return int(std::fmax(-1e6, std::fmin(1e6, v)));
}

double markerColumn(const response::Geometry& g, const response::Element& e)
{
    // A frequency that is not above zero puts the marker at x20.
    return e.frequency > 0 ? g.column(e.frequency) : g.x20;
}

double markerRow(const response::Geometry& g, const response::Element& e, int element)
{
    return isFilter(element) ? g.zeroRow : g.row(e.gain);
}

} // namespace

QPoint markerPoint(const response::Geometry& g, const response::Element& e, int element)
{
    return QPoint(pixel(markerColumn(g, e)), pixel(markerRow(g, e, element)));
}

bool hitsMarker(const response::Geometry& g, const Ratios& r, const response::Element& e, int element,
                const QPointF& pos)
{
    if (!hasMarker(e, element))
        return false;
    // With rx 1 the square reaches 5 pixels each way, edges included.
    const double half = 5.0 * r.rx;
    return std::fabs(pos.x() - markerColumn(g, e)) <= half && std::fabs(pos.y() - markerRow(g, e, element)) <= half;
}

} // namespace eqdisplay
