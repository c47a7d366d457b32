#pragma once

#include "dsp/ClassicCurves.h"

#include <QPolygonF>

// The EQ display's curves as polygons for the painter, over the numbers of the signal-processing
// library.
namespace response {

// A channel's combined curve, one point per curve column.
QPolygonF combinedCurve(const Geometry& g, const Elements& elements);

// The selected band on its own: from (trunc(left), trunc(zero row)) one point per column while
// left of the band's right end; the caller closes it. Empty when the band cannot be drawn.
QPolygonF bandCurve(const Geometry& g, const Element& band);
// The selected high- or low-pass on its own, an open polyline over every curve column.
QPolygonF filterCurve(const Geometry& g, const Element& e, int element);

} // namespace response
