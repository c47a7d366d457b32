// Every field of the wire records against the byte offset the protocol documents for it, one
// row per field. The records pin their own sizes; this table pins where each field sits, so a
// field moved, resized or dropped in a record fails to compile here even when the code that
// uses the record still agrees with itself.

#include "device/WireRecords.h"

#include <cstddef>

#define WIRE_FIELD_AT(record, field, offset)                                                  \
    static_assert(offsetof(wire::record, field) == (offset),                                  \
                  #record "::" #field " must start at byte " #offset)

// The report: header words, then the payload.
WIRE_FIELD_AT(Report, sequence, 0);
WIRE_FIELD_AT(Report, magic, 4);
WIRE_FIELD_AT(Report, checksum, 8);
WIRE_FIELD_AT(Report, command, 12);
WIRE_FIELD_AT(Report, payload, 16);
static_assert(wire::PayloadOffset == 16 && wire::PayloadSize == 48);

// Offsets below count from the start of the payload.
WIRE_FIELD_AT(VolumeRecord, inputDb, 0);
WIRE_FIELD_AT(VolumeRecord, outputDb, 4);
WIRE_FIELD_AT(VolumeRecord, inputOn, 8);
WIRE_FIELD_AT(VolumeRecord, outputOn, 12);

WIRE_FIELD_AT(MixSwitchRecord, channel, 0);
WIRE_FIELD_AT(MixSwitchRecord, inputMask, 4);
WIRE_FIELD_AT(MixSwitchRecord, zero, 8);
WIRE_FIELD_AT(MixSwitchRecord, source, 20);

WIRE_FIELD_AT(MixLevelRecord, channel, 0);
WIRE_FIELD_AT(MixLevelRecord, zero0, 4);
WIRE_FIELD_AT(MixLevelRecord, input, 8);
WIRE_FIELD_AT(MixLevelRecord, levelDb, 12);
WIRE_FIELD_AT(MixLevelRecord, zero1, 16);
WIRE_FIELD_AT(MixLevelRecord, source, 20);

WIRE_FIELD_AT(BandRecord, channel, 0);
WIRE_FIELD_AT(BandRecord, band, 4);
WIRE_FIELD_AT(BandRecord, zero0, 8);
WIRE_FIELD_AT(BandRecord, order, 16);
WIRE_FIELD_AT(BandRecord, frequency, 20);
WIRE_FIELD_AT(BandRecord, gain, 24);
WIRE_FIELD_AT(BandRecord, q, 28);
WIRE_FIELD_AT(BandRecord, reserved, 32);
WIRE_FIELD_AT(BandRecord, zero1, 36);

WIRE_FIELD_AT(ChannelValueRecord, channel, 0);
WIRE_FIELD_AT(ChannelValueRecord, gainDb, 4);
WIRE_FIELD_AT(ChannelValueRecord, delayMs, 8);
WIRE_FIELD_AT(ChannelValueRecord, phaseDeg, 12);
WIRE_FIELD_AT(ChannelValueRecord, outputOn, 16);
WIRE_FIELD_AT(ChannelValueRecord, eqBypass, 20);

WIRE_FIELD_AT(SpeakerRoleRecord, channel, 0);
WIRE_FIELD_AT(SpeakerRoleRecord, role, 4);
WIRE_FIELD_AT(SpeakerRoleRecord, argument, 8);

WIRE_FIELD_AT(TestStartRecord, level, 0);
WIRE_FIELD_AT(TestStartRecord, zero, 4);
WIRE_FIELD_AT(TestStartRecord, frequency, 8);
WIRE_FIELD_AT(TestStartRecord, rest, 12);

WIRE_FIELD_AT(SweepStartRecord, level, 0);
WIRE_FIELD_AT(SweepStartRecord, channel, 4);
WIRE_FIELD_AT(SweepStartRecord, rest, 8);

WIRE_FIELD_AT(SweepPointRequest, start, 0);
WIRE_FIELD_AT(SweepPointRequest, count, 4);
WIRE_FIELD_AT(SweepPointRequest, rest, 8);

WIRE_FIELD_AT(SweepPointRecord, start, 0);
WIRE_FIELD_AT(SweepPointRecord, unused, 4);
WIRE_FIELD_AT(SweepPointRecord, values, 8);

WIRE_FIELD_AT(MicLevelRecord, unused, 0);
WIRE_FIELD_AT(MicLevelRecord, levels, 8);

WIRE_FIELD_AT(SpeakerReadingRecord, values, 0);

WIRE_FIELD_AT(UpgradeSummary, marker, 0);
WIRE_FIELD_AT(UpgradeSummary, zero0, 4);
WIRE_FIELD_AT(UpgradeSummary, size, 8);
WIRE_FIELD_AT(UpgradeSummary, checksum, 12);
WIRE_FIELD_AT(UpgradeSummary, zero1, 16);

WIRE_FIELD_AT(ChunkHeader, wordOffset, 0);
WIRE_FIELD_AT(ChunkHeader, wordCount, 4);

WIRE_FIELD_AT(UpgradeChunk, header, 0);
WIRE_FIELD_AT(UpgradeChunk, data, 8);
WIRE_FIELD_AT(UpgradeChunk, totalWords, 40);
WIRE_FIELD_AT(UpgradeChunk, zero, 44);

WIRE_FIELD_AT(DataChunk, header, 0);
WIRE_FIELD_AT(DataChunk, data, 8);

#undef WIRE_FIELD_AT
