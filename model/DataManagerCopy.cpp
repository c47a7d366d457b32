// Copying one channel's tuning to others: the strip's "Copy settings to…" and "Mirror to the
// other side".
#include "model/DataManager.h"

#include "device/DspConfig.h"
#include "model/EditScope.h"
#include "model/SpeakerRoles.h"

#include <algorithm>
#include <cstring>

namespace {

bool sameBand(const layout::FilterBand& a, const layout::FilterBand& b)
{
    return a.order == b.order && a.frequency == b.frequency && a.gain == b.gain && a.q == b.q;
}

} // namespace

// Matches by speaker role, not by position, so the result can hold several outputs if they share
// the mirror role. It is empty when the role has no mirror, which shows as a negative value.
QVector<int> DataManager::mirrorChannels(int chn) const
{
    QVector<int> out;
    const int mirror = SpeakerRoles::mirrorRole(speakerType(chn));
    if (!isChannel(chn) || mirror < 0)
        return out;
    for (int c = 0; c < outputCount(); ++c) {
        if (c != chn && speakerType(c) == mirror)
            out << c;
    }
    return out;
}

bool DataManager::copyChannelSettings(int from, const QVector<int>& targets, bool withDelay)
{
    DspConfig* p = params();
    if (!p || !isChannel(from))
        return false;
    // Drops invalid channels, the source itself and repeats, then sorts: from 0 with targets {3,
    // 1, 3, 0} leaves {1, 3}.
    QVector<int> to;
    for (int t : targets) {
        if (isChannel(t) && t != from && !to.contains(t))
            to << t;
    }
    std::sort(to.begin(), to.end());
    if (to.isEmpty())
        return false;
    // The first call goes through protectTweeters(), which sets m_tweeterCheck and calls back in
    // here, so the second pass reaches the copying. With a floor set, the action can run twice:
    // once dry on the image, then for real.
    if (!m_tweeterCheck)
        return protectTweeters([&] { copyChannelSettings(from, to, withDelay); });
    {
        const EditScope edit(this, EditField::Kind::CopySettings, to, from);
        for (int chn : to) {
            // The bands as the source stores them, also while either equaliser is bypassed:
            // the bypass is the target's own and shows or hides them as it did.
            for (int band = 0; band < layout::BandCount; ++band) {
                const layout::FilterBand b = p->band(from, band);
                if (sameBand(b, p->band(chn, band)))
                    continue;
                sendBandRecord(chn, band, b.order, b.frequency, b.gain, b.q);
                p->setBand(chn, band, b.order, b.frequency, b.gain, b.q);
            }
            // One record carries all of a channel's values, so the target's own on/off and bypass
            // states are sent back unchanged, and its own delay too unless withDelay is set.
            const double gain = p->outputGain(from);
            const double phase = p->outputPhase(from);
            const double delay = withDelay ? p->outputDelay(from) : p->outputDelay(chn);
            // Compared as floats, so a difference that vanishes in float precision sends nothing.
            if (float(gain) != float(p->outputGain(chn)) || float(phase) != float(p->outputPhase(chn))
                || float(delay) != float(p->outputDelay(chn))) {
                sendChannelValues(chn, gain, delay, phase, p->isOutputOn(chn), p->isEqBypassed(chn));
                p->setOutputGain(chn, gain);
                p->setOutputPhase(chn, phase);
                p->setOutputDelay(chn, delay);
            }
        }
    }
    rereadAll();
    return true;
}
