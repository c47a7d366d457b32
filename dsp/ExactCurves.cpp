#include "dsp/ExactCurves.h"

#include <algorithm>
#include <cmath>

namespace response {

namespace {

bool sameElement(const Element& a, const Element& b)
{
    return a.gain == b.gain && a.q == b.q && a.frequency == b.frequency && a.order == b.order;
}

} // namespace

void ExactCurves::setGeometry(const Geometry& g)
{
    if (g.curveLeft == m_g.curveLeft && g.curveRight == m_g.curveRight && g.pxPerOctave == m_g.pxPerOctave
        && g.axisShift == m_g.axisShift && g.plotBottom == m_g.plotBottom && g.pxPerDb == m_g.pxPerDb
        && !m_hz.empty()) {
        m_g = g;
        return;
    }
    m_g = g;
    const int n = g.pointCount();
    m_hz.resize(size_t(n));
    m_sin2.resize(size_t(n));
    m_z1.resize(size_t(n));
    m_z2.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double hz = g.frequencyOf(g.curveLeft + i);
        const dsp::UnitDelay z = dsp::UnitDelay::at(hz);
        m_hz[size_t(i)] = hz;
        m_z1[size_t(i)] = z.z1;
        m_z2[size_t(i)] = z.z2;
        const double half = std::sin(dsp::Pi * hz / dsp::SampleRate);
        m_sin2[size_t(i)] = half * half;
    }
    m_slots.clear();
}

ExactCurves::Slot& ExactCurves::slot(int index)
{
    if (index >= int(m_slots.size()))
        m_slots.resize(size_t(index) + 1);
    return m_slots[size_t(index)];
}

void ExactCurves::computePower(ElementCache& c, int element)
{
    const dsp::Cascade f = dsp::elementFilter(c.value, element);
    c.identity = f.isIdentity();
    c.known = true;
    c.complexKnown = false;
    if (c.identity)
        return;
    // With s = sin^2(w / 2): |b0 + b1 e^-jw + b2 e^-2jw|^2
    //   = (b0 + b1 + b2)^2 - 4 s (b0 b1 + b1 b2 + 4 b0 b2) + 16 b0 b2 s^2,
    // and the same for the denominator: no complex arithmetic and no trigonometry per column,
    // and no cancellation near the zeros at 0 Hz, where a high-pass's first term is exactly 0.
    const size_t n = m_hz.size();
    c.power.assign(n, 1.0);
    double* p = c.power.data();
    const double* s2 = m_sin2.data();
    for (int k = 0; k < f.count; ++k) {
        const dsp::Biquad& s = f.sections[size_t(k)];
        const double nSum = s.b0 + s.b1 + s.b2;
        const double n0 = nSum * nSum;
        const double n1 = -4.0 * (s.b0 * s.b1 + s.b1 * s.b2 + 4.0 * s.b0 * s.b2);
        const double n2 = 16.0 * s.b0 * s.b2;
        const double dSum = 1.0 + s.a1 + s.a2;
        const double d0 = dSum * dSum;
        const double d1 = -4.0 * (s.a1 + s.a1 * s.a2 + 4.0 * s.a2);
        const double d2 = 16.0 * s.a2;
        for (size_t i = 0; i < n; ++i)
            p[i] *= (n0 + s2[i] * (n1 + n2 * s2[i])) / (d0 + s2[i] * (d1 + d2 * s2[i]));
    }
}

void ExactCurves::computeResponse(ElementCache& c, int element)
{
    c.complexKnown = true;
    if (c.identity)
        return;
    const dsp::Cascade f = dsp::elementFilter(c.value, element);
    const size_t n = m_hz.size();
    c.response.assign(n, 1.0);
    for (int k = 0; k < f.count; ++k) {
        const dsp::Biquad& s = f.sections[size_t(k)];
        for (size_t i = 0; i < n; ++i)
            c.response[i] *= s.at(m_z1[i], m_z2[i]);
    }
}

void ExactCurves::update(Slot& s, const Elements& elements)
{
    for (int j = 0; j < ElementCount; ++j) {
        ElementCache& c = s.elements[j];
        if (c.known && sameElement(c.value, elements[size_t(j)]))
            continue;
        c.value = elements[size_t(j)];
        computePower(c, j);
        s.rowsKnown = false;
        s.responseKnown = false;
    }
}

double ExactCurves::rowOfDb(double dB) const
{
    return m_g.row(std::max(dB, dsp::MinDb));
}

const std::vector<double>& ExactCurves::channelRows(int index, const Elements& elements)
{
    Slot& s = slot(index);
    update(s, elements);
    if (s.rowsKnown)
        return s.rows;
    const size_t n = m_hz.size();
    std::vector<double>& rows = s.rows;
    rows.assign(n, 1.0);
    double* r = rows.data();
    for (const ElementCache& c : s.elements) {
        if (c.identity)
            continue;
        const double* p = c.power.data();
        for (size_t i = 0; i < n; ++i)
            r[i] *= p[i];
    }
    for (size_t i = 0; i < n; ++i)
        r[i] = rowOfDb(r[i] > 0.0 ? 10.0 * std::log10(r[i]) : dsp::MinDb);
    s.rowsKnown = true;
    return rows;
}

void ExactCurves::elementRows(int index, const Elements& elements, int element, std::vector<double>* rows)
{
    Slot& s = slot(index);
    update(s, elements);
    const ElementCache& c = s.elements[element];
    rows->assign(m_hz.size(), m_g.zeroRow);
    if (c.identity)
        return;
    for (size_t i = 0; i < rows->size(); ++i)
        (*rows)[i] = rowOfDb(c.power[i] > 0.0 ? 10.0 * std::log10(c.power[i]) : dsp::MinDb);
}

const std::vector<dsp::Complex>& ExactCurves::channelResponse(int index, const Elements& elements)
{
    Slot& s = slot(index);
    update(s, elements);
    if (s.responseKnown)
        return s.response;
    const size_t n = m_hz.size();
    s.response.assign(n, 1.0);
    for (int j = 0; j < ElementCount; ++j) {
        ElementCache& c = s.elements[j];
        if (!c.complexKnown)
            computeResponse(c, j);
        if (c.identity)
            continue;
        for (size_t i = 0; i < n; ++i)
            s.response[i] *= c.response[i];
    }
    s.responseKnown = true;
    return s.response;
}

void ExactCurves::sumRows(const std::vector<Source>& sources, std::vector<double>* rows)
{
    const size_t n = m_hz.size();
    std::vector<dsp::Complex> sum(n, 0.0);
    for (const Source& source : sources) {
        if (!source.stage.on || !source.elements)
            continue;
        const std::vector<dsp::Complex>& h = channelResponse(source.slot, *source.elements);
        for (size_t i = 0; i < n; ++i)
            sum[i] += h[i] * dsp::outputFactor(source.stage, m_hz[i]);
    }
    rows->resize(n);
    for (size_t i = 0; i < n; ++i)
        (*rows)[i] = rowOfDb(dsp::magnitudeDb(sum[i]));
}

} // namespace response
