#pragma once

#include "device/UCharBuffer.h"

#include <QtGlobal>

#include <chrono>

// Faults the virtual processor injects on demand, so that tests can watch the link cope with
// what a real cable and processor occasionally do. Each fault is armed for a number of events
// and disarms itself as they pass. Plain data: the owner serialises access.
class FaultPlan
{
public:
    // What becomes of one reply on its way to the host.
    struct Outcome {
        bool dropped = false;
        UCharBuffer report;   // possibly altered or shortened
        int extraDelayMs = 0;
    };

    // The next n replies never arrive.
    void dropReplies(int n) { m_drop = qMax(0, n); }
    // No reply arrives for the next ms milliseconds: a processor that has stopped answering.
    void dropRepliesFor(int ms);
    // From the next reply under this command code on, no reply arrives for ms milliseconds: a
    // processor that stops answering at a chosen step of an operation.
    void dropRepliesFrom(quint32 command, int ms)
    {
        m_dropFromCommand = command;
        m_dropFromMs = qMax(0, ms);
    }
    // The next n replies arrive with a checksum that does not match their content.
    void corruptReplies(int n) { m_corrupt = qMax(0, n); }
    // The next n chunk replies (configuration, scene and firmware transfers) name a word
    // offset one past the one asked for; the report itself is valid.
    void misplaceChunks(int n) { m_misplace = qMax(0, n); }
    // The next n replies are read short: only the first `bytes` bytes (1..63) arrive.
    void shortenReplies(int n, int bytes = 63);
    // The next n replies become readable ms later than the link's latency.
    void delayReplies(int n, int ms);
    // The next n writes are refused by the operating system (hid_write returns -1).
    void failWrites(int n) { m_failWrites = qMax(0, n); }
    // The cable is pulled right after the processor has taken a report with this command code,
    // the first `skip` such reports let through: it acts on the report, and its answer is lost.
    void unplugOn(quint32 command, int skip = 0)
    {
        m_unplugCommand = command;
        m_unplugSkip = qMax(0, skip);
        m_unplugArmed = true;
    }
    // Disarms everything.
    void clear() { *this = FaultPlan(); }

    bool isIdle() const;

    // Consumes one armed write failure; true when this write must fail.
    bool takeWriteFailure();
    // Consumes the armed pull of the cable; true when it happens at this report.
    bool takeUnplug(quint32 command);
    // Applies (and consumes) the armed reply faults to one reply.
    Outcome apply(const UCharBuffer& reply);

    // Replies that carry a chunk header whose word offset the host compares.
    static bool isChunkReply(quint32 command);

private:
    int m_drop = 0;
    std::chrono::steady_clock::time_point m_dropUntil{};
    int m_corrupt = 0;
    int m_misplace = 0;
    int m_short = 0;
    int m_shortBytes = 63;
    int m_delayed = 0;
    int m_delayMs = 0;
    int m_failWrites = 0;
    quint32 m_dropFromCommand = 0;
    int m_dropFromMs = 0;
    bool m_unplugArmed = false;
    quint32 m_unplugCommand = 0;
    int m_unplugSkip = 0;
};
