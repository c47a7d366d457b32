#pragma once

#include <QFrame>
#include <QList>

class DataManager;
class DoubleSpinBox;
class Knob;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Tunes one crossover filter of the edited channels: its corner frequency by a logarithmic
// knob (20 Hz to 20 kHz over the whole turn) or a number field, and its slope by a pad of
// 6 to 48 dB/oct buttons. One box serves the high-pass filter, another the low-pass filter;
// a filter that is off cannot be tuned here, but its stored corner stays on show.
class FrequencyConfigBox : public QFrame
{
    Q_OBJECT

public:
    enum Mode { LowPass = 0, HighPass = 1, NoMode = 2 };

    explicit FrequencyConfigBox(DataManager& dm, QWidget* parent = nullptr);

    // Chooses the filter; the box does nothing until this is called once.
    void setMode(int mode);
    int mode() const { return m_mode; }

public slots:
    void resizeContents();
    // Field, knob, slope buttons and enabled state from the selected channel; sends nothing.
    void syncDisplay();
    void doSpeakerTypeChanged();
    void doEditValueChanged();
    void doKnobValueChanged(qreal value);
    void doBtnClicked();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void retranslateUi();
    void setModeLabel();
    // The slope buttons the chosen model offers, laid out in the pad.
    void layoutSlopePad();
    int element() const;
    void setFieldRange();

    QHBoxLayout* top_h_layout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* freq_h_layout = nullptr;
    QGridLayout* slope_grid = nullptr;
    DataManager& m_dm;
    QLabel* m_pFreqLabel = nullptr;
    Knob* m_pSlopeKnob = nullptr;
    DoubleSpinBox* m_pFreqEdit = nullptr;
    QLabel* HzText = nullptr;
    QFrame* m_pBtnPad = nullptr;
    QLabel* m_pSlopeLabel = nullptr;
    QLabel* DBOctText = nullptr;
    QList<QPushButton*> m_slopeButtons;   // 6, 12, ... 48 dB/oct
    QList<double> m_slopes;
    QButtonGroup* m_slopeGroup = nullptr;
    int m_mode = NoMode;
};
