/*
 * Fills a menu with speaker roles for one output channel and carries out what is picked. A role
 * entry leads to doActionTriggered, which looks up the role code stored for that action, asks
 * first if a tuned crossover would change, and then has the DataManager apply the role. The
 * optional copy and mirror entries both open a CopySettingsBox and pass its answer to
 * copyChannelSettings. The handlers do nothing when the menu has no channel.
 */
#include "ui/ChnTypeCfgMenu.h"

#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "model/SpeakerRoles.h"
#include "ui/CopySettingsBox.h"
#include "widgets/OptionDialog.h"
#include "widgets/UiScale.h"

#include <QCoreApplication>

ChnTypeCfgMenu::ChnTypeCfgMenu(DataManager& dm, OutputChannel* channel, QWidget* parent)
    : RoleMenu(parent)
    , m_dm(dm)
    , m_channel(channel)
{
    setObjectName(QStringLiteral("ChnTypeCfgMenu"));
    setFont(UiScale::font(12));
    // Without a channel this is -1, the same value roleOf gives for an unknown action.
    const int current = channel ? channel->speakerType() : -1;
    for (int code : SpeakerRoles::menuOrder()) {
        QAction* action = addAction(QCoreApplication::translate("ChnTypeCfgMenu", SpeakerRoles::role(code).label));
        action->setCheckable(true);
        action->setChecked(code == current);
        m_roles.insert(action, code);
        connect(action, &QAction::triggered, this, &ChnTypeCfgMenu::doActionTriggered);
    }
}

// An order of 0 means the filter is off, and its frequency and family are then not shown. Each
// order adds 6 dB per octave, so order 4 at 2500 Hz reads "LP 2500 Hz, 24 dB/oct". The family is
// named only when it is not Butterworth.
QString ChnTypeCfgMenu::filterText(bool highPass, const DataManager::Filter& f)
{
    const QString name = highPass ? tr("HP") : tr("LP");
    if (f.order == 0)
        return tr("%1 off").arg(name);
    QString text = tr("%1 %2 Hz, %3 dB/oct").arg(name).arg(f.hz).arg(6 * f.order);
    if (f.family != Butterworth)
        text += QStringLiteral(", ") + DspConfig::crossoverTypeName(f.family);
    return text;
}

QString ChnTypeCfgMenu::crossoverText(const DataManager::Crossover& x)
{
    return filterText(true, x.highPass) + QStringLiteral("; ") + filterText(false, x.lowPass);
}

void ChnTypeCfgMenu::doActionTriggered()
{
    // If the sender is not one of the role entries, roleOf returns -1 and qMax turns that into
    // role 0.
    const int role = qMax(0, roleOf(qobject_cast<const QAction*>(sender())));
    if (!m_channel)
        return;
    const int chn = m_channel->index();
    // A crossover tuned away from the role's own would be lost: the installer says first.
    const DataManager::Crossover now = m_dm.crossover(chn);
    const DataManager::Crossover next = DataManager::roleCrossover(role);
    // A tuned crossover that already equals the new role's loses nothing, so no question is asked.
    if (m_dm.isCrossoverTuned(chn) && now != next) {
        const QString question =
            tr("CH%1 as %2 takes that role's crossover in place of its tuned one:\n%3\n→ %4\nChange the role?")
                .arg(chn + 1)
                .arg(QCoreApplication::translate("ChnTypeCfgMenu", SpeakerRoles::role(role).label))
                .arg(crossoverText(now), crossoverText(next));
        if (!OptionDialog::confirm(question))
            return;
    }
    m_dm.applySpeakerType(chn, role, 0);
}

void ChnTypeCfgMenu::addCopyActions()
{
    // A second call adds nothing, because m_copy is already set.
    if (m_copy || !m_channel)
        return;
    // All three insertions go before this same action, so they end up in call order: copy, mirror,
    // separator, then the roles. In an empty menu it is null and they are simply appended.
    QAction* first = actions().value(0);
    m_copy = new QAction(tr("Copy settings to…"), this);
    m_mirror = new QAction(tr("Mirror to the other side"), this);
    m_mirror->setEnabled(!m_dm.mirrorChannels(m_channel->index()).isEmpty());
    insertAction(first, m_copy);
    insertAction(first, m_mirror);
    insertSeparator(first);
    connect(m_copy, &QAction::triggered, this, &ChnTypeCfgMenu::doCopyTriggered);
    connect(m_mirror, &QAction::triggered, this, &ChnTypeCfgMenu::doMirrorTriggered);
}

void ChnTypeCfgMenu::doCopyTriggered()
{
    if (!m_channel)
        return;
    const int from = m_channel->index();
    // Starts with nothing ticked. An empty target list covers a declined box, and then nothing is
    // copied.
    const CopySettingsBox::Choice choice = CopySettingsBox::ask(m_dm, CopySettingsBox::Copy, from, {});
    if (!choice.targets.isEmpty())
        m_dm.copyChannelSettings(from, choice.targets, choice.withDelay);
}

void ChnTypeCfgMenu::doMirrorTriggered()
{
    if (!m_channel)
        return;
    const int from = m_channel->index();
    // The mirror channels are only the initial ticks. The copy goes to whatever is ticked at OK,
    // which may differ.
    const CopySettingsBox::Choice choice =
        CopySettingsBox::ask(m_dm, CopySettingsBox::Mirror, from, m_dm.mirrorChannels(from));
    if (!choice.targets.isEmpty())
        m_dm.copyChannelSettings(from, choice.targets, choice.withDelay);
}
