#pragma once

#include <QFrame>
#include <QList>

class ConfigManger;
class DataManager;
class FreqSpectrumBox;
class FrequencyScanBox;
class QGridLayout;
class WaveControlBox;

// The sweep and spectrum panel of the measurement page: a scan box per output channel, the
// display's control box and the display itself. A scan box's "Start" sweeps its channel and
// switches the display to the sweep view.
class FrequencyScanPanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int BoxCount = 12;

    // The settings go to the equalisation panel's response display.
    FrequencyScanPanel(DataManager& dm, ConfigManger& config, QWidget* parent = nullptr);

    const QList<FrequencyScanBox*>& scanBoxes() const { return m_scanBoxes; }
    WaveControlBox* controlBox() const { return m_pWaveCtrlBox; }
    FreqSpectrumBox* spectrumBox() const { return m_pSpectrumBox; }
    // A sweep started from this panel is running.
    bool isScanning() const { return m_scanning; }

public slots:
    void startScan();
    // Opens the equalisation from the measurement for the sender's channel.
    void openEqFit();
    // A measurement read from a file into a channel: the sweep view shows it.
    void showImported(int chn);
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();

    DataManager& m_dm;
    ConfigManger& m_config;
    QGridLayout* top_grid = nullptr;
    QList<FrequencyScanBox*> m_scanBoxes;
    WaveControlBox* m_pWaveCtrlBox = nullptr;
    FreqSpectrumBox* m_pSpectrumBox = nullptr;
    bool m_scanning = false;
};
