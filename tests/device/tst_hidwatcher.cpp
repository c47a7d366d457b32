/*
 * Checks how udev hidraw events become the connected and removed signals of a watcher. Two data
 * tables first test how an identity text is read from a HID_ID and from a sysfs path. The event
 * tests then feed a list of events through HidrawNodes, which remembers the identity of each node,
 * and pass its changes to the static HidWatcher::announce(). The last tests call announce()
 * directly, with several watchers alive at once.
 */
#include "device/HidWatcher.h"
#include "device/HidrawNodes.h"

#include <QtTest>

namespace {

// Recorded udev hidraw events: one processor plugged into a hub port, a mouse receiver, and a
// node whose path names no HID device (as some virtual devices have).
const QByteArray ProcessorNode0 =
    "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:2018:0101.0004/hidraw/hidraw3";
// Second interface of the same processor: same port 1-2, but 1.1 instead of 1.0, with a hidraw
// node of its own.
const QByteArray ProcessorNode1 =
    "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:2018:0101.0005/hidraw/hidraw4";
const QByteArray MouseNode =
    "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/0003:046D:C52B.0006/hidraw/hidraw5";
// With no identity in the path, a result for this node can come only from its HID_ID or from what
// HidrawNodes remembered.
const QByteArray OpaqueNode = "/sys/devices/virtual/misc/bridge/hidraw/hidraw9";
// HID_ID pads vendor and product to eight hex digits, while the path above writes them with four;
// both must lead to the same identity text.
const QByteArray ProcessorId = "0003:00002018:00000101";
const QByteArray MouseId = "0003:0000046D:0000C52B";

// Plays events through the hidraw bookkeeping to the watchers, as the Linux part does.
// "present" stands for a node found by the scan at start-up.
void play(HidrawNodes& nodes, const QList<HidrawEvent>& events)
{
    for (const HidrawEvent& event : events) {
        // Not a udev action, so it must not reach apply(). Remembering a node announces nothing,
        // hence no "+" for it.
        if (event.action == "present") {
            nodes.remember(event.syspath, event.hidId);
            continue;
        }
        const HidrawNodes::Change change = nodes.apply(event);
        if (change.kind != HidrawNodes::Kind::None)
            HidWatcher::announce(change.kind == HidrawNodes::Kind::Arrived, change.identity);
    }
}

// Records a watcher's signals as "+" (connected) and "-" (removed).
struct Recorder {
    QString seen;
    // The connections end with the watcher, not with the recorder, and the lambdas write through
    // this. Declare the recorder after its watcher and let no signal fire once it is gone.
    explicit Recorder(HidWatcher& watcher)
    {
        QObject::connect(&watcher, &HidWatcher::connected, &watcher, [this] { seen += '+'; });
        QObject::connect(&watcher, &HidWatcher::removed, &watcher, [this] { seen += '-'; });
    }
};

} // namespace

// Lets the event list serve as a test data column; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<HidrawEvent>)

class TestHidWatcher : public QObject
{
    Q_OBJECT

private slots:
    void matchText()
    {
        QCOMPARE(HidWatcher(0x2018, 0x0101).matchText(), QStringLiteral("VID_2018&PID_0101"));
        QCOMPARE(HidWatcher::identityText(0x046D, 0xC52B), QStringLiteral("VID_046d&PID_c52b"));
    }

