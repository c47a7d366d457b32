/*
 * Keeps a value, the pixel geometry derived from it and the pictures painted into that geometry.
 * layoutParts() turns the widget size into track, groove, tick area and value per pixel, then
 * placeHandle() sets the handle and both pages from m_value; painting and hit testing read these
 * stored rectangles. position() maps a value to a pixel and mouseMoveEvent() inverts it, so the
 * two formulas must change together. Keys go through setValue(), whereas a drag rounds with
 * userValue() and stores m_value itself.
 */
#include "widgets/Slider.h"

#include "widgets/ResourceImage.h"
#include "widgets/UiScale.h"
#include "widgets/ValueStep.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kTickColour(200, 200, 200);

// Rectangle from inclusive corners.
QRect corners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace

Slider::Slider(QWidget* parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setOrientation(Vertical);
}

void Slider::setRange(double minimum, double maximum)
{
    if (minimum == m_minimum && maximum == m_maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_value > m_maximum)
        m_value = m_maximum;
    else if (m_value < m_minimum)
        m_value = m_minimum;
    placeHandle();
    update();
}

void Slider::setValue(double value)
{
    if (value == m_value)
        return;
    // std::clamp is undefined when its upper bound lies below the lower one, so an inverted range
    // collapses to m_minimum here.
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    emit valueChanged(m_value);
    placeHandle();
    update();
}

void Slider::setTickInterval(double interval)
{
    if (interval == m_tickInterval)
        return;
    m_tickInterval = interval;
    update();
}

void Slider::setMinorTickCount(int count)
{
    if (count == m_minorTickCount)
        return;
    m_minorTickCount = count;
    update();
}

void Slider::setTicksVisible(bool visible)
{
    if (visible == m_ticksVisible)
        return;
    m_ticksVisible = visible;
    // Tick room is part of the layout: hiding the ticks of a vertical slider shifts handle and
    // groove sideways, so a repaint alone would leave them off centre.
    layoutParts();
    update();
}

void Slider::setDisabledShade(bool on)
{
    m_disabledShade = on;
    update();
}

void Slider::setHandleMargins(const QMargins& margins)
{
    m_handleMargins = margins;
    update();
}

void Slider::setGrooveImage(const QImage& image)
{
    m_grooveImage = image;
    update();
}

void Slider::setHandleImage(const QImage& image)
{
    m_handleImage = image;
    update();
}

void Slider::setPageImages(const QImage& before, const QImage& after)
{
    m_pageBeforeImage = before;
    m_pageAfterImage = after;
    update();
}

// A number other than Horizontal is taken as Vertical. The call overwrites pictures set earlier,
// so custom images have to be set after it.
void Slider::setOrientation(int orientation)
{
    m_orientation = orientation == Horizontal ? Horizontal : Vertical;
    if (horizontal()) {
        m_grooveImage = resourceImage(QStringLiteral(":/images/h-slider-groove.png"));
        m_pageBeforeImage = resourceImage(QStringLiteral(":/images/h-slider-subpage.png"));
        m_handleImage = resourceImage(QStringLiteral(":/images/h-slider-handle.png"));
    } else {
        m_grooveImage = resourceImage(QStringLiteral(":/images/slider-groove.png"));
        m_pageBeforeImage = resourceImage(QStringLiteral(":/images/slider-addpage.png"));
        m_handleImage = resourceImage(QStringLiteral(":/images/slider-handle.png"));
    }
    m_pageAfterImage = QImage();
    layoutParts();
    update();
}

// The result is not clamped to the track. On a vertical track of rows 3 to 202 with a minimum of 0
// and 0.5 per pixel, the value 25 lies 50 pixels up, at row 153, while 0 itself maps to row 203,
// one past the track.
int Slider::position(double value) const
{
    const double units = m_valuePerPixel > 0.0 ? (value - m_minimum) / m_valuePerPixel : 0.0;
    if (horizontal())
        return int(m_track.left() + 1 + units);
    return int(m_track.bottom() + 1 - units);
}

