#pragma once

#include <QFrame>

class DataManager;
class DoubleSpinBox;
class LinkSwitcher;
class OutputChannel;
class QGridLayout;
class QPushButton;
class Slider;

// One pair of output channels on the home page: gain and on/off (mode 1), delay and phase
// (mode 2), or everything (mode 0). With the link switch on, moving one channel's value moves
// the other's by the same amount and the switches follow each other.
class GainConfigBox : public QFrame
{
    Q_OBJECT

public:
    enum Mode { AllControls = 0, GainMute = 1, DelayPhase = 2, NoMode = 3 };

    explicit GainConfigBox(DataManager& dm, QWidget* parent = nullptr);

    void setChannels(OutputChannel* a, OutputChannel* b);
    OutputChannel* channelA() const { return m_chnA; }
    OutputChannel* channelB() const { return m_chnB; }
    void setMode(int mode);
    int mode() const { return m_mode; }
    LinkSwitcher* linkSwitcher() const { return m_link; }
    // Shows and takes the delays as distances in centimetres instead of milliseconds; what
    // goes to the processor stays a delay in its 0.01 ms steps.
    void setDelayAsDistance(bool distance);
    bool delayAsDistance() const { return m_distance; }

public slots:
    void resizeContents();
    // Every control from the facade; sends nothing.
    void syncDisplay();
    void doBtnClicked();
    void doEditValueChanged(double value);
    void doSliderValueChanged(qreal value);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Builds the number fields and buttons the mode shows, where not yet built.
    void ensureControls(int mode);
    // Puts the mode's controls in the grid.
    void layOut();
    bool isLinked() const;
    // Moves side A or B to x and the linked partner by the same step, then applies the pair.
    void moveSide(bool sideA, double x);
    void applyGains(double a, double b);
    void applyDelays(double a, double b);
    void setPhaseTexts();
    // The delay fields' range, decimals and step for the unit shown.
    void formatDelayFields();
    double delayFieldValue(double ms) const;
    double delayFromField(double value) const;

    DataManager& m_dm;
    OutputChannel* m_chnA = nullptr;
    OutputChannel* m_chnB = nullptr;
    LinkSwitcher* m_link = nullptr;
    DoubleSpinBox* m_gainA = nullptr;
    DoubleSpinBox* m_gainB = nullptr;
    DoubleSpinBox* m_delayA = nullptr;
    DoubleSpinBox* m_delayB = nullptr;
    Slider* m_sliderA = nullptr;
    Slider* m_sliderB = nullptr;
    QPushButton* m_switchA = nullptr;
    QPushButton* m_switchB = nullptr;
    QPushButton* m_phaseA = nullptr;
    QPushButton* m_phaseB = nullptr;
    QGridLayout* m_grid = nullptr;
    double m_valueA = 0.0;
    double m_valueB = 0.0;
    int m_mode = NoMode;
    bool m_laidOut = false;
    bool m_distance = false;
};
