/*
 * Creates the groups and speaker buttons once and afterwards only moves buttons between groups.
 * updateSpeakerState() turns each channel's role into a group, corrects the memberships and then
 * lays everything out, while a selection change touches the check marks alone. Pictures and
 * buttons are all children of this frame, so the groups can place both in the same coordinates.
 */
#include "ui/SpeakerLocator.h"

#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/Speaker.h"
#include "ui/SpeakerGroup.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QSignalBlocker>

SpeakerLocator::SpeakerLocator(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("SpeakerLocator"));
    // The pictures first, so that the buttons lie above them.
    for (int i = 0; i < SpeakerGroup::Count; ++i)
        m_groups << new SpeakerGroup(i, this);
    for (OutputChannel* channel : dm.outputChannels()) {
        auto* speaker = new Speaker(dm, channel, this);
        speaker->hide();
        m_speakers << speaker;
    }
    connect(&dm, &DataManager::selectedChannelChanged, this, &SpeakerLocator::doSelectedChnChanged);
    connect(&dm, &DataManager::dspParamLoaded, this, &SpeakerLocator::updateSpeakerState);
    // Queued: the map re-arranges once the role change has been handled everywhere.
    connect(&dm, &DataManager::speakerTypeChanged, this, &SpeakerLocator::updateSpeakerState,
            Qt::QueuedConnection);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &SpeakerLocator::resizeContents);
    // Also makes the first arrangement, since it ends in updateSpeakerState(); both lists must be
    // filled by now.
    resizeContents();
    doSelectedChnChanged();
}

void SpeakerLocator::doSelectedChnChanged()
{
    const OutputChannel* selected = m_dm.selectedChannel();
    for (Speaker* speaker : m_speakers) {
        // Keeps setChecked() from sending toggled() while the marks merely follow the selection.
        const QSignalBlocker block(speaker);
        speaker->setChecked(speaker->channel() == selected);
    }
}

void SpeakerLocator::updateSpeakerState()
{
    for (Speaker* speaker : m_speakers) {
        const int role = speaker->channel() ? speaker->channel()->speakerType() : 0;
        const int index = SpeakerGroup::groupOfRole(role);
        SpeakerGroup* group = index >= 0 ? m_groups.at(index) : nullptr;
        // The old group is left first: addMember() only redirects the speaker's group pointer, so
        // the old group would otherwise keep it in its list and go on placing it. A change from
        // role 3 to 4 moves a button from group 0 to group 3.
        if (speaker->group() && speaker->group() != group)
            speaker->group()->removeMember(speaker);
        if (!group) {
            speaker->hide();
            continue;
        }
        group->addMember(speaker);
        speaker->show();
    }
    for (SpeakerGroup* group : m_groups)
        group->layoutMembers();
}

void SpeakerLocator::resizeContents()
{
    setFixedSize(UiScale::w(218), UiScale::h(266));
    const QFont font = UiScale::font(9);
    for (Speaker* speaker : m_speakers)
        speaker->setFont(font);
    updateSpeakerState();
}

void SpeakerLocator::resizeEvent(QResizeEvent* event)
{
    // The layout takes its measures from UiScale, not from the event's size.
    QFrame::resizeEvent(event);
    for (SpeakerGroup* group : m_groups)
        group->layoutMembers();
}
