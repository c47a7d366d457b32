#pragma once

// The processor's configuration image: 12004 bytes kept byte-exact, with typed, range-checked
// readers and writers and the values derived from the stored fields. Plain data, no device or
// user-interface code: the device link owns two of these (the live image and the flat
// defaults) and the parameter facade edits them.

#include "device/DspConfigLayout.h"
#include "device/UCharBuffer.h"

#include <QString>
#include <QVector>

#pragma pack(push, 1)
// SceneData: what a scene holds, the first 11908 bytes of the block.
struct SceneData {
    layout::ChannelConfig channels[layout::MaxOutputs];
    quint32 reserved0;
};
#pragma pack(pop)
static_assert(sizeof(SceneData) == layout::SceneSize);

class DspConfig
{
public:
    static constexpr int SceneCount = 10;
    static constexpr int SourceCount = 5;
    static constexpr int CrossoverTypeCount = 3;
    static constexpr quint32 DefaultVersion = 0x20180104;
    static constexpr float EqDefaultQ = 5.8f;
    static constexpr float CrossoverGainField = -3.0f;
    static constexpr double ButterworthQ = 0.70710677;
    static constexpr double CrossoverTypeStep = 0.013;
    static constexpr double MuteDb = -40.0;

    enum Source { HighIn = 0, LowIn = 1, Bluetooth = 2, Spdif = 3, Dsd = 4 };

    // An all-zero image for the largest model (12 outputs, 8 inputs).
    DspConfig();
    // An all-zero image whose live range is the given model's counts.
    DspConfig(int inputCount, int outputCount);

    // A new image with every default of a model with these counts.
    static DspConfig makeDefault(int inputCount, int outputCount);

    // The counts that decide which channels and inputs the readers and writers accept.
    int inputCount() const { return m_inputs; }
    int outputCount() const { return m_outputs; }
    // Mix editors accept input indices 0 .. mixInputCount()-1: six at least, because the stereo
    // sources address their left/right pairs with indices 0..5.
    int mixInputCount() const;

    const layout::DspConfigBlock& block() const { return m_block; }
    layout::DspConfigBlock& block() { return m_block; }

    UCharBuffer bytes() const;
    // Replaces the whole block; false (and the image unchanged) unless exactly 12004 bytes.
    bool assign(const UCharBuffer& bytes);

    // SceneData: the first 11908 bytes (twelve channel records and the reserved word after them).
    UCharBuffer sceneBytes() const;
    // Overwrites the scene part only; false (unchanged) unless exactly 11908 bytes.
    bool assignScene(const UCharBuffer& bytes);
    SceneData scene() const;
    void setScene(const SceneData& scene);

    // Index checks. Channels and inputs follow the model's counts.
    bool isChannel(int chn) const { return chn >= 0 && chn < m_outputs; }
    bool isMixInput(int input) const { return input >= 0 && input < mixInputCount(); }
    bool isInput(int input) const { return input >= 0 && input < m_inputs; }
    static bool isBand(int band) { return band >= 0 && band < layout::BandCount; }
    static bool isEqBand(int band) { return band >= 0 && band < layout::EqBandCount; }
    static bool isCrossoverBand(int band) { return band == layout::HighPassBand || band == layout::LowPassBand; }
    static bool isSource(int src) { return src >= 0 && src < SourceCount; }
    static bool isScene(int pos) { return pos >= 0 && pos < SceneCount; }

    // Channel output values (0 for an out-of-range channel; setters return false and change nothing).
    double outputGain(int chn) const;
    double outputDelay(int chn) const;
    double outputPhase(int chn) const;
    bool isOutputOn(int chn) const;
    bool isEqBypassed(int chn) const;
    bool setOutputGain(int chn, double dB);
    bool setOutputDelay(int chn, double ms);
    bool setOutputPhase(int chn, double degrees);
    bool setOutputOn(int chn, bool on);
    bool setEqBypass(int chn, bool bypassed);

    // The stored band fields as they are (a zero band when out of range).
    layout::FilterBand band(int chn, int band) const;
    // The band as displays see it: while the channel's EQ bypass is set, the frequency, gain and Q
    // of bands 0..30 come from the flat image; the order field and the crossovers stay live.
    layout::FilterBand effectiveBand(int chn, int band, const DspConfig& flat) const;
    // Derived band readers over effectiveBand(): gain in dB, or the slope order x -6 for the
    // crossovers; Q, or the type code; whole hertz (truncated); the order field.
    double bandGain(int chn, int band, const DspConfig& flat) const;
    double bandQ(int chn, int band, const DspConfig& flat) const;
    int bandFrequency(int chn, int band, const DspConfig& flat) const;
    double bandOrder(int chn, int band) const;
    // The crossover type index of band 31 or 32 (0 for any other band).
    int crossoverType(int chn, int band) const;

