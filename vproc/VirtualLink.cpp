/*
 * Simulates the cable between host handles and the virtual processor, with latency, faults,
 * unplugging and restarts. write passes a report to the processor and queues its replies, each
 * with the time from which it may be read, on the live endpoints; read waits on its own endpoint's
 * queue. m_mutex guards the shared state, while m_pipe keeps writes in line and is taken first.
 * Unplugging kills the open endpoints for good, so the host must open new ones once the device
 * returns. m_epoch lets the timed steps of a restart notice that the cable was moved in the
 * meantime.
 */
#include "vproc/VirtualLink.h"

#include "device/HidWatcher.h"
#include "device/WireRecords.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

VirtualLink::VirtualLink(int inputCount, int outputCount, unsigned short vendorId, unsigned short productId)
    : m_vendorId(vendorId)
    , m_productId(productId)
    , m_processor(std::make_unique<VirtualProcessor>(inputCount, outputCount))
{
}

VirtualLink::~VirtualLink() = default;

std::shared_ptr<VirtualLink::Endpoint> VirtualLink::open(unsigned short vendorId, unsigned short productId,
                                                         HidOpenError* error)
{
    auto fail = [error](HidOpenError why) {
        if (error)
            *error = why;
        return nullptr;
    };
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_openCalls;
    if (!m_plugged || vendorId != m_vendorId || productId != m_productId)
        return fail(HidOpenError::NotFound);
    if (m_permissionDenied)
        return fail(HidOpenError::PermissionDenied);
    auto endpoint = std::make_shared<Endpoint>();
    m_endpoints.push_back(endpoint);
    if (error)
        *error = HidOpenError::None;
    return endpoint;
}

void VirtualLink::close(const std::shared_ptr<Endpoint>& endpoint)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_endpoints.erase(std::remove(m_endpoints.begin(), m_endpoints.end(), endpoint), m_endpoints.end());
}

int VirtualLink::openHandles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_endpoints.size());
}

int VirtualLink::openCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_openCalls;
}

int VirtualLink::droppedReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_droppedTotal;
}

int VirtualLink::write(Endpoint& endpoint, const unsigned char* data, int length)
{
    if (!data || length <= 0)
        return -1;
    // One report at a time on the pipe; each takes the latency before the device accepts it.
    std::lock_guard<std::mutex> pipe(m_pipe);
    std::chrono::microseconds latency;
    {
        // Held only for the checks, so that reads and plug changes can go on during the sleep
        // below.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (endpoint.dead || !m_plugged)
            return -1;
        // Tested after the plug check, so a write to a dead handle uses up no armed failure. A
        // refused report is neither recorded nor handled.
        if (m_faults.takeWriteFailure())
            return -1;
        latency = m_latency;
    }
    if (latency.count() > 0)
        QThread::usleep(static_cast<unsigned long>(latency.count()));

    std::unique_lock<std::mutex> lock(m_mutex);
    if (endpoint.dead || !m_plugged)
        return -1;   // pulled out while the report was on its way
    m_recorder.record(data, length);
    const VirtualProcessor::Result result = m_processor->handle(data, length);
    const quint32 command = length > 1 ? wire::decode<wire::Report>(data + 1, length - 1).command : 0;
    if (m_faults.takeUnplug(command)) {
        // The processor has acted on the report (a restart included); the host hears nothing more.
        ++m_epoch;
        // Also completes a restart the report may have started. The replies in result are not
        // queued, and the device stays away until plug() is called.
        setPluggedLocked(false);
        lock.unlock();
        announce(false);
        return length;
    }
    for (const UCharBuffer& reply : result.replies) {
        const FaultPlan::Outcome outcome = m_faults.apply(reply);
        if (outcome.dropped)
            continue;
        // The reply needs one latency for its own way back: with 1 ms of latency and 5 ms extra,
        // it can be read 6 ms from now.
        deliverLocked(outcome.report, Clock::now() + latency + std::chrono::milliseconds(outcome.extraDelayMs));
    }
    if (result.transition != VirtualProcessor::Transition::None)
        scheduleReenumeration();
    return length;
}

void VirtualLink::deliverLocked(const UCharBuffer& report, Clock::time_point readyAt)
{
    for (const std::shared_ptr<Endpoint>& endpoint : m_endpoints) {
        if (endpoint->dead)
            continue;
        // A full queue loses the newest report and keeps the older ones, so a handle that nobody
        // reads fills up without holding back the others.
        if (int(endpoint->queue.size()) >= QueueLimit) {
            ++endpoint->dropped;
            ++m_droppedTotal;
            continue;
        }
        endpoint->queue.push_back({report, readyAt});
    }
    m_replyReady.notify_all();
}

