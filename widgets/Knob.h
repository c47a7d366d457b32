#pragma once

#include <QFrame>
#include <QImage>

// A rotary value control: a 270-degree arc from lower left over the top to lower right, filled
// in purple up to the value, under a knob picture turned to match. Press sets the value where
// the pointer is; dragging follows the pointer but ignores jumps of 75 degrees or more.
class Knob : public QFrame
{
    Q_OBJECT

public:
    explicit Knob(QWidget* parent = nullptr);

    // A maximum below the minimum is raised to it; emits only when that or the value moved.
    void setRange(double minimum, double maximum);
    // Ignored when equal to the current value; otherwise stored, clamped and announced.
    void setValue(double value);
    void setStep(double step) { m_step = step; }
    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double step() const { return m_step; }
    // Degrees of the arc covered by the value, 0 at the minimum and 270 at the maximum.
    double sweptAngle() const { return m_sweptAngle; }
    QPoint centre() const { return QPoint(m_centreX, m_centreY); }
    int arcRadius() const { return m_arcRadius; }

    // The pointer's angle around the centre in degrees, 0 pointing right, growing
    // counter-clockwise; below the centre, 180..360. Negative when the point is the centre.
    double pointerAngle(const QPoint& point) const;
    // Degrees along the arc from its lower-left end to the pointer, the dead zone below the
    // centre going to the nearer end.
    static double sweepOf(double angle);

signals:
    void valueChanged(qreal value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double valueAtSweep(double sweep) const;
    void updateSweptAngle();

    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_value = 0.0;
    double m_step = 1.0;
    int m_centreX = 0;
    int m_centreY = 0;
    int m_halfSize = 0;
    int m_arcRadius = 0;
    double m_sweptAngle = 0.0;
    QImage m_picture;
};
