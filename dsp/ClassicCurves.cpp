#include "dsp/ClassicCurves.h"

#include "dsp/Limits.h"

#include <algorithm>
#include <cmath>

namespace response {

namespace {

// The crossover shapes are a cosine this many times wider than the 20 Hz - 20 kHz span.
constexpr double FilterWidthFactor = 2.26;
// A band gain or slope beyond this is a damaged value; it is drawn at this size.
constexpr double GainLimit = 200.0;
// How many steps the cosine walk takes before it is seeded afresh, so rounding cannot build up.
constexpr int ReseedSteps = 64;

// cos(start + n * step) for n = 0, 1, 2 ... in turn, by rotating a unit vector: two
// multiplications and two additions a column instead of a cosine.
class CosineWalk
{
public:
    CosineWalk(double start, double step)
        : m_start(start), m_step(step), m_cosStep(std::cos(step)), m_sinStep(std::sin(step))
    {
    }

    double next()
    {
        if (m_left == 0)
            seed();
        const double c = m_cos;
        const double rotated = m_cos * m_cosStep - m_sin * m_sinStep;
        m_sin = m_sin * m_cosStep + m_cos * m_sinStep;
        m_cos = rotated;
        ++m_n;
        --m_left;
        return c;
    }

private:
    void seed()
    {
        const double a = m_start + m_n * m_step;
        m_cos = std::cos(a);
        m_sin = std::sin(a);
        m_left = ReseedSteps;
    }

