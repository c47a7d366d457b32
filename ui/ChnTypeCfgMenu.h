#pragma once

#include "model/DataManager.h"
#include "widgets/RoleMenu.h"

#include <QHash>

class OutputChannel;
class QAction;

// The speaker roles an output channel can take, one checkable entry each with the channel's
// current role checked. Choosing one gives the channel that role and the role's crossover.
// A role change that would throw away a tuned crossover asks first, showing old and new. The
// strip's menu also offers to copy the channel's settings to others. Deletes itself when it
// closes.
class ChnTypeCfgMenu : public RoleMenu
{
    Q_OBJECT

public:
    ChnTypeCfgMenu(DataManager& dm, OutputChannel* channel, QWidget* parent = nullptr);

    OutputChannel* channel() const { return m_channel; }
    // The role code an entry stands for (-1 for an action not in this menu).
    int roleOf(const QAction* action) const { return m_roles.value(action, -1); }

    // "Copy settings to…" and "Mirror to the other side" above the roles; the mirror entry is
    // greyed out when no channel has the role on the other side.
    void addCopyActions();
    QAction* copyAction() const { return m_copy; }
    QAction* mirrorAction() const { return m_mirror; }

    // "HP 80 Hz, 12 dB/oct", "LP off": a crossover as the role question shows it.
    static QString filterText(bool highPass, const DataManager::Filter& f);
    static QString crossoverText(const DataManager::Crossover& x);

public slots:
    void doActionTriggered();
    void doCopyTriggered();
    void doMirrorTriggered();

private:
    DataManager& m_dm;
    OutputChannel* m_channel;
    QHash<const QAction*, int> m_roles;
    QAction* m_copy = nullptr;
    QAction* m_mirror = nullptr;
};
