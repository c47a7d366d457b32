#include "ui/ScenePosButton.h"

#include <QPainter>

ScenePosButton::ScenePosButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

void ScenePosButton::setSelectedPos(bool selected)
{
    if (m_selectedPos == selected)
        return;
    m_selectedPos = selected;
    update();
}

void ScenePosButton::setCurrentScene(bool current)
{
    if (m_currentScene == current)
        return;
    m_currentScene = current;
    update();
}

void ScenePosButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!m_currentScene && !m_selectedPos)
        return;
    QPainter painter(this);
    painter.setPen(QPen(m_currentScene ? QColor(255, 0, 0) : QColor(0, 255, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
