/*
 * Draws response curves from the filters' own coefficients, evaluated at the frequency of each
 * plot column. setGeometry prepares the per-column tables and has to come first. Every query then
 * passes through update, which compares the given elements with those cached in the slot and
 * recomputes just the ones that differ. Single channels need only real powers, which multiply
 * along the chain; sums of channels need the complex responses, since phase decides how they add.
 */
#include "dsp/ExactCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace response {

namespace {

// The display's floor and ceiling: far outside the plot, and inside single precision.
constexpr double FloorPower = 1e-30;   // -300 dB
constexpr double CeilingPower = 1e30;

// log2 of a positive normal float to about 1e-7: the exponent from the bits, the mantissa (taken
// into [sqrt(1/2), sqrt(2))) by the series of 2 atanh((m - 1) / (m + 1)). Plain arithmetic, so
// the compiler runs it over several columns at once, where std::log10 runs one at a time.
inline float log2Positive(float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int exponent = int(bits >> 23) - 127;
    // Keeps the mantissa bits and sets the exponent to zero, which puts m in [1, 2).
    bits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &bits, sizeof m);
    // Centring m on 1 keeps t within about 0.172 either way, where five terms are enough. For x =
    // 3, m = 1.5 becomes 0.75 and the exponent goes from 1 to 2, giving 2 - 0.415 = 1.585.
    const bool high = m > 1.41421356f;
    m = high ? 0.5f * m : m;
    exponent += high ? 1 : 0;
    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t;
    const float series = t * (2.0f + t2 * (2.0f / 3.0f + t2 * (2.0f / 5.0f + t2 * (2.0f / 7.0f + t2 * (2.0f / 9.0f)))));
    return float(exponent) + series * 1.44269504f;   // 1 / ln 2
}

// Exact comparison on purpose of a cache key: any difference counts, and an element holding a NaN
// never equals itself, so it is recomputed at each call.
bool sameElement(const Element& a, const Element& b)
{
    return a.gain == b.gain && a.q == b.q && a.frequency == b.frequency && a.order == b.order;
}

} // namespace

void ExactCurves::setGeometry(const Geometry& g)
{
    // While these fields are equal the caches stay and only the remaining fields are taken over.
    // An empty table, as on the first call, always leads to a rebuild.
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
    m_product.resize(size_t(n));
    m_z1.resize(size_t(n));
    m_z2.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double hz = g.frequencyOf(g.curveLeft + i);
        const dsp::UnitDelay z = dsp::UnitDelay::at(hz);
        m_hz[size_t(i)] = hz;
        m_z1[size_t(i)] = z.z1;
        m_z2[size_t(i)] = z.z2;
        // Half of w = 2 pi hz / SampleRate, for the sin^2(w / 2) that computePower works with.
        const double half = std::sin(dsp::Pi * hz / dsp::SampleRate);
        m_sin2[size_t(i)] = half * half;
    }
    // Cached powers, responses and rows belong to the old columns, so none may survive.
    m_slots.clear();
}

// Makes room up to the index asked for; index must not be negative.
ExactCurves::Slot& ExactCurves::slot(int index)
{
    if (index >= int(m_slots.size()))
        m_slots.resize(size_t(index) + 1);
    return m_slots[size_t(index)];
}

// Refreshes the power and marks the complex response as out of date, leaving it to be computed
// when a sum asks for it. For an identity element the power array is not written and may hold old
// values, so readers must test identity first.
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
    c.power.assign(n, 1.0f);
    float* __restrict p = c.power.data();
    const double* __restrict s2 = m_sin2.data();
    // Sections run in series, so their powers multiply. At half the sample rate s is 1 and the
    // numerator's three terms add up to (b0 - b1 + b2)^2.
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
            p[i] = float(double(p[i]) * (n0 + s2[i] * (n1 + n2 * s2[i])) / (d0 + s2[i] * (d1 + d2 * s2[i])));
    }
}

// Relies on computePower having set identity for the present value. Here the phase is kept, at the
// price of complex arithmetic per column.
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
        // changed is -1 for nothing, an index when one element alone has changed, and -2 for
        // several. It gathers over calls until channelRows resets it: band 5 twice stays 5, band 5
        // then band 7 gives -2.
        s.changed = s.changed == -1 || s.changed == j ? j : -2;
    }
}

double ExactCurves::rowOfDb(double dB) const
{
    return m_g.row(std::max(dB, dsp::MinDb));
}

