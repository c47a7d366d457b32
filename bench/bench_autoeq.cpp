// The equalisation fit in twelve virtual cars: for each, one channel is swept, fitted towards
// the flat target, the bands applied and the channel swept again at another microphone
// position. Prints per room the deviation from the target over the correction range before and
// after (RMS and largest, the dips left aside) and the time of the fit; then the same for the
// plain fit of simple tools (one band on each of the largest peaks and dips), measured in the
// same run as the baseline, and the medians of both.

#include "dsp/AutoEq.h"
#include "dsp/MeasurementPoints.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualProcessor.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rooms = 12;
constexpr int Outputs = 12;
// The demo tuning's channels with a speaker: two tweeters, four full-range, two subwoofers and
// a centre; the rooms take them in turn.
constexpr int SpeakerChannels = 9;
constexpr int TimingRounds = 20;

autoeq::Measurement sweep(VirtualProcessor& p, int chn)
{
    p.room().startSweep();
    autoeq::Measurement m;
    for (int j = 0; j < measure::SweepPointCount; ++j) {
        m.hz.push_back(measure::sweepPointFrequency(j));
        m.db.push_back(10.0 * std::log10(double(p.room().sweepValue(p.config(), chn, j))));
    }
    return m;
}

void apply(VirtualProcessor& p, int chn, const autoeq::Bands& bands)
{
    for (int b = 0; b < autoeq::BandCount; ++b) {
        layout::FilterBand& band = p.config().block().channels[chn].bands[b];
        band.order = 1.0f;
        band.frequency = float(bands[size_t(b)].hz);
        band.gain = float(bands[size_t(b)].gainDb);
        band.q = float(bands[size_t(b)].q);
    }
}

struct Figures {
    double before = 0.0;
    double after = 0.0;
    double largest = 0.0;
    double fitMs = 0.0;
    int bands = 0;
    double prepareMs = 0.0, placeMs = 0.0, refineMs = 0.0;
};

using FitFn = autoeq::Result (*)(const autoeq::Measurement&, const response::Elements&, const eqtarget::Target&,
                                 const autoeq::Settings&);

Figures run(quint32 seed, int chn, FitFn fitter)
{
    VirtualProcessor p(4, Outputs);
    DemoSeed::apply(p, 3);
    p.room().setRoomSeed(seed);
    const response::Elements channel = VirtualRoom::channelElements(p.config(), chn);
    const autoeq::Settings settings = autoeq::defaultSettings(channel);
    const autoeq::Measurement before = sweep(p, chn);

    std::vector<double> times;
    autoeq::Result r;
    for (int i = 0; i < TimingRounds; ++i) {
        QElapsedTimer t;
        t.start();
        r = fitter(before, channel, eqtarget::flat(), settings);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    apply(p, chn, r.bands);
    const autoeq::Residual after = autoeq::residual(sweep(p, chn), VirtualRoom::channelElements(p.config(), chn),
                                                    eqtarget::flat(), settings, r.dips);
    return {r.before.rmsDb, after.rmsDb, after.maxDb, times[times.size() / 2], r.bandsUsed, r.prepareMs, r.placeMs, r.refineMs};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

} // namespace

int main()
{
    std::printf("room chn range        | fit: before  after  largest  bands  ms   | plain: after  largest  bands  ms\n");
    std::vector<double> after, plainAfter, fitMs, plainMs, prepareMs, placeMs, refineMs;
    for (int room = 1; room <= Rooms; ++room) {
        const int chn = (room - 1) % SpeakerChannels;
        const Figures f = run(quint32(room), chn, &autoeq::fit);
        const Figures b = run(quint32(room), chn, &autoeq::plainFit);
        VirtualProcessor p(4, Outputs);
        DemoSeed::apply(p, 3);
        const autoeq::Settings s = autoeq::defaultSettings(VirtualRoom::channelElements(p.config(), chn));
        std::printf("%4d CH%-2d %5.0f-%-5.0f |      %5.2f  %5.2f  %6.2f   %3d  %5.1f | %12.2f  %7.2f  %5d  %4.1f\n", room,
                    chn + 1, s.fromHz, s.toHz, f.before, f.after, f.largest, f.bands, f.fitMs, b.after, b.largest, b.bands, b.fitMs);
        after.push_back(f.after);
        plainAfter.push_back(b.after);
        fitMs.push_back(f.fitMs);
        prepareMs.push_back(f.prepareMs);
        placeMs.push_back(f.placeMs);
        refineMs.push_back(f.refineMs);
        plainMs.push_back(b.fitMs);
    }
    const double m = median(after);
    const double mb = median(plainAfter);
    std::printf("median RMS after: fit %.2f dB, plain %.2f dB (ratio %.2f); median fit time %.1f ms (plain %.1f ms)\n", m,
                mb, m / mb, median(fitMs), median(plainMs));
    std::printf("median fit time by part (last round of each room): smoothing and dips %.2f ms, placing the bands %.1f ms, "
                "refining together and limits %.1f ms\n",
                median(prepareMs), median(placeMs), median(refineMs));
    return 0;
}
