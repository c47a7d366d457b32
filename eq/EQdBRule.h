#pragma once

#include <QFrame>

// The header column of the band editor: "dB" beside the gain fields, the gain scale beside
// the sliders, "Freq" and "Q" beside the lower fields.
class EQdBRule : public QFrame
{
    Q_OBJECT

public:
    explicit EQdBRule(QWidget* parent = nullptr);

    // Row on which the scale text of gain v is centred, for the widget's current size and font.
    int scaleRow(int v) const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_minimum = -18;
    int m_maximum = 12;
    int m_step = 6;
};
