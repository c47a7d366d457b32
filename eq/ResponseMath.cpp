/*
 * Turns the curve rows computed by the library into polygons, with x rising by 1 per point from
 * the first column and y taken from the row.
 */
#include "eq/ResponseMath.h"

namespace response {

namespace {

// One point per column from the first, at the given rows.
QPolygonF polyline(int first, const std::vector<double>& rows)
{
    QPolygonF curve;
    curve.reserve(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i)
        curve << QPointF(first + i, rows[size_t(i)]);
    return curve;
}

} // namespace

QPolygonF combinedCurve(const Geometry& g, const Elements& elements)
{
    std::vector<double> rows;
    combinedRows(g, elements, &rows);
    return polyline(g.curveLeft, rows);
}

QPolygonF bandCurve(const Geometry& g, const Element& band)
{
    int first = 0;
    std::vector<double> rows;
    bandRows(g, band, &first, &rows);
    // Without rows not even the starting point is returned, so an empty polygon tells the caller
    // there is nothing to draw.
    if (rows.empty())
        return {};
    QPolygonF curve;
    curve.reserve(int(rows.size()) + 1);
    // This first point is cut to a whole row, so 100.7 gives 100, while the curve's own rows keep
    // their fractions.
    curve << QPointF(first, int(g.zeroRow));
    curve << polyline(first, rows);
    return curve;
}

QPolygonF filterCurve(const Geometry& g, const Element& e, int element)
{
    std::vector<double> rows;
    filterRows(g, e, element, &rows);
    return polyline(g.curveLeft, rows);
}

} // namespace response
