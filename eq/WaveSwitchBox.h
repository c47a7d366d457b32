#pragma once

#include <QFrame>
#include <QList>
#include <QVector>

class DataManager;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class WaveSwitchButton;

// The column of display switches beside the response display: one per output channel, in the
// channel's colour, and under them "SUM", which adds the acoustic sum of the shown channels,
// and "MEAS", which adds their measurements.
// Follows the set of edited channels; a click adds or removes one channel from the display
// without changing what is edited.
class WaveSwitchBox : public QFrame
{
    Q_OBJECT

public:
    explicit WaveSwitchBox(DataManager& dm, QWidget* parent = nullptr);

    const QList<WaveSwitchButton*>& buttons() const { return m_buttons; }
    // One entry per listed button, true when checked.
    QVector<bool> states() const;
    // The sum switch.
    WaveSwitchButton* sumButton() const { return m_sumButton; }
    bool isSumShown() const;
    // The measurement switch: the shown channels' measurements, dotted.
    WaveSwitchButton* measurementButton() const { return m_measButton; }
    bool isMeasurementShown() const;

signals:
    void stateChanged();

public slots:
    void doEQChnChanged();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    DataManager& m_dm;
    QList<WaveSwitchButton*> m_buttons;      // the model's channels
    QList<WaveSwitchButton*> m_allButtons;   // all twelve, surplus ones hidden
    WaveSwitchButton* m_sumButton;
    WaveSwitchButton* m_measButton;
    QSpacerItem* m_sumGap;
    QFrame* m_pTitlePad;
    QLabel* m_pChLabel;
    QLabel* m_pDispLabel;
    QVBoxLayout* m_topLayout;
    QVBoxLayout* m_titleLayout;
};
