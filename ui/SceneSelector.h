#pragma once

#include "widgets/DialogContent.h"

#include <QVector>

class ComboBox;
class QPushButton;

// Picks one scene position in a dialog: the occupied positions only, or all ten. Offers
// "None" when there is nothing to pick.
class SceneSelector : public DialogContent
{
    Q_OBJECT

public:
    enum Mode { OccupiedPositions = 0, AllPositions = 1 };

    // occupied: which positions hold a scene, as the processor says.
    SceneSelector(int mode, const QVector<bool>& occupied, QWidget* parent = nullptr);

    QSize dialogSize() const override;
    // The chosen position, -1 for "None" or no item.
    int position() const;
    ComboBox* comboBox() const { return m_combo; }

public slots:
    void doOkBtnClicked();
    void doCancelBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fillItems();
    void retranslate();

    int m_mode = OccupiedPositions;
    QVector<bool> m_occupied;
    ComboBox* m_combo = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
