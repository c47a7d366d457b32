#include "ui/ChnTypeCfgMenu.h"

#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "model/SpeakerRoles.h"
#include "widgets/UiScale.h"

#include <QCoreApplication>

ChnTypeCfgMenu::ChnTypeCfgMenu(OutputChannel* channel, QWidget* parent)
    : RoleMenu(parent)
    , m_channel(channel)
{
    setObjectName(QStringLiteral("ChnTypeCfgMenu"));
    setFont(UiScale::font(12));
    const int current = channel ? channel->speakerType() : -1;
    for (int code : SpeakerRoles::menuOrder()) {
        QAction* action = addAction(QCoreApplication::translate("ChnTypeCfgMenu", SpeakerRoles::role(code).label));
        action->setCheckable(true);
        action->setChecked(code == current);
        m_roles.insert(action, code);
        connect(action, &QAction::triggered, this, &ChnTypeCfgMenu::doActionTriggered);
    }
}

void ChnTypeCfgMenu::doActionTriggered()
{
    const int role = qMax(0, roleOf(qobject_cast<const QAction*>(sender())));
    DataManager* dm = DataManager::instance();
    if (dm && m_channel)
        dm->applySpeakerType(m_channel->index(), role, 0);
}
