#include "device/WireRecords.h"

namespace wire {

quint32 checksum(const unsigned char* report)
{
    quint32 sum = 0;
    for (int w = 1; w < ReportSize / WordSize; ++w) {
        if (w == 2)
            continue;
        sum += wordAt(report, ReportSize, w * WordSize);
    }
    return sum;
}

bool isValidReport(const unsigned char* data, int size)
{
    if (!data || size != ReportSize)
        return false;
    const quint32 sum = checksum(data);
    return sum != 0 && sum == wordAt(data, size, 8);
}

bool frameReport(quint32 sequence, quint32 command, const void* payload, int size, unsigned char* out)
{
    if (size > PayloadSize)
        return false;
    Report r;
    std::memset(&r, 0, sizeof r);
    r.sequence = sequence;
    r.magic = ReportMagic;
    r.command = command;
    if (payload && size > 0)
        std::memcpy(r.payload, payload, size_t(size));
    std::memcpy(out, &r, sizeof r);
    const quint32 sum = checksum(out);
    std::memcpy(out + 8, &sum, 4);
    return true;
}

} // namespace wire
