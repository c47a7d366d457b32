// Filter lists read from a file, written into channels: the window's "Import Filters…" and
// tuvo-cli's import-filters.
#include "model/DataManager.h"

#include "device/DspConfig.h"
#include "model/EditScope.h"

#include <algorithm>

namespace {

// Equality is exact, so the caller casts its figures to float first, the type the band is compared
// in. A band whose order differs from the one passed counts as changed even when frequency, gain
// and Q all match.
bool sameBand(const layout::FilterBand& b, float order, float freq, float gain, float q)
{
    return b.order == order && b.frequency == freq && b.gain == gain && b.q == q;
}

} // namespace

bool DataManager::importFilters(const QVector<int>& channels, const FilterImport& import)
{
    return writeFilters(channels, import, EditField::Kind::ImportFilters);
}

// Returns false with nothing written when there is no image, no valid channel is left after
// dropping bad and repeated numbers, or the list holds more bands than a channel has.
bool DataManager::writeFilters(const QVector<int>& channels, const FilterImport& import, EditField::Kind kind)
{
    DspConfig* p = params();
    QVector<int> to;
    for (int c : channels) {
        if (isChannel(c) && !to.contains(c))
            to << c;
    }
    std::sort(to.begin(), to.end());
    if (!p || to.isEmpty() || import.bands.size() > eqBandCount())
        return false;
    // A high-pass from the file may leave a tweeter unprotected: asked once for the whole import.
    if (import.highPass && !m_tweeterCheck)
        return protectTweeters([&] { writeFilters(to, import, kind); });
    {
        const EditScope edit(this, kind, to);
        for (int chn : to) {
            // A bypassed channel is passed over entirely: its bands, crossovers and output gain
            // all stay, and the import still returns true.
            if (p->isEqBypassed(chn))
                continue;
            // The list replaces the whole equalizer. With 5 bands imported, k = 0 to 4 take the
            // file's values, and each later band keeps its frequency and Q but goes to 0 dB.
            for (int k = 0; k < eqBandCount(); ++k) {
                int freq = bandFrequency(chn, k);
                double gain = 0.0;
                double q = bandQ(chn, k);
                if (k < import.bands.size()) {
                    const filterlist::Band& b = import.bands[k];
                    freq = b.frequency;
                    gain = b.gain;
                    if (!import.graphic)
                        q = b.q;
                }
                if (sameBand(p->band(chn, k), 1.0f, float(freq), float(gain), float(q)))
                    continue;
                sendBand(chn, k, freq, gain, q);
            }
            // The slope travels in the gain argument as -6 dB per order, so order 4 is sent as
            // -24. A filter already at this order, frequency and Q is not sent again.
            const auto crossover = [&](int band, const Filter& f) {
                const float q = DspConfig::crossoverQFromType(f.family);
                const layout::FilterBand b = p->band(chn, band);
                if (b.order == float(f.order) && b.frequency == float(f.hz) && b.q == q)
                    return;
                sendBand(chn, band, f.hz, -6.0 * f.order, q);
            };
            if (import.highPass)
                crossover(layout::HighPassBand, *import.highPass);
            if (import.lowPass)
                crossover(layout::LowPassBand, *import.lowPass);
            if (import.outputGainChange != 0.0) {
                // The change is relative to the present gain, so importing the same list twice
                // shifts it twice, until the clamp stops it.
                const double gain = std::clamp(p->outputGain(chn) + import.outputGainChange, outputGainMin, outputGainMax);
                if (float(gain) != float(p->outputGain(chn))) {
                    // This call takes the channel's values together, so delay, phase, output
                    // switch and bypass are passed as they stand.
                    sendChannelValues(chn, gain, p->outputDelay(chn), p->outputPhase(chn), p->isOutputOn(chn),
                                      p->isEqBypassed(chn));
                    p->setOutputGain(chn, gain);
                }
            }
        }
    }
    rereadAll();
    return true;
}