void Slider::layoutParts()
{
    const QRect r = corners(0, 0, width() - 1, height() - 1);
    if (horizontal()) {
        const int e = UiScale::w(10);
        m_track = corners(r.left() + e / 4, r.top(), r.right() - e / 4, r.bottom());
        const int length = m_track.right() - m_track.left();
        if (length <= 0)
            return;
        const int tick = m_ticksVisible ? UiScale::h(6) : 0;
        // The corners are inclusive, so length is one less than the pixel count, hence the + 1: a
        // track from 2 to 201 has 200 pixels, and a range of 0 to 100 gives 0.5 per pixel.
        m_valuePerPixel = (m_maximum - m_minimum) / (length + 1);
        const int top = r.top() + UiScale::h(1);
        m_handle = QRect(0, top, int(1.3 * e), e);
        const int grooveHeight = UiScale::w(8);
        const int middle = m_handle.top() + (m_handle.height() - 1) / 2;
        m_groove = QRect(m_track.left(), middle - (grooveHeight - 1) / 2, m_track.width(), grooveHeight);
        m_tickArea = QRect(m_track.left(), m_handle.bottom() + 1, m_track.width(), tick);
    } else {
        const int h = UiScale::w(14);
        m_track = corners(r.left(), r.top() + h / 4, r.right(), r.bottom() - h / 4);
        const int length = m_track.bottom() - m_track.top();
        if (length <= 0)
            return;
        m_valuePerPixel = (m_maximum - m_minimum) / (length + 1);
        const int gap = UiScale::w(2);
        const int tick = m_ticksVisible ? UiScale::w(6) : 0;
        // Centres ticks, gap and handle as one block. At ratio 1 they take 6 + 2 + 14 = 22 pixels,
        // so a width of 40 leaves 9 on either side.
        const int left = r.left() + (r.right() - r.left() - gap - tick - h + 1) / 2;
        m_tickArea = QRect(left, m_track.top(), tick, m_track.height());
        m_handle = QRect(left + tick + gap, 0, h, int(1.3 * h));
        const int grooveWidth = UiScale::w(9);
        const int middle = m_handle.left() + (m_handle.width() - 1) / 2;
        m_groove = QRect(middle - (grooveWidth - 1) / 2, m_track.top(), grooveWidth, m_track.height());
    }
    // Has to come last, since it reads the new track, groove and handle size; the 0 given to the
    // handle above is a placeholder it replaces.
    placeHandle();
}

void Slider::placeHandle()
{
    if (m_track.isNull())
        return;
    const int pos = position(m_value);
    // Centred on the value, but kept whole inside the control at the ends of the track.
    if (horizontal()) {
        m_handle.moveLeft(std::clamp(pos - m_handle.width() / 2, 0, std::max(0, width() - m_handle.width())));
        // position() can fall just outside the track, so the split between the pages is clamped.
        // At the left end the page before gets zero width, which paintEvent() skips.
        const int centre = std::clamp(pos, m_track.left(), m_track.right());
        m_pageBefore = corners(m_groove.left(), m_groove.top(), centre - 1, m_groove.bottom());
        m_pageAfter = corners(centre, m_groove.top(), m_groove.right() - 1, m_groove.bottom());
    } else {
        m_handle.moveTop(std::clamp(pos - m_handle.height() / 2, 0, std::max(0, height() - m_handle.height())));
        const int centre = std::clamp(pos, m_track.top(), m_track.bottom());
        m_pageBefore = corners(m_groove.left(), m_track.top(), m_groove.right(), centre - 1);
        m_pageAfter = corners(m_groove.left(), centre, m_groove.right(), m_track.bottom() - 1);
    }
}

// Uses position() along the track, not the handle rectangle: placeHandle() pushes that rectangle
// inwards at the ends, and a drag offset measured from it would make the value jump on the first
// move.
QPoint Slider::handleCentre() const
{
    const int pos = position(m_value);
    return horizontal() ? QPoint(pos, m_handle.center().y()) : QPoint(m_handle.center().x(), pos);
}

void Slider::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutParts();
}

