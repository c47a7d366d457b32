/*
 * Reads and edits a raw configuration block in place: nothing is cached, so a getter decodes the
 * stored field and a setter's change appears in the next bytes() call. Channel, band, source and
 * scene indices are checked before they reach an array, and a refused index yields zero or false.
 * The model's counts live beside the block and limit the accepted indices, while the block keeps
 * its full size. Contents loaded through assign() are not examined; readers such as inputSource(),
 * currentScene() and bandFrequency() cope with odd values as they decode them.
 */
#include "device/DspConfig.h"

#include "dsp/BandCentres.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// makeDefault() indexes the centre table with the image's band numbers, so a shorter table would
// be read past its end.
static_assert(response::EqBandCount == layout::EqBandCount, "one band centre per EQ band of the image");

// Roles of CH1..CH8 in a new image; later channels start as "NOTUSED".
constexpr int DefaultRoles[8] = {3, 4, 1, 2, 19, 20, 0, 0};

// 0 dB on the volume scale.
constexpr double ZeroDbPercent = 86.95652173913044;

inline float flag(bool on) { return on ? 1.0f : 0.0f; }
// Any non-zero value counts as on, not just the 1.0 that flag() writes.
inline bool isSet(float f) { return f != 0.0f; }

} // namespace

DspConfig::DspConfig()
    : DspConfig(8, layout::MaxOutputs)
{
}

// The clamps keep later loops and index checks inside the fixed arrays: a request for 20 inputs
// becomes 14, a negative count becomes 0.
DspConfig::DspConfig(int inputCount, int outputCount)
    : m_inputs(std::clamp(inputCount, 0, layout::InputSlots))
    , m_outputs(std::clamp(outputCount, 0, layout::MaxOutputs))
{
    std::memset(&m_block, 0, sizeof(m_block));
}

// Starts from the zeroed image and fills in what differs. The volume switches, scene fields and
// model code keep their zeros, as do channel records beyond the output count, apart from the roles
// set for the first eight.
DspConfig DspConfig::makeDefault(int inputCount, int outputCount)
{
    DspConfig cfg(inputCount, outputCount);
    layout::DspConfigBlock& b = cfg.m_block;

    b.version = DefaultVersion;
    b.source = HighIn;
    b.inputVolume = 0.0f;
    b.outputVolume = 0.0f;
    for (int c = 0; c < 8; ++c)
        b.channels[c].role = DefaultRoles[c];
    for (int j = 0; j < cfg.m_inputs; ++j)
        b.inputLevelSelect[j] = 0.0f;

    for (int c = 0; c < cfg.m_outputs; ++c) {
        layout::ChannelConfig& ch = b.channels[c];
        for (int k = 0; k < layout::EqBandCount; ++k)
            ch.bands[k] = {1.0f, float(response::BandCentresHz[size_t(k)]), 0.0f, EqDefaultQ, 0.0f};
        // Order 0 keeps both crossovers off, parked at the ends of the range, with the Q that
        // decodes as type 0.
        ch.bands[layout::HighPassBand] = {0.0f, 20.0f, 0.0f, float(ButterworthQ), 0.0f};
        ch.bands[layout::LowPassBand] = {0.0f, 20000.0f, 0.0f, float(ButterworthQ), 0.0f};

        for (int j = 0; j < cfg.m_inputs; ++j) {
            // Analogue routing is one to one: output 2 hears input 2 only. With 6 inputs and 8
            // outputs, channels 6 and 7 therefore start with no analogue input switched on.
            const bool own = j == c;
            ch.analogALevel[j] = ch.analogBLevel[j] = own ? 0.0f : float(MuteDb);
            ch.analogAOn[j] = ch.analogBOn[j] = flag(own);
        }
        // Even channels take the left side of a stereo source, odd channels the right.
        const bool left = (c & 1) == 0;
        // Fills all five blocks, although the sources reach only the first three.
        for (layout::StereoMix& st : ch.stereo) {
            st.leftLevel = left ? 0.0f : float(MuteDb);
            st.rightLevel = left ? float(MuteDb) : 0.0f;
            st.leftOn = flag(left);
            st.rightOn = flag(!left);
        }
        ch.roleArgument = 0;
        if (c >= 8)
            ch.role = 0;
        ch.gain = 0.5f;
        ch.delay = 0.0f;
        ch.phase = 0.0f;
        ch.outputOn = 1.0f;
        ch.eqBypass = 0.0f;
    }
    return cfg;
}

