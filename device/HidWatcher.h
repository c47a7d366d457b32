#pragma once

#include <QObject>
#include <QString>

#include <memory>

class HidWatcherPlatform;

// Tells when a HID interface of the processor's identity arrives or leaves. The operating
// system's notifications come through a platform part (HidWatcher_linux.cpp listens to udev);
// the virtual processor announces its own plug and unplug through announce(). Repeats are
// possible: a device with several interfaces is reported once per interface.
class HidWatcher : public QObject
{
    Q_OBJECT

public:
    HidWatcher(unsigned short vendorId, unsigned short productId, QObject* parent = nullptr);
    ~HidWatcher() override;

    // "VID_%04x&PID_%04x": the identity this watcher reports.
    QString matchText() const { return m_matchText; }

    // Delivers an arrival (true) or removal (false) of a device with this identity to every
    // watcher, as if the operating system had reported it. Call on the GUI thread.
    static void announce(bool arrived, unsigned short vendorId, unsigned short productId);
    // The same for an identity text as a platform part reports it ("VID_2018&PID_0101" within).
    static void announce(bool arrived, const QString& identityText);

    // "VID_%04x&PID_%04x" for an identity; the form every platform part reports.
    static QString identityText(unsigned short vendorId, unsigned short productId);

signals:
    void connected();
    void removed();

private:
    friend class HidWatcherPlatform;
    // Emits connected() or removed() when the identity text (as built by identityText())
    // names this watcher's device.
    void deliver(bool arrived, const QString& identityText);

    QString m_matchText;
    std::unique_ptr<HidWatcherPlatform> m_platform;
};
