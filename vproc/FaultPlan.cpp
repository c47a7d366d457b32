/*
 * Turns armed counters and time windows into changes to the virtual processor's replies, writes
 * and cable. The setters arm a fault, replacing an earlier setting of the same kind; the take
 * methods and apply use it up as events pass. apply works in a fixed order: drops first, then
 * changes to the report's content, then delay and shortening, so several faults can hit one reply.
 */
#include "vproc/FaultPlan.h"

#include "device/CmdCode.h"
#include "device/WireRecords.h"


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

void FaultPlan::dropRepliesFor(int ms)
{
    m_dropUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(0, ms));
}

bool FaultPlan::isIdle() const
{
    // A silence by time counts as a fault until its end passes, so the plan can become idle
    // without another reply.
    return m_drop == 0 && m_dropFromMs == 0 && std::chrono::steady_clock::now() >= m_dropUntil && m_corrupt == 0 && m_misplace == 0 && m_short == 0 && m_delayed == 0
        && m_failWrites == 0 && !m_unplugArmed;
}

bool FaultPlan::takeUnplug(quint32 command)
{
    if (!m_unplugArmed || command != m_unplugCommand)
        return false;
    // With a skip of 2, the first two matching reports only count down and the third pulls the
    // cable.
    if (m_unplugSkip > 0) {
        --m_unplugSkip;
        return false;
    }
    m_unplugArmed = false;
    return true;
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
    // The reply that triggers the silence is lost as well, since the window opened here is tested
    // right after.
    if (m_dropFromMs > 0
        && wire::decode<wire::Report>(reply.constData(), wire::ReportSize).command == m_dropFromCommand) {
        m_dropUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_dropFromMs);
        m_dropFromMs = 0;
    }
    if (std::chrono::steady_clock::now() < m_dropUntil) {
        out.dropped = true;
        return out;
    }
    // A reply lost here or to the window above leaves the other armed counts as they were.
    if (m_drop > 0) {
        --m_drop;
        out.dropped = true;
        return out;
    }
    auto report = wire::decode<wire::Report>(reply.constData(), wire::ReportSize);
    bool changed = false;
    if (m_misplace > 0 && isChunkReply(report.command)) {
        --m_misplace;
        // A chunk answered one word further on, its sum made right again.
        auto header = wire::decode<wire::ChunkHeader>(report.payload, wire::PayloadSize);
        ++header.wordOffset;
        wire::encodeInto(report.payload, header);
        report.checksum = wire::checksum(report);
        changed = true;
    }
    if (m_corrupt > 0) {
        --m_corrupt;
        // Computed afresh and then put off by one, so it is wrong for a misplaced chunk too.
        report.checksum = wire::checksum(report) + 1;
        changed = true;
    }
    if (changed)
        out.report = wire::encode(report);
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
