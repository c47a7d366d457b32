#pragma once

#include <QFrame>
#include <QList>

class DataManager;
class OutputChannel;
class Speaker;
class SpeakerGroup;

// The car seen from above with one numbered button per output channel, placed where the
// channel's speaker role puts it; clicking a button selects that channel. The arrangement
// follows every role change and configuration load, the check marks follow the selection.
class SpeakerLocator : public QFrame
{
    Q_OBJECT

public:
    explicit SpeakerLocator(DataManager& dm, QWidget* parent = nullptr);

    const QList<Speaker*>& speakers() const { return m_speakers; }
    const QList<SpeakerGroup*>& groups() const { return m_groups; }

public slots:
    void resizeContents();
    void doSelectedChnChanged();
    void updateSpeakerState();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DataManager& m_dm;
    QList<Speaker*> m_speakers;
    QList<SpeakerGroup*> m_groups;
};
