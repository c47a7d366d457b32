/*
 * Paints a button as usual, then adds the colour bar when it is checked.
 */
#include "eq/WaveSwitchButton.h"

#include "widgets/UiScale.h"

#include <QPainter>

WaveSwitchButton::WaveSwitchButton(QWidget* parent)
    : QPushButton(parent)
{
}

void WaveSwitchButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void WaveSwitchButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!isChecked() || !m_color.isValid())
        return;
    QPainter painter(this);
    const int bar = UiScale::w(3);
    const int bottom = int(height() - UiScale::ry()) - 1;
    // Both corner points belong to the rectangle: at width 60 and bar 3 it fills columns 57 to 59.
    painter.fillRect(QRect(QPoint(width() - bar, 0), QPoint(width() - 1, bottom)), m_color);
}
