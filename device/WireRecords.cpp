/*
 * Frames reports and validates them with one shared wrapping sum, so both sides cover the same
 * words.
 */
#include "device/WireRecords.h"

namespace wire {

quint32 checksum(const Report& report)
{
    // The magic, the command and the twelve payload words; not the sequence, not the sum itself.
    quint32 payloadWords[PayloadSize / WordSize];
    std::memcpy(payloadWords, report.payload, sizeof payloadWords);
    quint32 sum = report.magic + report.command;
    for (quint32 word : payloadWords)
        sum += word;
    return sum;
}

quint32 checksum(const unsigned char* report)
{
    return checksum(decode<Report>(report, ReportSize));
}

bool isValidReport(const unsigned char* data, int size)
{
    if (!data || size != ReportSize)
        return false;
    const Report report = decode<Report>(data, size);
    const quint32 sum = checksum(report);
    // An all-zero buffer would match its own sum of 0, so a zero sum is refused.
    return sum != 0 && sum == report.checksum;
}

bool frameReport(quint32 sequence, quint32 command, const void* payload, int size, unsigned char* out)
{
    if (size > PayloadSize)
        return false;
    // Zeroed first, so a payload shorter than 48 bytes is padded with zeros that add nothing to
    // the sum.
    Report r{};
    r.sequence = sequence;
    r.magic = ReportMagic;
    r.command = command;
    if (payload && size > 0)
        std::memcpy(r.payload, payload, size_t(size));
    // Must come after magic, command and payload are set, since it sums them.
    r.checksum = checksum(r);
    std::memcpy(out, &r, sizeof r);
    return true;
}

} // namespace wire
