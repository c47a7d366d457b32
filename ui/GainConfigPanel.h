#pragma once

#include <QFrame>
#include <QList>

class ConfigManger;
class DataManager;
class GainConfigBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A row of pair boxes over every output channel of the model: gain and on/off (type 1) or
// delay and phase (type 2). Six boxes exist; those without channels are hidden. The delay row
// has an "ms / cm" switch that shows its delays as distances, kept in the settings.
class GainConfigPanel : public QFrame
{
    Q_OBJECT

public:
    enum Type { GainMute = 1, DelayPhase = 2 };

    // The delay row keeps its unit in the settings.
    GainConfigPanel(DataManager& dm, ConfigManger& config, QWidget* parent = nullptr);

    void setType(int type);
    int type() const { return m_type; }
    const QList<GainConfigBox*>& boxes() const { return m_boxes; }
    QPushButton* unitSwitch() const { return m_pUnitBtn; }
    bool delayAsDistance() const;
    // Every box follows, and the choice is stored.
    void setDelayAsDistance(bool distance);

public slots:
    void syncDisplay();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void doUnitClicked();

    ConfigManger& m_config;
    QHBoxLayout* top_h_layout = nullptr;
    QVBoxLayout* head_v_layout = nullptr;
    QLabel* m_pPhaseLabel = nullptr;
    QLabel* m_pMuteLabel = nullptr;
    QPushButton* m_pUnitBtn = nullptr;
    QList<GainConfigBox*> m_boxes;
    int m_type = 0;
};
