#pragma once

#include "ui/PageModel.h"

#include <QFrame>

class CrossOverBox;
class EQConfigPanel;
class EQWaveControler;
class WaveSwitchBox;
class EQDisplayPanel;
class FrequencyConfigBox;
class GainConfigPanel;
class InputCfgPage;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class ReadWriteOptionBox;
class SpeakerLocator;
class VolumeBox;

// The main tuning page under the output channel strip: the volumes, the crossover and filter
// boxes, the scene box, the EQ controls and display, and the gain/mute and delay/phase rows.
// It also hosts the input page as an overlay over its right part.
class HomePage : public QFrame
{
    Q_OBJECT

public:
    explicit HomePage(const PageModel& model, QWidget* parent = nullptr);

    // Places the input overlay, then shows it for the input page (3) and hides it otherwise.
    void setPageType(int pageType);

    EQDisplayPanel* eqDisplay() const { return m_pEQDispPanel; }
    EQConfigPanel* eqConfig() const { return m_pEQCfgPanel; }
    // Takes the band editor back below the response display, from the measurement page that
    // borrowed it.
    void holdEqConfig();
    EQWaveControler* eqWaveControler() const { return m_pEQWaveCtrler; }
    WaveSwitchBox* waveSwitcher() const { return m_pWaveSwitcher; }
    GainConfigPanel* gainMutePanel() const { return m_pGainMutePanel; }
    GainConfigPanel* delayPhasePanel() const { return m_pDelayPhasePanel; }
    VolumeBox* inVolumeBox() const { return m_pInVolBox; }
    VolumeBox* outVolumeBox() const { return m_pOutVolBox; }
    ReadWriteOptionBox* sceneBox() const { return m_pRwOptionBox; }
    // The input page over the page's right part, built on first use.
    InputCfgPage* inputOverlay();
    SpeakerLocator* speakerMap() const { return m_pCarFrame; }

public slots:
    void resizeContents();
    void doWaveSwitchChanged();
    void locateInputCfgPage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();

    PageModel m_model;
    QGridLayout* gridLayout_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    SpeakerLocator* m_pCarFrame = nullptr;
    VolumeBox* m_pInVolBox = nullptr;
    VolumeBox* m_pOutVolBox = nullptr;
    FrequencyConfigBox* m_pLPCfgBox = nullptr;
    FrequencyConfigBox* m_pHPCfgBox = nullptr;
    CrossOverBox* m_pCrossOverBox = nullptr;
    ReadWriteOptionBox* m_pRwOptionBox = nullptr;
    EQWaveControler* m_pEQWaveCtrler = nullptr;
    GainConfigPanel* m_pGainMutePanel = nullptr;
    GainConfigPanel* m_pDelayPhasePanel = nullptr;
    WaveSwitchBox* m_pWaveSwitcher = nullptr;
    QFrame* EQConfigFrame = nullptr;
    EQDisplayPanel* m_pEQDispPanel = nullptr;
    EQConfigPanel* m_pEQCfgPanel = nullptr;
    InputCfgPage* m_inputOverlay = nullptr;
};
