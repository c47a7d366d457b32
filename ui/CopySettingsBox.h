#pragma once

#include "widgets/DialogContent.h"

#include <QList>
#include <QVector>

class DataManager;
class QCheckBox;
class QLabel;
class QPushButton;

// Which channels get one channel's settings (equaliser, crossovers, gain, phase) and whether
// its delay goes too: one tick box per other channel, named with its role, laid out in
// left/right pairs. Serves "Copy settings to…" (nothing ticked) and "Mirror to the other side"
// (the channels of the mirrored role ticked).
class CopySettingsBox : public DialogContent
{
    Q_OBJECT

public:
    enum Kind { Copy, Mirror };

    struct Choice {
        QVector<int> targets;   // ascending; empty when declined
        bool withDelay = false;
    };

    CopySettingsBox(const DataManager& dm, Kind kind, int from, const QVector<int>& ticked, QWidget* parent = nullptr);

    // Asks in an application-modal dialog and waits (the event loop keeps running): the
    // channels ticked at OK, or none for Cancel, the close button, Escape or a program quit.
    static Choice ask(const DataManager& dm, Kind kind, int from, const QVector<int>& ticked);

    Choice choice() const;
    QSize dialogSize() const override;
    QString title() const;
    // The tick box of a channel (null for the source).
    QCheckBox* channelBox(int chn) const { return chn >= 0 && chn < m_channels.size() ? m_channels.at(chn) : nullptr; }
    QCheckBox* delayBox() const { return m_delay; }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void syncOk();
    // "CH3 FL TW": the channel with its role as the role menu names it.
    QString channelName(int chn) const;

    const DataManager& m_dm;
    Kind m_kind;
    int m_from;
    QLabel* m_question = nullptr;
    QList<QCheckBox*> m_channels;
    QCheckBox* m_delay = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
