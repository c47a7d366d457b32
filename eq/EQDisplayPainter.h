#pragma once

#include "dsp/BandCentres.h"
#include "dsp/ExactResponse.h"
#include "eq/DisplayCurves.h"
#include "eq/EQDisplayMarkers.h"
#include "eq/ResponseMath.h"
#include "eq/Sprite.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QVector>

#include <array>
#include <vector>

class QPainter;

// Draws the EQ display for one repaint: the dB grid and both scales, every shown channel's
// combined curve with its fill, the acoustic sum of the shown channels when asked for, the
// markers, the selected element's circle and own shape, and last the selected element's
// readout. Knows no widget and no facade: the display hands it the
// geometry, the ratios and the channels' elements.
class EQDisplayPainter
{
public:
    // One channel to draw, in drawing order (later channels paint over earlier ones).
    struct Channel {
        int index = 0;                          // 0-based; gives the colour
        response::Elements elements;
        dsp::OutputStage stage;                 // for the sum
        int selectedElement = -1;               // 0..32 when this channel holds the selection
        // Curves beside the channel's own, as (Hz, dB): its measurement (dotted), and a fit's
        // target (dashed) and predicted response.
        QVector<QPointF> measured;
        QVector<QPointF> target;
        QVector<QPointF> predicted;
    };

    // How the curves are drawn: exact or classic, and whether the sum is drawn.
    struct Options {
        bool exact = true;
        bool sum = false;
    };

    // Pictures kept from one repaint to the next: the scales with the grid and the markers,
    // redrawn when the size, the pixel ratio, the window ratios, the font or the language
    // change; and the exact curves, recomputed for the elements that changed. One per display.
    class Cache
    {
    public:
        void clear() { m_key.clear(); }

    private:
        friend class EQDisplayPainter;
        QString m_key;
        QImage m_scales;
        Sprite m_dot;
        QVector<Sprite> m_boxes;
        Sprite m_tags[2];
        QHash<QRgb, Sprite> m_rings;
        QImage m_fill;
        DisplayCurves m_curves;
    };

    // Label frequencies carry a number under their tick; the others only a short tick. The
    // ticks stand at the band centres.
    static const QVector<int>& labelFrequencies();
    static const std::array<int, response::EqBandCount>& tickFrequencies();

    EQDisplayPainter(QPainter* painter, const response::Geometry& g, const eqdisplay::Ratios& r,
                     const QFont& font, const QSize& size, Cache* cache);

    void paint(const QVector<Channel>& channels, const Options& options);

private:
    void prepareCache();
    QRect plotClip() const;

    // What the cache holds, drawn into any painter.
    void drawPlotBackground(QPainter& p) const;
    void drawDbScale(QPainter& p) const;
    void drawFrequencyScale(QPainter& p) const;
    QRect dotBounds(const QPoint& marker) const;
    void drawDot(QPainter& p, const QPoint& marker) const;
    QRect boxBounds(const QPoint& marker, int element) const;
    void drawBandBox(QPainter& p, const QPoint& marker, int element) const;
    QRect tagBounds(const QPoint& marker, int element) const;
    void drawFilterTag(QPainter& p, const QPoint& marker, int element) const;
    QRect ringBounds(const QPoint& marker) const;
    void drawRing(QPainter& p, const QPoint& marker, const QColor& color) const;
    const Sprite& ring(const QColor& color);

    // Per repaint.
    void drawCurves(const QVector<Channel>& channels, bool sum);
    void drawSum(const QVector<Channel>& channels);
    // The measurement, target and prediction curves, under the markers.
    void drawOverlays(const QVector<Channel>& channels);
    void drawOverlay(const QVector<QPointF>& hzDb, const QPen& pen);
    // A curve row as drawn: far outside the plot, just outside it.
    double curveRow(double row) const;
    // Strokes a curve with the current pen: exact curves only where they cross the plot.
    void stroke(const QPolygonF& line);
    // The band markers, or the high- and low-pass markers with their tags.
    void drawMarkers(const Channel& c, bool filters);
    void drawSelection(const Channel& c, int element, const QPoint& marker);
    // The selected element's numbers, kept inside the widget and off the frequency labels.
    void drawReadout(const Channel& c);

    QPainter* m_p;
    const response::Geometry& m_g;
    eqdisplay::Ratios m_r;
    QFont m_font;
    QFontMetrics m_metrics;
    QSize m_size;
    Cache* m_cache;
    double m_dpr = 1.0;
    int m_bottom = 0;   // B: the row of -20 dB
    int m_top = 0;      // the row of +15 dB
};
