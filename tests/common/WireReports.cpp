/*
 * Builds output reports, which start with a report ID byte, and reads words from input reports,
 * which have none. The decoding offsets therefore do not fit an output report as built here.
 */
#include "common/WireReports.h"

namespace testwire {

UCharBuffer outputReport(quint32 command, const void* payload, int size, quint32 sequence)
{
    UCharBuffer out(wire::OutputReportSize, 0);
    // Framing starts at byte 1, leaving byte 0 as the zero ID.
    wire::frameReport(sequence, command, payload, size, out.data() + 1);
    return out;
}

UCharBuffer outputWord(quint32 command, quint32 value)
{
    return outputReport(command, &value, int(sizeof value));
}

quint32 sequenceOf(const UCharBuffer& report)
{
    return wire::wordAt(report.constData(), int(report.size()), 0);
}

quint32 commandOf(const UCharBuffer& report)
{
    return wire::wordAt(report.constData(), int(report.size()), 12);
}

quint32 payloadWord(const UCharBuffer& report, int index)
{
    return wire::wordAt(report.constData(), int(report.size()), wire::PayloadOffset + index * wire::WordSize);
}

} // namespace testwire