    // Band writers; the reserved field is never touched.
    bool setBand(int chn, int band, float order, float frequency, float gainField, float q);
    bool setBandOrder(int chn, int band, float order);
    bool setBandFrequency(int chn, int band, float frequency);
    bool setBandGainField(int chn, int band, float gainField);
    bool setBandQ(int chn, int band, float q);

    // Speaker role and its argument.
    int speakerRole(int chn) const;
    int roleArgument(int chn) const;
    bool setSpeakerRole(int chn, int role, int argument);

    // Input source: the stored code, and the code as reported (1 "LOW-IN" when out of range).
    int rawSource() const { return m_block.source; }
    int inputSource() const;
    bool setInputSource(int src);

    // Mixing of input j into channel chn under source src (the stored source when omitted).
    // Readers give 0 for any out-of-range index or source; stereo sources read the left side
    // for even j and the right side for odd j. Writers refuse an out-of-range argument, and
    // for a stereo source s accept only j = 2s-4 (left) or 2s-3 (right).
    double mixLevel(int chn, int input) const { return mixLevel(chn, input, rawSource()); }
    double mixLevel(int chn, int input, int src) const;
    bool isMixEnabled(int chn, int input) const { return isMixEnabled(chn, input, rawSource()); }
    bool isMixEnabled(int chn, int input, int src) const;
    bool setMixLevel(int chn, int input, double dB) { return setMixLevel(chn, input, dB, rawSource()); }
    bool setMixLevel(int chn, int input, double dB, int src);
    static bool isStereoSource(int src) { return src >= Bluetooth && src <= Dsd; }
    static bool isStereoPairInput(int src, int input) { return input == 2 * src - 4 || input == 2 * src - 3; }
    // Mixed-in flags as the switch command's bit mask: analogue sources bit j = input j; stereo
    // source s bit 2s = left, bit 2s+1 = right.
    quint32 mixMask(int chn) const { return mixMask(chn, rawSource()); }
    quint32 mixMask(int chn, int src) const;
    bool setMixMask(int chn, quint32 mask) { return setMixMask(chn, mask, rawSource()); }
    bool setMixMask(int chn, quint32 mask, int src);

    // Volumes in dB and their switches; percentages by the volume scale below.
    double inputVolumeDb() const { return m_block.inputVolume; }
    double outputVolumeDb() const { return m_block.outputVolume; }
    bool isInputVolumeOn() const { return m_block.inputVolumeOn != 0.0f; }
    bool isOutputVolumeOn() const { return m_block.outputVolumeOn != 0.0f; }
    int inputVolumePercent() const { return dbToPercent(inputVolumeDb()); }
    int outputVolumePercent() const { return dbToPercent(outputVolumeDb()); }
    void setVolumes(double inputDb, double outputDb, bool inputOn, bool outputOn);

    // Input level select of a live input: true = "HI". Read and carried, never edited.
    bool isInputLevelHigh(int input) const;

    // Scene bookkeeping: the scene the processor starts with (0 when out of range) and the
    // occupancy mask, bit n = position n.
    int currentScene() const;
    bool setCurrentScene(int pos);
    quint32 sceneMask() const { return m_block.sceneMask; }
    void setSceneMask(quint32 mask) { m_block.sceneMask = mask; }
    bool isSceneOccupied(int pos) const;
    bool setSceneOccupied(int pos, bool occupied);
    QVector<bool> sceneStates() const;

    quint32 modelCode() const { return m_block.modelCode; }
    quint32 version() const { return m_block.version; }

    // Volume scale: 0 % = -40 dB, 86.96 % = 0 dB, 100 % = +6 dB.
    static bool isPercent(int percent) { return percent >= 0 && percent <= 100; }
    static double percentToDb(int percent);
    static int dbToPercent(double dB);

    // Crossover slope <-> order: the slope is order x -6 dB/oct, 0 = off.
    static double slopeFromOrder(double order) { return order * -6.0; }
    static double orderFromSlope(double slope);
    // Crossover type code <-> family index (0 Butterworth, 1 Bessel, 2 Linkwitz).
    static int crossoverTypeFromQ(double q);
    static float crossoverQFromType(int type);
    static QString crossoverTypeName(int type);

    // The default EQ centre frequency of band 0..30 (0 outside).
    static int isoFrequency(int band);

private:
    const layout::ChannelConfig* channel(int chn) const;
    layout::ChannelConfig* channel(int chn);
    layout::FilterBand* bandPtr(int chn, int band);

    layout::DspConfigBlock m_block;
    int m_inputs;
    int m_outputs;
};
