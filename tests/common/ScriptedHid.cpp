/*
 * Simulates a HID device in memory: open() hands out handles that forward to their owner, and each
 * has its own input queue. Input pushed by a test, or returned by the responder during a write, is
 * appended to the queues and wakes the readers. One mutex guards all state and one condition
 * variable carries every change, both to blocked reads and to a test waiting for a read to block.
 * The scripted object must outlive its handles, since they call back into it even when destroyed.
 */
#include "common/ScriptedHid.h"

#include "device/WireRecords.h"


#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int MaxQueuedReports = 64;   // hidraw's per-reader buffer

} // namespace

class ScriptedHid::Handle : public HidHandle
{
public:
    Handle(ScriptedHid* owner, std::shared_ptr<HandleState> state) : m_owner(owner), m_state(std::move(state)) {}
    ~Handle() override { m_owner->close(m_state.get()); }
    int read(unsigned char* data, int length, int timeoutMs) override
    {
        return m_owner->read(m_state.get(), data, length, timeoutMs);
    }
    int write(const unsigned char* data, int length) override
    {
        return m_owner->write(m_state.get(), data, length);
    }
    void interruptRead() override { m_owner->interruptRead(m_state.get()); }

private:
    ScriptedHid* m_owner;
    // Shared with the owner's list: close() drops the list's reference, and this one keeps the
    // state valid until the destructor body has finished.
    std::shared_ptr<HandleState> m_state;
};

UCharBuffer ScriptedHid::report(quint32 command, const UCharBuffer& payload, quint32 sequence)
{
    UCharBuffer bytes(wire::ReportSize, 0);
    // A payload longer than wire::PayloadSize is cut to it rather than overrunning the report.
    wire::frameReport(sequence, command, payload.constData(), int(std::min<qsizetype>(payload.size(), wire::PayloadSize)),
                      bytes.data());
    return bytes;
}

ScriptedHid::ScriptedHid()
{
    setHidBackend(this);
}

ScriptedHid::~ScriptedHid()
{
    setHidBackend(nullptr);
}

std::unique_ptr<HidHandle> ScriptedHid::open(unsigned short vendorId, unsigned short productId,
                                             HidOpenError* error)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_openCalls;
    HidOpenError result = HidOpenError::None;
    // Absence or a wrong identity wins over a preset refusal, which is reported only for a device
    // that would otherwise open.
    if (!m_present || vendorId != m_vendorId || productId != m_productId)
        result = HidOpenError::NotFound;
    else
        result = m_refusal;
    if (error)
        *error = result;
    if (result != HidOpenError::None)
        return nullptr;
    auto state = std::make_shared<HandleState>();
    m_handles.append(state);
    m_events.append(QStringLiteral("open"));
    return std::make_unique<Handle>(this, state);
}

void ScriptedHid::exit()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_exitCalls;
    m_events.append(QStringLiteral("exit"));
}

void ScriptedHid::setIdentity(unsigned short vendorId, unsigned short productId)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_vendorId = vendorId;
    m_productId = productId;
}

void ScriptedHid::setPresent(bool present)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_present = present;
    // Only setPresent(true) ends the unplugged state. setPresent(false) merely makes later open()
    // calls fail; handles already open keep working, unlike after unplug().
    if (present)
        m_unplugged = false;
}

void ScriptedHid::setOpenRefusal(HidOpenError refusal)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_refusal = refusal;
}

void ScriptedHid::unplug()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_present = false;
    m_unplugged = true;
    m_changed.notify_all();
}

void ScriptedHid::pushInput(const UCharBuffer& bytes)
{
    pushToAll({Input::Data, bytes});
}

void ScriptedHid::pushTimeout()
{
    pushToAll({Input::Timeout, {}});
}

void ScriptedHid::pushReadError()
{
    pushToAll({Input::Error, {}});
}

void ScriptedHid::pushToAll(const Input& input)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (const auto& state : std::as_const(m_handles)) {
        // A full queue loses the newest entry, not the oldest. Scripted time-outs and errors take
        // up places as well.
        if (state->queue.size() < MaxQueuedReports)
            state->queue.append(input);
    }
    m_changed.notify_all();
}

void ScriptedHid::setResponder(std::function<UCharBuffer(const UCharBuffer&)> responder)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

void ScriptedHid::setLoopback()
{
    // Drops the leading report ID, so a written buffer of 65 bytes comes back as 64.
    setResponder([](const UCharBuffer& written) { return written.mid(1); });
}

