#include "device/HidBackend.h"

#include <hidapi.h>

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

// One hidapi device handle. hidapi keeps an error text per handle that hid_read_timeout and
// hid_write both replace, so a handle must only ever be used by one thread.
class HidapiHandle : public HidHandle
{
public:
    explicit HidapiHandle(hid_device* device) : m_device(device) {}
    ~HidapiHandle() override { hid_close(m_device); }
    int read(unsigned char* data, int length, int timeoutMs) override
    {
        return hid_read_timeout(m_device, data, size_t(length), timeoutMs);
    }
    int write(const unsigned char* data, int length) override
    {
        return hid_write(m_device, data, size_t(length));
    }

private:
    hid_device* m_device;
};

class HidapiBackend : public HidBackend
{
public:
    std::unique_ptr<HidHandle> open(unsigned short vendorId, unsigned short productId,
                                    HidOpenError* error) override
    {
        if (realHidForbidden()) {
            qFatal("hidapi open of %04x:%04x refused: this process must not reach real HID devices "
                   "(tests install the virtual processor with setHidBackend)",
                   unsigned(vendorId), unsigned(productId));
        }
        // Look the identity up first, so that "absent" and "present but not ours to open"
        // come out differently; then open the node hid_open would pick (the first match).
        QByteArray path;
        if (hid_device_info* list = hid_enumerate(vendorId, productId)) {
            path = list->path;
            hid_free_enumeration(list);
        }
        if (path.isEmpty()) {
            setError(error, HidOpenError::NotFound);
            return nullptr;
        }
        hid_device* device = hid_open_path(path.constData());
        if (!device) {
            // hidapi does not pass errno on; ask the node itself.
            const bool denied = ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
            const bool gone = !denied && ::access(path.constData(), F_OK) != 0;
            setError(error, denied ? HidOpenError::PermissionDenied
                                   : gone ? HidOpenError::NotFound : HidOpenError::Failed);
            return nullptr;
        }
        setError(error, HidOpenError::None);
        return std::make_unique<HidapiHandle>(device);
    }

    void exit() override { hid_exit(); }

private:
    static void setError(HidOpenError* error, HidOpenError value)
    {
        if (error)
            *error = value;
    }
};

HidapiBackend g_hidapi;
// Set by tests and the demo, read by whichever thread opens or closes a device.
std::atomic<HidBackend*> g_backend{nullptr};
std::atomic<bool> g_realHidForbidden{false};

} // namespace

HidBackend& hidBackend()
{
    HidBackend* backend = g_backend.load();
    return backend ? *backend : static_cast<HidBackend&>(g_hidapi);
}

void setHidBackend(HidBackend* backend)
{
    g_backend = backend;
}

void setRealHidForbidden(bool forbidden)
{
    g_realHidForbidden = forbidden;
}

bool realHidForbidden()
{
    return g_realHidForbidden;
}
