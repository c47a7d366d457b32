#pragma once

#include <QFrame>

class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The buttons beside the measurement display: the averaging depth S1..S6 and HOLD for the
// live spectrum, EXIT for the sweep view, and the cursor readout.
class WaveControlBox : public QFrame
{
    Q_OBJECT

public:
    enum Mode { LiveSpectrum = 0, SweepView = 1 };

    explicit WaveControlBox(QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    // Shows the buttons of the mode; back in the live spectrum, emits exitScan().
    void setMode(int mode);
    // The checked S button's id (0 for S1 .. 5 for S6).
    int averaging() const;
    bool isHolding() const;
    void setReadout(const QString& text);
    QString readout() const;

    QButtonGroup* averagingGroup() const { return m_group; }
    QPushButton* holdButton() const { return m_hold; }
    QPushButton* exitButton() const { return m_exit; }

signals:
    void exitScan();

public slots:
    void doExitBtnClicked();
    void resizeContents();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* m_group;
    QPushButton* m_hold;
    QPushButton* m_exit;
    QLabel* m_readout;
    QVBoxLayout* m_layout;
    int m_mode = LiveSpectrum;
};
