#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One udev event of the "hidraw" subsystem, reduced to what identifies the device.
struct HidrawEvent {
    QByteArray action;   // "add" and "remove" matter; "change", "bind" ... are ignored
    QByteArray syspath;  // the hidraw node's sysfs path
    QByteArray hidId;    // HID_ID of the parent HID device ("0003:00002018:00000101"); may be empty
};

// "VID_2018&PID_0101" from a HID_ID ("bus:vendor:product" in hex); empty when malformed.
QString identityFromHidId(const QByteArray& hidId);
// The same from the parent HID device's kernel name inside a hidraw syspath
// (".../0003:2018:0101.000A/hidraw/hidraw3"); empty when the path holds none.
QString identityFromSyspath(const QByteArray& syspath);

// Turns hidraw events into arrivals and removals with the identity of the interface. The
// nodes seen are remembered by syspath, because on removal the parent HID device may already
// be gone from sysfs and udev can no longer tell whose node it was.
class HidrawNodes
{
public:
    enum class Kind { None, Arrived, Removed };
    struct Change {
        Kind kind = Kind::None;
        QString identity;
    };

    // A node found present at start-up.
    void remember(const QByteArray& syspath, const QByteArray& hidId);
    Change apply(const HidrawEvent& event);
    int size() const { return int(m_nodes.size()); }

private:
    static QString identityOf(const QByteArray& syspath, const QByteArray& hidId);

    QHash<QByteArray, QString> m_nodes;   // syspath -> identity text
};
