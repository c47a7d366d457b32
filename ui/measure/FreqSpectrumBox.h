#pragma once

#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/measure/SpectrumWidget.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QVector>

class OutputChannel;
class QLabel;
#include "ui/measure/WaveControlBox.h"

// The measurement display: the microphone's live spectrum as 64 bars averaged over the last
// few readings, with a cursor readout, or one channel's frequency sweep drawn as it arrives.
// The control box beside it chooses the view, the averaging depth and HOLD.
class FreqSpectrumBox : public SpectrumWidget
{
    Q_OBJECT

public:
    static constexpr int BarCount = 64;

    explicit FreqSpectrumBox(DataManager& dm, QWidget* parent = nullptr);

    // Takes the control box (deleting one given before; it is not a child of this box).
    void setControlBox(WaveControlBox* box);
    WaveControlBox* controlBox() const { return m_controlBox; }
    // The channel whose sweep the sweep view shows; a new one starts from a flat curve.
    void setSweepChannel(OutputChannel* channel);
    OutputChannel* sweepChannel() const { return m_sweepChannel; }
    // Back to a flat curve with nothing shown, as before a sweep's first points.
    void clearSweep();

    // One microphone reading of 64 levels (0..100) into the averaged bars.
    void takeReading(QVector<double> reading);

    const QVector<double>& averaged() const { return m_averaged; }
    int historySize() const { return int(m_history.size()); }
    const SweepCurve& shownCurve() const { return m_curve; }
    int cursorBar() const { return m_cursorBar; }
    const QRect& bar(int i) const { return m_bars.at(i); }
    int sweepX(int j) const { return m_sweepX.at(j); }
    // The line above the plot naming the microphone calibration applied and, in the sweep
    // view, the file an imported curve came from; hidden when there is neither.
    QLabel* caption() const { return m_caption; }

public slots:
    void doMicSpectrumChanged();
    void doFreqSweepChanged();
    void exitFrequencyScan();
    void resizeContents();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintBars(QPainter& p) const;
    void paintSweep(QPainter& p) const;
    void updateReadout();
    void updateCaption();

    DataManager& m_dm;
    QVector<QRect> m_bars = QVector<QRect>(BarCount);
    QVector<int> m_sweepX = QVector<int>(SweepCurve::PointCount);
    QList<QVector<double>> m_history;
    QVector<double> m_averaged = QVector<double>(BarCount, 0.0);
    SweepCurve m_curve;
    QPointer<WaveControlBox> m_controlBox;
    QPointer<OutputChannel> m_sweepChannel;
    QLabel* m_caption = nullptr;
    int m_cursorBar = 0;
    bool m_mouseInside = false;
};
