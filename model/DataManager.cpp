/*
 * Keeps the live image of the processor's tuning and the commands sent to it in step. Readers take
 * values straight from the image; an edit checks its input, opens an EditScope, posts a record and
 * writes the same values into the image. Band edits run over the EQ set, where gain and Q move by
 * a difference so that linked channels keep their offsets, while output values and mixing address
 * one channel and volumes the whole device. High-pass gain, frequency and order edits first go
 * through protectTweeters(), which calls them again once the check is under way. Device signals
 * are passed on, and a loaded configuration makes listeners re-read everything.
 */
#include "model/DataManager.h"

#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/WireRecords.h"
#include "model/EditScope.h"
#include "model/OutputChannel.h"

#include <algorithm>
#include <cmath>

namespace {

// The first manager constructed registers itself here and removes itself when destroyed. The
// pointer does not own it.
DataManager* g_dataManager = nullptr;

// The two crossover bands have commands of their own and every other number falls to the EQ
// command, so callers check isBand() first.
CmdCode bandCommand(int band)
{
    if (band == layout::HighPassBand)
        return CmdSetHighPass;
    if (band == layout::LowPassBand)
        return CmdSetLowPass;
    return CmdSetEqBand;
}

// The records carry switches as floats, 1 for on and 0 for off.
inline float flag(bool on) { return on ? 1.0f : 0.0f; }
// Edits refuse NaN and infinity up front, because a NaN fails every comparison in a clamp and
// would come out of it unchanged.
inline bool isFiniteValue(double v) { return std::isfinite(v); }

} // namespace

DataManager::DataManager(DSPDevice* device, QObject* parent)
    : QObject(parent)
    , m_device(device)
{
    // Without a device there are no channels, so isChannel() refuses every index and the readers
    // fall back to their zero values.
    const int outputs = device ? std::clamp(device->outputCount(), 0, layout::MaxOutputs) : 0;
    // Channel c lands at list position c, which outputChannel() and isChannel() rely on.
    for (int c = 0; c < outputs; ++c)
        m_channels.append(new OutputChannel(c, this));
    m_pieces = imagePieces(outputs);
    // Models are looked up by channel counts. When none fits, or there is no device, model 0
    // stands in, because model() dereferences the pointer without a test.
    m_model = device ? processorModelForCounts(device->inputCount(), device->outputCount()) : nullptr;
    if (!m_model)
        m_model = processorModel(0);

    if (device) {
        connect(device, &DSPDevice::dspParaLoaded, this, &DataManager::doDspParaLoaded);
        connect(device, &DSPDevice::micSpectrumChanged, this, &DataManager::micSpectrumChanged);
        connect(device, &DSPDevice::freqSweepChanged, this, &DataManager::freqSweepChanged);
        connect(device, &DSPDevice::speakerStateChanged, this, &DataManager::speakerStateChanged);
        // Connected ahead of the signal of the same name: Qt calls receivers in the order of
        // connection, so the manager's own handling runs before its listeners hear of the change.
        connect(device, &DSPDevice::connectStateChanged, this, &DataManager::doConnectStateChanged);
        connect(device, &DSPDevice::connectStateChanged, this, &DataManager::connectStateChanged);
        connect(device, &DSPDevice::respondingChanged, this, &DataManager::respondingChanged);
        connect(device, &DSPDevice::upgradingChanged, this, &DataManager::upgradingChanged);
        connect(device, &DSPDevice::loaderChanged, this, &DataManager::loaderChanged);
    }
    if (!g_dataManager)
        g_dataManager = this;
}

DataManager::~DataManager()
{
    // A second manager never registered itself, so its end must not clear the pointer to the
    // first.
    if (g_dataManager == this)
        g_dataManager = nullptr;
}

DataManager* DataManager::instance()
{
    return g_dataManager;
}

// The device is held through a QPointer, which turns null when the device is destroyed. Ask again
// on each use and test the result rather than keeping the pointer.
DspConfig* DataManager::params()
{
    return m_device ? &m_device->params() : nullptr;
}

const DspConfig* DataManager::params() const
{
    return m_device ? &m_device->params() : nullptr;
}

const DspConfig* DataManager::flat() const
{
    return m_device ? &m_device->flatDefaults() : nullptr;
}

