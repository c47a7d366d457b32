#pragma once

// The one seam below HidDevice through which all HID access goes: hidapi in production,
// the virtual processor in tests and in the demo. Calls follow hidapi's conventions.

#include <memory>

// Why an open failed, so that a processor we may not open can be told apart from no processor.
enum class HidOpenError {
    None,
    NotFound,          // no device with that identity is present
    PermissionDenied,  // present, but this user may not open its node
    Failed,            // present, the open failed for another reason
};

// One open handle; closed when destroyed. A handle is used by one thread at a time: HidDevice
// opens two per device, one read by the reader thread and one written by the writer thread.
// As with hidraw, every open handle of a device receives every input report of that device.
class HidHandle
{
public:
    virtual ~HidHandle() = default;
    // As hid_read_timeout: bytes read, 0 on time-out, -1 on error.
    virtual int read(unsigned char* data, int length, int timeoutMs) = 0;
    // As hid_write: data[0] is the report ID; bytes written, -1 on error.
    virtual int write(const unsigned char* data, int length) = 0;
    // Any thread: ends the read in progress, or else the next one, as a time-out, so that a
    // stopping reader need not sit out its time-out. hidapi has no such call: its reads always
    // run to their time-out, and this does nothing.
    virtual void interruptRead() {}
};

class HidBackend
{
public:
    virtual ~HidBackend() = default;
    // As hid_open(vendorId, productId, nullptr); null on failure, with the reason in error.
    // Callers serialise open, handle destruction and exit under HidDevice's module mutex.
    virtual std::unique_ptr<HidHandle> open(unsigned short vendorId, unsigned short productId,
                                            HidOpenError* error) = 0;
    // As hid_exit.
    virtual void exit() = 0;
};

// The backend in use: hidapi unless another one has been installed.
HidBackend& hidBackend();

// Installs a backend (not owned); nullptr restores hidapi. Not to be called while handles are open.
void setHidBackend(HidBackend* backend);

// Tests forbid the hidapi backend, so that no test can talk to a processor that happens to be
// plugged into the machine: while forbidden, an open through hidapi ends the process with a
// message that says so. Tests use the virtual processor (vproc/) instead.
void setRealHidForbidden(bool forbidden);
bool realHidForbidden();