int VirtualLink::read(Endpoint& endpoint, unsigned char* data, int length, int timeoutMs)
{
    if (!data || length <= 0)
        return -1;
    const bool noTimeout = timeoutMs < 0;
    // A timeout of 0 puts the deadline at the start, so read takes a report that is due or returns
    // 0 without sleeping.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(qMax(0, timeoutMs));
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (endpoint.dead)
            return -1;
        const Clock::time_point now = Clock::now();
        // Only the front is looked at, which keeps arrival order: a reply due in 50 ms holds back
        // one behind it that is due in 1 ms.
        if (!endpoint.queue.empty() && endpoint.queue.front().readyAt <= now) {
            const UCharBuffer report = endpoint.queue.front().report;
            endpoint.queue.pop_front();
            const int n = qMin(length, int(report.size()));
            std::memcpy(data, report.constData(), size_t(n));
            return n;
        }
        // Tested after the queue, so a due report wins over an interruption; the flag then stays
        // set for a later read.
        if (endpoint.interrupted) {
            endpoint.interrupted = false;
            return 0;
        }
        if (!noTimeout && now >= deadline)
            return 0;
        // Sleep until the next report is due, new reports arrive, or the time is up.
        if (!endpoint.queue.empty() && (noTimeout || endpoint.queue.front().readyAt < deadline)) {
            // A copy: an unplug on another thread may empty the queue while this one sleeps.
            const auto due = endpoint.queue.front().readyAt;
            m_replyReady.wait_until(lock, due);
        }
        else if (noTimeout)
            m_replyReady.wait(lock);
        else
            m_replyReady.wait_until(lock, deadline);
    }
}

void VirtualLink::interruptRead(Endpoint& endpoint)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The flag outlasts the notification, so an interruption that comes before read starts waiting
    // is not lost.
    endpoint.interrupted = true;
    m_replyReady.notify_all();
}

bool VirtualLink::isPlugged() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_plugged;
}

bool VirtualLink::setPluggedLocked(bool plugged)
{
    // Callers hold m_mutex. False means nothing changed, and plug and unplug then announce
    // nothing.
    if (m_plugged == plugged)
        return false;
    m_plugged = plugged;
    if (!plugged) {
        // A restart under way completes off the bus, whether by itself or for want of power.
        m_processor->completeRestart();
        // Every open handle dies with the device; reads and writes on it fail from now on.
        for (const std::shared_ptr<Endpoint>& endpoint : m_endpoints) {
            endpoint->dead = true;
            endpoint->queue.clear();
        }
        // Wakes the waiting reads, even those without a timeout, so that they see dead and return
        // -1.
        m_replyReady.notify_all();
    }
    return true;
}

void VirtualLink::plug()
{
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Advanced even when already plugged, which cancels a restart step still waiting on its
        // timer.
        ++m_epoch;
        changed = setPluggedLocked(true);
    }
    // Announced with m_mutex released: announce can run on this very thread, and a call from there
    // back into the link would wait for the mutex forever.
    if (changed)
        announce(true);
}

void VirtualLink::unplug()
{
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_epoch;
        changed = setPluggedLocked(false);
    }
    if (changed)
        announce(false);
}

void VirtualLink::setPermissionDenied(bool denied)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_permissionDenied = denied;
}

void VirtualLink::setReenumerationDelays(int leaveMs, int absentMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_leaveMs = qMax(0, leaveMs);
    m_absentMs = qMax(0, absentMs);
}

void VirtualLink::setLatency(std::chrono::microseconds latency)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_latency = std::max(std::chrono::microseconds(0), latency);
}

void VirtualLink::withProcessor(const std::function<void(VirtualProcessor&)>& f)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    f(*m_processor);
}

void VirtualLink::withFaults(const std::function<void(FaultPlan&)>& f)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    f(m_faults);
}

void VirtualLink::scheduleReenumeration()
{
    // Called under m_mutex. The processor answers first, then drops off the bus and comes
    // back under the same identity a moment later, as a reboot into (or out of) the loader
    // does. The steps run on the GUI thread, where the watchers live.
    const quint64 epoch = m_epoch;
    const int leaveMs = m_leaveMs;
    const int absentMs = m_absentMs;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // Nobody to announce to: change over at once.
        setPluggedLocked(false);
        setPluggedLocked(true);
        return;
    }
    // Pending timers do not keep the link alive; once it is gone they do nothing.
    const std::weak_ptr<VirtualLink> weak = weak_from_this();
    // Queued even when this is already the GUI thread, because runStep takes m_mutex and write
    // still holds it. It also starts the timers on a thread with an event loop, which the writing
    // thread may lack. With delays of 150 and 600 ms the device is back about 750 ms later.
    QMetaObject::invokeMethod(app, [weak, epoch, leaveMs, absentMs] {
        QTimer::singleShot(leaveMs, QCoreApplication::instance(), [weak, epoch, absentMs] {
            const auto link = weak.lock();
            if (!link || !link->runStep(epoch, Step::Leave))
                return;
            QTimer::singleShot(absentMs, QCoreApplication::instance(), [weak, epoch] {
                if (const auto later = weak.lock())
                    later->runStep(epoch, Step::Return);
            });
        });
    }, Qt::QueuedConnection);
}

bool VirtualLink::runStep(quint64 epoch, Step step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A plug, an unplug or a pulled cable since the restart was scheduled makes this step
        // stale. The leave step does not advance m_epoch itself, so its return step still matches.
        if (epoch != m_epoch)
            return false;
        if (step == Step::Leave) {
            setPluggedLocked(false);
        } else {
            m_processor->completeRestart();
            setPluggedLocked(true);
        }
    }
    announce(step == Step::Return);
    return true;
}

void VirtualLink::announce(bool arrived) const
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Copied so that the queued call does not need the link, which may be gone by then.
    const unsigned short vid = m_vendorId;
    const unsigned short pid = m_productId;
    if (QThread::currentThread() == app->thread())
        HidWatcher::announce(arrived, vid, pid);
    else
        QMetaObject::invokeMethod(app, [arrived, vid, pid] { HidWatcher::announce(arrived, vid, pid); },
                                  Qt::QueuedConnection);
}
