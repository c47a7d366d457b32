#pragma once

#include "widgets/DialogContent.h"

class ConfigManger;
class DoubleSpinBox;
class QCheckBox;
class QLabel;
class QPushButton;

// The File menu's "Speaker Protection…": whether an action that leaves a tweeter's high-pass
// off or below a floor asks first, and the floor. Kept in the settings on OK.
class SpeakerProtectionBox : public DialogContent
{
    Q_OBJECT

public:
    // floorHz: the floor in force, 0 for none.
    explicit SpeakerProtectionBox(int floorHz, QWidget* parent = nullptr);

    // Shows the setting in an application-modal dialog and stores what OK leaves.
    static void edit(ConfigManger& config);

    // The floor as set now, 0 when protection is off.
    int floorHz() const;
    QSize dialogSize() const override;
    QCheckBox* protectBox() const { return m_protect; }
    DoubleSpinBox* floorField() const { return m_floor; }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_text = nullptr;
    QCheckBox* m_protect = nullptr;
    DoubleSpinBox* m_floor = nullptr;
    QLabel* m_unit = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
