#pragma once

#include "device/HidDevice.h"
#include "device/TsanSync.h"
#include "device/UCharBuffer.h"

#include <QEvent>

// The program's own event types.
enum CustomEventType {
    DspPackEventType = 1000,     // an output report for the writer
    HidChangeEventType = 1001,   // a new device reference for the writer
    CommandQueueEventType = 1002 // DSPDevice works through its command queue
};

// Base of the program's own events; the type is given at construction.
class CustomEvent : public QEvent
{
public:
    explicit CustomEvent(int type) : QEvent(QEvent::Type(type)) {}
};

// One complete 65-byte output buffer (report ID, then the report) for the writer thread.
class DspPackEvent : public CustomEvent
{
public:
    // Posted to another thread: the receiver acquires what the constructor released.
    explicit DspPackEvent(const UCharBuffer& buffer) : CustomEvent(DspPackEventType), m_buffer(buffer)
    {
        tsanRelease(this);
    }
    const UCharBuffer& buffer() const { return m_buffer; }

private:
    UCharBuffer m_buffer;
};

// The device the writer is to use from now on; may be empty.
class HidChangeEvent : public CustomEvent
{
public:
    explicit HidChangeEvent(const HidDeviceWeak& device) : CustomEvent(HidChangeEventType), m_device(device)
    {
        tsanRelease(this);
    }
    const HidDeviceWeak& device() const { return m_device; }

private:
    HidDeviceWeak m_device;
};