int DspConfig::mixInputCount() const
{
    return std::max(6, m_inputs);
}

UCharBuffer DspConfig::bytes() const
{
    UCharBuffer out(layout::ConfigSize);
    std::memcpy(out.data(), &m_block, sizeof(m_block));
    return out;
}

// Only the block is replaced. The input and output counts stay as constructed, so they must
// already suit the model the bytes came from.
bool DspConfig::assign(const UCharBuffer& bytes)
{
    if (bytes.size() != layout::ConfigSize)
        return false;
    std::memcpy(&m_block, bytes.constData(), sizeof(m_block));
    return true;
}

UCharBuffer DspConfig::sceneBytes() const
{
    UCharBuffer out(layout::SceneSize);
    // A scene is a plain prefix of the block, which works because the channel records come first
    // and the struct is packed. Volumes, source and scene bookkeeping lie after it and are not
    // included.
    std::memcpy(out.data(), &m_block, layout::SceneSize);
    return out;
}

bool DspConfig::assignScene(const UCharBuffer& bytes)
{
    if (bytes.size() != layout::SceneSize)
        return false;
    std::memcpy(&m_block, bytes.constData(), layout::SceneSize);
    return true;
}

SceneData DspConfig::scene() const
{
    SceneData s;
    std::memcpy(&s, &m_block, sizeof(s));
    return s;
}

void DspConfig::setScene(const SceneData& scene)
{
    std::memcpy(&m_block, &scene, sizeof(scene));
}

// The gate for per-channel access: an index past the model's outputs gives nullptr even though the
// block has a record there.
const layout::ChannelConfig* DspConfig::channel(int chn) const
{
    return isChannel(chn) ? &m_block.channels[chn] : nullptr;
}

layout::ChannelConfig* DspConfig::channel(int chn)
{
    return isChannel(chn) ? &m_block.channels[chn] : nullptr;
}

// Shared by the band setters; nullptr when either index is out of range, which they turn into
// false without writing.
layout::FilterBand* DspConfig::bandPtr(int chn, int band)
{
    layout::ChannelConfig* ch = channel(chn);
    return ch && isBand(band) ? &ch->bands[band] : nullptr;
}

// ---- channel output values ----

double DspConfig::outputGain(int chn) const
{
    const auto* ch = channel(chn);
    return ch ? ch->gain : 0.0;
}

double DspConfig::outputDelay(int chn) const
{
    const auto* ch = channel(chn);
    return ch ? ch->delay : 0.0;
}

double DspConfig::outputPhase(int chn) const
{
    const auto* ch = channel(chn);
    return ch ? ch->phase : 0.0;
}

bool DspConfig::isOutputOn(int chn) const
{
    const auto* ch = channel(chn);
    return ch && isSet(ch->outputOn);
}

bool DspConfig::isEqBypassed(int chn) const
{
    const auto* ch = channel(chn);
    return ch && isSet(ch->eqBypass);
}

bool DspConfig::setOutputGain(int chn, double dB)
{
    auto* ch = channel(chn);
    if (!ch)
        return false;
    ch->gain = float(dB);
    return true;
}

bool DspConfig::setOutputDelay(int chn, double ms)
{
    auto* ch = channel(chn);
    if (!ch)
        return false;
    ch->delay = float(ms);
    return true;
}

bool DspConfig::setOutputPhase(int chn, double degrees)
{
    auto* ch = channel(chn);
    if (!ch)
        return false;
    ch->phase = float(degrees);
    return true;
}

bool DspConfig::setOutputOn(int chn, bool on)
{
    auto* ch = channel(chn);
    if (!ch)
        return false;
    ch->outputOn = flag(on);
    return true;
}

bool DspConfig::setEqBypass(int chn, bool bypassed)
{
    auto* ch = channel(chn);
    if (!ch)
        return false;
    ch->eqBypass = flag(bypassed);
    return true;
}