// The edits below ignore the result, so the image changes whether or not the command was accepted.
// In a dry run that is what makes the outcome visible without sending anything.
bool DataManager::post(CmdCode code, const void* data, int size)
{
    // Nothing goes out while an action is only worked out (tweeter protection).
    if (m_dryRun)
        return true;
    // Dropped while no processor is connected; the caller updates the image either way.
    return m_device && m_device->postCommand(code, data, size);
}

void DataManager::doDspParaLoaded()
{
    // Sent first, so that whoever keeps earlier edits learns that they are void before the panels
    // re-read their values.
    emit paramsReplaced();
    emit dspParamLoaded();
    emit eqParamChanged();
    emit sourceChanged();
}

// ---- channels, selection and EQ set ----

OutputChannel* DataManager::outputChannel(int index) const
{
    return isChannel(index) ? m_channels.at(index) : nullptr;
}

void DataManager::setSelectedChannel(OutputChannel* pChn)
{
    // Only our own channels can be selected.
    if (!pChn || !m_channels.contains(pChn) || pChn == m_selected)
        return;
    // Stored before the signal and before setEqChannels(), which reads it to decide which channel
    // goes last.
    m_selected = pChn;
    emit selectedChannelChanged(pChn);
    // Selecting inside the set keeps the set but moves the channel to its end; selecting outside
    // it shrinks the set to that channel. With channels 0, 1 and 2 in the set, picking 1 gives 0,
    // 2, 1, and picking 4 gives just 4.
    if (m_eqChannels.contains(pChn))
        setEqChannels(m_eqChannels);
    else
        setEqChannels({pChn});
}

// Null pointers, foreign channels and duplicates are dropped and the first occurrence keeps its
// place. An empty set is accepted, and band edits then do nothing. The signal goes out even when
// the set is the same.
void DataManager::setEqChannels(const QList<OutputChannel*>& channels)
{
    QList<OutputChannel*> set;
    for (OutputChannel* c : channels) {
        if (c && m_channels.contains(c) && !set.contains(c))
            set.append(c);
    }
    // The selected channel goes last, so linked edits reach it after the others.
    if (m_selected && set.removeOne(m_selected))
        set.append(m_selected);
    m_eqChannels = set;
    emit eqChannelChanged();
}

void DataManager::setEqType(int type)
{
    if ((type != Peq && type != Geq) || type == m_eqType)
        return;
    m_eqType = type;
    emit eqTypeChanged();
}

// ---- band readers ----

double DataManager::bandGain(int chn, int band) const
{
    const DspConfig* p = params();
    // The flat defaults are handed along for the image to use. They come from the same device as
    // p, so a non-null p means that flat() is not null either.
    return p && isChannel(chn) ? p->bandGain(chn, band, *flat()) : 0.0;
}

double DataManager::bandQ(int chn, int band) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->bandQ(chn, band, *flat()) : 0.0;
}

int DataManager::bandFrequency(int chn, int band) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->bandFrequency(chn, band, *flat()) : 0;
}

double DataManager::bandOrder(int chn, int band) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->bandOrder(chn, band) : 0.0;
}

// ---- sending one band of one channel ----

void DataManager::sendBandRecord(int chn, int band, float order, float freq, float gainField, float q)
{
    // Callers have checked the channel, the band and that an image exists, since params() is
    // dereferenced here without a test. Only the command is sent; writing the image is left to the
    // caller.
    wire::BandRecord rec{};
    rec.channel = quint32(chn);
    rec.band = quint32(band);
    rec.order = order;
    rec.frequency = freq;
    rec.gain = gainField;
    rec.q = q;
    rec.reserved = params()->band(chn, band).reserved;   // sent back as read
    post(bandCommand(band), &rec, int(sizeof(rec)));
}

// The gain has two meanings: dB for an EQ band, slope for a crossover. A slope is turned into the
// filter order, and the gain field then carries a fixed value. A channel with its EQ bypassed is
// refused, and neither command nor image changes.
bool DataManager::sendBand(int chn, int band, int freq, double gain, double q)
{
    DspConfig* p = params();
    if (!p || !isChannel(chn) || !DspConfig::isBand(band) || p->isEqBypassed(chn))
        return false;
    if (!isFiniteValue(gain) || !isFiniteValue(q))
        return false;
    // An EQ band gets order 1.0 in the image as well as in the command, unlike in
    // sendBandFrequency(), which leaves the stored order alone.
    float order = 1.0f;
    float gainField = float(gain);
    if (DspConfig::isCrossoverBand(band)) {
        order = float(DspConfig::orderFromSlope(gain));
        gainField = DspConfig::CrossoverGainField;
    }
    sendBandRecord(chn, band, order, float(freq), gainField, float(q));
    p->setBand(chn, band, order, float(freq), gainField, float(q));
    return true;
}

