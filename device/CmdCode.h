#pragma once

#include <QMetaType>
#include <QtGlobal>

// The 32-bit command code of every report. The high byte groups the codes: 0x17 configuration
// and scenes, 0x18 factory reset, 0x20 live parameters and measurements, 0x60 firmware upgrade.
enum CmdCode : quint32 {
    CmdReadConfig = 0x17120053,          // chunked read, 12004 bytes
    CmdLoadScene = 0x17120058,           // u32 scene index 0..9
    CmdSaveScene = 0x17120059,
    CmdSetDefaultScene = 0x1712005A,
    CmdDeleteScene = 0x1712005B,
    CmdSelectSceneSlot = 0x1712005C,
    CmdReadSceneData = 0x1712005D,       // chunked read, 11908 bytes
    CmdWriteSceneData = 0x1712005E,      // chunked write, 11908 bytes
    CmdFactoryReset = 0x18000001,        // no payload
    CmdSetOutputVolume = 0x20000002,     // VolumeRecord
    CmdSetMixSwitches = 0x20000003,      // MixSwitchRecord
    CmdSetMixLevel = 0x20000004,         // MixLevelRecord
    CmdSetEqBand = 0x20000005,           // BandRecord, band 0..30
    CmdSetHighPass = 0x20000006,         // BandRecord, band 31
    CmdSetLowPass = 0x20000007,          // BandRecord, band 32
    CmdSetChannelGain = 0x20000009,      // ChannelValueRecord
    CmdStartSpeakerTest = 0x2000000D,    // TestStartRecord
    CmdSpeakerTestAlt = 0x2000000F,      // reply code only
    CmdReadSpeakerDistances = 0x20000010, // single read, twelve floats
    CmdReadSpeakerPhases = 0x20000011,   // single read, twelve floats
    CmdStartFreqSweep = 0x20000012,      // SweepStartRecord
    CmdSweepAltA = 0x20000013,           // reply code only
    CmdSweepAltB = 0x20000014,           // reply code only
    CmdReadSweepPoints = 0x20000015,     // SweepPointRequest -> SweepPointRecord
    CmdReadMicLevels = 0x20000016,       // single read, MicLevelRecord
    CmdSetRelayMask = 0x20000019,        // u32 input level mask
    CmdSetInputSource = 0x2000001A,      // u32 source 0..4
    CmdSetSpeakerRole = 0x2000001B,      // SpeakerRoleRecord
    CmdSetInputVolume = 0x2000001F,      // VolumeRecord
    CmdUpgradeData = 0x60000001,         // chunked write, 8 words per report, total at word 10
    CmdUpgradeFinish = 0x60000002,       // UpgradeSummary
    CmdUpgradeVerify = 0x60000003,       // UpgradeSummary -> 28 bytes, device sum at offset 12
    CmdEnterUpgrade = 0x60000004,        // no payload
    CmdUpgradeReady = 0x60000005,        // single read, 6 bytes
};

Q_DECLARE_METATYPE(CmdCode)