// ---- bands ----

layout::FilterBand DspConfig::band(int chn, int band) const
{
    const auto* ch = channel(chn);
    if (!ch || !isBand(band))
        return layout::FilterBand{};
    return ch->bands[band];
}

layout::FilterBand DspConfig::effectiveBand(int chn, int band, const DspConfig& flat) const
{
    layout::FilterBand b = this->band(chn, band);
    // isEqBypassed() is false for an out-of-range channel, so chn is known to be valid before it
    // indexes the flat image's records directly.
    if (isEqBand(band) && isEqBypassed(chn)) {
        // The flat image is read as a whole-model image: its channel record is used even when
        // the flat image was built for fewer outputs.
        const layout::FilterBand& f = flat.m_block.channels[chn].bands[band];
        b.frequency = f.frequency;
        b.gain = f.gain;
        b.q = f.q;
    }
    return b;
}

double DspConfig::bandGain(int chn, int band, const DspConfig& flat) const
{
    if (!isChannel(chn) || !isBand(band))
        return 0.0;
    // A crossover has no gain to show, so its slope is returned instead: order 4 reads as -24. Its
    // stored gain field is ignored.
    if (isCrossoverBand(band))
        return slopeFromOrder(this->band(chn, band).order);
    return effectiveBand(chn, band, flat).gain;
}

double DspConfig::bandQ(int chn, int band, const DspConfig& flat) const
{
    if (!isChannel(chn) || !isBand(band))
        return 0.0;
    return effectiveBand(chn, band, flat).q;
}

int DspConfig::bandFrequency(int chn, int band, const DspConfig& flat) const
{
    if (!isChannel(chn) || !isBand(band))
        return 0;
    const double f = effectiveBand(chn, band, flat).frequency;
    // Frequencies are whole hertz; anything non-finite or absurd reads as 0.
    if (!std::isfinite(f) || std::fabs(f) > 1.0e9)
        return 0;
    // The limit above lies below the largest int, so this conversion cannot overflow. It
    // truncates: 62.9 reads as 62.
    return int(f);
}

double DspConfig::bandOrder(int chn, int band) const
{
    return this->band(chn, band).order;
}

int DspConfig::crossoverType(int chn, int band) const
{
    if (!isCrossoverBand(band))
        return 0;
    // An out-of-range channel gives a zero band, whose Q of 0 lies below the type 0 code and so
    // also reads as type 0.
    return crossoverTypeFromQ(this->band(chn, band).q);
}

// Stores the four values as given, without range checks or conversion; for a crossover the caller
// passes the encoded Q, as made by crossoverQFromType().
bool DspConfig::setBand(int chn, int band, float order, float frequency, float gainField, float q)
{
    layout::FilterBand* b = bandPtr(chn, band);
    if (!b)
        return false;
    b->order = order;
    b->frequency = frequency;
    b->gain = gainField;
    b->q = q;
    return true;
}

bool DspConfig::setBandOrder(int chn, int band, float order)
{
    layout::FilterBand* b = bandPtr(chn, band);
    if (!b)
        return false;
    b->order = order;
    return true;
}

bool DspConfig::setBandFrequency(int chn, int band, float frequency)
{
    layout::FilterBand* b = bandPtr(chn, band);
    if (!b)
        return false;
    b->frequency = frequency;
    return true;
}

bool DspConfig::setBandGainField(int chn, int band, float gainField)
{
    layout::FilterBand* b = bandPtr(chn, band);
    if (!b)
        return false;
    b->gain = gainField;
    return true;
}

bool DspConfig::setBandQ(int chn, int band, float q)
{
    layout::FilterBand* b = bandPtr(chn, band);
    if (!b)
        return false;
    b->q = q;
    return true;
}

// ---- speaker role ----

int DspConfig::speakerRole(int chn) const
{
    const auto* ch = channel(chn);
    return ch ? ch->role : 0;
}

int DspConfig::roleArgument(int chn) const
{
    const auto* ch = channel(chn);
    return ch ? ch->roleArgument : 0;
}

