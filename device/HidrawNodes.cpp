/*
 * Turns hidraw events into arrivals and removals named by vendor and product. The identity comes
 * from the HID_ID if that parses, otherwise from the syspath. Nodes found at start-up and nodes
 * added later share one table keyed by syspath, and a removal takes its entry out again.
 */
#include "device/HidrawNodes.h"

#include "device/HidWatcher.h"

#include <QList>
#include <QRegularExpression>

namespace {

// A vendor or product ID in hex, as udev and the kernel write them; false unless it fits 16 bits.
bool parseId(const QByteArray& text, unsigned short* value)
{
    // Eight hex digits are the most that fit 32 bits. "00002018" passes and gives 0x2018, while
    // "00012018" passes here but fails the 16-bit check below.
    if (text.isEmpty() || text.size() > 8)
        return false;
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok || v > 0xFFFF)
        return false;
    *value = static_cast<unsigned short>(v);
    return true;
}

} // namespace

QString identityFromHidId(const QByteArray& hidId)
{
    const QList<QByteArray> parts = hidId.trimmed().split(':');
    unsigned short bus = 0, vendor = 0, product = 0;
    // The bus must parse for the text to count as well formed, but it takes no part in the
    // identity.
    if (parts.size() != 3 || !parseId(parts[0], &bus) || !parseId(parts[1], &vendor)
        || !parseId(parts[2], &product))
        return {};
    return HidWatcher::identityText(vendor, product);
}

QString identityFromSyspath(const QByteArray& syspath)
{
    // The HID device's kernel name is "BBBB:VVVV:PPPP.NNNN", the directory above "hidraw/".
    static const QRegularExpression hidName(
        QStringLiteral("/([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4})\\.[0-9A-Fa-f]+/hidraw/hidraw[0-9]+$"));
    const QRegularExpressionMatch m = hidName.match(QString::fromLatin1(syspath));
    if (!m.hasMatch())
        return {};
    unsigned short vendor = 0, product = 0;
    if (!parseId(m.captured(2).toLatin1(), &vendor) || !parseId(m.captured(3).toLatin1(), &product))
        return {};
    return HidWatcher::identityText(vendor, product);
}

QString HidrawNodes::identityOf(const QByteArray& syspath, const QByteArray& hidId)
{
    const QString fromId = identityFromHidId(hidId);
    return fromId.isEmpty() ? identityFromSyspath(syspath) : fromId;
}

void HidrawNodes::remember(const QByteArray& syspath, const QByteArray& hidId)
{
    const QString identity = identityOf(syspath, hidId);
    if (!syspath.isEmpty() && !identity.isEmpty())
        m_nodes.insert(syspath, identity);
}

HidrawNodes::Change HidrawNodes::apply(const HidrawEvent& event)
{
    Change change;
    if (event.syspath.isEmpty())
        return change;
    if (event.action == "add") {
        change.identity = identityOf(event.syspath, event.hidId);
        // A node that cannot be identified is neither stored nor reported: the kind stays None.
        if (change.identity.isEmpty())
            return change;
        m_nodes.insert(event.syspath, change.identity);
        change.kind = Kind::Arrived;
    } else if (event.action == "remove") {
        // take() also forgets the node, and yields an empty text for one never stored; the event's
        // own HID_ID or path may still name it.
        change.identity = m_nodes.take(event.syspath);
        if (change.identity.isEmpty())
            change.identity = identityOf(event.syspath, event.hidId);
        if (change.identity.isEmpty())
            return change;
        change.kind = Kind::Removed;
    }
    return change;
}
