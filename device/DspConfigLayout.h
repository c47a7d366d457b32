#pragma once

// The processor's configuration block, byte for byte: 12004 bytes, little-endian, room for
// twelve outputs and fourteen input slots whatever the model. Scenes hold its first 11908
// bytes. Reserved fields are carried unchanged.

#include "device/WireRecords.h"

#include <cstddef>

namespace layout {

constexpr int MaxOutputs = 12;
constexpr int InputSlots = 14;
constexpr int BandCount = 33;      // 0..30 EQ bands, 31 high-pass, 32 low-pass
constexpr int EqBandCount = 31;
constexpr int HighPassBand = 31;
constexpr int LowPassBand = 32;
constexpr int StereoBlocks = 5;

#pragma pack(push, 1)

struct FilterBand {
    float order;      // EQ: 1.0; crossover: order in 6 dB/oct steps, 0 = off
    float frequency;  // whole hertz
    float gain;       // EQ: dB; crossover: -3.0
    float q;          // EQ: Q; crossover: type code 0.70710677 + 0.013 * t
    float reserved;   // never set by the tool, sent back as read
};
static_assert(sizeof(FilterBand) == 20);

struct StereoMix {
    float leftLevel;
    float rightLevel;
    float leftOn;
    float rightOn;
};
static_assert(sizeof(StereoMix) == 16);

struct ChannelConfig {
    float gain;                    // dB
    float delay;                   // ms
    float phase;                   // 0 or 180 degrees
    float outputOn;                // flag
    float eqBypass;                // flag
    float analogALevel[InputSlots];   // source 0 "HIGH-IN"
    float analogAOn[InputSlots];
    float analogBLevel[InputSlots];   // source 1 "LOW-IN"
    float analogBOn[InputSlots];
    StereoMix stereo[StereoBlocks];   // sources 2..4 use blocks 0..2
    qint32 role;                   // speaker role code
    qint32 roleArgument;           // always written 0
    FilterBand bands[BandCount];
};
static_assert(sizeof(ChannelConfig) == 992);
static_assert(offsetof(ChannelConfig, analogALevel) == 20);
static_assert(offsetof(ChannelConfig, analogAOn) == 76);
static_assert(offsetof(ChannelConfig, analogBLevel) == 132);
static_assert(offsetof(ChannelConfig, stereo) == 244);
static_assert(offsetof(ChannelConfig, role) == 324);
static_assert(offsetof(ChannelConfig, bands) == 332);

struct DspConfigBlock {
    ChannelConfig channels[MaxOutputs];
    quint32 reserved0;             // never interpreted
    float inputVolume;             // dB
    float outputVolume;            // dB
    float inputVolumeOn;           // flag
    float outputVolumeOn;          // flag
    float inputLevelSelect[InputSlots];  // 1 "HI", 0 "LOW"
    quint32 reserved1;             // never interpreted
    qint32 source;                 // 0..4
    qint32 currentScene;           // 0..9, the scene the processor starts with
    quint32 sceneMask;             // bit n: position n holds a scene
    quint32 modelCode;             // read only
    quint32 version;               // bits 16..23 major, 8..15 minor, 0..7 patch
};
static_assert(sizeof(DspConfigBlock) == 12004);
static_assert(offsetof(DspConfigBlock, reserved0) == 11904);
static_assert(offsetof(DspConfigBlock, inputVolume) == 11908);
static_assert(offsetof(DspConfigBlock, inputLevelSelect) == 11924);
static_assert(offsetof(DspConfigBlock, source) == 11984);
static_assert(offsetof(DspConfigBlock, modelCode) == 11996);
static_assert(offsetof(DspConfigBlock, version) == 12000);

#pragma pack(pop)

constexpr int ConfigSize = int(sizeof(DspConfigBlock));          // 12004
constexpr int SceneSize = int(offsetof(DspConfigBlock, inputVolume)); // 11908
static_assert(SceneSize == 11908);

} // namespace layout