bool DataManager::sendBandFrequency(int chn, int band, int freq)
{
    DspConfig* p = params();
    if (!p || !isChannel(chn) || !DspConfig::isBand(band) || p->isEqBypassed(chn))
        return false;
    // Taken as a copy, so the setters below do not alter the values being sent.
    const layout::FilterBand b = p->band(chn, band);
    if (DspConfig::isCrossoverBand(band)) {
        sendBandRecord(chn, band, b.order, float(freq), DspConfig::CrossoverGainField, b.q);
        // The record went out with the fixed gain field, so the image takes it too and both sides
        // hold the same band.
        p->setBandGainField(chn, band, DspConfig::CrossoverGainField);
    } else {
        // EQ bands always go out with order 1.0; the stored order is left as it is.
        sendBandRecord(chn, band, 1.0f, float(freq), b.gain, b.q);
    }
    p->setBandFrequency(chn, band, float(freq));
    return true;
}

bool DataManager::sendBandOrder(int chn, int band, double order)
{
    // Switching a filter on or off is allowed while the EQ is bypassed.
    DspConfig* p = params();
    if (!p || !isChannel(chn) || !DspConfig::isBand(band) || !isFiniteValue(order))
        return false;
    // This has to come before the band is copied on the next step: the copy then carries the fixed
    // gain field into the record.
    if (DspConfig::isCrossoverBand(band))
        p->setBandGainField(chn, band, DspConfig::CrossoverGainField);
    const layout::FilterBand b = p->band(chn, band);
    sendBandRecord(chn, band, float(order), b.frequency, b.gain, b.q);
    p->setBandOrder(chn, band, float(order));
    return true;
}

// ---- band edits over the EQ set ----

void DataManager::setBandGain(int band, double gain)
{
    if (m_eqChannels.isEmpty() || !m_selected || !isFiniteValue(gain))
        return;
    // A high-pass slope of 0 switches it off.
    if (band == layout::HighPassBand && !m_tweeterCheck) {
        // The lambda calls this method again with m_tweeterCheck set, so the second pass skips
        // this branch and does the edit. It captures by reference and must not be kept beyond this
        // call.
        protectTweeters([&] { setBandGain(band, gain); });
        return;
    }
    // One scope around the loop turns the changes of all channels into a single edit that can be
    // taken back at once.
    const EditScope edit(this, EditField::Kind::BandGain, eqChannelIndices(), band);
    const int sel = m_selected->index();
    // The change is measured on the selected channel and added to each one. If that channel goes
    // from 2 to 5 dB, a linked one at -1 goes to 2, within the limits. The frequency is not
    // relative: every channel takes the selected one's.
    const double delta = gain - bandGain(sel, band);
    const int freq = bandFrequency(sel, band);
    // A crossover's gain is its slope, so it is held to the slope limits instead of the EQ gain
    // limits.
    const bool crossover = DspConfig::isCrossoverBand(band);
    const double lo = crossover ? slopeMin : gainMin;
    const double hi = crossover ? slopeMax : gainMax;

    for (OutputChannel* c : std::as_const(m_eqChannels)) {
        const int chn = c->index();
        const double g = std::clamp(bandGain(chn, band) + delta, lo, hi);
        // A channel refused by sendBand(), such as a bypassed one, is skipped and the others still
        // change.
        sendBand(chn, band, freq, g, bandQ(chn, band));
    }
    emit eqParamChanged();
}

void DataManager::setBandFrequency(int band, int freq)
{
    // GEQ bands sit on fixed frequencies; the crossovers still move.
    if ((m_eqType == Geq && DspConfig::isEqBand(band)) || m_eqChannels.isEmpty())
        return;
    if (band == layout::HighPassBand && !m_tweeterCheck) {
        protectTweeters([&] { setBandFrequency(band, freq); });
        return;
    }
    const EditScope edit(this, EditField::Kind::BandFrequency, eqChannelIndices(), band);
    // Frequency is absolute: every channel in the set gets the same clamped value, so no selected
    // channel is needed.
    const int f = std::clamp(freq, int(freqMin), int(freqMax));
    for (OutputChannel* c : std::as_const(m_eqChannels))
        sendBandFrequency(c->index(), band, f);
    emit eqParamChanged();
}

