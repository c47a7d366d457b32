#pragma once

#include "dsp/ExactCurves.h"
#include "eq/ResponseMath.h"

#include <QPolygonF>

#include <deque>
#include <vector>

// The curves the EQ display draws, in rows per curve column: a channel's curve, the selected
// element's own curve and the acoustic sum of the shown channels. Exact (the processor's
// filters, kept per element between repaints) or classic (the illustrative shapes, computed
// afresh). One per display; channels are kept by their index.
class DisplayCurves
{
public:
    // The columns of this size; what is kept for another size is dropped.
    void setGeometry(const response::Geometry& g);
    void setExact(bool exact) { m_exact = exact; }
    bool isExact() const { return m_exact; }

    // The channel's combined curve, one row per curve column.
    const std::vector<double>& channelRows(int index, const response::Elements& elements);
    // The element's own curve for the painter; *closed when it is drawn as a closed outline
    // (a classic band), else an open polyline. Empty when there is nothing to draw.
    QPolygonF elementCurve(int index, const response::Elements& elements, int element, bool* closed);
    // The complex sum of the channels through their output stages (always exact: the classic
    // shapes have no phase), one row per curve column.
    const std::vector<double>& sumRows(const std::vector<response::ExactCurves::Source>& sources);

private:
    response::ExactCurves m_exactCurves;
    std::deque<std::vector<double>> m_classicRows;   // by channel index
    std::vector<double> m_sumRows;
    std::vector<double> m_elementRows;
    bool m_exact = true;
};
