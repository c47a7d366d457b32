#include "eq/CurveFill.h"

#include <algorithm>
#include <cmath>

namespace curvefill {

namespace {

struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

// The curve's row at a logical column, between its points; NaN outside its columns.
double rowAt(const Curve& c, double column)
{
    const double i = column - c.firstColumn;
    if (!(i >= 0.0) || i > c.count - 1)
        return std::nan("");
    const int i0 = int(i);
    if (i0 >= c.count - 1)
        return c.rows[c.count - 1];
    const double t = i - i0;
    return c.rows[i0] * (1.0 - t) + c.rows[i0 + 1] * t;
}

// The working storage, kept from one call to the next: the display repaints on every drag
// move, and handing these back to the system each time costs more than filling them.
struct Scratch {
    std::vector<int> runStart, runCount, eventsAt, eventColumn, fillPos;
    std::vector<QRgb> runColor, eventColor, current;
};

Scratch& scratch()
{
    static thread_local Scratch s;
    return s;
}

QRgb toPixel(const Premultiplied& p)
{
    const auto channel = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return qRgba(channel(p.r), channel(p.g), channel(p.b), channel(p.a));
}

} // namespace

void build(QImage* layer, const QRect& area, double dpr, const std::vector<Curve>& curves)
{
    const int width = std::max(0, int(std::ceil(area.width() * dpr)));
    const int height = std::max(0, int(std::ceil(area.height() * dpr)));
    if (layer->size() != QSize(width, height) || layer->format() != QImage::Format_ARGB32_Premultiplied)
        *layer = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    layer->setDevicePixelRatio(dpr);
    const int n = int(curves.size());
    if (n == 0 || width == 0 || height == 0) {
        layer->fill(Qt::transparent);
        return;
    }

    std::vector<Premultiplied> sources(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        const QColor& k = curves[size_t(c)].color;
        const float a = float(k.alphaF());
        sources[size_t(c)] = {float(k.redF()) * a, float(k.greenF()) * a, float(k.blueF()) * a, a};
    }

    // Per column: where each run starts and its colour, at most one run per curve.
    const size_t maxRuns = size_t(n);
    Scratch& work = scratch();
    std::vector<int>& runStart = work.runStart;
    std::vector<QRgb>& runColor = work.runColor;
    std::vector<int>& runCount = work.runCount;
    runStart.assign(size_t(width) * maxRuns, 0);
    runColor.assign(size_t(width) * maxRuns, 0);
    runCount.assign(size_t(width), 0);

    std::vector<int> start(static_cast<size_t>(n));
    std::vector<int> order(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        order[size_t(c)] = c;
    std::vector<int> signature;
    std::vector<int> lastSignature;
    std::vector<QRgb> colors;
    for (int x = 0; x < width; ++x) {
        const double column = area.left() + (x + 0.5) / dpr;
        for (int c = 0; c < n; ++c) {
            const double row = rowAt(curves[size_t(c)], column);
            // A pixel fills when its centre lies on or below the curve.
            const double first = std::ceil((row - area.top()) * dpr - 0.5);
            start[size_t(c)] = std::isnan(row) ? height : int(std::clamp(first, 0.0, double(height)));
        }
        // The previous column's order is nearly right: an insertion sort finishes it in one pass.
        const auto before = [&](int a, int b) {
            return start[size_t(a)] < start[size_t(b)] || (start[size_t(a)] == start[size_t(b)] && a < b);
        };
        for (int k = 1; k < n; ++k) {
            const int c = order[size_t(k)];
            int j = k;
            for (; j > 0 && before(c, order[size_t(j - 1)]); --j)
                order[size_t(j)] = order[size_t(j - 1)];
            order[size_t(j)] = c;
        }

        // The run colours depend only on the order in which the curves start (ties grouped),
        // which changes only where curves cross: keep them from one column to the next.
        signature.clear();
        for (int k = 0; k < n; ++k) {
            const int c = order[size_t(k)];
            const bool tied = k > 0 && start[size_t(order[size_t(k - 1)])] == start[size_t(c)];
            signature.push_back(start[size_t(c)] >= height ? n : (tied ? -1 - c : c));
        }
        if (signature != lastSignature) {
            lastSignature = signature;
            colors.clear();
            // Each run's colour: the covering channels' colours laid over each other in channel
            // order, later over earlier.
            for (int k = 0; k < n;) {
                const int from = start[size_t(order[size_t(k)])];
                while (k < n && start[size_t(order[size_t(k)])] == from)
                    ++k;
                Premultiplied out;
                for (int c = 0; c < n; ++c) {
                    if (start[size_t(c)] > from)
                        continue;
                    const Premultiplied& s = sources[size_t(c)];
                    const float keep = 1.0f - s.a;
                    out = {s.r + out.r * keep, s.g + out.g * keep, s.b + out.b * keep, s.a + out.a * keep};
                }
                colors.push_back(toPixel(out));
            }
        }

        int runs = 0;
        for (int k = 0; k < n;) {
            const int from = start[size_t(order[size_t(k)])];
            while (k < n && start[size_t(order[size_t(k)])] == from)
                ++k;
            if (from >= height)
                break;
            runStart[size_t(x) * maxRuns + size_t(runs)] = from;
            runColor[size_t(x) * maxRuns + size_t(runs)] = colors[size_t(runs)];
            ++runs;
        }
        runCount[size_t(x)] = runs;
    }

    // Row by row: a row is the row above it where no run starts, so keep one row of colours,
    // change it where runs start and copy it into the picture.
    std::vector<int>& eventsAt = work.eventsAt;
    eventsAt.assign(size_t(height) + 1, 0);
    for (int x = 0; x < width; ++x)
        for (int k = 0; k < runCount[size_t(x)]; ++k)
            ++eventsAt[size_t(runStart[size_t(x) * maxRuns + size_t(k)]) + 1];
    for (int y = 0; y < height; ++y)
        eventsAt[size_t(y) + 1] += eventsAt[size_t(y)];
    std::vector<int>& eventColumn = work.eventColumn;
    std::vector<QRgb>& eventColor = work.eventColor;
    std::vector<int>& fillPos = work.fillPos;
    eventColumn.assign(static_cast<size_t>(eventsAt[size_t(height)]), 0);
    eventColor.assign(eventColumn.size(), 0);
    fillPos.assign(eventsAt.begin(), eventsAt.end() - 1);
    for (int x = 0; x < width; ++x) {
        for (int k = 0; k < runCount[size_t(x)]; ++k) {
            const size_t i = size_t(x) * maxRuns + size_t(k);
            const int at = fillPos[size_t(runStart[i])]++;
            eventColumn[size_t(at)] = x;
            eventColor[size_t(at)] = runColor[i];
        }
    }
    std::vector<QRgb>& current = work.current;
    current.assign(size_t(width), 0);
    uchar* bits = layer->bits();   // one detach for the whole picture
    const qsizetype stride = layer->bytesPerLine();
    for (int y = 0; y < height; ++y) {
        for (int e = eventsAt[size_t(y)]; e < eventsAt[size_t(y) + 1]; ++e)
            current[size_t(eventColumn[size_t(e)])] = eventColor[size_t(e)];
        std::copy(current.begin(), current.end(), reinterpret_cast<QRgb*>(bits + y * stride));
    }
}

} // namespace curvefill
