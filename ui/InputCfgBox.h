#pragma once

#include <QFrame>

class DoubleSpinBox;
class MementoManager;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class Slider;

// One cell of the input page: how much of one input goes to one output. An on switch, a
// level field and a level slider (-40 to 0 dB). Switching the cell off sets the level to
// -40 dB and remembers the level it had, which switching it on again brings back.
class InputCfgBox : public QFrame
{
    Q_OBJECT

public:
    static constexpr double MinLevel = -40.0;
    static constexpr double MaxLevel = 0.0;

    // A level switched off and on again comes back from the channel's mix memory.
    explicit InputCfgBox(MementoManager& mementos, QWidget* parent = nullptr);

    int inputRow() const { return m_input; }
    int outputIndex() const { return m_output; }
    void setPosition(int inputRow, int outputIndex);

    bool isOn() const;
    // Without signals.
    void setOn(bool on);
    double level() const;
    // Field and slider, without signals.
    void setLevel(double level);
    void setLevelEnabled(bool enabled);

    QPushButton* switchButton() const { return m_pVolSw; }
    DoubleSpinBox* levelEdit() const { return m_pVolEdit; }
    Slider* levelSlider() const { return m_pVolSlider; }

signals:
    void muteStateChanged();
    void volumeChanged(qreal level);

public slots:
    void resizeContents();
    void doMuteStateChanged();
    void doEditValueChanged(double value);
    void doSliderValueChanged(qreal value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();
    // The remembered level is kept per output and input under the current source.
    float rememberedLevel() const;
    void remember(double level);

    MementoManager& m_mementos;
    QVBoxLayout* top_v_layout = nullptr;
    QHBoxLayout* btn_h_layout = nullptr;
    QPushButton* m_pVolSw = nullptr;
    DoubleSpinBox* m_pVolEdit = nullptr;
    Slider* m_pVolSlider = nullptr;
    int m_input = -1;
    int m_output = -1;
};
