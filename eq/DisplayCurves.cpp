#include "eq/DisplayCurves.h"

#include <algorithm>
#include <cmath>

void DisplayCurves::setGeometry(const response::Geometry& g)
{
    m_exactCurves.setGeometry(g);
}

const std::vector<double>& DisplayCurves::channelRows(int index, const response::Elements& elements)
{
    if (m_exact)
        return m_exactCurves.channelRows(index, elements);
    if (index >= int(m_classicRows.size()))
        m_classicRows.resize(size_t(index) + 1);
    std::vector<double>& rows = m_classicRows[size_t(index)];
    response::combinedRows(m_exactCurves.geometry(), elements, &rows);
    return rows;
}

QPolygonF DisplayCurves::elementCurve(int index, const response::Elements& elements, int element, bool* closed)
{
    const response::Geometry& g = m_exactCurves.geometry();
    const bool filter = element == response::HighPass || element == response::LowPass;
    *closed = false;
    if (!m_exact) {
        if (filter)
            return response::filterCurve(g, elements[size_t(element)], element);
        *closed = true;
        return response::bandCurve(g, elements[size_t(element)]);
    }
    m_exactCurves.elementRows(index, elements, element, &m_elementRows);
    // Where the element is flat it lies on the channel's 0 dB line, which is drawn anyway: the
    // curve is only the stretch that leaves it (a band's skirts fade within a hundredth of a
    // row), a column more each side.
    const std::vector<double>& rows = m_elementRows;
    const auto off = [&](size_t i) { return std::fabs(rows[i] - g.zeroRow) > 0.01; };
    size_t first = 0;
    while (first < rows.size() && !off(first))
        ++first;
    if (first == rows.size())
        return {};
    size_t last = rows.size() - 1;
    while (!off(last))
        --last;
    first = first > 0 ? first - 1 : 0;
    last = std::min(last + 1, rows.size() - 1);
    QPolygonF curve;
    curve.reserve(int(last - first + 1));
    for (size_t i = first; i <= last; ++i)
        curve << QPointF(g.curveLeft + double(i), rows[i]);
    return curve;
}

const std::vector<double>& DisplayCurves::sumRows(const std::vector<response::ExactCurves::Source>& sources)
{
    m_exactCurves.sumRows(sources, &m_sumRows);
    return m_sumRows;
}
