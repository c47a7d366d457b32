#pragma once

#include <QPointF>
#include <Qt>

// The point a drag on the response display edits with, from the pointer's path: with Shift
// held it moves a tenth as far as the pointer (fine), with Ctrl held it keeps to the axis the
// drag first moved along. Modifiers may change in the middle of a drag without the point
// jumping: each move adds its own step as the keys held then say.
class DragPath
{
public:
    enum Axis { Undecided, Horizontal, Vertical };

    static constexpr double FineRatio = 0.1;
    // How far the pointer goes before the drag's axis is known.
    static constexpr double AxisThreshold = 3.0;

    // A drag from this pointer position; the point starts there.
    void start(const QPointF& pointer);
    // Takes the pointer's next position; returns the point to edit with.
    QPointF move(const QPointF& pointer, Qt::KeyboardModifiers modifiers);
    // The axis the drag first moved along, once known.
    Axis axis() const { return m_axis; }
    // The axis the point keeps to now: with Ctrl and a known axis, that axis.
    Axis lockedAxis(Qt::KeyboardModifiers modifiers) const;
    QPointF point() const { return m_point; }

private:
    QPointF m_start;
    QPointF m_pointer;
    QPointF m_point;
    Axis m_axis = Undecided;
};
