#pragma once

#include <QFrame>
#include <QList>

class GainConfigBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A row of pair boxes over every output channel of the model: gain and on/off (type 1) or
// delay and phase (type 2). Six boxes exist; those without channels are hidden.
class GainConfigPanel : public QFrame
{
    Q_OBJECT

public:
    enum Type { GainMute = 1, DelayPhase = 2 };

    explicit GainConfigPanel(QWidget* parent = nullptr);

    void setType(int type);
    int type() const { return m_type; }
    const QList<GainConfigBox*>& boxes() const { return m_boxes; }

public slots:
    void syncDisplay();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QHBoxLayout* top_h_layout = nullptr;
    QVBoxLayout* head_v_layout = nullptr;
    QLabel* m_pPhaseLabel = nullptr;
    QLabel* m_pMuteLabel = nullptr;
    QList<GainConfigBox*> m_boxes;
    int m_type = 0;
};