bool DspConfig::setSpeakerRole(int chn, int role, int argument)
{
    auto* ch = channel(chn);
    if (!ch)
        return false;
    ch->role = role;
    ch->roleArgument = argument;
    return true;
}

// ---- source and mixing ----

int DspConfig::inputSource() const
{
    // Only the reported code falls back. The mix overloads without a source use rawSource(), so
    // with a stored 7 this returns 1 while mixLevel() gives 0 and setMixLevel() refuses.
    return isSource(m_block.source) ? m_block.source : int(LowIn);
}

bool DspConfig::setInputSource(int src)
{
    if (!isSource(src))
        return false;
    m_block.source = src;
    return true;
}

double DspConfig::mixLevel(int chn, int input, int src) const
{
    const auto* ch = channel(chn);
    if (!ch || !isMixInput(input) || !isSource(src))
        return 0.0;
    switch (src) {
    case HighIn: return ch->analogALevel[input];
    case LowIn: return ch->analogBLevel[input];
    default: {
        const layout::StereoMix& st = ch->stereo[src - Bluetooth];
        // Only the parity of the input matters when reading: for Bluetooth, inputs 0, 2 and 4 all
        // return the same left level.
        return (input & 1) ? st.rightLevel : st.leftLevel;
    }
    }
}

bool DspConfig::isMixEnabled(int chn, int input, int src) const
{
    const auto* ch = channel(chn);
    if (!ch || !isMixInput(input) || !isSource(src))
        return false;
    switch (src) {
    case HighIn: return isSet(ch->analogAOn[input]);
    case LowIn: return isSet(ch->analogBOn[input]);
    default: {
        const layout::StereoMix& st = ch->stereo[src - Bluetooth];
        return isSet((input & 1) ? st.rightOn : st.leftOn);
    }
    }
}

bool DspConfig::setMixLevel(int chn, int input, double dB, int src)
{
    auto* ch = channel(chn);
    if (!ch || !isMixInput(input) || !isSource(src))
        return false;
    switch (src) {
    case HighIn: ch->analogALevel[input] = float(dB); return true;
    case LowIn: ch->analogBLevel[input] = float(dB); return true;
    default: {
        // Writing is stricter than reading, so that a loop over all inputs cannot overwrite one
        // stereo side several times. Bluetooth takes inputs 0 and 1, Spdif 2 and 3, Dsd 4 and 5.
        if (!isStereoPairInput(src, input))
            return false;
        layout::StereoMix& st = ch->stereo[src - Bluetooth];
        ((input & 1) ? st.rightLevel : st.leftLevel) = float(dB);
        return true;
    }
    }
}

quint32 DspConfig::mixMask(int chn, int src) const
{
    const auto* ch = channel(chn);
    if (!ch || !isSource(src))
        return 0;
    quint32 mask = 0;
    if (!isStereoSource(src)) {
        const float* on = src == HighIn ? ch->analogAOn : ch->analogBOn;
        // mixInputCount() is at most 14, the size of the flag arrays, because the constructor
        // clamps the input count.
        for (int j = 0; j < mixInputCount(); ++j)
            if (isSet(on[j]))
                mask |= 1u << j;
    } else {
        // Stereo bits are not the input indices that setMixLevel() takes: Bluetooth uses bits 4
        // and 5, so left alone gives 0x10, and Dsd uses bits 8 and 9.
        const layout::StereoMix& st = ch->stereo[src - Bluetooth];
        if (isSet(st.leftOn))
            mask |= 1u << (2 * src);
        if (isSet(st.rightOn))
            mask |= 1u << (2 * src + 1);
    }
    return mask;
}

bool DspConfig::setMixMask(int chn, quint32 mask, int src)
{
    auto* ch = channel(chn);
    if (!ch || !isSource(src))
        return false;
    if (!isStereoSource(src)) {
        float* on = src == HighIn ? ch->analogAOn : ch->analogBOn;
        // The masked bit converts to bool first, so bit 5 is stored as 1.0 and not 32.0. Inputs
        // whose bit is clear are switched off, and bits past the last input are ignored.
        for (int j = 0; j < mixInputCount(); ++j)
            on[j] = flag(mask & (1u << j));
    } else {
        layout::StereoMix& st = ch->stereo[src - Bluetooth];
        st.leftOn = flag(mask & (1u << (2 * src)));
        st.rightOn = flag(mask & (1u << (2 * src + 1)));
    }
    return true;
}

