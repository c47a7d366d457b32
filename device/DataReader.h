#pragma once

#include "device/HidDevice.h"
#include "device/UCharBuffer.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// The reader thread: reads one input report at a time (1000 ms time-out) and hands each,
// in a fresh buffer, to the GUI thread by a queued signal. Idles in 1-second pauses while
// there is no device; stop() and setDevice() cut a pause short.
class DataReader : public QThread
{
    Q_OBJECT

public:
    explicit DataReader(QObject* parent = nullptr);
    ~DataReader() override;

    // Any thread: the device to read from (may be empty).
    void setDevice(const HidDeviceWeak& device);
    // Ends the loop and waits for the thread to end (within one read time-out). A stop
    // requested before the thread got going still ends it.
    void stop();

    // The idle pause without a device; 1000 ms unless changed (before start).
    void setIdleInterval(int ms) { m_idleMs = ms; }

signals:
    // bError: the read was not 64 bytes or the report check failed.
    void dataRecieved(UCharBuffer dat, bool bError);
    void readError();

protected:
    void run() override;

private:
    // Waits up to ms or until woken by stop() or setDevice().
    void pause(int ms);

    QMutex m_mutex;               // guards m_device and m_wake
    HidDeviceWeak m_device;
    std::atomic<bool> m_stopRequested{false};
    QWaitCondition m_wake;
    bool m_woken = false;
    int m_idleMs = 1000;
};
