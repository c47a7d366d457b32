#pragma once

#include "device/CmdCode.h"
#include "device/HidDevice.h"

#include <QObject>

// Frames output reports on the GUI thread and writes them on its own thread, one at a time,
// in the order they were posted. Created without parent and moved to a dedicated QThread.
class DataWriter : public QObject
{
    Q_OBJECT

public:
    explicit DataWriter(QObject* parent = nullptr);
    ~DataWriter() override;

    // GUI thread. Frames one report (process-wide sequence number, magic, code, up to 48
    // payload bytes, checksum) and queues it. data may be null when size is 0. False only
    // when size exceeds 48; the sequence number is consumed even then.
    bool sendCmd(CmdCode cmd, const void* data, int size);
    // GUI thread. The sequence number the next report will carry: every report framed from
    // now on has this one or a later one.
    static quint32 nextSequence();
    // Wraps a framed report (at most 64 bytes) after report ID 0 and queues it for the writer
    // thread. True without doing anything for null data or size <= 0; false for size > 64.
    bool writeData(const void* data, int size);

signals:
    // A write failed or was short (diagnostics only).
    void writeDataError();

protected:
    // Writer thread: DspPackEvent writes, HidChangeEvent replaces the device.
    void customEvent(QEvent* event) override;

private:
    void handleEvent(QEvent* event);

    HidDeviceWeak m_device;   // touched on the writer thread only
};
