#pragma once

#include <QFrame>
#include <QList>

class DataManager;
class EQSlider;
class EQdBRule;
class QHBoxLayout;

// The band editor: the row header and 31 band strips, editing the bands of the channels being
// edited through the facade. Refreshes from the facade on its signals, never sending while it
// does.
class EQConfigPanel : public QFrame
{
    Q_OBJECT

public:
    explicit EQConfigPanel(DataManager& dm, QWidget* parent = nullptr);

    const QList<EQSlider*>& strips() const { return m_strips; }
    EQdBRule* rule() const { return m_rule; }

public slots:
    void syncDisplay();
    void doEQTypeChanged();
    void doGainValueChanged(qreal gain);
    void doFrequencyChanged(int frequency);
    void doQValueChanged(qreal q);
    void resizeContents();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int senderBand() const;

    DataManager& m_dm;
    QList<EQSlider*> m_strips;
    EQdBRule* m_rule;
    QHBoxLayout* m_layout;
};
