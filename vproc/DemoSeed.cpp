#include "vproc/DemoSeed.h"

#include "device/ProcessorModels.h"
#include "vproc/VirtualProcessor.h"

#include <array>

namespace {

// Speaker roles used by the demo (codes of the role table).
enum Role { NotUsed = 0, FlFull = 1, FrFull = 2, FlTweeter = 3, FrTweeter = 4, Sub1 = 17, Sub2 = 18,
            Center1 = 10, RlFull = 19, RrFull = 20 };

// Roles per output: the new image's first six, then subwoofers and a centre speaker.
constexpr std::array<int, 12> DemoRoles = {FlTweeter, FrTweeter, FlFull, FrFull, RlFull, RrFull,
                                           Sub1, Sub2, Center1, NotUsed, NotUsed, NotUsed};

constexpr float ButterworthQ = 0.70710677f;
constexpr int Slope24 = 4;   // order in 6 dB/oct steps

struct Crossover {
    float highPassHz;
    bool highPass;
    float lowPassHz;
    bool lowPass;
};

// The crossover each role implies: the role table's corner frequencies at 24 dB/oct.
Crossover crossoverFor(int role)
{
    switch (role) {
    case FlTweeter:
    case FrTweeter:
        return {5000.0f, true, 20000.0f, false};
    case Center1:
        return {200.0f, true, 20000.0f, false};
    case Sub1:
    case Sub2:
        return {20.0f, false, 200.0f, true};
    default:
        return {20.0f, false, 20000.0f, false};
    }
}

// One gentle equaliser move: band, gain in dB, Q.
struct EqMove {
    int band;
    float gainDb;
    float q;
};

QList<EqMove> eqFor(int role)
{
    switch (role) {
    case FlTweeter:
    case FrTweeter:
        return {{26, -2.0f, 2.0f}};                     // tame 8 kHz
    case FlFull:
        return {{7, 3.0f, 1.4f}, {15, -2.5f, 3.0f}};    // door bass up, 630 Hz boxiness down
    case FrFull:
        return {{7, 2.0f, 1.4f}, {15, -2.0f, 3.0f}};
    case RlFull:
    case RrFull:
        return {{9, 1.5f, 2.0f}};
    case Sub1:
    case Sub2:
        return {{2, 4.0f, 2.0f}};                       // a little 31 Hz weight
    default:
        return {};
    }
}

// Time alignment towards the driver's seat: the nearer speakers wait for the farther ones.
float delayFor(int role)
{
    switch (role) {
    case FlTweeter: return 1.45f;
    case FlFull: return 1.25f;
    case FrTweeter: return 0.45f;
    case FrFull: return 0.25f;
    case Center1: return 1.40f;
    default: return 0.0f;
    }
}

void tune(DspConfig& cfg, int chn, int role)
{
    cfg.setSpeakerRole(chn, role, 0);
    const Crossover x = crossoverFor(role);
    cfg.setBand(chn, layout::HighPassBand, x.highPass ? Slope24 : 0, x.highPassHz, DspConfig::CrossoverGainField,
                ButterworthQ);
    cfg.setBand(chn, layout::LowPassBand, x.lowPass ? Slope24 : 0, x.lowPassHz, DspConfig::CrossoverGainField,
                ButterworthQ);
    for (const EqMove& m : eqFor(role))
        cfg.setBand(chn, m.band, 1.0f, float(DspConfig::isoFrequency(m.band)), m.gainDb, m.q);
    cfg.setOutputDelay(chn, delayFor(role));
    const bool tweeter = role == FlTweeter || role == FrTweeter;
    cfg.setOutputGain(chn, tweeter ? -3.0 : role == NotUsed ? 0.5 : -1.0);
    cfg.setOutputOn(chn, role != NotUsed);
}

} // namespace

void DemoSeed::apply(VirtualProcessor& p, int modelType)
{
    const ProcessorModel* model = processorModel(modelType);
    if (model && model->modelWord != 0)
        p.setModelCode(model->modelWord);
    p.setVersion(FirmwareVersion);

    DspConfig& cfg = p.config();
    cfg.setVolumes(0.0, -6.0, true, true);
    for (int chn = 0; chn < p.outputCount(); ++chn)
        tune(cfg, chn, DemoRoles[size_t(chn)]);

    // Scene 1 "daily" is the tuning above; scene 2 adds bass; scene 3 is flat with the same
    // crossovers. The processor starts with scene 1.
    const UCharBuffer daily = cfg.sceneBytes();
    DspConfig bass = cfg;
    for (int chn = 0; chn < p.outputCount(); ++chn) {
        const int role = cfg.speakerRole(chn);
        if (role == Sub1 || role == Sub2)
            bass.setOutputGain(chn, 2.0);
        if (role == FlFull || role == FrFull)
            bass.setBand(chn, 5, 1.0f, 63.0f, 4.0f, 1.2f);
    }
    DspConfig flat = cfg;
    for (int chn = 0; chn < p.outputCount(); ++chn) {
        for (int band = 0; band < layout::EqBandCount; ++band)
            flat.setBand(chn, band, 1.0f, float(DspConfig::isoFrequency(band)), 0.0f, DspConfig::EqDefaultQ);
    }
    p.storeScene(0, daily);
    p.storeScene(1, bass.sceneBytes());
    p.storeScene(2, flat.sceneBytes());
    cfg.setCurrentScene(0);
}
