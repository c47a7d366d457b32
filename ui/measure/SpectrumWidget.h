#pragma once

#include <QFrame>
#include <QVector>

// The plot frame of the measurement displays: a logarithmic frequency axis from 20 Hz to
// 20 kHz and a level axis from -100 to 0 dB, with their grid and labels.
class SpectrumWidget : public QFrame
{
    Q_OBJECT

public:
    explicit SpectrumWidget(QWidget* parent = nullptr);

    // "20HZ", "1KHZ", "1.5KHZ": the locale's number with the given decimals.
    static QString frequencyText(double hz, int decimals);

    // Screen position of a frequency and a level, and the frequency under an x.
    double xOf(double hz) const;
    double yOf(double db) const;
    double frequencyAt(double x) const;

    // The plot edges, as the last resize computed them.
    int plotLeft() const { return m_left; }
    int plotRight() const { return m_right; }
    int plotTop() const { return m_top; }
    int plotBottom() const { return m_bottom; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The axes, grid and labels.
    void paintFrame(QPainter& p) const;

private:
    const QVector<int> m_labelFreqs;
    QVector<int> m_gridFreqs;
    QVector<int> m_gridLevels;
    int m_minLevel = -100;
    int m_maxLevel = 0;
    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
    int m_offset = 0;
    double m_scale = 1.0;
};
