/*
 * Keeps three independent flags and paints them over the ordinary button; a setter given the value
 * already held returns early, so repeating a state costs no repaint.
 */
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

void ScenePosButton::setDoubtful(bool doubtful)
{
    if (m_doubtful == doubtful)
        return;
    m_doubtful = doubtful;
    setToolTip(doubtful ? tr("Not written completely: write it again or read it.") : QString());
    update();
}

void ScenePosButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    if (m_doubtful) {
        // Amber hatching over the button: what the position holds is not known.
        painter.fillRect(rect(), QBrush(QColor(255, 170, 0, 150), Qt::BDiagPattern));
    }
    if (!m_currentScene && !m_selectedPos)
        return;
    // Red wins when both flags are set. The rectangle is one pixel short each way because a
    // 1-pixel pen draws its right and bottom edges at x + width and y + height, which would fall
    // outside the button.
    painter.setPen(QPen(m_currentScene ? QColor(255, 0, 0) : QColor(0, 255, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
