/*
 * Presents a VirtualLink as a HID backend: open asks the link for an endpoint and wraps it in a
 * handle, whose reads and writes go straight to the link. The backend and its handles share
 * ownership of the link, which holds the processor, the faults and the endpoints. Fault setters
 * and snapshot getters pass small lambdas to the link, which runs them under its own lock, so this
 * code needs none.
 */
#include "vproc/VirtualHidBackend.h"

namespace {

// One open handle on the virtual processor; closes its queue when destroyed.
class VirtualHidHandle : public HidHandle
{
public:
    VirtualHidHandle(std::shared_ptr<VirtualLink> link, std::shared_ptr<VirtualLink::Endpoint> endpoint)
        : m_link(std::move(link)), m_endpoint(std::move(endpoint))
    {
    }
    // Takes the endpoint out of the link's list, so no more replies are queued for it; the link
    // still exists because this handle shares it.
    ~VirtualHidHandle() override { m_link->close(m_endpoint); }

    int read(unsigned char* data, int length, int timeoutMs) override
    {
        return m_link->read(*m_endpoint, data, length, timeoutMs);
    }
    int write(const unsigned char* data, int length) override
    {
        return m_link->write(*m_endpoint, data, length);
    }
    // Can be called from another thread while read waits: that read then returns 0 unless a report
    // is due.
    void interruptRead() override { m_link->interruptRead(*m_endpoint); }

private:
    std::shared_ptr<VirtualLink> m_link;
    std::shared_ptr<VirtualLink::Endpoint> m_endpoint;
};

} // namespace

// The link has to be owned by a shared_ptr, since it takes a weak reference to itself when it
// schedules a restart.
VirtualHidBackend::VirtualHidBackend(int inputCount, int outputCount)
    : m_link(std::make_shared<VirtualLink>(inputCount, outputCount, VendorId, ProductId))
{
}

VirtualHidBackend::~VirtualHidBackend() = default;

std::unique_ptr<HidHandle> VirtualHidBackend::open(unsigned short vendorId, unsigned short productId,
                                                   HidOpenError* error)
{
    std::shared_ptr<VirtualLink::Endpoint> endpoint = m_link->open(vendorId, productId, error);
    if (!endpoint)
        return nullptr;
    return std::make_unique<VirtualHidHandle>(m_link, std::move(endpoint));
}

void VirtualHidBackend::dropReplies(int n)
{
    m_link->withFaults([n](FaultPlan& f) { f.dropReplies(n); });
}

void VirtualHidBackend::dropRepliesFor(int ms)
{
    m_link->withFaults([ms](FaultPlan& f) { f.dropRepliesFor(ms); });
}

void VirtualHidBackend::dropRepliesFrom(quint32 command, int ms)
{
    m_link->withFaults([command, ms](FaultPlan& f) { f.dropRepliesFrom(command, ms); });
}

void VirtualHidBackend::corruptReplies(int n)
{
    m_link->withFaults([n](FaultPlan& f) { f.corruptReplies(n); });
}

void VirtualHidBackend::misplaceChunks(int n)
{
    m_link->withFaults([n](FaultPlan& f) { f.misplaceChunks(n); });
}

void VirtualHidBackend::shortenReplies(int n, int bytes)
{
    m_link->withFaults([n, bytes](FaultPlan& f) { f.shortenReplies(n, bytes); });
}

void VirtualHidBackend::delayReplies(int n, int ms)
{
    m_link->withFaults([n, ms](FaultPlan& f) { f.delayReplies(n, ms); });
}

void VirtualHidBackend::failWrites(int n)
{
    m_link->withFaults([n](FaultPlan& f) { f.failWrites(n); });
}

void VirtualHidBackend::unplugOn(quint32 command, int skip)
{
    m_link->withFaults([command, skip](FaultPlan& f) { f.unplugOn(command, skip); });
}

void VirtualHidBackend::clearFaults()
{
    // Resets the whole plan, a running silence included, but replies already queued keep their
    // delay.
    m_link->withFaults([](FaultPlan& f) { f.clear(); });
}

UCharBuffer VirtualHidBackend::configBytes() const
{
    UCharBuffer out;
    // The lambda runs before withProcessor returns, so out is still alive when it is filled, and
    // the copy is taken under the lock.
    m_link->withProcessor([&out](VirtualProcessor& p) { out = p.configBytes(); });
    return out;
}

UCharBuffer VirtualHidBackend::sceneBytes(int pos) const
{
    UCharBuffer out;
    m_link->withProcessor([&out, pos](VirtualProcessor& p) { out = p.sceneBytes(pos); });
    return out;
}

VirtualProcessor::Mode VirtualHidBackend::mode() const
{
    VirtualProcessor::Mode out = VirtualProcessor::Mode::Processor;
    m_link->withProcessor([&out](VirtualProcessor& p) { out = p.mode(); });
    return out;
}

UCharBuffer VirtualHidBackend::upgradeImage() const
{
    UCharBuffer out;
    m_link->withProcessor([&out](VirtualProcessor& p) { out = p.upgradeImage(); });
    return out;
}
