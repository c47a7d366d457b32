#pragma once

#include <QFrame>

#include "model/Memento.h"

class ComboBox;
class DataManager;
class MementoManager;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// Chooses which crossover filters of the edited channels are on (high-pass, low-pass, both or
// none) and the filter family of each. Switching a filter on starts it at the shallowest slope
// the model offers (6 dB/oct, or 12 on a model without the odd orders); its slope
// and corner are tuned in the frequency boxes. Keeps the crossover snapshots of the channel
// mementos when the memento manager asks.
class CrossOverBox : public QFrame
{
    Q_OBJECT

public:
    // Mode codes as the mementos keep them.
    enum Mode { HighPass = 0, LowPass = 1, BandPass = 2, Off = 3 };

    CrossOverBox(DataManager& dm, MementoManager& mementos, QWidget* parent = nullptr);

    // The checked mode button's code.
    int mode() const;

public slots:
    void resizeContents();
    // Buttons and families from the selected channel; sends nothing.
    void syncDisplay();
    void doBtnClicked();
    void doEqModeChanged(int index);
    void saveNormalMem(int chn);
    void saveSubMem(int chn);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();
    void fillFamilies(ComboBox* combo);
    Memento::CrossoverSnapshot snapshot() const;

    DataManager& m_dm;
    MementoManager& m_mementos;
    QGridLayout* top_grid = nullptr;
    QHBoxLayout* btn_h_layout = nullptr;
    QLabel* m_pCrossOverLabel = nullptr;
    QLabel* m_pHpLabel = nullptr;
    QLabel* m_pLpLabel = nullptr;
    ComboBox* m_pTypeSelBox1 = nullptr;
    ComboBox* m_pTypeSelBox2 = nullptr;
    QPushButton* m_pHpBtn = nullptr;
    QPushButton* m_pLpBtn = nullptr;
    QPushButton* m_pOffBtn = nullptr;
    QPushButton* m_pBpBtn = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
};
