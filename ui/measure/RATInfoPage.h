#pragma once

#include <QFrame>

class EQConfigPanel;
class FrequencyScanPanel;
class QVBoxLayout;
class SpeakerTestPanel;

// The measurement page: the speaker test on top, the band editor in the middle and the
// frequency sweep and live spectrum panel below.
class RATInfoPage : public QFrame
{
    Q_OBJECT

public:
    explicit RATInfoPage(QWidget* parent = nullptr);

    SpeakerTestPanel* speakerTestPanel() const { return m_pSpkTestPanel; }
    EQConfigPanel* eqConfig() const { return m_pEQCfgPanel; }
    FrequencyScanPanel* scanPanel() const { return m_pFreqScanPanel; }

public slots:
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();

    QVBoxLayout* verticalLayout = nullptr;
    SpeakerTestPanel* m_pSpkTestPanel = nullptr;
    EQConfigPanel* m_pEQCfgPanel = nullptr;
    FrequencyScanPanel* m_pFreqScanPanel = nullptr;
};
