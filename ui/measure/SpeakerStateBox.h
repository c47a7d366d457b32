#pragma once

#include <QFrame>
#include <QRect>

class OutputChannel;
class QLabel;
class QLineEdit;
class QPushButton;

// One output channel's result of the delay and phase test: channel number, measured delay,
// distance and polarity, display only. Boxes of the left column read from the left; those of
// the right column mirror the order, so the phase sits towards the panel's middle on both sides.
class SpeakerStateBox : public QFrame
{
    Q_OBJECT

public:
    explicit SpeakerStateBox(QWidget* parent = nullptr);

    // Even channel indices sit in the left column.
    void setChannel(OutputChannel* channel);
    OutputChannel* channel() const { return m_channel; }
    bool isLeftSide() const { return m_left; }

    QPushButton* chButton() const { return m_chButton; }
    QLineEdit* delayField() const { return m_delay; }
    QLineEdit* distanceField() const { return m_distance; }
    QPushButton* phaseButton() const { return m_phase; }
    QLabel* numberLabel() const { return m_number; }

public slots:
    // Re-reads the channel's test results.
    void syncDisplay();
    void resizeContents();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutCells();
    void retranslate();

    OutputChannel* m_channel = nullptr;
    bool m_left = true;
    QRect m_chnCell;
    QRect m_delayCell;
    QRect m_distanceCell;
    QRect m_phaseCell;
    QPushButton* m_chButton = nullptr;
    QLineEdit* m_delay = nullptr;
    QLineEdit* m_distance = nullptr;
    QPushButton* m_phase = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_msUnit = nullptr;
    QLabel* m_mUnit = nullptr;
};
