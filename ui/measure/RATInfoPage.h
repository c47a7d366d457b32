#pragma once

#include <QFrame>
#include <QPointer>

class ConfigManger;
class DataManager;
class EQConfigPanel;
class FrequencyScanPanel;
class QVBoxLayout;
class SpeakerTestPanel;

// The measurement page: the speaker test on top, the band editor in the middle and the
// frequency sweep and live spectrum panel below. The band editor is the home page's own, lent
// to this page while it shows: a second editor would hold another hundred number fields.
class RATInfoPage : public QFrame
{
    Q_OBJECT

public:
    RATInfoPage(DataManager& dm, ConfigManger& config, QWidget* parent = nullptr);

    SpeakerTestPanel* speakerTestPanel() const { return m_pSpkTestPanel; }
    // The band editor while the page holds it, else null.
    EQConfigPanel* eqConfig() const;
    // Takes the band editor into its place between the two panels.
    void holdEqConfig(EQConfigPanel* editor);
    FrequencyScanPanel* scanPanel() const { return m_pFreqScanPanel; }

public slots:
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm(DataManager& dm, ConfigManger& config);
    void retranslateUi();

    QVBoxLayout* verticalLayout = nullptr;
    SpeakerTestPanel* m_pSpkTestPanel = nullptr;
    QPointer<EQConfigPanel> m_pEQCfgPanel;
    FrequencyScanPanel* m_pFreqScanPanel = nullptr;
};