// ---- volumes ----

void DspConfig::setVolumes(double inputDb, double outputDb, bool inputOn, bool outputOn)
{
    // Values are stored in dB without clamping; callers holding percentages convert them with
    // percentToDb() first.
    m_block.inputVolume = float(inputDb);
    m_block.outputVolume = float(outputDb);
    m_block.inputVolumeOn = flag(inputOn);
    m_block.outputVolumeOn = flag(outputOn);
}

bool DspConfig::isInputLevelHigh(int input) const
{
    // Uses the model's real input count, not the minimum of six that the mix checks allow.
    return isInput(input) && isSet(m_block.inputLevelSelect[input]);
}

// ---- scenes ----

int DspConfig::currentScene() const
{
    return isScene(m_block.currentScene) ? m_block.currentScene : 0;
}

bool DspConfig::setCurrentScene(int pos)
{
    if (!isScene(pos))
        return false;
    // Occupancy is not checked here: an empty position can be made the current one.
    m_block.currentScene = pos;
    return true;
}

bool DspConfig::isSceneOccupied(int pos) const
{
    return isScene(pos) && (m_block.sceneMask & (1u << pos));
}

bool DspConfig::setSceneOccupied(int pos, bool occupied)
{
    if (!isScene(pos))
        return false;
    // Changes a single bit; the other positions, and the mask bits above position 9, keep their
    // values.
    if (occupied)
        m_block.sceneMask |= 1u << pos;
    else
        m_block.sceneMask &= ~(1u << pos);
    return true;
}

QVector<bool> DspConfig::sceneStates() const
{
    QVector<bool> states(SceneCount);
    for (int n = 0; n < SceneCount; ++n)
        states[n] = (m_block.sceneMask >> n) & 1u;
    return states;
}

// ---- derived values ----

double DspConfig::percentToDb(int percent)
{
    // The scale spans 46 dB over 100 percent: 0 gives -40 dB and 100 gives (100 - 86.9565) / 100 *
    // 46 = +6 dB.
    return (percent - ZeroDbPercent) / 100.0 * 46.0;
}

int DspConfig::dbToPercent(double dB)
{
    // The inverse of percentToDb(), but rounded to whole percent: 0 dB is 86.96 and reads as 87,
    // which converts back to about +0.02 dB.
    const double p = (dB + 40.0) / 46.0 * 100.0;
    if (!std::isfinite(p))
        return 0;
    // Nearest integer, halves upward; clamped so a wild stored value cannot overflow.
    return int(std::floor(std::clamp(p, -1.0e6, 1.0e6) + 0.5));
}

double DspConfig::orderFromSlope(double slope)
{
    // The sign is dropped, so -24 and 24 both give order 4. Fractions are kept: a slope of 9 gives
    // 1.5.
    return std::fabs(slope) / 6.0;
}

int DspConfig::crossoverTypeFromQ(double q)
{
    const double t = (q - ButterworthQ) / CrossoverTypeStep;
    if (!(t > 0.0))   // negative or NaN
        return 0;
    // Truncation is enough for types 1 and 2, because their codes round slightly upward when
    // stored as float: 0.72010677 comes back a little above 1 step. The cap also catches infinity,
    // which must not be converted to int.
    return t >= 1.0e6 ? 1000000 : int(t);
}

float DspConfig::crossoverQFromType(int type)
{
    // Type 2 gives 2 * 0.013 + 0.70710677 = 0.73310677. The type is not range-checked.
    return float(type * CrossoverTypeStep + ButterworthQ);
}

QString DspConfig::crossoverTypeName(int type)
{
    // The processor's own family names, shown untranslated.
    switch (type) {
    case 0: return QStringLiteral("BUTTERWOTH");
    case 1: return QStringLiteral("BESSEL");
    case 2: return QStringLiteral("LINKWITZ");
    default: return QString();
    }
}

int DspConfig::isoFrequency(int band)
{
    return response::bandCentreHz(band);
}
