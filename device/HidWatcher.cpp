#include "device/HidWatcher.h"

#include "device/HidWatcherPlatform.h"

#include <QList>
#include <QPointer>

namespace {

// Every live watcher, for announce(). Watchers live on the GUI thread, as does announce().
QList<HidWatcher*>& liveWatchers()
{
    static QList<HidWatcher*> watchers;
    return watchers;
}

} // namespace

QString HidWatcher::identityText(unsigned short vendorId, unsigned short productId)
{
    return QString::asprintf("VID_%04x&PID_%04x", vendorId, productId);
}

HidWatcher::HidWatcher(unsigned short vendorId, unsigned short productId, QObject* parent)
    : QObject(parent), m_matchText(identityText(vendorId, productId))
{
    liveWatchers().append(this);
    m_platform = std::make_unique<HidWatcherPlatform>(this);
}

HidWatcher::~HidWatcher()
{
    liveWatchers().removeAll(this);
}

void HidWatcher::announce(bool arrived, unsigned short vendorId, unsigned short productId)
{
    announce(arrived, identityText(vendorId, productId));
}

void HidWatcher::announce(bool arrived, const QString& identityText)
{
    // A receiver may create or destroy watchers; deliver to those alive at the time of each call.
    QList<QPointer<HidWatcher>> targets;
    for (HidWatcher* watcher : liveWatchers())
        targets.append(watcher);
    for (const QPointer<HidWatcher>& watcher : targets) {
        if (watcher && liveWatchers().contains(watcher.data()))
            watcher->deliver(arrived, identityText);
    }
}

void HidWatcher::deliver(bool arrived, const QString& identityText)
{
    if (!identityText.contains(m_matchText))
        return;
    if (arrived)
        emit connected();
    else
        emit removed();
}
