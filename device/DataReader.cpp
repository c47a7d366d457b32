#include "device/DataReader.h"

#include "device/LinkLog.h"
#include "device/WireRecords.h"

#include <QByteArray>
#include <QMutexLocker>

namespace {

// After a failed read (the processor was pulled, the node is gone) hidraw fails at once
// every time; a short pause keeps the loop from spinning until the device is dropped.
constexpr int ErrorPauseMs = 100;

} // namespace

DataReader::DataReader(QObject* parent) : QThread(parent) {}

DataReader::~DataReader()
{
    stop();
}

void DataReader::setDevice(const HidDeviceWeak& device)
{
    QMutexLocker lock(&m_mutex);
    m_device = device;
    m_woken = true;
    m_wake.wakeAll();
}

void DataReader::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopRequested = true;
        m_woken = true;
        m_wake.wakeAll();
    }
    if (QThread::currentThread() == this)
        return;   // the loop ends when this call returns
    wait();
    // The thread has ended (or never ran): a later start() runs again.
    m_stopRequested = false;
}

void DataReader::pause(int ms)
{
    QMutexLocker lock(&m_mutex);
    if (!m_woken && !m_stopRequested)
        m_wake.wait(&m_mutex, QDeadlineTimer(ms));
    m_woken = false;
}

void DataReader::run()
{
    while (!m_stopRequested) {
        HidDevicePtr device;
        {
            QMutexLocker lock(&m_mutex);
            device = m_device.lock();
        }
        if (!device) {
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
            emit dataRecieved(buffer, bError);
        } else if (n < 0) {
            emit readError();
            device.reset();
            pause(ErrorPauseMs);
        }
        // Dropping the reference here may close the device, when the GUI has let it go.
    }
}
