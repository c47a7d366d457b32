#pragma once

#include "eq/ResponseMath.h"

#include <QPoint>
#include <QPointF>

// Where the EQ display puts each filter element's marker, shared by the painting and the mouse
// editing so that what is drawn is what can be picked.
namespace eqdisplay {

// The window ratios the display scales its design sizes by: width, height and the smaller.
struct Ratios {
    double rx = 1.0;
    double ry = 1.0;
    double rm = 1.0;

    // The main window's current ratios (all 1 before the system manager exists).
    static Ratios current();
};

inline bool isFilter(int element) { return element == response::HighPass || element == response::LowPass; }

// Every band has a marker; a high- or low-pass only while switched on (order not 0).
bool hasMarker(const response::Element& e, int element);

// The marker's pixel: (trunc(x(F)), trunc(y(G))); high- and low-pass sit on the 0 dB row.
QPoint markerPoint(const response::Geometry& g, const response::Element& e, int element);

// True when pos lies in the element's pick square: side 2 * 5 * rx, centred on (x(F), y(G)),
// with G = 0 for the high- and low-pass.
bool hitsMarker(const response::Geometry& g, const Ratios& r, const response::Element& e, int element,
                const QPointF& pos);

} // namespace eqdisplay