void Slider::paintTicks(QPainter& painter) const
{
    // An interval of 0 or less would keep the loop below from ever passing the maximum.
    if (m_tickArea.isEmpty() || m_tickInterval <= 0.0 || m_valuePerPixel <= 0.0)
        return;
    painter.setPen(QPen(kTickColour, 1));
    const double minorSpacing = m_tickInterval / (m_minorTickCount + 1);
    // Minor ticks are left out when 2 pixels apart or closer. An interval of 5 with 4 minors puts
    // them 1 apart, which at 0.4 per pixel is 2.5 pixels, so they are drawn.
    const bool minors = m_minorTickCount > 0 && minorSpacing / m_valuePerPixel > 2.0;
    // Ends of a tick: majors span the tick area; minors are half as long, on the handle side.
    auto drawTick = [&](double v, bool major) {
        const int p = position(v);
        if (horizontal()) {
            const int length = major ? m_tickArea.height() : m_tickArea.height() / 2;
            painter.drawLine(p, m_tickArea.top(), p, m_tickArea.top() + length - 1);
        } else {
            const int length = major ? m_tickArea.width() : m_tickArea.width() / 2;
            painter.drawLine(m_tickArea.right() - length + 1, p, m_tickArea.right(), p);
        }
    };
    // Allows for rounding: 3 * 0.1 comes out slightly above 0.3, and without the tolerance the
    // tick at a maximum of 0.3 would be lost.
    const double top = m_maximum + 1e-9 * std::max(1.0, std::abs(m_maximum));
    for (int k = 0;; ++k) {
        const double major = m_minimum + k * m_tickInterval;
        if (major > top)
            break;
        drawTick(major, true);
        for (int j = 1; minors && j <= m_minorTickCount; ++j) {
            const double minor = major + j * minorSpacing;
            if (minor > top)
                break;
            drawTick(minor, false);
        }
    }
}

void Slider::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_ticksVisible)
        paintTicks(painter);
    auto drawInto = [&](const QRect& rect, const QImage& image) {
        if (!image.isNull() && rect.isValid())
            painter.drawImage(rect, image);
    };
    drawInto(m_groove.marginsRemoved(m_grooveMargins), m_grooveImage);
    drawInto(m_pageBefore, m_pageBeforeImage);
    drawInto(m_pageAfter, m_pageAfterImage);
    // Drawn after groove and pages so that it covers them. The margins shrink just the picture;
    // mousePressEvent() still tests the whole m_handle.
    drawInto(m_handle.marginsRemoved(m_handleMargins), m_handleImage);
    if (!isEnabled() && m_disabledShade)
        painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_handle.contains(p)) {
        m_dragging = true;
        m_dragOffset = p - handleCentre();
        m_dragPosition = position(m_value);
    }
    event->accept();
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint c = event->position().toPoint() - m_dragOffset;
    const int along = horizontal() ? c.x() : c.y();
    // A move within the pixel of the last one keeps the value: the pixel grid cannot say more
    // precisely where the value sits within its pixel.
    if (along == m_dragPosition)
        return;
    m_dragPosition = along;
    // Inverse of position(): row 150 on a track ending at row 202, with 0.5 per pixel from 0,
    // gives (203 - 150) * 0.5 = 26.5, which a value step of 1 then rounds to 27.
    double v = horizontal() ? m_minimum + (along - m_track.left() - 1) * m_valuePerPixel
                            : m_minimum + (m_track.bottom() + 1 - along) * m_valuePerPixel;
    v = userValue(v);
    if (v == m_value)
        return;
    m_value = v;
    placeHandle();
    update();
    emit valueChanged(m_value);
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    m_dragOffset = QPoint();
    event->accept();
}

double Slider::userValue(double value) const
{
    const double hi = std::max(m_minimum, m_maximum);
    // Snapping can leave the range again after the clamp. With a step of 0.5 and a maximum of
    // 10.3, 10.3 snaps to 10.5; the second attempt starts from 10.3 - 0.25 = 10.05 and gives 10.0.
    // A step of 0 returns the clamped value as it is.
    const double v = snapToStep(std::clamp(value, m_minimum, hi), m_valueStep);
    // A bound that is not on the step rounds inwards.
    if (v > hi)
        return snapToStep(hi - m_valueStep / 2, m_valueStep);
    if (v < m_minimum)
        return snapToStep(m_minimum + m_valueStep / 2, m_valueStep);
    return v;
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setValue(snapToStep(m_value + m_singleStep, m_valueStep));
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Minus:
        setValue(snapToStep(m_value - m_singleStep, m_valueStep));
        break;
    default:
        break;
    }
    // Keys without an effect here are accepted too, so they do not go on to the parent widget.
    event->accept();
}
