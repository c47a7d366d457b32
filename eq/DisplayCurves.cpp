#include "eq/DisplayCurves.h"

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
    std::vector<double> rows;
    m_exactCurves.elementRows(index, elements, element, &rows);
    QPolygonF curve;
    curve.reserve(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i)
        curve << QPointF(g.curveLeft + i, rows[size_t(i)]);
    return curve;
}

const std::vector<double>& DisplayCurves::sumRows(const std::vector<response::ExactCurves::Source>& sources)
{
    m_exactCurves.sumRows(sources, &m_sumRows);
    return m_sumRows;
}
