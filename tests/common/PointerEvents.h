#pragma once

// Synthetic left-button mouse presses, moves and releases delivered straight to a widget,
// with the button held during moves, as a real drag delivers them.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace pointer {

inline void send(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButtons held)
{
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, const QPoint& pos)
{
    send(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton);
}

inline void move(QWidget* widget, const QPoint& pos)
{
    send(widget, QEvent::MouseMove, pos, Qt::LeftButton);
}

inline void release(QWidget* widget, const QPoint& pos)
{
    send(widget, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

} // namespace pointer
