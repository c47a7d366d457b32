#pragma once

#include "device/HidDevice.h"
#include "device/UCharBuffer.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

// The reader thread: reads one input report at a time (1000 ms time-out) and hands each,
// in a fresh buffer, to the thread the reader object lives on (the GUI thread), where its
// signals are emitted in the order the reports came in. Idles in 1-second pauses while there
// is no device; stop() and setDevice() cut a pause short.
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
    // Any thread: idle pauses begun so far, so that a test sees the loop go round without a device.
    int idlePauses() const { return m_idlePauses; }

    bool event(QEvent* event) override;

signals:
    // Emitted on the reader object's thread. bError: the read was not 64 bytes or the report
    // check failed.
    void dataRecieved(UCharBuffer dat, bool bError);
    void readError();

protected:
    void run() override;

private:
    // Waits up to ms or until woken by stop() or setDevice().
    void pause(int ms);
    // Reader thread: queues a result for the object's thread (an empty buffer: a read error).
    void hand(const UCharBuffer& dat, bool bError);
    // Object's thread: emits what the reader thread has queued.
    void deliverPending();

    struct Result {
        UCharBuffer dat;
        bool bError;
    };

    // The standard mutex and condition rather than Qt's: Qt's wait condition relocks the mutex
    // inside the library, out of ThreadSanitizer's sight, which then reports false races.
    std::mutex m_mutex;           // guards m_device, m_woken, m_results and m_deliveryPosted
    HidDeviceWeak m_device;
    QList<Result> m_results;
    bool m_deliveryPosted = false;   // one posted event carries any number of results
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_idlePauses{0};
    std::condition_variable m_wake;
    bool m_woken = false;
    int m_idleMs = 1000;
};
