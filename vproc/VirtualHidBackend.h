#pragma once

#include "device/HidBackend.h"
#include "device/ProcessorModels.h"
#include "vproc/VirtualLink.h"

#include <chrono>
#include <functional>
#include <memory>

// The virtual processor behind the HID seam: install it with setHidBackend() and the link
// talks to it exactly as to the real processor on its USB cable. It starts unplugged; plug()
// connects it. Safe to use from any thread. Handles keep the link alive, so a handle that
// outlives its backend fails cleanly instead of touching freed memory.
class VirtualHidBackend : public HidBackend
{
public:
    static constexpr unsigned short VendorId = ProcessorVendorId;
    static constexpr unsigned short ProductId = ProcessorProductId;

    // A processor with the new-image defaults of a model with these counts.
    VirtualHidBackend(int inputCount, int outputCount);
    ~VirtualHidBackend() override;

    std::unique_ptr<HidHandle> open(unsigned short vendorId, unsigned short productId,
                                    HidOpenError* error) override;
    void exit() override {}

    // Plugging; changes are announced to the device watchers on the GUI thread.
    void plug() { m_link->plug(); }
    void unplug() { m_link->unplug(); }
    bool isPlugged() const { return m_link->isPlugged(); }
    // Opens fail with PermissionDenied while set (and the processor is plugged).
    void setPermissionDenied(bool denied) { m_link->setPermissionDenied(denied); }
    // Each way; 1 ms by default, as a USB full-speed interrupt endpoint polled every 1 ms.
    void setLatency(std::chrono::microseconds latency) { m_link->setLatency(latency); }
    // How long after its answer to CmdEnterUpgrade (or CmdUpgradeFinish) the processor drops off
    // the bus, and how long it stays away; 150 ms and 600 ms by default.
    void setReenumerationDelays(int leaveMs, int absentMs) { m_link->setReenumerationDelays(leaveMs, absentMs); }
    int openHandles() const { return m_link->openHandles(); }
    // open() calls so far, successful or not: an opened device takes two (reader and writer).
    int openCalls() const { return m_link->openCalls(); }
    // Input reports lost because a handle's queue was full.
    int droppedReports() const { return m_link->droppedReports(); }

    // Faults, armed for the next replies or writes (see FaultPlan).
    void dropReplies(int n);
    void dropRepliesFor(int ms);
    void dropRepliesFrom(quint32 command, int ms);
    void corruptReplies(int n);
    void misplaceChunks(int n);
    void shortenReplies(int n, int bytes = 63);
    void delayReplies(int n, int ms);
    void failWrites(int n);
    void unplugOn(quint32 command, int skip = 0);
    void clearFaults();

    // Every report the processor received.
    ReportRecorder& recorder() { return m_link->recorder(); }

    // The processor, under the link's lock; f must not call back into the backend.
    void withProcessor(const std::function<void(VirtualProcessor&)>& f) { m_link->withProcessor(f); }
    // Snapshots for assertions.
    UCharBuffer configBytes() const;
    UCharBuffer sceneBytes(int pos) const;
    VirtualProcessor::Mode mode() const;
    UCharBuffer upgradeImage() const;

private:
    std::shared_ptr<VirtualLink> m_link;
};
