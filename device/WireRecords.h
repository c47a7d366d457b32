#pragma once

// Byte layouts of everything that crosses the USB link. Each record is packed and pinned to
// its size, so a layout mistake fails to compile; all fields are little-endian, as is every
// host this tool is built for.

#include "device/UCharBuffer.h"

#include <QtGlobal>

#include <cstring>
#include <type_traits>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the wire records are laid out for little-endian hosts");

namespace wire {

constexpr int ReportSize = 64;        // an input report, and an output report without its ID
constexpr int OutputReportSize = 65;  // report ID 0, then the report
constexpr int PayloadSize = 48;
constexpr int PayloadOffset = 16;
constexpr quint32 ReportMagic = 0xBEEFFEE1;
constexpr int WordSize = 4;
constexpr int ChunkWords = 10;        // words per chunk of configuration and scene transfers
constexpr int UpgradeChunkWords = 8;  // words per chunk of the firmware image
constexpr quint32 UpgradeMarker = 0x013415F3;

#pragma pack(push, 1)

// The 64-byte report, both directions.
struct Report {
    quint32 sequence;   // process-wide counter; not examined in received reports
    quint32 magic;      // ReportMagic
    quint32 checksum;   // sum of words 1 and 3..15
    quint32 command;    // CmdCode
    unsigned char payload[PayloadSize];
};
static_assert(sizeof(Report) == ReportSize);

// CmdSetInputVolume / CmdSetOutputVolume: both carry all four values.
struct VolumeRecord {
    float inputDb;
    float outputDb;
    float inputOn;   // 1.0 or 0.0
    float outputOn;
};
static_assert(sizeof(VolumeRecord) == 16);

// CmdSetMixSwitches.
struct MixSwitchRecord {
    quint32 channel;
    quint32 inputMask;  // analogue sources: bit j = input j; stereo source s: bits 2s, 2s+1
    quint32 zero[3];
    quint32 source;
};
static_assert(sizeof(MixSwitchRecord) == 24);

// CmdSetMixLevel.
struct MixLevelRecord {
    quint32 channel;
    quint32 zero0;
    quint32 input;
    float levelDb;
    quint32 zero1;
    quint32 source;
};
static_assert(sizeof(MixLevelRecord) == 24);

// CmdSetEqBand / CmdSetHighPass / CmdSetLowPass: the five band fields in image order.
struct BandRecord {
    quint32 channel;
    quint32 band;       // 0..30 EQ, 31 high-pass, 32 low-pass
    quint32 zero0[2];
    float order;
    float frequency;
    float gain;
    float q;
    float reserved;
    quint32 zero1[3];
};
static_assert(sizeof(BandRecord) == 48);

// CmdSetChannelGain: the channel's first five values in image order.
struct ChannelValueRecord {
    quint32 channel;
    float gainDb;
    float delayMs;
    float phaseDeg;
    float outputOn;
    float eqBypass;
};
static_assert(sizeof(ChannelValueRecord) == 24);

// CmdSetSpeakerRole.
struct SpeakerRoleRecord {
    quint32 channel;
    quint32 role;
    quint32 argument;
};
static_assert(sizeof(SpeakerRoleRecord) == 12);

// CmdStartSpeakerTest.
struct TestStartRecord {
    float level;
    float zero = 0.0f;
    float frequency = 1000.0f;
    quint32 rest[9] = {};
};
static_assert(sizeof(TestStartRecord) == 48);

// CmdStartFreqSweep.
struct SweepStartRecord {
    float level = 50.0f;
    float channel;       // output channel index as a float
    quint32 rest[10] = {};
};
static_assert(sizeof(SweepStartRecord) == 48);

// CmdReadSweepPoints request.
struct SweepPointRequest {
    quint32 start;
    quint32 count = 400;
    quint32 rest[10] = {};
};
static_assert(sizeof(SweepPointRequest) == 48);

// CmdReadSweepPoints reply: raw linear values of points start .. start+9.
struct SweepPointRecord {
    quint32 start;
    quint32 unused;
    float values[10];
};
static_assert(sizeof(SweepPointRecord) == 48);

// CmdReadMicLevels reply (40 bytes used).
struct MicLevelRecord {
    unsigned char unused[8];
    unsigned char levels[32];   // band 0..31, 0..255
};
static_assert(sizeof(MicLevelRecord) == 40);

// CmdReadSpeakerDistances / CmdReadSpeakerPhases reply: one float per output channel.
struct SpeakerReadingRecord {
    float values[12];
};
static_assert(sizeof(SpeakerReadingRecord) == 48);

// CmdUpgradeFinish / CmdUpgradeVerify; the verify answer carries the device's sum at offset 12.
struct UpgradeSummary {
    quint32 marker = UpgradeMarker;
    quint32 zero0 = 0;
    quint32 size = 0;       // image size in bytes
    quint32 checksum = 0;   // 32-bit sum of the image's whole little-endian words
    quint32 zero1[3] = {};
};
static_assert(sizeof(UpgradeSummary) == 28);

// Header of a chunk request or reply; data words follow at payload offset 8.
struct ChunkHeader {
    quint32 wordOffset;
    quint32 wordCount;
};
static_assert(sizeof(ChunkHeader) == 8);

// A chunked write of the firmware image: eight data words, then the image's total words.
struct UpgradeChunk {
    ChunkHeader header;
    quint32 data[UpgradeChunkWords];
    quint32 totalWords;
    quint32 zero;
};
static_assert(sizeof(UpgradeChunk) == PayloadSize);

// A chunked transfer of configuration or scene data: up to ten data words.
struct DataChunk {
    ChunkHeader header;
    quint32 data[ChunkWords];
};
static_assert(sizeof(DataChunk) == PayloadSize);

#pragma pack(pop)

// Copies a record out of raw bytes; missing trailing bytes read as zero.
template <typename T>
T decode(const unsigned char* data, int size)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memset(static_cast<void*>(&value), 0, sizeof(T));   // records with member defaults too
    if (data && size > 0)
        std::memcpy(&value, data, size < int(sizeof(T)) ? size_t(size) : sizeof(T));
    return value;
}

// Writes a record at the start of a payload; the bytes after it are left as they were.
template <typename T>
void encodeInto(unsigned char (&payload)[PayloadSize], const T& record)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= size_t(PayloadSize));
    std::memcpy(payload, &record, sizeof(T));
}

// A record's bytes, e.g. a whole report or a payload to send.
template <typename T>
UCharBuffer encode(const T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return UCharBuffer(bytes, bytes + sizeof(T));
}

// Reads one little-endian word at a byte offset (0 when out of range).
inline quint32 wordAt(const unsigned char* data, int size, int offset)
{
    quint32 w = 0;
    if (data && offset >= 0 && offset + 4 <= size)
        std::memcpy(&w, data + offset, 4);
    return w;
}

// The report checksum: sum of words 1 and 3..15, wrapping; words 0 (sequence) and 2 excluded.
quint32 checksum(const Report& report);
// The same over 64 raw bytes.
quint32 checksum(const unsigned char* report);

// The input check: exactly 64 bytes, and the checksum field equals a non-zero computed sum.
bool isValidReport(const unsigned char* data, int size);

// Frames one 64-byte report: sequence, magic, command, payload (size <= 48), checksum.
// Returns false (leaving out untouched) when size exceeds the payload.
bool frameReport(quint32 sequence, quint32 command, const void* payload, int size, unsigned char* out);

} // namespace wire
