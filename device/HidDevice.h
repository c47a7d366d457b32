#pragma once

#include "device/HidBackend.h"
#include "device/UCharBuffer.h"

#include <memory>

// Owns the open processor: one handle for the reader thread and one for the writer thread,
// because a hidapi handle must not be read on one thread while another writes on it. Shared
// by strong references (the device connection holds the only long-lived one) and observed
// through weak ones by the reader and the writer, which take a strong reference for the
// length of each call; the handles close with the last strong reference, on whichever thread
// drops it.
class HidDevice
{
public:
    // Opens the device. While an earlier HidDevice is still open (a worker may hold it for up to
    // one read time-out) it retries every openPauseMs (200 ms; tests of the retries shorten it),
    // up to 50 attempts; from attempt 46 on it opens regardless. The pauses run a local event
    // loop when the calling thread has one.
    HidDevice(unsigned short vendorId, unsigned short productId, int openPauseMs = OpenPauseMs);
    ~HidDevice();
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    bool isOpen() const { return m_readHandle && m_writeHandle; }
    // Pauses taken in this process by opens waiting for an earlier device to close, so that a
    // test sees an open wait without timing it.
    static int openWaits();
    // Why the open failed (None when open).
    HidOpenError openError() const { return m_openError; }

    // Reader thread only: one input report of up to length bytes, waiting at most 1000 ms.
    // Bytes read, 0 on time-out, -1 on error or when not open.
    int read(unsigned char* buffer, int length);
    // Any thread: cuts a read in progress short where the backend can (see HidHandle).
    void interruptRead();
    // Writer thread only: writes the whole 65-byte output buffer (report ID first).
    // Bytes written, -1 on error or when not open.
    int write(const UCharBuffer& buffer65);

    static constexpr int ReadTimeoutMs = 1000;
    static constexpr int OpenAttempts = 50;
    static constexpr int OpenPauseMs = 200;
    static constexpr int ForceOpenAfter = 45;   // attempts above this open even while another is open

private:
    std::unique_ptr<HidHandle> m_readHandle;
    std::unique_ptr<HidHandle> m_writeHandle;
    HidOpenError m_openError = HidOpenError::NotFound;
};

using HidDevicePtr = std::shared_ptr<HidDevice>;
using HidDeviceWeak = std::weak_ptr<HidDevice>;
