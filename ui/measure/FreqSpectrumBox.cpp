/*
 * Keeps two pictures ready and paints the one the control box's mode asks for: bars averaged from
 * microphone readings, or a curve copied from the chosen channel's sweep result. Data comes in
 * through the data manager's signals; the handlers store it and ask for a repaint, and the drawing
 * waits for paintEvent. resizeEvent computes the bar rectangles and sweep columns that painting
 * and the mouse search share. Until a control box is set, readings and sweep points are dropped
 * and the base plot stands alone.
 */
#include "ui/measure/FreqSpectrumBox.h"

#include "eq/ChannelColor.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/measure/WaveControlBox.h"
#include "widgets/UiScale.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

FreqSpectrumBox::FreqSpectrumBox(DataManager& dm, QWidget* parent)
    : SpectrumWidget(parent)
    , m_dm(dm)
{
    // Without tracking, Qt sends move events only while a button is held, and the cursor could not
    // follow a hovering mouse.
    setMouseTracking(true);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("SpectrumCaption"));
    // The caption lies over the plot, so the mouse has to reach the bars through it.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Dark like the axis labels: the plot is light grey.
    m_caption->setStyleSheet(QStringLiteral("color: #202020; background: transparent;"));
    m_caption->hide();
    connect(&dm, &DataManager::micSpectrumChanged, this, &FreqSpectrumBox::doMicSpectrumChanged);
    connect(&dm, &DataManager::freqSweepChanged, this, &FreqSpectrumBox::doFreqSweepChanged);
    connect(&dm, &DataManager::calibrationChanged, this, &FreqSpectrumBox::updateCaption);
    updateCaption();
}

void FreqSpectrumBox::setControlBox(WaveControlBox* box)
{
    // Giving the same box again must stop here, or the delete below would destroy the very box
    // about to be stored.
    if (box == m_controlBox)
        return;
    // A box destroyed elsewhere reads as null through the QPointer, and deleting null does
    // nothing. The deletion also drops the old exitScan connection.
    delete m_controlBox.data();
    m_controlBox = box;
    if (box)
        connect(box, &WaveControlBox::exitScan, this, &FreqSpectrumBox::exitFrequencyScan);
}

void FreqSpectrumBox::setSweepChannel(OutputChannel* channel)
{
    if (channel == m_sweepChannel)
        return;
    m_sweepChannel = channel;
    // The channel's stored result is not fetched here. A caller that wants an existing curve on
    // screen calls doFreqSweepChanged next, as FrequencyScanPanel::showImported does.
    m_curve = SweepCurve();
    updateCaption();
    if (m_controlBox && m_controlBox->mode() == WaveControlBox::SweepView)
        update();
}

void FreqSpectrumBox::clearSweep()
{
    m_curve = SweepCurve();
    updateCaption();
    update();
}

void FreqSpectrumBox::doMicSpectrumChanged()
{
    takeReading(m_dm.micSpectrum());
}

void FreqSpectrumBox::takeReading(QVector<double> reading)
{
    // The sweep view and HOLD leave the bars as they are.
    if (!m_controlBox || m_controlBox->mode() != WaveControlBox::LiveSpectrum || m_controlBox->isHolding())
        return;
    // Forces exactly BarCount levels, so the sums below stay in range: a short reading is padded
    // with zeros, a long one is cut.
    reading.resize(BarCount);
    m_history.append(reading);
    // S1 and S2 average two readings, S3 four ... S6 ten.
    const int depth = std::max(m_controlBox->averaging(), 1) * 2;
    // A loop, because the depth may have been lowered since the last reading: going from ten to
    // two with ten stored leaves eleven after the append, and nine are dropped at once.
    while (m_history.size() > depth)
        m_history.removeFirst();

    // The same array serves as running sum and result, so it is cleared first. Summing the whole
    // history afresh lets a new depth count from the next reading.
    m_averaged.fill(0.0);
    for (const QVector<double>& r : std::as_const(m_history)) {
        for (int i = 0; i < BarCount; ++i)
            m_averaged[i] += r.at(i);
    }
    // The depth is at least 2 and a reading was just added, so the divisor is never zero. While
    // the history is still filling, the average covers the readings there are.
    for (double& a : m_averaged)
        a /= double(m_history.size());
    updateReadout();
    update();
}

