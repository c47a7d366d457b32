#pragma once

#include "device/HidBackend.h"
#include "device/UCharBuffer.h"
#include "vproc/FaultPlan.h"
#include "vproc/ReportRecorder.h"
#include "vproc/VirtualProcessor.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The USB cable between the host and the virtual processor: the plug, the interrupt pipes with
// their timing, the input-report queue of every open handle, the faults and the recording.
// Thread-safe: a reader and a writer thread use their handles concurrently while a test or
// the demo plugs, unplugs and inspects from the GUI thread.
//
// Like the kernel's hidraw, every input report goes to the queue of every open handle, so the
// reader's handle sees the replies to what the writer's handle sent; a queue holds at most 64
// reports and drops new ones when full, so a handle that never reads cannot grow.
//
// The lock and the wait are the standard library's rather than QMutex and QWaitCondition: the
// thread sanitizer sees through the standard library's waits, but not through a prebuilt Qt's,
// and this class must be checked under it.
class VirtualLink : public std::enable_shared_from_this<VirtualLink>
{
public:
    static constexpr int QueueLimit = 64;
    using Clock = std::chrono::steady_clock;

    // One open handle's input queue.
    struct Endpoint {
        struct Pending {
            UCharBuffer report;
            Clock::time_point readyAt;
        };
        std::deque<Pending> queue;
        bool dead = false;        // the device went away under it
        bool interrupted = false; // the next read ends at once as a time-out
        int dropped = 0;          // reports lost to a full queue
    };

    VirtualLink(int inputCount, int outputCount, unsigned short vendorId, unsigned short productId);
    ~VirtualLink();

    unsigned short vendorId() const { return m_vendorId; }
    unsigned short productId() const { return m_productId; }

    // HID access, as hidapi behaves.
    std::shared_ptr<Endpoint> open(unsigned short vendorId, unsigned short productId, HidOpenError* error);
    void close(const std::shared_ptr<Endpoint>& endpoint);
    int write(Endpoint& endpoint, const unsigned char* data, int length);
    int read(Endpoint& endpoint, unsigned char* data, int length, int timeoutMs);
    // Ends the endpoint's read in progress, or its next one, as a time-out.
    void interruptRead(Endpoint& endpoint);
    int openHandles() const;
    // open() calls so far, successful or not (a device opens two handles).
    int openCalls() const;
    int droppedReports() const;

    // Plugging. plug() and unplug() announce the change to the device watchers (on the GUI
    // thread) and cancel a re-enumeration in progress.
    bool isPlugged() const;
    void plug();
    void unplug();
    void setPermissionDenied(bool denied);
    // How long the processor stays away when it re-enumerates, and how long until it is back.
    void setReenumerationDelays(int leaveMs, int absentMs);

    // Each way: a write is accepted after this long, and its reply is readable this long later.
    void setLatency(std::chrono::microseconds latency);

    // Runs f with the processor, or the fault plan, under the link's lock. f must not call
    // back into the link.
    void withProcessor(const std::function<void(VirtualProcessor&)>& f);
    void withFaults(const std::function<void(FaultPlan&)>& f);

    ReportRecorder& recorder() { return m_recorder; }

private:
    enum class Step { Leave, Return };

    // Under m_mutex: changes the plug state; false when it already was so.
    bool setPluggedLocked(bool plugged);
    void deliverLocked(const UCharBuffer& report, Clock::time_point readyAt);
    void scheduleReenumeration();
    // One timed step of a re-enumeration; false when a manual plug change cancelled it.
    bool runStep(quint64 epoch, Step step);
    void announce(bool arrived) const;

    const unsigned short m_vendorId;
    const unsigned short m_productId;

    mutable std::mutex m_mutex;       // everything below but the pipe and the recorder
    std::condition_variable m_replyReady;
    std::unique_ptr<VirtualProcessor> m_processor;
    FaultPlan m_faults;
    std::vector<std::shared_ptr<Endpoint>> m_endpoints;
    bool m_plugged = false;
    bool m_permissionDenied = false;
    std::chrono::microseconds m_latency{1000};
    int m_leaveMs = 150;
    int m_absentMs = 600;
    quint64 m_epoch = 0;              // bumped by every manual plug change
    int m_droppedTotal = 0;
    int m_openCalls = 0;

    std::mutex m_pipe;                // the output pipe carries one report at a time
    ReportRecorder m_recorder;
};
