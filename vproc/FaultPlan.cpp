#include "vproc/FaultPlan.h"

#include "device/CmdCode.h"
#include "device/WireRecords.h"

#include <cstring>

namespace {

void putWord(UCharBuffer& report, int offset, quint32 value)
{
    std::memcpy(report.data() + offset, &value, sizeof value);
}

} // namespace

void FaultPlan::shortenReplies(int n, int bytes)
{
    m_short = qMax(0, n);
    m_shortBytes = qBound(1, bytes, wire::ReportSize - 1);
}

void FaultPlan::delayReplies(int n, int ms)
{
    m_delayed = qMax(0, n);
    m_delayMs = qMax(0, ms);
}

bool FaultPlan::isIdle() const
{
    return m_drop == 0 && m_corrupt == 0 && m_misplace == 0 && m_short == 0 && m_delayed == 0
        && m_failWrites == 0;
}

bool FaultPlan::takeWriteFailure()
{
    if (m_failWrites == 0)
        return false;
    --m_failWrites;
    return true;
}

bool FaultPlan::isChunkReply(quint32 command)
{
    switch (command) {
    case CmdReadConfig:
    case CmdReadSceneData:
    case CmdWriteSceneData:
    case CmdUpgradeData:
        return true;
    default:
        return false;
    }
}

FaultPlan::Outcome FaultPlan::apply(const UCharBuffer& reply)
{
    Outcome out;
    out.report = reply;
    if (reply.size() != wire::ReportSize)
        return out;
    if (m_drop > 0) {
        --m_drop;
        out.dropped = true;
        return out;
    }
    const quint32 command = wire::wordAt(reply.constData(), wire::ReportSize, 12);
    if (m_misplace > 0 && isChunkReply(command)) {
        --m_misplace;
        const int offsetAt = wire::PayloadOffset;
        putWord(out.report, offsetAt, wire::wordAt(reply.constData(), wire::ReportSize, offsetAt) + 1);
        putWord(out.report, 8, wire::checksum(out.report.constData()));
    }
    if (m_corrupt > 0) {
        --m_corrupt;
        putWord(out.report, 8, wire::checksum(out.report.constData()) + 1);
    }
    if (m_delayed > 0) {
        --m_delayed;
        out.extraDelayMs = m_delayMs;
    }
    if (m_short > 0) {
        --m_short;
        out.report.resize(m_shortBytes);
    }
    return out;
}