// Takes the row as linear in dB, so step is the distance for a doubling of power: a power of 4
// lies two steps from the 0 dB row.
void ExactCurves::powerToRows(const double* __restrict power, double* __restrict rows) const
{
    // 10 log10(p) = (10 log10 2) log2(p); a row per decibel step of the plot.
    const double dbPerOctave = 3.0102999566398120;
    const double base = m_g.row(0.0);
    const double step = m_g.row(dbPerOctave) - base;
    const size_t n = m_hz.size();
    for (size_t i = 0; i < n; ++i) {
        // The limits keep the value a positive normal float, which log2Positive needs; a product
        // in double precision can go beyond that range.
        const double p = std::clamp(power[i], FloorPower, CeilingPower);
        rows[i] = base + step * double(log2Positive(float(p)));
    }
}

// The reference is to the slot's own rows, which a later call with other elements overwrites.
const std::vector<double>& ExactCurves::channelRows(int index, const Elements& elements)
{
    Slot& s = slot(index);
    update(s, elements);
    if (s.rowsKnown)
        return s.rows;
    const size_t n = m_hz.size();
    double* __restrict product = m_product.data();
    // When a single element has changed, as while one band is being dragged, the product of the
    // others can be reused.
    const int only = s.changed >= 0 ? s.changed : -1;
    // The product of every element but `skip` (-1: of every element) into out.
    const auto multiplyAll = [&](double* __restrict out, int skip) {
        std::fill(out, out + n, 1.0);
        for (int j = 0; j < ElementCount; ++j) {
            const ElementCache& c = s.elements[j];
            if (c.identity || j == skip)
                continue;
            const float* __restrict p = c.power.data();
            for (size_t i = 0; i < n; ++i)
                out[i] *= double(p[i]);
        }
    };
    if (only < 0) {
        multiplyAll(product, -1);
        // No stored product matches these elements any more, so the next single change must build
        // its own.
        s.restElement = -1;
    } else {
        // rest stays valid while the same element keeps changing, because a change to another one
        // shows up as a different index or as -2.
        if (s.restElement != only) {
            s.rest.resize(n);
            multiplyAll(s.rest.data(), only);
            s.restElement = only;
        }
        const ElementCache& c = s.elements[only];
        const double* __restrict rest = s.rest.data();
        // An identity element counts as a factor of 1, and its power array must not be read.
        if (c.identity) {
            std::copy(rest, rest + n, product);
        } else {
            const float* __restrict p = c.power.data();
            for (size_t i = 0; i < n; ++i)
                product[i] = rest[i] * double(p[i]);
        }
    }
    s.changed = -1;
    s.rows.resize(n);
    powerToRows(product, s.rows.data());
    s.rowsKnown = true;
    return s.rows;
}

// The whole channel is brought up to date, not just this element, but changed is left standing for
// channelRows. An identity element gives a flat line on the 0 dB row.
void ExactCurves::elementRows(int index, const Elements& elements, int element, std::vector<double>* rows)
{
    Slot& s = slot(index);
    update(s, elements);
    const ElementCache& c = s.elements[element];
    rows->assign(m_hz.size(), m_g.zeroRow);
    if (c.identity)
        return;
    std::copy(c.power.begin(), c.power.end(), m_product.begin());
    powerToRows(m_product.data(), rows->data());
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
        // Elements that have not changed keep their complex response; only the product over all of
        // them is formed again.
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

// Adds the channels as complex numbers, so two equal ones in phase give 6.02 dB more and two in
// opposite phase cancel. Sources that are off or have no elements add nothing.
void ExactCurves::sumRows(const std::vector<Source>& sources, std::vector<double>* rows)
{
    const size_t n = m_hz.size();
    std::vector<dsp::Complex> sum(n, 0.0);
    for (const Source& source : sources) {
        if (!source.stage.on || !source.elements)
            continue;
        // h is used up before the next source is asked for, so two sources may share a slot.
        const std::vector<dsp::Complex>& h = channelResponse(source.slot, *source.elements);
        for (size_t i = 0; i < n; ++i)
            sum[i] += h[i] * dsp::outputFactor(source.stage, m_hz[i]);
    }
    rows->resize(n);
    // rowOfDb stops at MinDb, which keeps a full cancellation at a finite row.
    for (size_t i = 0; i < n; ++i)
        (*rows)[i] = rowOfDb(dsp::magnitudeDb(sum[i]));
}

} // namespace response