void DataManager::setBandQ(int band, double q)
{
    if (m_eqChannels.isEmpty() || !m_selected || !isFiniteValue(q))
        return;
    const EditScope edit(this, EditField::Kind::BandQ, eqChannelIndices(), band);
    const int sel = m_selected->index();
    // Works like the gain: the selected channel's change in Q is added to each channel, while the
    // frequency is the selected one's for all.
    const double delta = q - bandQ(sel, band);
    const int freq = bandFrequency(sel, band);

    for (OutputChannel* c : std::as_const(m_eqChannels)) {
        const int chn = c->index();
        const double nq = std::clamp(bandQ(chn, band) + delta, qMin, qMax);
        // For the crossovers the gain is the slope, so the order is kept.
        sendBand(chn, band, freq, bandGain(chn, band), nq);
    }
    emit eqParamChanged();
}

void DataManager::setBandOrder(int band, double order)
{
    if (m_eqChannels.isEmpty() || !isFiniteValue(order))
        return;
    if (band == layout::HighPassBand && !m_tweeterCheck) {
        protectTweeters([&] { setBandOrder(band, order); });
        return;
    }
    const EditScope edit(this, EditField::Kind::BandOrder, eqChannelIndices(), band);
    // The same order goes to every channel as given, bypassed ones included, since sendBandOrder()
    // accepts those.
    for (OutputChannel* c : std::as_const(m_eqChannels))
        sendBandOrder(c->index(), band, order);
    emit eqParamChanged();
}

void DataManager::moveBand(int chn, int band, int freq, double gain, double q)
{
    // The dragged channel may be any member of the set, not just the selected one; a channel
    // outside the set is refused.
    const bool inSet = std::any_of(m_eqChannels.cbegin(), m_eqChannels.cend(),
                                   [chn](const OutputChannel* c) { return c->index() == chn; });
    if (!inSet || !isFiniteValue(gain) || !isFiniteValue(q))
        return;
    const EditScope edit(this, EditField::Kind::BandDrag, eqChannelIndices(), band);
    // Both differences are taken before the loop, because the dragged channel may be written
    // before others that still need its old values.
    const double dGain = gain - bandGain(chn, band);
    const double dQ = q - bandQ(chn, band);
    const int f = std::clamp(freq, int(freqMin), int(freqMax));
    // In graphic mode an EQ band moves in gain alone: each channel keeps its own frequency and Q,
    // and the sideways part of the drag is dropped.
    const bool fixedBands = m_eqType == Geq && DspConfig::isEqBand(band);

    for (OutputChannel* c : std::as_const(m_eqChannels)) {
        const int ch = c->index();
        const double g = std::clamp(bandGain(ch, band) + dGain, gainMin, gainMax);
        if (fixedBands)
            sendBand(ch, band, bandFrequency(ch, band), g, bandQ(ch, band));
        else
            sendBand(ch, band, f, g, std::clamp(bandQ(ch, band) + dQ, qMin, qMax));
    }
    emit eqParamChanged();
}

void DataManager::resetEq()
{
    const DspConfig* p = params();
    if (m_eqChannels.isEmpty() || !p)
        return;
    const EditScope edit(this, EditField::Kind::EqReset, eqChannelIndices());
    // Default frequencies and Qs come from a fresh image with the same channel counts as the live
    // one.
    const DspConfig defaults = DspConfig::makeDefault(p->inputCount(), p->outputCount());
    for (OutputChannel* c : std::as_const(m_eqChannels)) {
        const int chn = c->index();
        // Covers bands 0 to 30, so the crossovers stay as they are. Graphic mode sets only the
        // gains to 0 dB, while parametric mode also restores the default frequency and Q. Bypassed
        // channels are refused by sendBand().
        for (int k = 0; k < eqBandCount(); ++k) {
            if (m_eqType == Geq)
                sendBand(chn, k, bandFrequency(chn, k), 0.0, bandQ(chn, k));
            else
                sendBand(chn, k, defaults.bandFrequency(chn, k, defaults), 0.0, defaults.bandQ(chn, k, defaults));
        }
    }
    emit eqParamChanged();
}

// ---- channel output values ----

