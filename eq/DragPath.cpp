/*
 * Adds the pointer's steps up into an edit point, each one scaled or flattened by the keys held at
 * that move; start resets that state for a new drag.
 */
#include "eq/DragPath.h"

#include <algorithm>
#include <cmath>

void DragPath::start(const QPointF& pointer)
{
    m_start = pointer;
    m_pointer = pointer;
    m_point = pointer;
    m_axis = Undecided;
}

DragPath::Axis DragPath::lockedAxis(Qt::KeyboardModifiers modifiers) const
{
    return modifiers.testFlag(Qt::ControlModifier) ? m_axis : Undecided;
}

QPointF DragPath::move(const QPointF& pointer, Qt::KeyboardModifiers modifiers)
{
    if (m_axis == Undecided) {
        const QPointF gone = pointer - m_start;
        // The axis is settled once, from the total travel and with or without Ctrl held; a tie
        // such as (3, 3) gives Horizontal.
        if (std::max(std::abs(gone.x()), std::abs(gone.y())) >= AxisThreshold)
            m_axis = std::abs(gone.x()) >= std::abs(gone.y()) ? Horizontal : Vertical;
    }
    QPointF step = pointer - m_pointer;
    m_pointer = pointer;
    if (modifiers.testFlag(Qt::ShiftModifier))
        step *= FineRatio;
    switch (lockedAxis(modifiers)) {
    case Horizontal:
        step.setY(0.0);
        break;
    case Vertical:
        step.setX(0.0);
        break;
    case Undecided:
        break;
    }
    m_point += step;
    return m_point;
}
