#include "device/HidDevice.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Every hidapi open, close and exit runs under this mutex: hidapi keeps process-wide state
// (its global error text, the udev context) that these calls replace without locking.
QMutex g_openMutex;
// How many HidDevice objects hold open handles. A count rather than a flag: a device opened
// after the waiting limit coexists with the one it waited for, and closing the older must not
// mark the newer as closed.
int g_openDevices = 0;
std::atomic<int> g_openWaits{0};

// Pauses between open attempts. A thread with an event loop (the GUI thread) keeps serving
// events while it waits, so the interface stays responsive. False when no pause is possible
// because the application is quitting: its event loops no longer wait.
bool pauseBeforeRetry(int ms)
{
    QThread* thread = QThread::currentThread();
    if (thread->eventDispatcher() && thread->loopLevel() > 0) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        return loop.exec() >= 0;
    }
    QThread::msleep(ulong(ms));
    return true;
}

} // namespace

HidDevice::HidDevice(unsigned short vendorId, unsigned short productId, int openPauseMs)
{
    bool otherWasOpen = false;
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        bool opened = false;
        {
            QMutexLocker lock(&g_openMutex);
            if (g_openDevices == 0 || attempt > ForceOpenAfter) {
                HidBackend& backend = hidBackend();
                HidOpenError error = HidOpenError::None;
                std::unique_ptr<HidHandle> reader = backend.open(vendorId, productId, &error);
                std::unique_ptr<HidHandle> writer;
                if (reader)
                    writer = backend.open(vendorId, productId, &error);
                if (reader && writer) {
                    m_readHandle = std::move(reader);
                    m_writeHandle = std::move(writer);
                    m_openError = HidOpenError::None;
                    ++g_openDevices;
                    opened = true;
                } else {
                    // Half an open is no open: release what we got while still locked.
                    const bool nothingElseOpen = g_openDevices == 0;
                    reader.reset();
                    if (nothingElseOpen)
                        backend.exit();
                    m_openError = error == HidOpenError::None ? HidOpenError::Failed : error;
                }
            }
            if (!opened && g_openDevices > 0)
                otherWasOpen = true;
        }
        if (opened || !otherWasOpen)
            break;
        // Without pauses the remaining attempts would race through and open beside the old device.
        if (attempt + 1 >= OpenAttempts)
            break;
        ++g_openWaits;
        if (!pauseBeforeRetry(openPauseMs))
            break;
    }
}

int HidDevice::openWaits()
{
    return g_openWaits;
}

HidDevice::~HidDevice()
{
    QMutexLocker lock(&g_openMutex);
    if (!m_readHandle && !m_writeHandle)
        return;
    m_readHandle.reset();
    m_writeHandle.reset();
    // hid_exit only with the last open device: it tears down state the others still use.
    if (--g_openDevices == 0)
        hidBackend().exit();
}

int HidDevice::read(unsigned char* buffer, int length)
{
    if (!m_readHandle || !buffer || length <= 0)
        return -1;
    return m_readHandle->read(buffer, length, ReadTimeoutMs);
}

void HidDevice::interruptRead()
{
    if (m_readHandle)
        m_readHandle->interruptRead();
}

int HidDevice::write(const UCharBuffer& buffer65)
{
    if (!m_writeHandle || buffer65.isEmpty())
        return -1;
    return m_writeHandle->write(buffer65.constData(), int(buffer65.size()));
}