    double m_start, m_step, m_cosStep, m_sinStep;
    double m_cos = 1.0, m_sin = 0.0;
    int m_n = 0;
    int m_left = 0;
};

// The columns X in [lo, hi] whose phase (X - origin) * step lies in [phiLo, phiHi], as
// [*first, *last]; the phase is evaluated exactly as the shapes evaluate it, so the ends agree
// with a column-by-column test. step > 0. Empty when *first > *last.
void phaseRange(double origin, double step, double phiLo, double phiHi, int lo, int hi,
                int* first, int* last)
{
    const auto phase = [&](int x) { return (x - origin) * step; };
    const auto toColumn = [&](double v) {
        return int(std::clamp(v, double(lo) - 1.0, double(hi) + 1.0));
    };
    int a = toColumn(std::ceil(origin + phiLo / step));
    while (a > lo && phase(a - 1) >= phiLo)
        --a;
    while (a <= hi && phase(a) < phiLo)
        ++a;
    int b = toColumn(std::floor(origin + phiHi / step));
    while (b < hi && phase(b + 1) <= phiHi)
        ++b;
    while (b >= lo && phase(b) > phiHi)
        --b;
    *first = std::max(a, lo);
    *last = std::min(b, hi);
}

bool usable(double v) { return std::isfinite(v); }

double boundedGain(double dB) { return std::clamp(dB, -GainLimit, GainLimit); }

// The half height of an EQ band in pixels (negative for a cut).
double bandHalfHeight(const Geometry& g, double gain)
{
    return (g.zeroRow - g.row(boundedGain(gain))) / 2.0;
}

// An EQ band's constants.
struct BandWalk {
    BandSpan span;
    double half = 0.0;
    double step = 0.0;   // phase per column
};

bool prepareBand(const Geometry& g, const Element& e, BandWalk* w)
{
    if (!usable(e.gain) || !bandSpan(g, e.frequency, e.q, &w->span))
        return false;
    w->half = bandHalfHeight(g, e.gain);
    w->step = TwoPi / (w->span.right - w->span.left);
    return usable(w->step) && w->step > 0.0;
}

// The crossover shape's constants for one element.
struct FilterWalk {
    double origin = 0.0;   // the column where the phase is 0
    double step = 0.0;     // phase per column
    double amplitude = 0.0;
    double phiLo = 0.0, phiHi = 0.0;
};

bool prepareFilter(const Geometry& g, const Element& e, int element, FilterWalk* w)
{
    if (e.frequency <= 0 || !usable(e.gain))
        return false;
    const double width = FilterWidthFactor * (g.column(dsp::FreqMax) - g.column(dsp::FreqMin));
    if (!(width > 0.0))
        return false;
    const int d = kneeDivisor(e.q);
    const double corner = g.column(e.frequency);
    w->step = TwoPi / width;
    w->amplitude = (g.row(-boundedGain(e.gain)) - g.zeroRow) / (1.0 - std::cos(TwoPi / d));
    if (element == HighPass) {
        const double zeroColumn = corner + width / d;
        w->origin = zeroColumn - width;
        w->phiLo = TwoPi / 2.0;   // only the rising half of the cosine
        w->phiHi = TwoPi;
    } else {
        w->origin = corner - width / d;
        w->phiLo = 0.0;
        w->phiHi = TwoPi;
    }
    return true;
}

// Adds the filter's offsets to rows (one per curve column).
void addFilter(const Geometry& g, const FilterWalk& w, double* rows)
{
    int first = 0, last = -1;
    phaseRange(w.origin, w.step, w.phiLo, w.phiHi, g.curveLeft, g.curveRight, &first, &last);
    CosineWalk cosine((first - w.origin) * w.step, w.step);
    for (int x = first; x <= last; ++x)
        rows[x - g.curveLeft] += w.amplitude * (cosine.next() - 1.0);
}

// Adds the band's offsets from the zero row to rows[X - base] for the columns X in [lo, hi]
// that the band covers.
void addBand(const BandWalk& w, int lo, int hi, int base, double* rows)
{
    // Columns from trunc(left) while left of the right end.
    const int end = int(std::clamp(std::ceil(w.span.right) - 1.0, double(lo) - 1.0, double(hi)));
    const int start = int(std::clamp(w.span.left, double(lo), double(hi) + 1.0));
    int first = 0, last = -1;
    phaseRange(w.span.left, w.step, 0.0, TwoPi, std::max(lo, start), end, &first, &last);
    CosineWalk cosine((first - w.span.left) * w.step, w.step);
    for (int x = first; x <= last; ++x)
        rows[x - base] += w.half * (cosine.next() - 1.0);
}

} // namespace

int kneeDivisor(double familyCode)
{
    switch (familyIndex(familyCode)) {
    case 0: return 30;    // Butterworth
    case 1: return 38;    // Bessel
    default: return 25;   // Linkwitz
    }
}

bool bandSpan(const Geometry& g, int frequency, double q, BandSpan* span)
{
    if (frequency <= 0 || !usable(q) || !(q > 0.5))
        return false;
    const double f = frequency;
    const double low = f - 0.5 * f / q;
    if (!(low > 0.0))
        return false;
    span->left = g.column(low);
    span->centre = g.column(f);
    span->right = span->centre + (span->centre - span->left);
    return usable(span->left) && usable(span->right) && span->right > span->left;
}

void filterRows(const Geometry& g, const Element& e, int element, std::vector<double>* rows)
{
    rows->assign(size_t(g.pointCount()), g.zeroRow);
    FilterWalk w;
    if (rows->empty() || !prepareFilter(g, e, element, &w))
        return;
    addFilter(g, w, rows->data());
}

void combinedRows(const Geometry& g, const Elements& elements, std::vector<double>* rows)
{
    const int n = g.pointCount();
    rows->assign(size_t(n), g.zeroRow);
    if (n == 0)
        return;
    double* r = rows->data();
    for (int element : {HighPass, LowPass}) {
        FilterWalk w;
        if (elements[element].order != 0.0 && prepareFilter(g, elements[element], element, &w))
            addFilter(g, w, r);
    }
    // Bands leave the first and the last point alone.
    for (int b = 0; b < EqBandCount; ++b) {
        BandWalk w;
        if (elements[b].gain != 0.0 && prepareBand(g, elements[b], &w))
            addBand(w, g.curveLeft + 1, g.curveRight - 1, g.curveLeft, r);
    }
}

void bandRows(const Geometry& g, const Element& band, int* first, std::vector<double>* rows)
{
    rows->clear();
    *first = 0;
    BandWalk w;
    if (!prepareBand(g, band, &w))
        return;
    // Columns far outside the plot are never seen; a damaged Q cannot make the walk endless.
    const int reach = std::max(1, g.curveRight - g.curveLeft);
    const int lo = g.curveLeft - reach;
    const int hi = g.curveRight + reach;
    const int start = int(std::clamp(w.span.left, double(lo), double(hi)));
    const int end = int(std::clamp(std::ceil(w.span.right) - 1.0, double(start) - 1.0, double(hi)));
    if (end < start)
        return;
    rows->assign(size_t(end - start + 1), 0.0);
    addBand(w, start, end, start, rows->data());
    for (double& r : *rows)
        r += g.zeroRow;
    *first = start;
}

} // namespace response
