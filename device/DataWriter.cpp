#include "device/DataWriter.h"

#include "device/CustomEvent.h"
#include "device/LinkLog.h"
#include "device/TsanSync.h"
#include "device/WireRecords.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>

namespace {

// The process-wide report sequence; only the GUI thread frames reports.
quint32 g_sequence = 1;

} // namespace

DataWriter::DataWriter(QObject* parent) : QObject(parent) {}

quint32 DataWriter::nextSequence()
{
    return g_sequence;
}

bool DataWriter::sendCmd(CmdCode cmd, const void* data, int size)
{
    // The number is taken before the size check, so a refused report still uses one up.
    const quint32 sequence = g_sequence++;
    if (size > wire::PayloadSize) {
        qWarning("sendCmd(): data size(%d) too long, max bytes:%d !!!", size, wire::PayloadSize);
        return false;
    }
    unsigned char report[wire::ReportSize];
    if (!wire::frameReport(sequence, quint32(cmd), size > 0 ? data : nullptr, size > 0 ? size : 0, report))
        return false;
    return writeData(report, wire::ReportSize);
}

bool DataWriter::writeData(const void* data, int size)
{
    if (!data || size <= 0)
        return true;
    if (size > wire::ReportSize) {
        qWarning("DSPDevice::writeData(): size(%d) > 64 !!!", size);
        return false;
    }
    UCharBuffer buffer(wire::OutputReportSize, 0);
    std::memcpy(buffer.data() + 1, data, size_t(size));
    QCoreApplication::postEvent(this, new DspPackEvent(buffer));
    return true;
}

DataWriter::~DataWriter()
{
    tsanAcquire(this);   // the writer thread's last event has been handled
}

void DataWriter::customEvent(QEvent* event)
{
    tsanAcquire(event);
    handleEvent(event);
    tsanRelease(this);
}

void DataWriter::handleEvent(QEvent* event)
{
    switch (int(event->type())) {
    case DspPackEventType: {
        const UCharBuffer& buffer = static_cast<DspPackEvent*>(event)->buffer();
        // Holding the device for the call keeps its handles open until the write returns.
        const HidDevicePtr device = m_device.lock();
        if (!device)
            return;
        qCDebug(lcLinkHex).noquote()
            << "out" << QByteArray::fromRawData(reinterpret_cast<const char*>(buffer.constData()) + 1,
                                                int(buffer.size()) - 1).toHex(' ');
        if (device->write(buffer) != int(buffer.size())) {
            qWarning("hid_write(): write data failed !!!");
            emit writeDataError();
        }
        break;
    }
    case HidChangeEventType:
        m_device = static_cast<HidChangeEvent*>(event)->device();
        break;
    default:
        break;
    }
}
