/*
 * Converts between three measures: the pointer's angle, the sweep along the arc and the value. A
 * mouse event goes through pointerAngle(), sweepOf() and valueAtSweep() to setValue(), which
 * clamps, refreshes the swept angle, emits and repaints. resizeEvent() sets the centre and radius
 * that both the mouse handling and the painting use.
 */
#include "widgets/Knob.h"

#include "widgets/ResourceImage.h"
#include "widgets/UiScale.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577950560105;
constexpr double kArc = 270.0;
constexpr double kStartAngle = 225.0;   // lower left, where the minimum sits
constexpr double kMaxJump = 75.0;

} // namespace

Knob::Knob(QWidget* parent)
    : QFrame(parent)
    , m_picture(resourceImage(QStringLiteral(":/images/knob.png")))
{
}

void Knob::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    bool changed = false;
    if (minimum > maximum) {
        m_maximum = minimum;
        changed = true;
    }
    // std::clamp needs ordered bounds, so the maximum has to be raised before this.
    const double clamped = std::clamp(m_value, m_minimum, m_maximum);
    if (clamped != m_value) {
        m_value = clamped;
        changed = true;
    }
    // Brought up to date before the signal, so a slot that reads sweptAngle() gets the new angle.
    updateSweptAngle();
    if (changed) {
        emit valueChanged(m_value);
        update();
    }
}

void Knob::setValue(double value)
{
    // Compares the value before clamping: at a maximum of 10, setValue(12) still emits 10 again.
    if (value == m_value)
        return;
    m_value = value;
    if (m_minimum > m_maximum)
        m_maximum = m_minimum;
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    updateSweptAngle();
    emit valueChanged(m_value);
    update();
}

void Knob::updateSweptAngle()
{
    const double span = m_maximum - m_minimum;
    // Halfway through the range gives 135 degrees; an empty range gives 0 instead of dividing by
    // zero.
    m_sweptAngle = span > 0.0 ? kArc * (m_value - m_minimum) / span : 0.0;
}

double Knob::pointerAngle(const QPoint& point) const
{
    const double dx = point.x() - m_centreX;
    // Screen y grows downwards, so it is flipped to make angles grow counter-clockwise.
    const double dy = m_centreY - point.y();
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0.0)
        return -1.0;
    // asin covers only -90 to 90, so the side of the centre decides the rest. Lower left at 45
    // degrees has theta = -45 and gives 225; straight down gives 270.
    const double theta = std::asin(dy / distance) * kDegreesPerRadian;
    if (dx > 0)
        return dy < 0 ? theta + 360.0 : theta;
    return 180.0 - theta;
}

double Knob::sweepOf(double angle)
{
    if (angle > 225.0 && angle <= 270.0)
        angle = 225.0;
    else if (angle > 270.0 && angle < 315.0)
        angle = 315.0;
    // The arc runs clockwise while angles grow the other way. Straight up is 225 - 90 = 135; the
    // right end is 225 - 315 = -90, which wraps to 270.
    double sweep = kStartAngle - angle;
    if (sweep < 0.0)
        sweep += 360.0;
    return sweep;
}

double Knob::valueAtSweep(double sweep) const
{
    const double raw = m_minimum + sweep * (m_maximum - m_minimum) / kArc;
    if (m_step <= 0.0)
        return raw;
    // Rounds to the nearest multiple of the step, counted from zero and not from the minimum. With
    // range 0 to 10 and step 1, a sweep of 100 is 3.7 and gives 4. The result can pass the range;
    // setValue() clamps it.
    return m_step * std::floor(raw / m_step + 0.5);
}

void Knob::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_centreX = (width() - 2) / 2;
    m_centreY = (height() - 2) / 2;
    m_halfSize = std::min(width() - 1, height() - 1) / 2;
    m_arcRadius = int(m_halfSize - 5 * UiScale::ry());
}

void Knob::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const double angle = pointerAngle(event->position().toPoint());
    if (angle < 0.0)
        return;   // the exact centre has no direction
    setValue(valueAtSweep(sweepOf(angle)));
}

void Knob::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const double angle = pointerAngle(event->position().toPoint());
    if (angle < 0.0)
        return;
    const double sweep = sweepOf(angle);
    // Keeps a drag across the gap at the bottom from flipping between minimum and maximum, a jump
    // of 270 degrees.
    if (std::abs(m_sweptAngle - sweep) < kMaxJump)
        setValue(valueAtSweep(sweep));
}

void Knob::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // An empty range would divide by zero below.
    if (m_maximum == m_minimum)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(m_centreX, m_centreY);

    const double penWidth = 4.0 * UiScale::ry();
    const QRectF circle(-m_arcRadius, -m_arcRadius, 2 * m_arcRadius, 2 * m_arcRadius);
    painter.setPen(QPen(QColor(133, 133, 133), penWidth, Qt::SolidLine, Qt::FlatCap));
    // drawArc() takes sixteenths of a degree, positive being counter-clockwise, so this runs from
    // lower right over the top to lower left. The filled part starts at the other end and needs a
    // negative span.
    painter.drawArc(circle, -45 * 16, int(kArc * 16));
    const int filled = int(kArc * 16 * (m_value - m_minimum) / (m_maximum - m_minimum));
    painter.setPen(QPen(QColor(148, 42, 240), penWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(circle, int(kStartAngle * 16), -filled);

    if (!m_picture.isNull()) {
        // The origin is already at the centre, so the picture turns in place.
        painter.rotate(m_sweptAngle);
        painter.drawImage(circle, m_picture);
    }
}
