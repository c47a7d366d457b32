/*
 * Keeps a row of channel boxes and the DataManager's selection and edit set in step, in both
 * directions. A click goes through doBoxClicked() to setSelectedChannel(), a changed link flag
 * through doLinkStateChanged() to setEqChannels(). The facade's change signals come back to
 * syncDisplay(), which sets the boxes without triggering those two slots again. Boxes are found by
 * channel index, both as group id and as list position, so the channels must come in index order.
 */
#include "ui/OutputConfigPanel.h"

#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/ChnTypeCfgMenu.h"
#include "ui/OutputConfigBox.h"
#include "widgets/ComboBox.h"
#include "widgets/UiScale.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>

OutputConfigPanel::OutputConfigPanel(DataManager& dm, MementoManager& mementos, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("OutputConfigPanel"));
    // A channel's role list opens this channel's role menu, while its facade lives.
    QPointer<DataManager> facade(&dm);
    ComboBox::setRoleMenuFactory([facade](OutputChannel* channel, QWidget* menuParent) -> RoleMenu* {
        return facade ? new ChnTypeCfgMenu(*facade, channel, menuParent) : nullptr;
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_group = new QButtonGroup(this);

    for (OutputChannel* channel : dm.outputChannels()) {
        auto* box = new OutputConfigBox(dm, mementos, channel, this);
        m_group->addButton(box, channel->index());
        layout->addWidget(box);
        connect(box, &OutputConfigBox::linkStateChanged, this, &OutputConfigPanel::doLinkStateChanged);
        m_boxes << box;
    }
    // The last boxes carry the subwoofer toggle, as many as the model has subwoofer outputs.
    const int subwoofers = dm.model().subwooferOutputs;
    // With 10 boxes and 2 subwoofer outputs this is 8: boxes 0 to 7 lose the toggle, 8 and 9 keep
    // it.
    const int firstToggle = m_boxes.size() - qMin(subwoofers, int(m_boxes.size()));
    for (int i = 0; i < firstToggle; ++i)
        m_boxes[i]->setSubToggleShown(false);

    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::buttonClicked, this, &OutputConfigPanel::doBoxClicked);
    connect(&dm, &DataManager::eqChannelChanged, this, &OutputConfigPanel::syncDisplay);
    connect(&dm, &DataManager::selectedChannelChanged, this, &OutputConfigPanel::syncDisplay);
    // Comes after the connections, so this click also selects the first channel in the facade.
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
    if (!box)
        return;
    m_dm.setSelectedChannel(box->isChecked() ? box->channel() : nullptr);
}

void OutputConfigPanel::doLinkStateChanged()
{
    QList<OutputChannel*> linked;
    // The whole set is rebuilt in strip order; the checked box counts as linked, so its channel is
    // in it.
    for (OutputConfigBox* box : m_boxes) {
        if (box->isLinked())
            linked << box->channel();
    }
    m_dm.setEqChannels(linked);
}

void OutputConfigPanel::syncDisplay()
{
    if (OutputChannel* selected = m_dm.selectedChannel()) {
        // setChecked() sends no buttonClicked(), so doBoxClicked() does not run.
        if (QAbstractButton* button = m_group->button(selected->index()))
            button->setChecked(true);
    }
    // Flags are cleared first, then set from the facade; unblocked, a clear would send a
    // half-emptied set back through setEqChannels().
    for (OutputConfigBox* box : m_boxes) {
        const QSignalBlocker blocker(box);
        box->setLinked(false);
    }
    for (OutputChannel* channel : m_dm.eqChannels()) {
        if (OutputConfigBox* box = m_boxes.value(channel->index())) {
            const QSignalBlocker blocker(box);
            box->setLinked(true);
        }
    }
}