void ScriptedHid::setHoldReads(bool hold)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_holdReads = hold;
    // Wakes held reads so that they check again: once released, a read whose own deadline has
    // passed returns 0 immediately.
    m_changed.notify_all();
}

void ScriptedHid::setWriteResult(int result)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_writeResult = result;
}

void ScriptedHid::enter(HandleState* state)
{
    // The caller must hold m_mutex. The old value is tested, so a call that finds another still in
    // progress on this handle adds one overlap.
    if (state->busy++ > 0)
        ++m_overlaps;
}

void ScriptedHid::leave(HandleState* state)
{
    --state->busy;
}

int ScriptedHid::read(HandleState* state, unsigned char* data, int length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_readCalls;
    enter(state);
    // A negative time-out counts as 0, so such a read returns at once unless reads are held.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // The conditions are checked again after every wake-up, because the condition variable is
    // shared and may signal a change that does not concern this handle.
    while (state->queue.isEmpty() && !m_unplugged && !state->interrupted
           && (m_holdReads || std::chrono::steady_clock::now() < deadline)) {
        // Raised and announced before waiting, so waitForBlockedRead() can see it; the wait itself
        // then releases the mutex.
        ++m_blockedReads;
        m_changed.notify_all();
        if (m_holdReads)
            m_changed.wait(lock);
        else
            m_changed.wait_until(lock, deadline);
        --m_blockedReads;
    }
    int result = 0;
    // Unplugging wins over input still queued, which is not delivered.
    if (m_unplugged) {
        result = -1;
    } else if (!state->queue.isEmpty()) {
        // A Timeout entry matches neither branch below and leaves the result at 0.
        const Input input = state->queue.takeFirst();
        if (input.kind == Input::Error) {
            result = -1;
        } else if (input.kind == Input::Data) {
            // With length 20, a 64-byte report yields 20 bytes; the other 44 are lost, since the
            // entry has already left the queue.
            result = std::min(length, int(input.bytes.size()));
            std::memcpy(data, input.bytes.constData(), size_t(result));
        }
    } else {
        // Reached only with an empty queue. An interruption that arrives while input is waiting
        // therefore stays set and ends a later read instead.
        state->interrupted = false;   // ended by the interruption, as a time-out
    }
    leave(state);
    return result;
}

void ScriptedHid::interruptRead(HandleState* state)
{
    // Not a call on the handle in the sense of overlaps(): it is meant to come from elsewhere.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Kept as a flag, so an interruption that comes just before the read starts is not lost.
    state->interrupted = true;
    ++m_interrupts;
    m_changed.notify_all();
}

int ScriptedHid::interrupts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_interrupts;
}

int ScriptedHid::write(HandleState* state, const unsigned char* data, int length)
{
    std::function<UCharBuffer(const UCharBuffer&)> responder;
    const UCharBuffer buffer(data, data + length);
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The matching leave() comes after the responder has run, so a read on this handle in the
        // meantime counts as an overlap.
        enter(state);
        if (m_unplugged) {
            leave(state);
            return -1;
        }
        m_written.append(buffer);
        responder = m_responder;
        // The buffer is recorded and answered even when the preset result reports a failure, such
        // as -1.
        result = m_writeResult == -2 ? length : m_writeResult;
    }
    // Called on a copy and without the lock: pushInput() takes the same non-recursive mutex and
    // would deadlock otherwise.
    if (responder) {
        const UCharBuffer reply = responder(buffer);
        if (!reply.isEmpty())
            pushInput(reply);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    leave(state);
    return result;
}

void ScriptedHid::close(HandleState* state)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (state->busy > 0)
        ++m_overlaps;   // closed while in use
    m_handles.removeIf([state](const std::shared_ptr<HandleState>& s) { return s.get() == state; });
    m_events.append(QStringLiteral("close"));
}

QList<UCharBuffer> ScriptedHid::written() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_written;
}

int ScriptedHid::readCalls() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_readCalls;
}

int ScriptedHid::openCalls() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_openCalls;
}

int ScriptedHid::openHandles() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return int(m_handles.size());
}

int ScriptedHid::exitCalls() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_exitCalls;
}

QStringList ScriptedHid::events() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_events;
}

int ScriptedHid::overlaps() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_overlaps;
}

bool ScriptedHid::waitForBlockedRead(int ms) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Gives false if no read has blocked within ms. The wait releases the mutex, which a reader
    // needs in order to block.
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_blockedReads > 0; });
}
