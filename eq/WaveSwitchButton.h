#pragma once

#include <QColor>
#include <QPushButton>

// A display switch of one output channel: a push button that, when checked, shows a bar in
// the channel's curve colour along its right edge.
class WaveSwitchButton : public QPushButton
{
    Q_OBJECT

public:
    explicit WaveSwitchButton(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