void FreqSpectrumBox::doFreqSweepChanged()
{
    updateCaption();
    if (!m_controlBox || m_controlBox->mode() != WaveControlBox::SweepView || !m_sweepChannel)
        return;
    m_curve = m_sweepChannel->sweepResult();
    update();
}

void FreqSpectrumBox::exitFrequencyScan()
{
    // The mode changes before updateCaption, which reads it to decide whether the imported file's
    // line is shown.
    if (m_controlBox)
        m_controlBox->setMode(WaveControlBox::LiveSpectrum);
    updateCaption();
    update();
}

void FreqSpectrumBox::resizeContents()
{
    update();
}

void FreqSpectrumBox::resizeEvent(QResizeEvent* event)
{
    SpectrumWidget::resizeEvent(event);
    const int top = plotTop();
    // Every bar and every sweep point stands where its frequency falls on the labelled axis;
    // the plot's lowest octave, below 20 Hz, stays empty.
    for (int i = 0; i < BarCount; ++i) {
        // Both edges are rounded the same way, so a bar's right edge is exactly where the next one
        // starts. One pixel is left as a gap: edges at 100 and 112 give a width of 11, covering
        // 100 to 110. Bands narrower than that still get one pixel.
        const int x = int(std::lround(xOf(measure::spectrumBandEdge(i))));
        const int next = int(std::lround(xOf(measure::spectrumBandEdge(i + 1))));
        m_bars[i] = QRect(x, top, std::max(next - x - 1, 1), plotBottom() - top + 1);
    }
    for (int j = 0; j < SweepCurve::PointCount; ++j)
        m_sweepX[j] = int(std::lround(xOf(SweepCurve::frequency(j))));
    // The caption hangs from the plot's top left corner, which may have moved.
    updateCaption();
}

void FreqSpectrumBox::paintEvent(QPaintEvent* event)
{
    SpectrumWidget::paintEvent(event);
    if (!m_controlBox)
        return;
    QPainter p(this);
    if (m_controlBox->mode() == WaveControlBox::LiveSpectrum)
        paintBars(p);
    else if (m_sweepChannel)
        paintSweep(p);
}

void FreqSpectrumBox::paintBars(QPainter& p) const
{
    p.setClipRect(QRect(QPoint(plotLeft(), plotTop() - 1), QPoint(plotRight() - 1, plotBottom())));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // Pixels per level step, with 0 to 100 spread over the full bar height.
    const double s = m_bars.first().height() / 100.0;
    const double radius = UiScale::w(4);
    const int inset = UiScale::w(3);
    for (int i = 0; i < BarCount; ++i) {
        const QRect& bar = m_bars.at(i);
        // Distance from the plot's top down to the bar's top. With a height of 200 the factor is
        // 2, so level 75 gives 50 and the bar fills the lower 150 pixels.
        const int t = int((100.0 - m_averaged.at(i)) * s);
        // The lower rounded corners fall below the clip, so the bar stands square on the axis.
        const QRect shape(bar.x() + inset, bar.y() + t, bar.width() - 2 * inset, bar.height() - t + UiScale::w(3));
        // The gradient runs over the full slot, not the filled part, so a colour belongs to a
        // height in the plot. A bar at level 25 shows just the lowest quarter of the gradient,
        // darkening towards the axis.
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0.0, QColor(45, 2, 105));
        fill.setColorAt(0.5, QColor(163, 48, 252));
        fill.setColorAt(1.0, QColor(45, 2, 105));
        p.setBrush(fill);
        p.drawRoundedRect(shape, radius, radius);
    }
    // Drawn after the bars so that the cross lies on top of them; smoothing is off to keep its
    // lines sharp.
    if (m_mouseInside) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0, 255, 255));
        const QRect& bar = m_bars.at(m_cursorBar);
        const int y = int((100.0 - m_averaged.at(m_cursorBar)) * s + UiScale::h(3));
        p.drawLine(plotLeft(), y, plotRight(), y);
        const int x = bar.center().x();
        p.drawLine(x, plotTop(), x, plotBottom());
    }
}

