#include "device/HidWatcherPlatform.h"

#include "device/HidWatcher.h"
#include "device/HidrawNodes.h"

#include <QDebug>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>

#include <libudev.h>

// Linux: a udev monitor on the "hidraw" subsystem, its socket served by the watcher's event
// loop. It listens to udev's events, not the kernel's: udev announces a node only after it has
// created it and applied its rules, so the device can be opened when connected() arrives.
// No window is needed for this, unlike on Windows.
struct HidWatcherPlatform::Private {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    HidrawNodes nodes;

    ~Private()
    {
        notifier.reset();
        if (monitor)
            udev_monitor_unref(monitor);
        if (context)
            udev_unref(context);
    }

    static QByteArray parentHidId(udev_device* device)
    {
        // The parent belongs to the child; it is not to be released here.
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
        const char* id = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
        return id ? QByteArray(id) : QByteArray();
    }

    // Remembers the processor's nodes that are already present, so their removal is recognised.
    void enumeratePresent()
    {
        udev_enumerate* list = udev_enumerate_new(context);
        if (!list)
            return;
        udev_enumerate_add_match_subsystem(list, "hidraw");
        udev_enumerate_scan_devices(list);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list)) {
            const char* syspath = udev_list_entry_get_name(entry);
            if (udev_device* device = udev_device_new_from_syspath(context, syspath)) {
                nodes.remember(QByteArray(syspath), parentHidId(device));
                udev_device_unref(device);
            }
        }
        udev_enumerate_unref(list);
    }
};

HidWatcherPlatform::HidWatcherPlatform(HidWatcher* watcher) : m_watcher(watcher), d(std::make_unique<Private>())
{
    d->context = udev_new();
    if (d->context)
        d->monitor = udev_monitor_new_from_netlink(d->context, "udev");
    if (!d->monitor || udev_monitor_filter_add_match_subsystem_devtype(d->monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(d->monitor) < 0) {
        qWarning("HidWatcher: no udev monitor, plugging the processor in or out goes unnoticed !!!");
        return;
    }
    // Listening starts before the scan, so no node slips between the two.
    d->enumeratePresent();

    d->notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(d->monitor), QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(), [this] {
        // The monitor's socket does not block: take every event that is waiting, then report.
        QList<HidrawNodes::Change> changes;
        while (udev_device* device = udev_monitor_receive_device(d->monitor)) {
            const char* action = udev_device_get_action(device);
            const char* syspath = udev_device_get_syspath(device);
            HidrawEvent event{QByteArray(action ? action : ""), QByteArray(syspath ? syspath : ""), {}};
            // Only an arrival needs the parent; on removal it may already be gone.
            if (event.action == "add")
                event.hidId = Private::parentHidId(device);
            udev_device_unref(device);
            const HidrawNodes::Change change = d->nodes.apply(event);
            if (change.kind != HidrawNodes::Kind::None)
                changes.append(change);
        }
        // A receiver may delete the watcher, and this object with it.
        const QPointer<HidWatcher> watcher(m_watcher);
        for (const HidrawNodes::Change& change : changes) {
            if (!watcher)
                return;
            watcher->deliver(change.kind == HidrawNodes::Kind::Arrived, change.identity);
        }
    });
}

HidWatcherPlatform::~HidWatcherPlatform() = default;

void HidWatcherPlatform::deliver(bool arrived, const QString& identityText)
{
    m_watcher->deliver(arrived, identityText);
}
