/*
 * Ties a checkable button to one output channel and hands that channel to the DataManager as the
 * selection when clicked.
 */
#include "ui/Speaker.h"

#include "model/DataManager.h"
#include "model/OutputChannel.h"

Speaker::Speaker(DataManager& dm, OutputChannel* channel, QWidget* parent)
    : QPushButton(parent)
    , m_dm(dm)
    , m_channel(channel)
{
    setObjectName(QStringLiteral("Speaker"));
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    // Channel index 0 reads "1"; a button without a channel reads "0".
    setText(QString::number(channel ? channel->index() + 1 : 0));
    connect(this, &QPushButton::clicked, this, &Speaker::doBtnClicked);
}

void Speaker::doBtnClicked()
{
    m_dm.setSelectedChannel(m_channel);
}
