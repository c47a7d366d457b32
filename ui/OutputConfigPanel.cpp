#include "ui/OutputConfigPanel.h"

#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/ChnTypeCfgMenu.h"
#include "ui/OutputConfigBox.h"
#include "widgets/ComboBox.h"
#include "widgets/UiScale.h"

#include <QButtonGroup>
#include <QHBoxLayout>

OutputConfigPanel::OutputConfigPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("OutputConfigPanel"));
    // A channel's role list opens this channel's role menu.
    ComboBox::setRoleMenuFactory([](OutputChannel* channel, QWidget* menuParent) -> RoleMenu* {
        return new ChnTypeCfgMenu(channel, menuParent);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_group = new QButtonGroup(this);

    DataManager* dm = DataManager::instance();
    const QList<OutputChannel*> channels = dm ? dm->outputChannels() : QList<OutputChannel*>();
    for (OutputChannel* channel : channels) {
        auto* box = new OutputConfigBox(channel, this);
        m_group->addButton(box, channel->index());
        layout->addWidget(box);
        connect(box, &OutputConfigBox::linkStateChanged, this, &OutputConfigPanel::doLinkStateChanged);
        m_boxes << box;
    }
    // The last boxes carry the subwoofer toggle, as many as the model has subwoofer outputs.
    const int subwoofers = dm ? dm->model().subwooferOutputs : 1;
    const int firstToggle = m_boxes.size() - qMin(subwoofers, int(m_boxes.size()));
    for (int i = 0; i < firstToggle; ++i)
        m_boxes[i]->setSubToggleShown(false);

    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::buttonClicked, this, &OutputConfigPanel::doBoxClicked);
    if (dm) {
        connect(dm, &DataManager::eqChannelChanged, this, &OutputConfigPanel::syncDisplay);
        connect(dm, &DataManager::selectedChannelChanged, this, &OutputConfigPanel::syncDisplay);
    }
    if (!m_boxes.isEmpty())
        m_boxes.first()->click();
    resizeContents();
}

void OutputConfigPanel::resizeContents()
{
    setMinimumHeight(UiScale::h(42));
    for (OutputConfigBox* box : m_boxes)
        box->resizeContents();
}

void OutputConfigPanel::doBoxClicked(QAbstractButton* button)
{
    auto* box = qobject_cast<OutputConfigBox*>(button);
    DataManager* dm = DataManager::instance();
    if (!box || !dm)
        return;
    dm->setSelectedChannel(box->isChecked() ? box->channel() : nullptr);
}

void OutputConfigPanel::doLinkStateChanged()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    QList<OutputChannel*> linked;
    for (OutputConfigBox* box : m_boxes) {
        if (box->isLinked())
            linked << box->channel();
    }
    dm->setEqChannels(linked);
}

void OutputConfigPanel::syncDisplay()
{
    const DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    if (OutputChannel* selected = dm->selectedChannel()) {
        if (QAbstractButton* button = m_group->button(selected->index()))
            button->setChecked(true);
    }
    for (OutputConfigBox* box : m_boxes) {
        const QSignalBlocker blocker(box);
        box->setLinked(false);
    }
    for (OutputChannel* channel : dm->eqChannels()) {
        if (OutputConfigBox* box = m_boxes.value(channel->index())) {
            const QSignalBlocker blocker(box);
            box->setLinked(true);
        }
    }
}