void FreqSpectrumBox::paintSweep(QPainter& p) const
{
    const double s = m_bars.first().height() / 100.0;
    // Keeps the index usable for any progress value: a negative one becomes the first point, one
    // past the end becomes the last. The loop below includes this point.
    const int last = std::clamp(m_curve.shown, 0, SweepCurve::PointCount - 1);
    QPainterPath path;
    bool drawing = false;
    for (int j = 0; j <= last; ++j) {
        // Points not measured (or beyond an imported file's range) leave a gap.
        if (m_curve.points.at(j) == SweepCurve::Unmeasured) {
            drawing = false;
            continue;
        }
        // Sweep levels count down from 0 dB at the plot's top, hence the minus sign. With a height
        // of 200, -30 dB lies 60 pixels below the top.
        const QPointF point(m_sweepX.at(j), plotTop() + int(-m_curve.points.at(j) * s));
        // After a gap the path starts again at the new point, so no line bridges the unmeasured
        // stretch.
        if (!drawing)
            path.moveTo(point);
        else
            path.lineTo(point);
        drawing = true;
    }
    const QPen pen(channelColor(m_sweepChannel->index()));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.save();
    // Levels above 0 dB (a file in sound pressure) run off the top rather than over the labels.
    p.setClipRect(QRect(QPoint(plotLeft(), plotTop()), QPoint(plotRight(), plotBottom())));
    p.drawPath(path);
    p.restore();
    // The marker goes away once the last point has been reached.
    if (m_curve.shown < SweepCurve::PointCount - 1) {
        // Where the sweep has got to.
        p.setRenderHint(QPainter::Antialiasing, false);
        const int x = m_sweepX.at(last);
        p.drawLine(x, plotBottom(), x, plotTop());
    }
}

void FreqSpectrumBox::mouseMoveEvent(QMouseEvent* event)
{
    SpectrumWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    for (int i = 0; i < BarCount; ++i) {
        // In the gaps between bars and outside the plot nothing matches, and the cursor stays on
        // the bar it last touched.
        if (m_bars.at(i).contains(pos)) {
            if (i != m_cursorBar) {
                m_cursorBar = i;
                updateReadout();
                update();
            }
            break;
        }
    }
}

void FreqSpectrumBox::enterEvent(QEnterEvent* event)
{
    SpectrumWidget::enterEvent(event);
    // The readout returns at once with the bar remembered from before; the first move onto another
    // bar corrects it.
    m_mouseInside = true;
    updateReadout();
    update();
}

void FreqSpectrumBox::leaveEvent(QEvent* event)
{
    SpectrumWidget::leaveEvent(event);
    m_mouseInside = false;
    updateReadout();
    update();
}

void FreqSpectrumBox::updateReadout()
{
    if (!m_controlBox)
        return;
    // An empty text clears the readout when the mouse leaves or the sweep view is on, where the
    // bar levels are not shown.
    if (!m_mouseInside || m_controlBox->mode() != WaveControlBox::LiveSpectrum) {
        m_controlBox->setReadout(QString());
        return;
    }
    // Levels of 0 to 100 are shown as -100 to 0 dB, so an average of 62.5 reads as -37.50dB.
    m_controlBox->setReadout(QStringLiteral("%1   %2dB")
                                 .arg(frequencyText(DataManager::micPointFrequency(m_cursorBar), 1))
                                 .arg(QString::number(m_averaged.at(m_cursorBar) - 100.0, 'f', 2)));
}

void FreqSpectrumBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateCaption();
    SpectrumWidget::changeEvent(event);
}

void FreqSpectrumBox::updateCaption()
{
    // Text, visibility, font and place are rebuilt from the current state each time, so this can
    // be called after a change to any of them.
    QStringList lines;
    if (!m_dm.calibrationName().isEmpty())
        lines << tr("Microphone calibration: %1").arg(m_dm.calibrationName());
    const bool sweepView = m_controlBox && m_controlBox->mode() == WaveControlBox::SweepView;
    if (sweepView && m_sweepChannel && !m_dm.sweepSource(m_sweepChannel->index()).isEmpty())
        lines << tr("CH%1 imported from %2").arg(m_sweepChannel->index() + 1).arg(m_dm.sweepSource(m_sweepChannel->index()));
    m_caption->setText(lines.join(QLatin1Char('\n')));
    m_caption->setVisible(!lines.isEmpty());
    m_caption->setFont(UiScale::font(9, true));
    // The size is measured from text and font, so both must be set before this.
    m_caption->adjustSize();
    m_caption->move(plotLeft() + UiScale::w(8), plotTop() + UiScale::h(4));
}
