#pragma once

#include "dsp/AutoEq.h"
#include "widgets/DialogContent.h"

#include <QVector>

class ConfigManger;
class DataManager;
class EQDisplayPanel;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// Equalising one channel from its measurement: the measurement and its microphone positions,
// the target and its settings, the limits and the correction range; "Fit" draws the predicted
// response over the measurement and the target on the response display beside, "Apply" writes
// the bands as one undo step (into the linked channels too when ticked), and "Measure again"
// sweeps once more and says how close the channel came.
class EqFitBox : public DialogContent
{
    Q_OBJECT

public:
    // The settings go to its response display.
    EqFitBox(DataManager& data, ConfigManger& config, int chn, const QVector<int>& linked, QWidget* parent = nullptr);
    ~EqFitBox() override;

    // Opens the panel for the channel in an application-modal dialog and waits until closed.
    static void open(DataManager& dm, ConfigManger& config, int chn, const QVector<int>& linked);

    QSize dialogSize() const override;
    QString title() const;

    // The target as the controls choose it.
    eqtarget::Target target() const;
    autoeq::Settings settings() const;
    const autoeq::Result& fitted() const { return m_fit; }

    QLabel* measurementLabel() const { return m_measurement; }
    QLabel* resultLabel() const { return m_result; }
    QComboBox* targetBox() const { return m_target; }
    QDoubleSpinBox* maxBoostBox() const { return m_maxBoost; }
    QSpinBox* fromBox() const { return m_from; }
    QSpinBox* toBox() const { return m_to; }
    QCheckBox* linkedBox() const { return m_linked; }
    QPushButton* addPositionButton() const { return m_addPosition; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* fitButton() const { return m_fitBtn; }
    QPushButton* applyButton() const { return m_applyBtn; }
    QPushButton* measureAgainButton() const { return m_againBtn; }
    QPushButton* closeButton() const { return m_closeBtn; }
    EQDisplayPanel* display() const { return m_display; }

    void fit();
    void apply();
    void measureAgain();
    void addPosition();
    // Reads a house-curve file as the target; false, with the target as it was, when it holds none.
    bool chooseTargetFile(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void syncControls();
    void showMeasurement();
    QString fitText() const;
    QString verdictText(const autoeq::Residual& r) const;

    DataManager& m_dm;
    int m_chn;
    QVector<int> m_linkedChannels;
    autoeq::Result m_fit;
    bool m_fitted = false;
    bool m_applied = false;
    QString m_measured;              // the verdict after measuring again
    eqtarget::Target m_fileTarget;
    QLabel* m_measurement = nullptr;
    QPushButton* m_addPosition = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_targetLabel = nullptr;
    QComboBox* m_target = nullptr;
    QLabel* m_bassLabel = nullptr;
    QDoubleSpinBox* m_bass = nullptr;
    QLabel* m_trebleLabel = nullptr;
    QDoubleSpinBox* m_treble = nullptr;
    QLabel* m_boostLabel = nullptr;
    QDoubleSpinBox* m_maxBoost = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QSpinBox* m_from = nullptr;
    QSpinBox* m_to = nullptr;
    QLabel* m_smoothingLabel = nullptr;
    QComboBox* m_smoothing = nullptr;
    QCheckBox* m_linked = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_fitBtn = nullptr;
    QPushButton* m_applyBtn = nullptr;
    QPushButton* m_againBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
    EQDisplayPanel* m_display = nullptr;
};
