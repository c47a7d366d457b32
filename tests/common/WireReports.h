#pragma once

// Framing and decoding helpers for tests that talk to the (virtual) processor report by report.

#include "device/UCharBuffer.h"
#include "device/WireRecords.h"

namespace testwire {

// A 65-byte output report (report ID 0 first) as the host frames it.
UCharBuffer outputReport(quint32 command, const void* payload = nullptr, int size = 0, quint32 sequence = 1);

// An output report carrying one wire record.
template <typename T>
UCharBuffer outputRecord(quint32 command, const T& record, quint32 sequence = 1)
{
    return outputReport(command, &record, int(sizeof(T)), sequence);
}

// An output report carrying one u32, as the scene and source commands do.
UCharBuffer outputWord(quint32 command, quint32 value);

// Fields of a 64-byte input report (0 when too short).
quint32 sequenceOf(const UCharBuffer& report);
quint32 commandOf(const UCharBuffer& report);
quint32 payloadWord(const UCharBuffer& report, int index);

template <typename T>
T payloadOf(const UCharBuffer& report)
{
    if (report.size() <= wire::PayloadOffset)
        return wire::decode<T>(nullptr, 0);
    return wire::decode<T>(report.constData() + wire::PayloadOffset, int(report.size()) - wire::PayloadOffset);
}

} // namespace testwire
