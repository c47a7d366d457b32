#include "device/DataReader.h"

#include "device/LinkLog.h"
#include "device/TsanSync.h"
#include "device/WireRecords.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>

namespace {

// After a failed read (the processor was pulled, the node is gone) hidraw fails at once
// every time; a short pause keeps the loop from spinning until the device is dropped.
constexpr int ErrorPauseMs = 100;

// Tells the reader object that results are waiting.
class DeliveryEvent : public QEvent
{
public:
    static QEvent::Type eventType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    DeliveryEvent() : QEvent(eventType()) { tsanRelease(this); }
};

} // namespace

DataReader::DataReader(QObject* parent) : QThread(parent) {}

DataReader::~DataReader()
{
    stop();
}

void DataReader::setDevice(const HidDeviceWeak& device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_device = device;
    m_woken = true;
    m_wake.notify_all();
}

void DataReader::stop()
{
    HidDevicePtr device;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = true;
        m_woken = true;
        m_wake.notify_all();
        device = m_device.lock();
    }
    // A read in progress would otherwise hold the loop for up to its time-out.
    if (device)
        device->interruptRead();
    device.reset();
    if (QThread::currentThread() == this)
        return;   // the loop ends when this call returns
    wait();
    tsanAcquire(this);   // the thread's last steps happen before this point
    // The thread has ended (or never ran): a later start() runs again.
    m_stopRequested = false;
}

void DataReader::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_woken || m_stopRequested; });
    m_woken = false;
}

void DataReader::hand(const UCharBuffer& dat, bool bError)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.append({dat, bError});
        post = !m_deliveryPosted;
        m_deliveryPosted = true;
    }
    if (post)
        QCoreApplication::postEvent(this, new DeliveryEvent);
}

bool DataReader::event(QEvent* event)
{
    tsanAcquire(event);   // before anything is read from an event the reader thread made
    if (event->type() != DeliveryEvent::eventType())
        return QThread::event(event);
    deliverPending();
    return true;
}

void DataReader::deliverPending()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deliveryPosted = false;
    }
    // One result at a time off the shared list: a receiver may run a local event loop in
    // which the next delivery takes the following results, and the order stays the order of
    // arrival. A receiver may also delete the reader.
    const QPointer<DataReader> self(this);
    for (;;) {
        Result result{};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_results.isEmpty())
                return;
            result = m_results.takeFirst();
        }
        if (result.dat.isEmpty())
            emit readError();
        else
            emit dataRecieved(result.dat, result.bError);
        if (!self)
            return;
    }
}

void DataReader::run()
{
    while (!m_stopRequested) {
        HidDevicePtr device;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            device = m_device.lock();
        }
        if (!device) {
            ++m_idlePauses;
            pause(m_idleMs);
            continue;
        }
        // A fresh buffer per report: the receiver may keep the one it gets.
        UCharBuffer buffer(wire::ReportSize, 0);
        const int n = device->read(buffer.data(), wire::ReportSize);
        if (n > 0) {
            const bool bError = n != wire::ReportSize || !wire::isValidReport(buffer.constData(), n);
            qCDebug(lcLinkHex).noquote()
                << "in" << n << (bError ? "bad" : "ok")
                << QByteArray::fromRawData(reinterpret_cast<const char*>(buffer.constData()), n).toHex(' ');
            hand(buffer, bError);
        } else if (n < 0) {
            hand(UCharBuffer(), false);
            device.reset();
            pause(ErrorPauseMs);
        }
        // Dropping the reference here may close the device, when the GUI has let it go.
    }
    tsanRelease(this);
}
