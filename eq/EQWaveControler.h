#pragma once

#include <QFrame>
#include <QList>

class ConfigManger;
class DataManager;
class QButtonGroup;
class QGridLayout;
class QPushButton;

// Beside the band editor: one bypass switch per output channel, a master "Bypass" for all of
// them, "Reset" for every band of the edited channels, and the (hidden) PEQ/GEQ mode buttons
// that store the editing mode.
class EQWaveControler : public QFrame
{
    Q_OBJECT

public:
    // The editing mode is stored in the settings, which hand it to the facade.
    EQWaveControler(DataManager& dm, ConfigManger& config, QWidget* parent = nullptr);

    const QList<QPushButton*>& channelButtons() const { return m_chnButtons; }
    QPushButton* bypassButton() const { return m_pBypassBtn; }
    QPushButton* resetButton() const { return m_pResetBtn; }
    QPushButton* peqButton() const { return m_pPEQBtn; }
    QPushButton* geqButton() const { return m_pGEQBtn; }

public slots:
    void syncDisplay();
    void doBypassBtnClicked();
    void doResetBtnClicked();
    void doEQTypeBtnClicked();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    DataManager& m_dm;
    ConfigManger& m_config;
    QList<QPushButton*> m_chnButtons;
    QPushButton* m_pPEQBtn;
    QPushButton* m_pGEQBtn;
    QPushButton* m_pBypassBtn;
    QPushButton* m_pResetBtn;
    QButtonGroup* m_typeGroup;
    QGridLayout* m_grid;
};