    void identityFromHidId_data()
    {
        QTest::addColumn<QByteArray>("hidId");
        QTest::addColumn<QString>("identity");
        QTest::newRow("processor") << ProcessorId << "VID_2018&PID_0101";
        QTest::newRow("mouse receiver") << MouseId << "VID_046d&PID_c52b";
        QTest::newRow("over bluetooth") << QByteArray("0005:00002018:00000101") << "VID_2018&PID_0101";
        // Cut to 16 bits, 0x00012018 would become 0x2018 and pass for the processor, so it must
        // give no identity.
        QTest::newRow("vendor beyond 16 bits") << QByteArray("0003:00012018:00000101") << "";
        QTest::newRow("two fields") << QByteArray("0003:00002018") << "";
        QTest::newRow("not hex") << QByteArray("0003:0000zz18:00000101") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void identityFromHidId()
    {
        QFETCH(QByteArray, hidId);
        QFETCH(QString, identity);
        // The leading :: is needed: inside the class the plain name means this slot, not the
        // function under test.
        QCOMPARE(::identityFromHidId(hidId), identity);
    }

    void identityFromSyspath_data()
    {
        QTest::addColumn<QByteArray>("syspath");
        QTest::addColumn<QString>("identity");
        QTest::newRow("processor") << ProcessorNode0 << "VID_2018&PID_0101";
        QTest::newRow("mouse receiver") << MouseNode << "VID_046d&PID_c52b";
        QTest::newRow("no HID device in the path") << OpaqueNode << "";
        // The path stops at the HID device, with no hidraw node below it, so its 2018:0101 doesn't
        // count.
        QTest::newRow("the HID device itself") << QByteArray("/sys/devices/x/0003:2018:0101.0004") << "";
    }

    void identityFromSyspath()
    {
        QFETCH(QByteArray, syspath);
        QFETCH(QString, identity);
        QCOMPARE(::identityFromSyspath(syspath), identity);
    }

    void udevEventsToSignals_data()
    {
        QTest::addColumn<QList<HidrawEvent>>("events");
        QTest::addColumn<QString>("expected");

        // On removal the parent HID device is often gone already: no HID_ID.
        QTest::newRow("plug in, pull out")
            << QList<HidrawEvent>{{"add", ProcessorNode0, ProcessorId}, {"remove", ProcessorNode0, {}}} << "+-";
        // Signals follow nodes, not devices: one plug with two interfaces gives two "+" and later
        // two "-".
        QTest::newRow("two interfaces")
            << QList<HidrawEvent>{{"add", ProcessorNode0, ProcessorId}, {"add", ProcessorNode1, ProcessorId},
                                  {"remove", ProcessorNode1, {}}, {"remove", ProcessorNode0, {}}}
            << "++--";
        QTest::newRow("other vendor and product")
            << QList<HidrawEvent>{{"add", MouseNode, MouseId}, {"remove", MouseNode, {}}} << "";
        QTest::newRow("same vendor, other product")
            << QList<HidrawEvent>{{"add", OpaqueNode, "0003:00002018:00000102"}, {"remove", OpaqueNode, {}}} << "";
        QTest::newRow("changes are not arrivals")
            << QList<HidrawEvent>{{"change", ProcessorNode0, ProcessorId}, {"bind", ProcessorNode0, ProcessorId}}
            << "";
        QTest::newRow("present at start-up, then pulled out")
            << QList<HidrawEvent>{{"present", OpaqueNode, ProcessorId}, {"remove", OpaqueNode, {}}} << "-";
        QTest::newRow("removal of a node never seen, identity unknown")
            << QList<HidrawEvent>{{"remove", OpaqueNode, {}}} << "";
        // Nothing was remembered here, so the identity comes from the path: 0003:2018:0101.0005
        // gives VID_2018&PID_0101.
        QTest::newRow("removal of a node never seen, identity in its path")
            << QList<HidrawEvent>{{"remove", ProcessorNode1, {}}} << "-";
        // Needs the opaque node: with an identity in the path, the second remove would be
        // announced again, as in the row above.
        QTest::newRow("a node is forgotten once removed")
            << QList<HidrawEvent>{{"add", OpaqueNode, ProcessorId}, {"remove", OpaqueNode, {}},
                                  {"remove", OpaqueNode, {}}}
            << "+-";
    }

    void udevEventsToSignals()
    {
        QFETCH(QList<HidrawEvent>, events);
        QFETCH(QString, expected);
        HidWatcher watcher(0x2018, 0x0101);
        Recorder recorder(watcher);
        // New for each row, so that no node remembered in one row can answer a removal in the
        // next.
        HidrawNodes nodes;
        play(nodes, events);
        QCOMPARE(recorder.seen, expected);
    }

    // announce() reaches every live watcher of that identity, and only those.
    void announceReachesEveryWatcher()
    {
        HidWatcher first(0x2018, 0x0101), second(0x2018, 0x0101), other(0x2018, 0x0102);
        Recorder a(first), b(second), c(other);
        HidWatcher::announce(true, 0x2018, 0x0101);
        HidWatcher::announce(false, 0x2018, 0x0101);
        QCOMPARE(a.seen, QStringLiteral("+-"));
        QCOMPARE(b.seen, QStringLiteral("+-"));
        QCOMPARE(c.seen, QString());
    }

    // A receiver may delete a watcher that has not had its turn yet.
    void watcherDeletedDuringDelivery()
    {
        HidWatcher first(0x2018, 0x0101);
        QPointer<HidWatcher> second = new HidWatcher(0x2018, 0x0101);
        int secondHeard = 0;
        QObject::connect(second, &HidWatcher::connected, second, [&] { ++secondHeard; });
        // The zero count below relies on first being served before second. In the second
        // announce() this lambda runs again, but the QPointer is null by then and deleting null
        // does nothing.
        QObject::connect(&first, &HidWatcher::connected, &first, [&] { delete second.data(); });
        HidWatcher::announce(true, 0x2018, 0x0101);
        QCOMPARE(secondHeard, 0);
        QVERIFY(second.isNull());
        HidWatcher::announce(true, 0x2018, 0x0101);   // and the registry has forgotten it
    }
};

QTEST_GUILESS_MAIN(TestHidWatcher)
#include "tst_hidwatcher.moc"
