#pragma once

#include "device/HidBackend.h"
#include "device/UCharBuffer.h"

#include <QList>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// A scripted processor behind the HID seam, for the device-link tests. Installs itself as the
// backend while it exists. Like hidraw, every open handle gets its own copy of every input
// report (at most 64 waiting per handle; further ones are dropped for that handle). A read
// waits for input up to its time-out; unplug() makes every open handle fail at once.
// All members may be called from any thread.
class ScriptedHid : public HidBackend
{
public:
    ScriptedHid();
    ~ScriptedHid() override;
    ScriptedHid(const ScriptedHid&) = delete;
    ScriptedHid& operator=(const ScriptedHid&) = delete;

    // HidBackend
    std::unique_ptr<HidHandle> open(unsigned short vendorId, unsigned short productId,
                                    HidOpenError* error) override;
    void exit() override;

    // A valid 64-byte input report as the processor would send it.
    static UCharBuffer report(quint32 command, const UCharBuffer& payload = {}, quint32 sequence = 0);

    // --- the device ---
    // Present devices answer open() for this identity (default 0x2018/0x0101, present).
    void setIdentity(unsigned short vendorId, unsigned short productId);
    void setPresent(bool present);
    // Present but refusing: open() fails with this reason (None: opens normally).
    void setOpenRefusal(HidOpenError refusal);
    // Pulls the plug: not present any more; open handles fail every read and write with -1.
    void unplug();

    // --- input, to every open handle ---
    void pushInput(const UCharBuffer& bytes);   // a read returns these bytes (cut to its length)
    void pushTimeout();                          // a read returns 0 at once
    void pushReadError();                        // a read returns -1 at once
    // Called on the writing thread for each written buffer (report ID first); whatever it
    // returns non-empty becomes input. Set before traffic starts.
    void setResponder(std::function<UCharBuffer(const UCharBuffer& written)> responder);
    // Echoes each written report (without its ID) back as input.
    void setLoopback();
    // While held, a read waits for input (or unplug(), or an interruption) however long its
    // time-out, so a test decides when the reader lets go of its device. An interrupted read
    // returns 0, as a time-out.
    void setHoldReads(bool hold);
    // What write() returns from now on (-2: the whole length, as a real write).
    void setWriteResult(int result);

    // --- what happened ---
    QList<UCharBuffer> written() const;         // every buffer written, in order
    int readCalls() const;
    int openCalls() const;                       // open() calls, successful or not
    int openHandles() const;
    int exitCalls() const;
    // "open", "close", "exit" in the order they happened.
    QStringList events() const;
    // Calls that overlapped on one handle (a read and a write, or two of either): must stay 0.
    int overlaps() const;
    // interruptRead() calls on any handle.
    int interrupts() const;
    // Waits (sleeping) until a read is blocked waiting for input, up to ms.
    bool waitForBlockedRead(int ms) const;

private:
    struct Input {
        enum Kind { Data, Timeout, Error } kind;
        UCharBuffer bytes;
    };
    struct HandleState {
        QList<Input> queue;
        int busy = 0;
        bool interrupted = false;   // the read in progress, or the next, ends as a time-out
    };
    class Handle;
    friend class Handle;

    void pushToAll(const Input& input);
    int read(HandleState* state, unsigned char* data, int length, int timeoutMs);
    int write(HandleState* state, const unsigned char* data, int length);
    void close(HandleState* state);
    void interruptRead(HandleState* state);
    void enter(HandleState* state);
    void leave(HandleState* state);

    // Standard rather than Qt's mutex and condition, which ThreadSanitizer cannot follow.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    unsigned short m_vendorId = 0x2018;
    unsigned short m_productId = 0x0101;
    bool m_present = true;
    bool m_unplugged = false;
    bool m_holdReads = false;
    HidOpenError m_refusal = HidOpenError::None;
    int m_writeResult = -2;
    std::function<UCharBuffer(const UCharBuffer&)> m_responder;
    QList<std::shared_ptr<HandleState>> m_handles;
    QList<UCharBuffer> m_written;
    QStringList m_events;
    int m_readCalls = 0;
    int m_openCalls = 0;
    int m_exitCalls = 0;
    int m_overlaps = 0;
    int m_blockedReads = 0;
    int m_interrupts = 0;
};
