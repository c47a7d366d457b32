#pragma once

#include "eq/EQDisplayMarkers.h"
#include "eq/ResponseMath.h"

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QVector>

class QPainter;

// Draws the EQ display for one repaint: the dB grid and both scales, then every shown channel's
// combined curve with its fill, its markers, the selected element's circle and own shape, and
// last the selected element's readout. Knows no widget and no facade: the display hands it the
// geometry, the ratios and the channels' elements.
class EQDisplayPainter
{
public:
    // One channel to draw, in drawing order (later channels paint over earlier ones).
    struct Channel {
        int index = 0;                          // 0-based; gives the colour
        response::Elements elements;
        int selectedElement = -1;               // 0..32 when this channel holds the selection
    };

    // Label frequencies carry a number under their tick; the others only a short tick.
    static const QVector<int>& labelFrequencies();
    static const QVector<int>& tickFrequencies();

    EQDisplayPainter(QPainter* painter, const response::Geometry& g, const eqdisplay::Ratios& r,
                     const QFont& font, const QSize& size);

    void paint(const QVector<Channel>& channels);

private:
    void drawPlotBackground();
    void drawDbScale();
    void drawFrequencyScale();
    void drawCurve(const Channel& c);
    // The band markers, or the high- and low-pass markers with their tags.
    void drawMarkers(const Channel& c, bool filters);
    void drawFilterTag(const QPoint& marker, int element);
    void drawBandBox(const QPoint& marker, int element);
    void drawDot(const QPoint& marker);
    void drawSelection(const Channel& c, int element, const QPoint& marker);
    // The selected element's numbers, kept inside the widget and off the frequency labels.
    void drawReadout(const Channel& c);

    QPainter* m_p;
    const response::Geometry& m_g;
    eqdisplay::Ratios m_r;
    QFont m_font;
    QFontMetrics m_metrics;
    QSize m_size;
    int m_bottom = 0;   // B: the row of -20 dB
    int m_top = 0;      // the row of +15 dB
};
