// Tweeter protection: an action that would leave a tweeter's high-pass off or below the floor
// goes ahead only with the installer's word, asked once, before anything is sent.
#include "model/DataManager.h"

#include "device/DSPDevice.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"
#include "model/TweeterGuard.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>

void DataManager::setTweeterFloor(int hz)
{
    m_tweeterFloor = std::max(0, hz);
}

bool DataManager::protectTweeters(const std::function<void()>& action)
{
    DspConfig* p = params();
    // Inside an action already checked (or being worked out), edits just run.
    if (m_tweeterCheck || !p || m_tweeterFloor <= 0) {
        const QScopedValueRollback<bool> checked(m_tweeterCheck, true);
        action();
        return true;
    }
    if (m_askingTweeters)
        return false;   // a second action while the question is open waits for none
    const QScopedValueRollback<bool> checked(m_tweeterCheck, true);
    // What the action would leave, worked out on the image with nothing sent, recorded or
    // announced, then the image as it was.
    const layout::DspConfigBlock saved = p->block();
    {
        const QScopedValueRollback<bool> dry(m_dryRun, true);
        const QSignalBlocker quiet(this);
        action();
    }
    const DspConfig after = *p;
    p->block() = saved;
    if (!tweetersAllow(after)) {
        // Controls that showed the attempt show the processor's values again.
        rereadAll();
        return false;
    }
    action();
    return true;
}

bool DataManager::tweetersAllow(const DspConfig& after)
{
    return tweetersAllow(QList<DspConfig>{after});
}

bool DataManager::tweetersAllow(const QList<DspConfig>& afters)
{
    const DspConfig* p = params();
    if (!p || m_tweeterFloor <= 0)
        return true;
    if (m_askingTweeters)
        return false;
    // Each tweeter once, as the first image that exposes it leaves it.
    QList<tweeterguard::Exposed> exposed;
    for (const DspConfig& after : afters) {
        for (const tweeterguard::Exposed& e : tweeterguard::newlyExposed(*p, after, m_tweeterFloor)) {
            if (std::none_of(exposed.cbegin(), exposed.cend(),
                             [&e](const tweeterguard::Exposed& x) { return x.channel == e.channel; }))
                exposed << e;
        }
    }
    if (exposed.isEmpty())
        return true;
    std::sort(exposed.begin(), exposed.end(),
              [](const tweeterguard::Exposed& a, const tweeterguard::Exposed& b) { return a.channel < b.channel; });
    const QScopedValueRollback<bool> asking(m_askingTweeters, true);
    return deviceUi().confirm(tweeterguard::question(exposed, m_tweeterFloor));
}

bool DataManager::tweetersAllowScenes(const QList<UCharBuffer>& scenes)
{
    const DspConfig* p = params();
    if (!p || m_tweeterFloor <= 0)
        return true;
    QList<DspConfig> afters;
    for (const UCharBuffer& scene : scenes) {
        DspConfig after = *p;
        if (after.assignScene(scene))
            afters << after;
    }
    return tweetersAllow(afters);
}

bool DataManager::tweetersAllowRestore(const ParamEdit& edit, bool before)
{
    const DspConfig* p = params();
    if (!p || m_tweeterFloor <= 0)
        return true;
    DspConfig after = *p;
    auto* block = reinterpret_cast<char*>(&after.block());
    for (const PieceChange& change : edit.changes) {
        const QByteArray& bytes = before ? change.before : change.after;
        const ImagePiece& piece = change.piece;
        if (piece.offset >= 0 && piece.size == bytes.size() && piece.offset + piece.size <= layout::ConfigSize)
            std::memcpy(block + piece.offset, bytes.constData(), std::size_t(piece.size));
    }
    return tweetersAllow(after);
}

bool DataManager::tweetersAllowStoredScene(int pos)
{
    if (m_tweeterFloor <= 0 || !m_device || !m_device->isConnected())
        return true;
    // What the scene would bring, before the processor runs it.
    UCharBuffer scene;
    return !readSceneData(&scene, pos) || tweetersAllowScenes({scene});
}
