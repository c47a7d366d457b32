#pragma once

#include <QFrame>
#include <QList>
#include <QVector>

class QLabel;
class QVBoxLayout;
class WaveSwitchButton;

// The column of display switches beside the response display: one per output channel, in the
// channel's colour. Follows the set of edited channels; a click adds or removes one channel
// from the display without changing what is edited.
class WaveSwitchBox : public QFrame
{
    Q_OBJECT

public:
    explicit WaveSwitchBox(QWidget* parent = nullptr);

    const QList<WaveSwitchButton*>& buttons() const { return m_buttons; }
    // One entry per listed button, true when checked.
    QVector<bool> states() const;

signals:
    void stateChanged();

public slots:
    void doEQChnChanged();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QList<WaveSwitchButton*> m_buttons;      // the model's channels
    QList<WaveSwitchButton*> m_allButtons;   // all twelve, surplus ones hidden
    QFrame* m_pTitlePad;
    QLabel* m_pChLabel;
    QLabel* m_pDispLabel;
    QVBoxLayout* m_topLayout;
    QVBoxLayout* m_titleLayout;
};