double DataManager::outputGain(int chn) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->outputGain(chn) : 0.0;
}

double DataManager::outputDelay(int chn) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->outputDelay(chn) : 0.0;
}

double DataManager::outputPhase(int chn) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->outputPhase(chn) : 0.0;
}

bool DataManager::isOutputOn(int chn) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) && p->isOutputOn(chn);
}

bool DataManager::isEqBypassed(int chn) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) && p->isEqBypassed(chn);
}

// The command replaces all five values at once, so a setter changes its own and passes the others
// as the image holds them. The image itself is written by the setter.
void DataManager::sendChannelValues(int chn, double gain, double delay, double phase, bool on, bool bypass)
{
    wire::ChannelValueRecord rec{};
    rec.channel = quint32(chn);
    rec.gainDb = float(gain);
    rec.delayMs = float(delay);
    rec.phaseDeg = float(phase);
    rec.outputOn = flag(on);
    rec.eqBypass = flag(bypass);
    post(CmdSetChannelGain, &rec, int(sizeof(rec)));
}

void DataManager::setOutputGain(int chn, double gain, bool on)
{
    DspConfig* p = params();
    if (!p || !isChannel(chn) || !isFiniteValue(gain))
        return;
    // The record carries floats, so values are compared as floats: a difference too small for a
    // float sends nothing.
    const bool sameGain = float(gain) == float(p->outputGain(chn));
    if (sameGain && on == p->isOutputOn(chn))
        return;
    // The edit counts as a mute only when the switch alone changed. From -6 dB on to -6 dB off is
    // OutputMute; from -6 dB on to -8 dB off is OutputGain.
    const EditScope edit(this, sameGain ? EditField::Kind::OutputMute : EditField::Kind::OutputGain, {chn});
    sendChannelValues(chn, gain, p->outputDelay(chn), p->outputPhase(chn), on, p->isEqBypassed(chn));
    p->setOutputGain(chn, gain);
    p->setOutputOn(chn, on);
}

void DataManager::setOutputDelay(int chn, double ms)
{
    DspConfig* p = params();
    if (!p || !isChannel(chn) || !isFiniteValue(ms) || float(ms) == float(p->outputDelay(chn)))
        return;
    const EditScope edit(this, EditField::Kind::OutputDelay, {chn});
    sendChannelValues(chn, p->outputGain(chn), ms, p->outputPhase(chn), p->isOutputOn(chn), p->isEqBypassed(chn));
    p->setOutputDelay(chn, ms);
}

void DataManager::setOutputPhase(int chn, double degrees)
{
    DspConfig* p = params();
    if (!p || !isChannel(chn) || !isFiniteValue(degrees) || float(degrees) == float(p->outputPhase(chn)))
        return;
    const EditScope edit(this, EditField::Kind::OutputPhase, {chn});
    sendChannelValues(chn, p->outputGain(chn), p->outputDelay(chn), degrees, p->isOutputOn(chn), p->isEqBypassed(chn));
    p->setOutputPhase(chn, degrees);
}

void DataManager::setEqBypass(int chn, bool bypassed)
{
    DspConfig* p = params();
    if (p && isChannel(chn) && bypassed != p->isEqBypassed(chn)) {
        // The scope closes with this block, so the edit is complete before eqParamChanged() goes
        // out. The signal is sent even when nothing changed, which lets a control fall back to the
        // stored state.
        const EditScope edit(this, EditField::Kind::EqBypass, {chn});
        sendChannelValues(chn, p->outputGain(chn), p->outputDelay(chn), p->outputPhase(chn), p->isOutputOn(chn), bypassed);
        p->setEqBypass(chn, bypassed);
    }
    emit eqParamChanged();
}

// ---- input source, mixing, volumes ----

int DataManager::inputSource() const
{
    const DspConfig* p = params();
    // Without an image the low-level input is reported, so callers always get a valid source code.
    return p ? p->inputSource() : int(DspConfig::LowIn);
}

void DataManager::setInputSource(int src)
{
    DspConfig* p = params();
    // An unknown code changes nothing, but sourceChanged() still follows, so a selector can return
    // to the stored source.
    if (p && DspConfig::isSource(src)) {
        const EditScope edit(this, EditField::Kind::InputSource);
        const quint32 code = quint32(src);
        post(CmdSetInputSource, &code, int(sizeof(code)));
        p->setInputSource(src);
    }
    emit sourceChanged();
}

