/*
 * Maps frequencies and levels to pixels and paints the grid and labels through that mapping.
 * resizeEvent() computes the edges, offset and scale that xOf(), yOf() and frequencyAt() share, so
 * positions are meaningful only after the first resize.
 */
#include "ui/measure/SpectrumWidget.h"

#include "widgets/UiScale.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

SpectrumWidget::SpectrumWidget(QWidget* parent)
    : QFrame(parent)
    , m_labelFreqs{20, 30, 50, 100, 200, 300, 500, 1000, 2000, 3000, 5000, 10000, 20000}
{
    // 20..90, 100..900, 1000..9000: the lines of a logarithmic grid.
    for (int decade = 10; decade <= 1000; decade *= 10) {
        // The first decade starts at step 2, which makes 20 the lowest line.
        for (int step = decade == 10 ? 2 : 1; step <= 9; ++step)
            m_gridFreqs << step * decade;
    }
    for (int d = m_minLevel; d <= m_maxLevel; d += 10)
        m_gridLevels << d;
}

// The switch comes at exactly 1000, which reads as 1KHZ. The default locale picks the decimal
// sign.
QString SpectrumWidget::frequencyText(double hz, int decimals)
{
    const QLocale locale;
    if (hz < 1000.0)
        return locale.toString(hz, 'f', decimals) + QStringLiteral("HZ");
    return locale.toString(hz / 1000.0, 'f', decimals) + QStringLiteral("KHZ");
}

// Needs hz above zero, as the logarithm has no finite value at 0. With left 50, right 790 and
// offset 300 the scale is about 72.8 pixels per octave: 20 Hz falls near x = 65, 1 kHz near 475.
double SpectrumWidget::xOf(double hz) const
{
    return std::log2(hz) * m_scale + m_left - m_offset;
}

double SpectrumWidget::yOf(double db) const
{
    // The range counts as 101 steps, both ends included. With top 5 and bottom 206 a decibel is 2
    // pixels: -100 dB lies at 206, -50 at 106, 0 at 6.
    return m_bottom - (db - m_minLevel) * (m_bottom - m_top + 1) / double(m_maxLevel - m_minLevel + 1);
}

double SpectrumWidget::frequencyAt(double x) const
{
    // Solves xOf() for hz, so the two must change together. The initial scale of 1.0 keeps the
    // division valid before the first resize.
    return std::exp2((m_offset + x - m_left) / m_scale);
}

void SpectrumWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_left = UiScale::w(50);
    m_right = width() - UiScale::w(10);
    m_bottom = height() - UiScale::h(20);
    m_top = UiScale::h(5);
    m_offset = UiScale::w(300);
    // 20 kHz falls on the right edge; the offset keeps the lowest decade off the left one.
    m_scale = (m_offset + m_right - m_left) / std::log2(20000.0);
}

void SpectrumWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    paintFrame(p);
}

void SpectrumWidget::paintFrame(QPainter& p) const
{
    // The painter belongs to the caller, so its pen and font are put back at the end.
    p.save();
    const QColor line(0, 0, 0, 40);
    p.setPen(line);
    const int top = int(yOf(m_maxLevel));
    p.drawLine(m_left, m_bottom, m_right, m_bottom);
    p.drawLine(m_left, m_bottom, m_left, top);
    p.drawLine(m_right, m_bottom, m_right, top);
    for (int d : m_gridLevels) {
        const int y = int(yOf(d));
        p.drawLine(m_left, y, m_right, y);
    }
    for (int f : m_gridFreqs) {
        const int x = int(xOf(f));
        p.drawLine(x, top, x, m_bottom);
    }

    p.setFont(UiScale::font(9, true));
    p.setPen(Qt::black);
    const int fontHeight = p.fontMetrics().height();
    const int boxWidth = UiScale::w(40);
    for (int d : m_gridLevels) {
        const QRect box(m_left - UiScale::w(10) - boxWidth, int(yOf(d)) - fontHeight / 2, boxWidth, fontHeight);
        p.drawText(box, Qt::AlignCenter, QString::number(d, 'g', 6) + QStringLiteral("dB"));
    }
    for (int f : m_labelFreqs) {
        int left = int(xOf(f)) - boxWidth / 2;
        // With the right edge at 790 and a box 40 wide, the 20 kHz label moves from 770 to 750.
        left = qMin(left, m_right - boxWidth);   // the last label stays inside the plot
        const QRect box(left, m_bottom, boxWidth, UiScale::h(13) + fontHeight);
        p.drawText(box, Qt::AlignCenter, frequencyText(f, 0));
    }
    p.restore();
}
