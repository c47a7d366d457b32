#pragma once

#include <QPushButton>

class DataManager;
class OutputChannel;
class SpeakerGroup;

// One output channel on the speaker map: a small checkable button showing the channel number.
// Clicking it selects the channel for editing.
class Speaker : public QPushButton
{
    Q_OBJECT

public:
    // A click selects the channel for editing.
    Speaker(DataManager& dm, OutputChannel* channel, QWidget* parent = nullptr);

    OutputChannel* channel() const { return m_channel; }
    // The place the speaker sits in, null while its channel has no role.
    SpeakerGroup* group() const { return m_group; }
    void setGroup(SpeakerGroup* group) { m_group = group; }

public slots:
    void doBtnClicked();

private:
    DataManager& m_dm;
    OutputChannel* m_channel;
    SpeakerGroup* m_group = nullptr;
};