double DataManager::mixLevel(int chn, int input) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->mixLevel(chn, input) : 0.0;
}

bool DataManager::isMixEnabled(int chn, int input) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) && p->isMixEnabled(chn, input);
}

void DataManager::setMixLevel(int chn, int input, double dB)
{
    DspConfig* p = params();
    if (!p || !isChannel(chn) || !isFiniteValue(dB))
        return;
    // Editors that depend on the source do nothing while the stored source is unknown.
    const int src = p->rawSource();
    if (!DspConfig::isSource(src) || !p->isMixInput(input))
        return;
    // With a stereo source only its left and right inputs can be mixed; a level for any other
    // input is dropped.
    if (DspConfig::isStereoSource(src) && !DspConfig::isStereoPairInput(src, input))
        return;
    if (float(dB) == float(p->mixLevel(chn, input, src)))
        return;
    const EditScope edit(this, EditField::Kind::MixLevel, {chn}, input);
    wire::MixLevelRecord rec{};
    rec.channel = quint32(chn);
    rec.input = quint32(input);
    rec.levelDb = float(dB);
    // Levels are kept per source, so the record names the source and the image stores the level
    // under the same one.
    rec.source = quint32(src);
    post(CmdSetMixLevel, &rec, int(sizeof(rec)));
    p->setMixLevel(chn, input, dB, src);
}

void DataManager::setMixMask(int chn, int mask)
{
    DspConfig* p = params();
    // The -1 merely fills in for a missing image; the test below returns on the null pointer
    // first.
    const int src = p ? p->rawSource() : -1;
    if (!p || !isChannel(chn) || !DspConfig::isSource(src))
        return;
    const EditScope edit(this, EditField::Kind::MixSwitches, {chn});
    wire::MixSwitchRecord rec{};
    rec.channel = quint32(chn);
    // The mask replaces all of the channel's input switches for this source. It is not compared
    // with the stored one, so setting the same mask sends it again.
    rec.inputMask = quint32(mask);
    rec.source = quint32(src);
    post(CmdSetMixSwitches, &rec, int(sizeof(rec)));
    p->setMixMask(chn, quint32(mask), src);
}

int DataManager::inVolume() const
{
    const DspConfig* p = params();
    return p ? p->inputVolumePercent() : 0;
}

int DataManager::outVolume() const
{
    const DspConfig* p = params();
    return p ? p->outputVolumePercent() : 0;
}

bool DataManager::isInVolumeOn() const
{
    const DspConfig* p = params();
    return p && p->isInputVolumeOn();
}

bool DataManager::isOutVolumeOn() const
{
    const DspConfig* p = params();
    return p && p->isOutputVolumeOn();
}

void DataManager::sendVolumes(CmdCode code, double inDb, double outDb, bool inOn, bool outOn)
{
    DspConfig* p = params();
    // Callers have checked that the image exists. When all four values match it as floats, neither
    // a command nor a change follows.
    if (float(inDb) == float(p->inputVolumeDb()) && float(outDb) == float(p->outputVolumeDb())
        && inOn == p->isInputVolumeOn() && outOn == p->isOutputVolumeOn())
        return;
    // Both volume commands carry all four values.
    const wire::VolumeRecord rec{float(inDb), float(outDb), flag(inOn), flag(outOn)};
    post(code, &rec, int(sizeof(rec)));
    p->setVolumes(inDb, outDb, inOn, outOn);
}

void DataManager::setInVolume(int percent, bool on)
{
    const DspConfig* p = params();
    if (!p || !DspConfig::isPercent(percent))
        return;
    const EditScope edit(this, EditField::Kind::InputVolume);
    // Only the input side is new; the output level and switch are repeated from the image because
    // the record carries them too. The image works in dB, so the percentage is converted first.
    sendVolumes(CmdSetInputVolume, DspConfig::percentToDb(percent), p->outputVolumeDb(), on, p->isOutputVolumeOn());
}

void DataManager::setOutVolume(int percent, bool on)
{
    const DspConfig* p = params();
    if (!p || !DspConfig::isPercent(percent))
        return;
    const EditScope edit(this, EditField::Kind::OutputVolume);
    // The mirror case: here the input level and switch are the ones repeated from the image.
    sendVolumes(CmdSetOutputVolume, p->inputVolumeDb(), DspConfig::percentToDb(percent), p->isInputVolumeOn(), on);
}
